/*
 * Turns a verified first-time-buyer purchase into a liquor grant. TryFulfillPurchase resolves both
 * packs and their definitions, settles on at most one, and passes it to HoldOrGrant, which either
 * calls FulfillPurchase at once or queues the purchase in _pendingFulfillments. The content-change
 * subscription made by Initialize drains that queue through TryFulfillPending, which ends in the
 * same FulfillPurchase. The collect step runs later from the dialog, so it reaches the handler's
 * state through the shared _alive flag.
 */
#include "store/FirstTimeBuyersPackPurchaseFulfillmentHandler.h"

#include <algorithm>
#include <utility>

#include "core/Debug.h"
#include "data/records/PurchaseConfigurationData.h"
#include "data/records/ScreenID.h"
#include "player/ports/ContentMode.h"
#include "player/ports/CurrencyOffsets.h"
#include "player/ports/RewardGrants.h"
#include "store/FulfillmentHelpers.h"
#include "store/ports/FulfillmentScreens.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;
using StoreFulfillment::From;

namespace {

// The log tag of the reward-list reading, shared with the premium-currency packs.
constexpr const char* kFirstTimeBuyerRewardsTag = "HardCurrencyPurchase";

// Null covers three cases alike: no configuration, no product under that name, and a product that
// is not a StorePurchaseData. Callers therefore need one null test.
const StorePurchaseData* FirstTimeBuyerDefinition(const PurchaseConfigurationData* purchases,
                                                  const std::string& referenceName) {
    if (purchases == nullptr)
        return nullptr;
    return dynamic_cast<const StorePurchaseData*>(purchases->GetStoreProductByReferenceName(referenceName));
}

}  // namespace

FirstTimeBuyersPackPurchaseFulfillmentHandler::FirstTimeBuyersPackPurchaseFulfillmentHandler(
    StorePurchasing& store, Sources sources)
    : _store(store), _sources(std::move(sources)) {}

FirstTimeBuyersPackPurchaseFulfillmentHandler::~FirstTimeBuyersPackPurchaseFulfillmentHandler() {
    *_alive = false;
}

void FirstTimeBuyersPackPurchaseFulfillmentHandler::Initialize() {
    if (_isInitialized)
        return;
    // The callback ignores the two modes it receives; TryFulfillPending asks the content mode
    // service itself, so a switch and a direct call follow the same path.
    if (ContentMode* content = From(_sources.contentMode))
        _contentChanged = content->onContentChanged().Subscribe(
            [this](UserDataContent, UserDataContent) { TryFulfillPending(); });
    else
        Debug::LogErrorFormat("#{0}# no content mode to watch: held packs wait for the next start", kLogTag);
    // Set even when no content mode was found, so a second call does not try to subscribe again.
    _isInitialized = true;
}

void FirstTimeBuyersPackPurchaseFulfillmentHandler::Reset() {
    _contentChanged = Engine::Subscription();
}

bool FirstTimeBuyersPackPurchaseFulfillmentHandler::DoesFulfillProductType(
    const IVerifiableProduct* product) {
    return StoreFulfillment::IsProductOfTypes(
        product,
        {StorePurchaseData::PurchaseTypeName(StorePurchaseData::PurchaseType::FirstTimeBuyerPack),
         StorePurchaseData::PurchaseTypeName(StorePurchaseData::PurchaseType::EventFirstTimeBuyerPack)});
}

// Without a content mode service the answer is None, which equals neither pack's mode, so
// HoldOrGrant queues a purchase rather than granting it into a guessed content.
UserDataContent FirstTimeBuyersPackPurchaseFulfillmentHandler::CurrentContent() const {
    const ContentMode* content = From(_sources.contentMode);
    return content != nullptr ? content->contentMode() : UserDataContent::None;
}

