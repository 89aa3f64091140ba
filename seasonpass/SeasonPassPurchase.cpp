/*
 * Chooses the premium product id, gets that product into the store's catalogue and carries a
 * purchase through to its grant. Both kinds of setting add a product the same way: a plain helper
 * starts the request, the store's answer lands in a shared optional, and the coroutine waits until
 * that optional is filled. The product chooser tries remote settings first and A/B resources next,
 * caching what it finds until it is cleared. The purchase manager asks the chooser for an id,
 * hands the request to the store, and ends in one of two handlers that report true or false to the
 * caller.
 */
#include "seasonpass/SeasonPassPurchase.h"

#include <exception>
#include <utility>

#include "core/Debug.h"
#include "seasonpass/SeasonPassEvents.h"
#include "seasonpass/SeasonPassSources.h"
#include "store/ports/StorePurchasing.h"
#include "store/records/PurchaseArgs.h"
#include "store/records/PurchaseRequest.h"

namespace {

using Moorfield::Core::Debug;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassPurchaseSources;

// Adds the product through the store's catalogue; `done` gets whether the
// store knows it now (at once for a product it already sells).
void StartCatalogueAdd(const std::string& productId, const std::optional<std::string>& originalName,
                       const std::function<void(bool)>& done) {
    const SeasonPassPurchaseSources& sources = SeasonPassPurchaseSources::Get();
    StorePurchasing* store = sources.store ? sources.store() : nullptr;
    // Asking the store first avoids a second add for a product it already sells. With no way to
    // add products the answer is an immediate false, so a coroutine waiting on it still resumes
    // instead of waiting forever.
    if (store && store->GetPurchaseDataByID(productId))
        done(true);
    else if (!sources.addCatalogueProduct)
        done(false);
    else
        sources.addCatalogueProduct(productId, originalName, done);
}

// Starts the add; false with the reason when it could not start. The answer
// arrives in `answer`. (Kept out of the waiting tasks: they hold no locals
// across their waits.)
bool TryStartCatalogueAdd(const std::string& productId, const std::optional<std::string>& originalName,
                          const std::shared_ptr<std::optional<bool>>& answer, std::string& failure) {
    try {
        // The callback owns a share of the optional, so an answer that comes late still writes to
        // live memory even when the setting that asked is gone.
        StartCatalogueAdd(productId, originalName, [answer](bool known) { *answer = known; });
        return true;
    } catch (const std::exception& e) {
        // The text is copied out because the exception ends with this block, while the caller
        // passes the reason to its failure callback afterwards.
        failure = e.what();
        Debug::LogError("#SeasonPass# The premium product could not be added: " + failure);
        return false;
    }
}

}  // namespace