// Tries the promo name first, then the definition's current and legacy product ids, then the
// pack's whole id list. An empty promo name or product id never counts as a match; otherwise two
// unset values would compare equal and tie the purchase to the wrong pack.
bool FirstTimeBuyersPackPurchaseFulfillmentHandler::Matches(const IVerifiableProduct& product,
                                                            const FirstTimeBuyerPackCardData& pack,
                                                            const StorePurchaseData& definition) const {
    const std::string promoName = product.internalPromoName();
    if (!promoName.empty() && promoName == pack.internalPromoName())
        return true;
    const std::string productId = product.productId();
    if (productId.empty())
        return false;
    if (definition.productId() == productId || definition.legacyProductId() == productId)
        return true;
    const std::vector<std::string> ids = pack.GetAllProductIDs(From(_sources.purchases));
    return std::find(ids.begin(), ids.end(), productId) != ids.end();
}

Features::Store::IPurchaseFulfillmentHandler::FulfillmentStatus
FirstTimeBuyersPackPurchaseFulfillmentHandler::TryFulfillPurchase(
    std::shared_ptr<IVerifiableProduct> product, VerifyReceiptResponseData receipt, bool isPurchaseRecovery,
    PurchaseFulfilledDelegate onPurchaseFulfilled) {
    if (!DoesFulfillProductType(product.get()))
        return FulfillmentStatus::IncompatibleType;

    const PurchaseConfigurationData* purchases = From(_sources.purchases);
    const Pack eventPack = _sources.eventPack ? _sources.eventPack() : nullptr;
    const Pack permanentPack = _sources.permanentPack ? _sources.permanentPack() : nullptr;
    // Done before storeProductName is read below, so the definition is looked up after the pack's
    // replacement has been chosen.
    if (eventPack != nullptr)
        eventPack->GetFirstTimeBuyerPackABResource(_sources.chooseReplacement);
    if (permanentPack != nullptr)
        permanentPack->GetFirstTimeBuyerPackABResource(_sources.chooseReplacement);
    const StorePurchaseData* eventDefinition =
        eventPack != nullptr ? FirstTimeBuyerDefinition(purchases, eventPack->storeProductName()) : nullptr;
    // Both packs must resolve, even when the purchase turns out to belong to one of them, because
    // the Matches calls below dereference both packs and both definitions. A non-null definition
    // also proves its pack is non-null.
    if (eventDefinition == nullptr) {
        Debug::LogErrorFormat("#{0}# no event pack or no product for it: {1} is not granted", kLogTag,
                              product->productId());
        return FulfillmentStatus::Fail;
    }
    const StorePurchaseData* permanentDefinition =
        permanentPack != nullptr ? FirstTimeBuyerDefinition(purchases, permanentPack->storeProductName())
                                 : nullptr;
    if (permanentDefinition == nullptr) {
        Debug::LogErrorFormat("#{0}# no permanent pack or no product for it: {1} is not granted", kLogTag,
                              product->productId());
        return FulfillmentStatus::Fail;
    }

    bool eventMatches = Matches(*product, *eventPack, *eventDefinition);
    bool permanentMatches = Matches(*product, *permanentPack, *permanentDefinition);
    if (eventMatches && permanentMatches) {
        // One payment, one pack: the definition's content decides, else the current one.
        UserDataContent owner = UserDataContent::None;
        if (const StorePurchaseData* definition = _store.GetPurchaseDataByID(product->productId());
            definition != nullptr && _sources.definitionContentMode)
            owner = _sources.definitionContentMode(*definition);
        // Any answer other than the two pack modes, None included, falls back to the current
        // content.
        if (owner != UserDataContent::Permanent && owner != UserDataContent::TimeLimitedEvent)
            owner = CurrentContent();
        // Exactly one flag stays true. With no mode from the definition and TimeLimitedEvent
        // current, the event pack wins; if the current content is None as well, the permanent pack
        // does.
        eventMatches = owner == UserDataContent::TimeLimitedEvent;
        permanentMatches = !eventMatches;
    }

    bool granted = false;
    if (eventMatches)
        granted = HoldOrGrant(eventPack, UserDataContent::TimeLimitedEvent, product, receipt,
                              isPurchaseRecovery, onPurchaseFulfilled);
    if (permanentMatches)
        granted = HoldOrGrant(permanentPack, UserDataContent::Permanent, product, receipt, isPurchaseRecovery,
                              onPurchaseFulfilled);
    if (!eventMatches && !permanentMatches)
        Debug::LogErrorFormat("#{0}# {1} matches no first-time-buyer pack", kLogTag, product->productId());
    // Success also covers a purchase that was merely queued; its fulfilled callback has not run
    // yet at this point.
    return granted ? FulfillmentStatus::Success : FulfillmentStatus::Fail;
}

// Availability is tested here, before the choice between holding and granting. A queued purchase
// goes straight to FulfillPurchase later, without a second availability test.
bool FirstTimeBuyersPackPurchaseFulfillmentHandler::HoldOrGrant(
    const Pack& pack, UserDataContent contentMode, const std::shared_ptr<IVerifiableProduct>& product,
    const VerifyReceiptResponseData& receipt, bool isPurchaseRecovery,
    const PurchaseFulfilledDelegate& onPurchaseFulfilled) {
    if (!_store.IsProductAvailableToPurchase(static_cast<const IStoreCurrencyCardData*>(pack.get()))) {
        Debug::LogErrorFormat("#{0}# the pack {1} cannot be bought now: not granted", kLogTag,
                              pack->dataName());
        return false;
    }
    PendingFulfillment entry{
        product, pack, receipt.transactionID, contentMode, onPurchaseFulfilled, receipt, isPurchaseRecovery};
    // The value is dropped on purpose: this makes a purchase with no valid amount fail now instead
    // of being queued and reported as a success. FulfillPurchase works the amount out again.
    if (!Quantity(entry))
        return false;
    if (contentMode == CurrentContent())
        return FulfillPurchase(entry);
    _pendingFulfillments.push_back(std::move(entry));
    return true;
}

// Works in two passes: due entries are moved out of the queue first and granted afterwards,
// because a grant runs outside callbacks that could change _pendingFulfillments during the loop.
// With event, permanent, event queued and the event current, two entries are granted in order and
// the permanent one stays.
void FirstTimeBuyersPackPurchaseFulfillmentHandler::TryFulfillPending() {
    const UserDataContent current = CurrentContent();
    std::vector<PendingFulfillment> due;
    for (auto it = _pendingFulfillments.begin(); it != _pendingFulfillments.end();) {
        if (it->contentMode == current) {
            due.push_back(std::move(*it));
            // erase returns the following entry, so the iterator advances by hand only in the
            // other branch.
            it = _pendingFulfillments.erase(it);
        } else {
            ++it;
        }
    }
    // A fulfilled callback may end this handler; the rest then wait for the next start.
    const std::shared_ptr<bool> alive = _alive;
    for (const PendingFulfillment& entry : due) {
        if (!*alive)
            return;
        FulfillPurchase(entry);
    }
}

// Soft-currency rewards of 300 and 200 give 500, whatever the pack says; with no such reward the
// sum is 0 and the pack's own rewardQuantity is used.
std::optional<double> FirstTimeBuyersPackPurchaseFulfillmentHandler::Quantity(
    const PendingFulfillment& entry) const {
    const double fromRewards = StoreFulfillment::SumOfRewards(
        entry.product->rewards(), RewardType::SoftCurrency, kFirstTimeBuyerRewardsTag);
    return StoreFulfillment::PurchaseAmount(fromRewards, entry.firstTimeBuyerPackCardData->rewardQuantity(),
                                            kLogTag, entry.firstTimeBuyerPackCardData->dataName());
}

// Everything that can refuse the purchase comes before the pack is marked bought. Once
// GrantCurrency has returned an amount above 0 the result is true, even if the dialog cannot be
// shown.
bool FirstTimeBuyersPackPurchaseFulfillmentHandler::FulfillPurchase(const PendingFulfillment& entry) {
    const Pack& pack = entry.firstTimeBuyerPackCardData;
    const std::optional<double> quantity = Quantity(entry);
    RewardGrants* grants = From(_sources.grants);
    if (!quantity || grants == nullptr) {
        if (grants == nullptr)
            Debug::LogErrorFormat("#{0}# no reward grants: the pack {1} is not granted", kLogTag,
                                  pack->dataName());
        return false;
    }
    ScreenManager* screens = From(_sources.screens);
    if (screens != nullptr)
        screens->GetScreenFromScreenID(ScreenID::Store);

    CurrencyChangeOptions options;
    options.sendTelvarEvent = true;
    options.source = "In-App Purchase";
    options.subSource = entry.transactionId;
    options.itemType = "Liquor Bundle";
    options.itemName = pack->dataName();
    const double granted =
        grants->GrantCurrency(UserDataCurrency::Liquor, *quantity, options, entry.contentMode);
    if (granted <= 0) {
        Debug::LogErrorFormat("#{0}# the liquor of the pack {1} was refused: not granted", kLogTag,
                              pack->dataName());
        return false;
    }
    CurrencyOffsets* offsets = From(_sources.offsets);
    // The offset uses the amount really granted, not the one asked for: 500 granted adds -500, so
    // the shown balance does not move yet. A group of -1 stands for no offset to clear.
    const int32_t group =
        offsets != nullptr ? offsets->AddCurrencyOffset(UserDataCurrency::Liquor, -granted, -1) : -1;
    if (_sources.markPackBought)
        _sources.markPackBought(entry.contentMode);

    // Collecting runs once, even when the dialog calls twice or never opens.
    auto collected = std::make_shared<std::function<void()>>([alive = std::weak_ptr<bool>(_alive),
                                                              store = &_store, getOffsets = _sources.offsets,
                                                              group, recovery = entry.isPurchaseRecovery] {
        // The weak pointer does not keep the flag alive, so lock fails once its owners are gone.
        // The value is tested too, since TryFulfillPending may still hold a copy after the
        // destructor set it to false.
        const std::shared_ptr<bool> living = alive.lock();
        if (living == nullptr || !*living)
            return;
        FulfillmentScreens* storeScreens = FulfillmentScreens::Installed();
        // With a store screen up, a purchase that is not a recovery hands its offset group to that
        // screen and returns; the clearing and OnPurchaseRewarded below are for the remaining
        // cases.
        if (!recovery && storeScreens != nullptr && storeScreens->HasStoreScreen()) {
            storeScreens->OnAllPurchasedItemsCollected(group);
            return;
        }
        if (CurrencyOffsets* groupOffsets = From(getOffsets); groupOffsets != nullptr && group != -1)
            groupOffsets->ClearCurrencyOffset(group);
        if (!recovery)
            store->OnPurchaseRewarded();
    });
    auto collectOnce = [collected] {
        // Copies of collectOnce share one function, and exchange empties it before it runs, so
        // even a call made from inside the collecting finds nothing left to do.
        if (*collected)
            std::exchange(*collected, nullptr)();
    };
    auto card = std::make_shared<StoreFulfillment::GrantedAmountCard>(pack, granted);
    if (screens != nullptr) {
        screens->ShowDialogAsync(
            FulfillmentScreens::kPurchaseSuccessfulDialogKey, true, false,
            [card, collectOnce](Engine::Component* dialog) {
                FulfillmentScreens* fill = FulfillmentScreens::Installed();
                if (fill == nullptr ||
                    !fill->SetUpPurchaseSuccessfulDialog(dialog, card, collectOnce, true)) {
                    Debug::LogErrorFormat("#{0}# the purchase-success dialog could not be set up", kLogTag);
                    // Without a working dialog nobody could collect, and the offset would go on
                    // hiding liquor the player already owns.
                    collectOnce();
                }
            },
            -1);
    } else {
        Debug::LogErrorFormat("#{0}# no screen manager: the pack was granted without its dialog", kLogTag);
        collectOnce();
    }
    if (FulfillmentScreens* storeScreens = FulfillmentScreens::Installed();
        storeScreens != nullptr && storeScreens->HasStoreScreen())
        storeScreens->RemoveFirstTimeBuyerPackDisplay();

    // Comes last because the callback may destroy the handler; no member is touched after it. It
    // does not wait for the player to collect.
    if (entry.onPurchaseFulfilled) {
        const PurchaseFulfilledDelegate fulfilled = entry.onPurchaseFulfilled;
        const std::shared_ptr<IVerifiableProduct> product = entry.product;
        fulfilled(product);
    }
    return true;
}