namespace SeasonPass::RemoteConfig {

// A field of the wrong kind keeps its default and does not reject the whole setting. For example,
// isEnabled given as the number 1 with a string productId yields a setting that has its id but is
// off, because a number is not a boolean.
std::shared_ptr<SeasonPassPremiumSettings> SeasonPassPremiumSettings::FromJson(const Engine::Json& json) {
    if (!json.is_object())
        return nullptr;
    auto settings = std::make_shared<SeasonPassPremiumSettings>();
    if (const auto found = json.find("isEnabled"); found != json.end() && found->is_boolean())
        settings->_isEnabled = found->get<bool>();
    if (const auto found = json.find("productId"); found != json.end() && found->is_string())
        settings->_productId = found->get<std::string>();
    return settings;
}

// The arguments are taken by value so that they live in the coroutine across the wait. The setting
// itself must also outlive the wait, since the code after it writes to a member.
Engine::Async<> SeasonPassPremiumSettings::AddProductToStore(
    std::optional<std::string> originalReferenceName, std::function<void()> onAdded,
    std::function<void(const std::string&)> onAddFailed) {
    if (!_isEnabled)
        co_return;
    if (_productId.empty()) {
        _wasProductAddedToStore = false;
        if (onAddFailed)
            onAddFailed("Product ID is empty");
        co_return;
    }
    // Once an add was answered, later calls skip the store and go straight to the success
    // callback. A failed start leaves the flag false, so the next call tries again.
    if (!_wasProductAddedToStore) {
        _answer = std::make_shared<std::optional<bool>>();
        if (!TryStartCatalogueAdd(_productId, originalReferenceName, _answer, _failure)) {
            _wasProductAddedToStore = false;
            if (onAddFailed)
                onAddFailed(_failure);
            co_return;
        }
        // The condition holds a plain pointer: a shared_ptr copied into the awaited
        // temporary is released twice by the compiler we build with.
        const std::shared_ptr<std::optional<bool>> answer = _answer;
        // The local shared pointer above keeps the optional alive while this plain pointer is
        // used. The member alone would not do: a second call made during the wait replaces it with
        // a new optional.
        const std::optional<bool>* waitedFor = answer.get();
        // Waits for an answer of either kind: the test is whether a value is there, not whether it
        // is true.
        co_await Engine::WaitUntil([waitedFor] { return waitedFor->has_value(); });
        // An add the store did not know still counts: it is not asked again.
        _wasProductAddedToStore = true;
    }
    if (onAdded)
        onAdded();
}

}  // namespace SeasonPass::RemoteConfig

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {

Engine::Async<> SeasonPassPremiumABResource::AddProductToStore(
    std::optional<std::string> originalReferenceName, std::function<void()> onAdded,
    std::function<void(const std::string&)> onAddFailed) {
    // The default product is reported as added without asking the store. With default "pass_a", an
    // A/B value of "pass_a" succeeds here at once, while "pass_b" goes on to the catalogue.
    if (IsDefaultProduct() || _isProductAddedToStore) {
        if (onAdded)
            onAdded();
        co_return;
    }
    // The two ids differ by now, so at most one of them can be empty.
    if (_productId.empty() || DefaultProductId.empty()) {
        _isProductAddedToStore = false;
        if (onAddFailed)
            onAddFailed("Product ID is empty");
        co_return;
    }
    _answer = std::make_shared<std::optional<bool>>();
    if (!TryStartCatalogueAdd(_productId, originalReferenceName, _answer, _failure)) {
        _isProductAddedToStore = false;
        if (onAddFailed)
            onAddFailed(_failure);
        co_return;
    }
    // The condition holds a plain pointer: a shared_ptr copied into the awaited
    // temporary is released twice by the compiler we build with.
    const std::shared_ptr<std::optional<bool>> answer = _answer;
    // As with the remote setting, the local shared pointer owns the optional for the length of the
    // wait, whatever happens to the member meanwhile.
    const std::optional<bool>* waitedFor = answer.get();
    co_await Engine::WaitUntil([waitedFor] { return waitedFor->has_value(); });
    _isProductAddedToStore = true;
    if (onAdded)
        onAdded();
}

std::shared_ptr<SeasonPassPremiumABResource> SeasonPassPremiumABResourceData::GetResource() const {
    const auto& lookup = SeasonPassPurchaseSources::Get().abValue;
    // Both a missing lookup and an empty answer from it end in the default id, so the resource
    // made here then counts as the default product and needs no catalogue add.
    std::string value =
        lookup ? lookup(_resourceId, PRODUCT_ID_ATTRIBUTE, _defaultProductId) : _defaultProductId;
    if (value.empty())
        value = _defaultProductId;
    return std::make_shared<SeasonPassPremiumABResource>(value, _defaultProductId);
}

bool SeasonPassPremiumProducts::TryToGetSeasonPassRemoteConfigSettings(
    const SeasonPassChallengeSettings* settings) {
    const SeasonPassPurchaseSources& sources = SeasonPassPurchaseSources::Get();
    if (!settings || !sources.remoteConfigReady || !sources.remoteSetting || !sources.remoteConfigReady())
        return false;
    try {
        // Turns an absent key, a value that is not an object and a disabled setting all into null,
        // so only enabled remote settings enter the cache.
        const auto remote = [&](const std::string& key) -> PremiumSettingPtr {
            const std::optional<Engine::Json> json = sources.remoteSetting(key);
            auto setting =
                json ? ::SeasonPass::RemoteConfig::SeasonPassPremiumSettings::FromJson(*json) : nullptr;
            return setting && setting->IsSettingEnabled() ? setting : nullptr;
        };
        if (_genericPremiumResource && !_genericPremiumResource->IsSettingEnabled())
            _genericPremiumResource.reset();
        // A found setting is kept and not read again until the cache is cleared. A null result is
        // not remembered, so the key is asked for again on the next call.
        if (!_genericPremiumResource)
            _genericPremiumResource =
                remote(::SeasonPass::RemoteConfig::SeasonPassPremiumSettings::SEASON_PASS_PREMIUM_PARAM_KEY);
        if (settings->ChallengeID().empty())
            return false;
        if (!_specificPremiumResource)
            _specificPremiumResource = remote(settings->ChallengeID());
        return _genericPremiumResource || _specificPremiumResource;
    } catch (const std::exception& e) {
        // A lookup that throws counts as no remote setting, which lets the caller fall back to the
        // purchase screen's product.
        Debug::LogError(std::string("#SeasonPass# The premium product's remote settings do not read: ") +
                        e.what());
        return false;
    }
}

PremiumSettingPtr SeasonPassPremiumProducts::GetPremiumAbResource(
    const SeasonPassChallengeSettings* settings) {
    if (TryToGetSeasonPassRemoteConfigSettings(settings)) {
        // The pass's own setting takes precedence over the generic one when both are enabled.
        const bool specific = _specificPremiumResource && _specificPremiumResource->IsSettingEnabled();
        const bool generic = _genericPremiumResource && _genericPremiumResource->IsSettingEnabled();
        if (specific)
            return _specificPremiumResource;
        if (generic)
            return _genericPremiumResource;
        Clear();
    }
    if (!settings || !settings->PurchaseScreenData())
        return nullptr;
    const std::string productId = settings->PurchaseScreenData()->ProductId().value_or("");
    if (productId.empty())
        return nullptr;
    // Only empty slots are filled, so a source cached earlier stays. The one-argument form looks
    // under the generic resource name, the other under the pass's id.
    if (!_genericPremiumResource)
        _genericPremiumResource = SeasonPassPremiumABResourceData(productId).GetResource();
    if (!_specificPremiumResource) {
        _specificPremiumResource =
            SeasonPassPremiumABResourceData(settings->ChallengeID(), productId).GetResource();
        if (!_specificPremiumResource)
            return _genericPremiumResource;
    }
    if (_specificPremiumResource->ProductId() != productId)
        return _genericPremiumResource->ProductId().empty() ? _genericPremiumResource
                                                            : _specificPremiumResource;
    return _genericPremiumResource;
}

// The id is checked again here because an enabled source may carry none. A remote setting with
// isEnabled true and no productId is chosen above, fails this check, and the purchase screen's id
// is sold.
std::string SeasonPassPremiumProducts::ProductIdToSell(const SeasonPassChallengeSettings* settings) {
    const PremiumSettingPtr source = GetPremiumAbResource(settings);
    if (source && source->IsSettingEnabled() && source->IsProductIdValid())
        return source->ProductId();
    return settings && settings->PurchaseScreenData()
               ? settings->PurchaseScreenData()->ProductId().value_or("")
               : std::string();
}

void SeasonPassPremiumProducts::Clear() {
    _genericPremiumResource.reset();
    _specificPremiumResource.reset();
}

void SeasonPassPurchaseManager::PurchaseSeasonPassPremium(std::shared_ptr<const SeasonPassProduct> product,
                                                          std::function<void(bool)> finished) {
    _purchaseFinished = std::move(finished);
    const SeasonPassPurchaseSources& sources = SeasonPassPurchaseSources::Get();
    StorePurchasing* store = sources.store ? sources.store() : nullptr;
    const auto settings = _hooks.settings ? _hooks.settings() : nullptr;
    SeasonPassPremiumProducts* products = _hooks.products ? _hooks.products() : nullptr;
    // This id decides whether there is anything to sell and goes to analytics; the request itself
    // carries the product passed in.
    const std::string productId = products ? products->ProductIdToSell(settings.get()) : std::string();
    if (productId.empty() || !product) {
        Debug::LogWarning("#SeasonPassPurchaseDialog# Product Id is null or empty");
        return;
    }
    // A missing store goes through the ordinary failure handler, so the caller still hears false.
    if (!store) {
        OnPurchaseFailed(nullptr, PurchaseError(PurchaseError::Type::PurchasingUnavailable,
                                                PurchaseError::NOT_INITIALIZED_ERROR));
        return;
    }
    const std::string itemType = settings ? settings->ChallengeID() : std::string();
    const std::string promoName = settings && settings->PurchaseScreenData()
                                      ? settings->PurchaseScreenData()->PromoName().value_or("")
                                      : std::string();
    const int32_t level = sources.permanentSeasonNumber ? sources.permanentSeasonNumber() : 0;
    // Set before the store is called, because an answer that came during the call would otherwise
    // find the flag unset.
    _purchaseStartedHere = true;
    // The store may answer after the manager is gone (the pass ended): its
    // fulfilment handler grants the pass then, and these answers do nothing.
    const std::weak_ptr<bool> alive = _alive;
    PurchaseArgs args(
        1, std::to_string(level),
        [this, alive](const std::string& referenceId, std::shared_ptr<PlatformProduct> bought,
                      bool usedHandler) {
            // The raw pointer to the manager is used only after this check shows that it still
            // exists.
            if (alive.lock())
                OnPurchaseFulfilled(referenceId, bought, usedHandler);
        },
        [this, alive](std::shared_ptr<PlatformProduct> bought, const PurchaseError& error) {
            if (alive.lock())
                OnPurchaseFailed(bought, error);
        },
        "");
    store->PurchaseProduct(
        PurchaseRequest(product, promoName, "", promoName, PurchaseRequest::PurchaseType::SeasonPass),
        std::move(args), itemType);
    // Uses locals only: if the store answered during the call above, the caller may already have
    // destroyed this manager.
    SeasonPassSources::Get().GameAction("SeasonPass Purchase", productId, "", "");
}

void SeasonPassPurchaseManager::OnPurchaseFulfilled(const std::string&,
                                                    const std::shared_ptr<PlatformProduct>&, bool) {
    // The record is updated first, so the claim hook and the event's listeners already find the
    // player premium. The caller is told last, since nothing here may touch the manager after
    // that.
    if (const auto record = SeasonPassSources::Get().StatusRepo())
        record->SetHasPremium(true);
    if (_hooks.claimPremiumPass)
        _hooks.claimPremiumPass();
    Features::SeasonPassEvents::RaisePremiumStatusChange(true);
    // Reads and clears the flag in one step, so a repeated fulfilment does not tell the store
    // twice.
    if (std::exchange(_purchaseStartedHere, false)) {
        const SeasonPassPurchaseSources& sources = SeasonPassPurchaseSources::Get();
        if (StorePurchasing* store = sources.store ? sources.store() : nullptr)
            store->OnPurchaseRewarded();
    }
    // The caller may close the dialog that holds this manager.
    if (const std::function<void(bool)> finished = _purchaseFinished)
        finished(true);
}

void SeasonPassPurchaseManager::OnPurchaseFailed(const std::shared_ptr<PlatformProduct>&,
                                                 const PurchaseError& error) {
    _purchaseStartedHere = false;
    const SeasonPassPurchaseSources& sources = SeasonPassPurchaseSources::Get();
    if (StorePurchasing* store = sources.store ? sources.store() : nullptr)
        store->OnPurchaseRewarded();
    Debug::LogError("#SeasonPassPurchaseDialog# Purchase failed: " + error.message);
    // A copy is called, as on success: the callback may destroy this manager, and a function
    // object must not be destroyed while it runs.
    if (const std::function<void(bool)> finished = _purchaseFinished)
        finished(false);
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass
