/*
 * Keeps the subscription products, one per configured record, and gives or takes the repeater each
 * repeater product unlocks. Store reports enter through UpdateProductData and lead through
 * Initialize to Unlock or Lock; backend configurations enter through OnConfigReceived and are
 * written to the repeater's data. Both meet in the held _repeater, which is null while the player
 * does not own it. Configurations and the reveal sequence wait while event content is on, and
 * HandleContentChanged picks them up. Seconds already run in a cycle are saved on Lock under the
 * store's product id and handed back by the next Activate.
 */
#include "store/subscriptions/UnlockableSubscriptionProducts.h"

#include <cmath>
#include <stdexcept>

#include "core/Debug.h"
#include "core/SystemExceptions.h"
#include "data/records/StoreConfigurationData.h"
#include "data/records/SubscriptionData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/RepeaterData.h"
#include "economy/repeaters/Repeater.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "player/ports/ContentMode.h"
#include "player/records/SubscriptionSavedData.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "store/ports/SubscriptionEvents.h"

namespace Moorfield::Subscriptions::Scripts {

using Moorfield::Core::Debug;
using Services::RepeaterConfigurations;
using Services::Event::SubscriptionEvents;

namespace {

// Reports a fault as an exception in the log without throwing it, so the lookups below can still
// return null to their caller.
void LogFault(const std::string& message) {
    Debug::LogException(std::runtime_error(message));
}

// The user is asked for on each call instead of being kept, so a user that appears or is replaced
// later is picked up. Null means no getter, no user or no progress, and callers have to check for
// it.
std::shared_ptr<UserProgressData> PermanentProgress(const ProductContext& context) {
    const std::shared_ptr<UserData> user = context.user ? context.user() : nullptr;
    return user != nullptr ? user->permanentUserDataProgress() : nullptr;
}

std::shared_ptr<SubscriptionSavedData> SavedData(const ProductContext& context) {
    const std::shared_ptr<UserData> user = context.user ? context.user() : nullptr;
    return user != nullptr ? user->subscriptionSavedData() : nullptr;
}

}  // namespace

// ---- the repeater product ---------------------------------------------------------------------

RepeaterUnlockableSubscriptionProduct::RepeaterUnlockableSubscriptionProduct(
    std::shared_ptr<::SubscriptionData> data, std::shared_ptr<ProductContext> context)
    : UnlockableProductRecord(std::move(data)), _context(std::move(context)) {
    // The cast leaves _repeaterData null for a missing record or one of another kind. Activate and
    // UpdateRepeaterData then do nothing, so such a product never gains a repeater.
    if (_subscriptionData != nullptr)
        _repeaterData =
            std::dynamic_pointer_cast<RepeaterData>(_subscriptionData->AbstractCharacterDataForUnlocking());
}

// Callbacks given to the backend and the content mode can outlive this object. They hold a weak
// pointer to this flag and test it before touching the object.
RepeaterUnlockableSubscriptionProduct::~RepeaterUnlockableSubscriptionProduct() {
    *_alive = false;
}

// Kept apart from the constructor so that the list can refuse a product before it asks the backend
// for anything. The held repeater is looked up first: a configuration that arrives afterwards can
// then notify it, and Unlock sees that there is nothing to add.
void RepeaterUnlockableSubscriptionProduct::Start() {
    // A repeater the save holds already counts as unlocked from the start.
    if (_repeaterData != nullptr)
        if (const std::shared_ptr<UserData> user = _context->user ? _context->user() : nullptr)
            _repeater = user->GetUpgradeableFromData<Repeater>(UpgradeableType::Repeater, _repeaterData.get(),
                                                               user->permanentUserDataProgress().get());
    GetUserRepeaterDetails();
    if (ContentMode* content = _context->content ? _context->content() : nullptr) {
        const std::weak_ptr<bool> alive = _alive;
        _contentChanged = content->onContentChanged().Subscribe(
            [this, alive](UserDataContent newContent, UserDataContent oldContent) {
                if (!alive.expired() && *alive.lock())
                    HandleContentChanged(newContent, oldContent);
            });
    }
}

void RepeaterUnlockableSubscriptionProduct::GetUserRepeaterDetails() {
    Services::BackendSubscriptionRepeaterService* backend = _context->backend ? _context->backend() : nullptr;
    if (backend == nullptr || _subscriptionData == nullptr)
        return;
    // The updater works at an interval and may call back after this product is gone, hence the
    // weak flag next to the raw this.
    const std::weak_ptr<bool> alive = _alive;
    backend->RunBackendUpdaterForRepeaterSubscriptionProduct(
        _subscriptionData->BackendUpdateIntervalSeconds(),
        [this, alive](const RepeaterConfigurations& configuration, bool success) {
            if (!alive.expired() && *alive.lock())
                OnConfigReceived(configuration, success);
        });
}

UserDataContent RepeaterUnlockableSubscriptionProduct::CurrentContent() const {
    // Without a content mode the main game is assumed, so configurations and sequences are not
    // held back.
    ContentMode* content = _context->content ? _context->content() : nullptr;
    return content != nullptr ? content->contentMode() : UserDataContent::Permanent;
}

void RepeaterUnlockableSubscriptionProduct::OnConfigReceived(const RepeaterConfigurations& configuration,
                                                             bool success) {
    // A failed request changes nothing: the last configuration and a pending dirty mark both stay.
    if (!success)
        return;
    // A new configuration is stored and marked dirty before the content check, so one that arrives
    // during event content is kept. If the same one arrives again it no longer differs, but the
    // dirty mark lets it through to be applied once the main game is back. An equal one that was
    // already applied stops here.
    if (DataRequiresUpdate(configuration)) {
        _isDirty = true;
        _configurations = configuration;
    } else if (!_isDirty) {
        return;
    }
    // Event content: the configuration waits for the switch back to the main game.
    if (CurrentContent() != UserDataContent::Permanent)
        return;
    UpdateRepeaterData(_configurations);
}

bool RepeaterUnlockableSubscriptionProduct::DataRequiresUpdate(
    const RepeaterConfigurations& configuration) const {
    // Compares with the configuration as received, not with the corrected numbers written to the
    // data. A cooldown of 0 that was replaced by 1 is therefore not applied and logged again on
    // each reply.
    return !(configuration == _configurations);
}

void RepeaterUnlockableSubscriptionProduct::UpdateRepeaterData(const RepeaterConfigurations& configuration) {
    if (_repeaterData == nullptr)
        return;
    // The backend's numbers set a timer and a payout: a cooldown under one
    // second or a negative reward would make a repeater that pays without end
    // or takes currency, so they are held to sane bounds.
    const int32_t seconds = configuration.collectTime < 1 ? 1 : configuration.collectTime;
    if (seconds != configuration.collectTime)
        Debug::LogError("#RepeaterUnlockableSubscriptionProduct# cooldown " +
                        std::to_string(configuration.collectTime) + " s is not a cooldown; 1 s is used");
    const int32_t reward = configuration.rewardAmount < 0 ? 0 : configuration.rewardAmount;
    if (reward != configuration.rewardAmount)
        Debug::LogError("#RepeaterUnlockableSubscriptionProduct# reward " +
                        std::to_string(configuration.rewardAmount) + " is below 0; 0 is used");
    // Both numbers are written before the repeater announces the change, so its listeners read the
    // new pair and not a mix of old and new.
    _repeaterData->SetBaseCollectTime(Engine::TimeSpan::FromSeconds(seconds));
    _repeaterData->SetRewardAmount(0, reward);
    // The local copy keeps the repeater alive while its listeners run, even if one of them causes
    // a Lock that clears _repeater.
    if (const std::shared_ptr<Repeater> held = _repeater)
        held->InvokeOnBaseTimeOrRewardDataUpdated();
    _backendValuesInitialized = true;
    if (ProductDataHasBeenInitialized())
        Initialize();
    // Cleared last: if a step above throws, the mark stays and the next reply or the next switch
    // to the main game tries again.
    _isDirty = false;
}

// No report counts as not running, the same as an expired one, so Initialize takes the repeater
// back in both cases.
bool RepeaterUnlockableSubscriptionProduct::ReportRuns() const {
    return _report.has_value() && _report->isSubscribed && !_report->isExpired;
}

// Takes the store's latest word on the product. A null product, or one without a receipt, leaves
// no report and so locks a held repeater; an unreadable report on an existing receipt is the
// exception and keeps the earlier state.
void RepeaterUnlockableSubscriptionProduct::UpdateProductData(
    std::shared_ptr<PlatformProduct> product, std::optional<Sdk::Store::SubscriptionInfo> report,
    bool reportUnreadable) {
    // A receipt whose report does not read says nothing: the product stays as it is.
    if (reportUnreadable && product != nullptr && product->hasReceipt()) {
        Debug::LogError("#RepeaterUnlockableSubscriptionProduct# the subscription report of " +
                        product->storeSpecificId() + " does not read; nothing changes");
        return;
    }
    _iapProduct = std::move(product);
    // The id has to be set before Initialize, because Lock and Activate use it as the key of the
    // saved progress.
    _strippedProductID = _iapProduct != nullptr ? _iapProduct->storeSpecificId() : std::string();
    // A report counts only together with a receipt; one passed for a product without a receipt is
    // dropped.
    _report = _iapProduct != nullptr && _iapProduct->hasReceipt() ? std::move(report) : std::nullopt;
    Initialize();
}

// Can run again after each report or configuration: Unlock returns at once when a repeater is
// held, and Lock is reached only with one.
void RepeaterUnlockableSubscriptionProduct::Initialize() {
    // The repeater is the player's only while the store says the subscription runs.
    if (ReportRuns())
        Unlock();
    else if (_repeater != nullptr)
        Lock();
}

// Creates the repeater and adds it to the main game's progress. True means this call added it.
// False means either that data or progress is missing, or that the progress refused it as already
// held; in the second case _repeater is set from the save, so callers tell the two apart by
// _repeater.
bool RepeaterUnlockableSubscriptionProduct::Activate(bool firstTime) {
    const std::shared_ptr<UserProgressData> progress = PermanentProgress(*_context);
    if (_repeaterData == nullptr || progress == nullptr)
        return false;
    auto repeater = std::make_shared<Repeater>(_repeaterData);
    // Read before ClearUnrealizedCollectProgress below sets it to 0. A first activation ignores
    // saved seconds, since its whole cycle counts as run anyway.
    const int32_t carried = firstTime ? 0 : UnrealizedCollectProgressSeconds();
    const std::shared_ptr<ProductContext> context = _context;
    const std::shared_ptr<RepeaterData> data = _repeaterData;
    // The lambda captures locals by reference, so it is valid only during this call. Its steps
    // belong to a repeater that is newly added: starting a held one again would reset its cycle.
    const bool added = progress->ActivateSubscriptionRepeater(repeater, [&] {
        RepeaterUtilities::StartRepeater(*repeater);
        if (firstTime) {
            // The first cycle ever is ready to collect at once, in the repeater's default costume.
            if (context->giveDefaultCostume)
                context->giveDefaultCostume(*data);
            // Moves the start back by one full cycle at the repeater's level: with a cycle of 3600
            // s the start lies 3600 s in the past and nothing remains to wait for.
            RepeaterUtilities::AdjustRepeaterStartTime(
                *repeater, -RepeaterUtilities::GetRepeaterTotalTime(*data, repeater->level()).TotalSeconds());
        } else if (carried > 0) {
            // Gives back the part of the cycle that had run before the lock: with 1200 s saved of
            // a 3600 s cycle, 2400 s remain.
            RepeaterUtilities::AdjustRepeaterStartTime(*repeater, -static_cast<double>(carried));
        }
    });
    // Returns before the saved progress is cleared, since it was not used for this repeater.
    if (!added) {
        // Held already (another path added it): take the held one.
        if (const std::shared_ptr<UserData> user = _context->user ? _context->user() : nullptr)
            _repeater = user->GetUpgradeableFromData<Repeater>(UpgradeableType::Repeater, _repeaterData.get(),
                                                               progress.get());
        return false;
    }
    _repeater = repeater;
    // The saved seconds are now part of the repeater's start time. Left in place, they would be
    // credited a second time at the next unlock.
    ClearUnrealizedCollectProgress();
    // The map's slot takes the repeater now: its timer, its collect, its info.
    if (context->refreshMapSlot)
        context->refreshMapSlot(*data);
    return true;
}

// The quiet way in, taken when a store report says the subscription runs: no reveal, no default
// costume, and saved progress is carried over.
void RepeaterUnlockableSubscriptionProduct::Unlock() {
    if (_repeater != nullptr)
        return;
    Activate(false);
}

void RepeaterUnlockableSubscriptionProduct::UnlockWithSequence(bool firstTime,
                                                               std::function<void()> onSequenceEnd) {
    if (_repeater != nullptr)
        return;
    // A false result is no reason to stop when Activate found the repeater already held; the
    // sequence is still due. Only without any repeater is it dropped, and onSequenceEnd is then
    // not called.
    if (!Activate(firstTime) && _repeater == nullptr)
        return;
    _onSequenceEnd = std::move(onSequenceEnd);
    // In the main game the unlock is announced at once. During event content the mark is left for
    // HandleContentChanged, which plays the sequence with the stored callback.
    if (CurrentContent() == UserDataContent::Permanent)
        SubscriptionEvents::onRepeaterUnlocked.Invoke();
    else
        _activationSequencePending = true;
}

// The order matters: the progress is measured while the repeater is still held, then it leaves the
// player's progress, then _repeater is cleared. The locked event comes last, so listeners find the
// product already without it, and the local pointer keeps the repeater alive until they are done.
void RepeaterUnlockableSubscriptionProduct::Lock() {
    const std::shared_ptr<Repeater> repeater = _repeater;
    if (repeater == nullptr)
        return;
    SaveUnrealizedCollectProgress();
    if (const std::shared_ptr<UserProgressData> progress = PermanentProgress(*_context))
        progress->RemoveRepeater(repeater);
    _repeater = nullptr;
    repeater->InvokeOnLocked();
}

// Without saved data the answer is 0, which makes the next activation begin a full cycle.
int32_t RepeaterUnlockableSubscriptionProduct::UnrealizedCollectProgressSeconds() const {
    const std::shared_ptr<SubscriptionSavedData> saved = SavedData(*_context);
    return saved != nullptr ? saved->GetUnrealizedCollectProgress(_strippedProductID) : 0;
}

// Stores how many seconds of the current cycle have run. Needs the product id as the key and a
// held repeater to measure, and does nothing if either is missing.
void RepeaterUnlockableSubscriptionProduct::SaveUnrealizedCollectProgress() {
    if (_strippedProductID.empty() || _repeaterData == nullptr || _repeater == nullptr)
        return;
    const std::shared_ptr<SubscriptionSavedData> saved = SavedData(*_context);
    if (saved == nullptr)
        return;
    // The cycle of the repeater held: the one the save stores for the main game.
    const double total =
        RepeaterUtilities::GetRepeaterTotalTime(*_repeaterData, _repeater->level()).TotalSeconds();
    const double remaining = RepeaterUtilities::GetRepeaterRemainingTime(*_repeaterData, _repeater.get(),
                                                                         UserDataContent::Permanent)
                                 .TotalSeconds();
    // With a cycle of 3600 s and 1500 s remaining, 2100 s are saved. A remaining time above the
    // total would give a negative value and one below 0 more than a full cycle, so the result is
    // held between 0 and the total.
    double elapsed = total - remaining;
    if (!std::isfinite(elapsed) || elapsed < 0)
        elapsed = 0;
    if (elapsed > total)
        elapsed = total;
    // Fractions of a second are cut off. The upper bound is tested before the cast, because a
    // double beyond the int32 range cannot be converted.
    saved->SaveUnrealizedCollectProgress(
        _strippedProductID, elapsed >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(elapsed));
}

// Writes 0 instead of removing the entry; UnrealizedCollectProgressSeconds gives 0 for both a
// cleared value and absent saved data.
void RepeaterUnlockableSubscriptionProduct::ClearUnrealizedCollectProgress() {
    if (_strippedProductID.empty())
        return;
    if (const std::shared_ptr<SubscriptionSavedData> saved = SavedData(*_context))
        saved->SaveUnrealizedCollectProgress(_strippedProductID, 0);
}

void RepeaterUnlockableSubscriptionProduct::HandleContentChanged(UserDataContent newContent,
                                                                 UserDataContent) {
    // Waiting backend numbers are applied before the sequence below, so the reveal runs with the
    // repeater's current cooldown and reward.
    if (newContent == UserDataContent::Permanent && _isDirty)
        UpdateRepeaterData(_configurations);
    if (_activationSequencePending) {
        // Cleared before the sequence starts, so a content change during it does not play it a
        // second time.
        _activationSequencePending = false;
        PlaySequence(_onSequenceEnd);
    }
}

// Without a sequence to play, the end callback runs at once, so whoever waits for the end is not
// left waiting.
void RepeaterUnlockableSubscriptionProduct::PlaySequence(std::function<void()> onSequenceEnd) {
    if (_context->playRevealSequence)
        _context->playRevealSequence(_repeaterData, std::move(onSequenceEnd));
    else if (onSequenceEnd)
        onSequenceEnd();
}

// Only raises the request, with an empty id while no store product is known. Nothing is unlocked
// here; the repeater comes through UnlockWithSequence or a later store report.
void RepeaterUnlockableSubscriptionProduct::Buy(const std::string& placePurchasedFrom) {
    const std::string id = _iapProduct != nullptr ? _iapProduct->storeSpecificId() : std::string();
    SubscriptionEvents::purchaseUnlockableProductsRequest.Invoke(id, placePurchasedFrom);
}

void RepeaterUnlockableSubscriptionProduct::HideMapSlot() {
    if (_repeaterData != nullptr && _context->hideMapSlot)
        _context->hideMapSlot(*_repeaterData);
}

// Ends the interest in content changes without locking: the repeater stays in the player's
// progress.
void RepeaterUnlockableSubscriptionProduct::OnDestroy() {
    _contentChanged = Engine::Subscription();
}

// ---- the character product ----------------------------------------------------------------------

CharacterUnlockableSubscriptionProduct::CharacterUnlockableSubscriptionProduct(
    std::shared_ptr<::SubscriptionData> data, std::shared_ptr<CharacterData> character)
    : UnlockableProductRecord(std::move(data)), _characterData(std::move(character)) {}

// A character product can be listed and looked up like a repeater product, but this and the
// operations below throw. Code that goes through IUnlockableProduct has to expect that, as the
// list's OnDestroy does.
void CharacterUnlockableSubscriptionProduct::UnlockWithSequence(bool, std::function<void()>) {
    throw Engine::NotImplementedException("CharacterUnlockableSubscriptionProduct::UnlockWithSequence");
}
void CharacterUnlockableSubscriptionProduct::Unlock() {
    throw Engine::NotImplementedException("CharacterUnlockableSubscriptionProduct::Unlock");
}
void CharacterUnlockableSubscriptionProduct::Lock() {
    throw Engine::NotImplementedException("CharacterUnlockableSubscriptionProduct::Lock");
}
void CharacterUnlockableSubscriptionProduct::Buy(const std::string&) {
    throw Engine::NotImplementedException("CharacterUnlockableSubscriptionProduct::Buy");
}
void CharacterUnlockableSubscriptionProduct::Initialize() {
    throw Engine::NotImplementedException("CharacterUnlockableSubscriptionProduct::Initialize");
}
void CharacterUnlockableSubscriptionProduct::UpdateProductData(std::shared_ptr<PlatformProduct>,
                                                               std::optional<Sdk::Store::SubscriptionInfo>,
                                                               bool) {
    throw Engine::NotImplementedException("CharacterUnlockableSubscriptionProduct::UpdateProductData");
}
void CharacterUnlockableSubscriptionProduct::OnDestroy() {
    throw Engine::NotImplementedException("CharacterUnlockableSubscriptionProduct::OnDestroy");
}
void CharacterUnlockableSubscriptionProduct::RefreshProductStatus() {
    throw Engine::NotImplementedException("CharacterUnlockableSubscriptionProduct::RefreshProductStatus");
}

// ---- the list -------------------------------------------------------------------------------------

UnlockableSubscriptionProducts::UnlockableSubscriptionProducts(
    const std::vector<std::shared_ptr<::SubscriptionData>>& subscriptions,
    std::shared_ptr<ProductContext> context)
    : _context(std::move(context)) {
    // The products use the context without a null check, so an empty one stands in for a missing
    // one. Its unset callbacks are tested one by one where they are used.
    if (_context == nullptr)
        _context = std::make_shared<ProductContext>();
    SetUnlockableProducts(subscriptions);
}

// Null entries are skipped, while a record that unlocks neither a repeater nor a character, or a
// repeated product id, throws and so ends the list's construction.
void UnlockableSubscriptionProducts::SetUnlockableProducts(
    const std::vector<std::shared_ptr<::SubscriptionData>>& subscriptions) {
    for (const std::shared_ptr<::SubscriptionData>& data : subscriptions) {
        if (data == nullptr)
            continue;
        data->CheckDataForNull();
        const std::shared_ptr<AbstractCharacterData> unlocks = data->AbstractCharacterDataForUnlocking();
        std::shared_ptr<IUnlockableProduct> product;
        std::shared_ptr<RepeaterUnlockableSubscriptionProduct> repeater;
        if (RepeaterUtilities::IsCharacterRepeater(unlocks.get())) {
            repeater = std::make_shared<RepeaterUnlockableSubscriptionProduct>(data, _context);
            product = repeater;
        } else if (const auto character = std::dynamic_pointer_cast<CharacterData>(unlocks)) {
            product = std::make_shared<CharacterUnlockableSubscriptionProduct>(data, character);
        } else {
            throw std::runtime_error("#UnlockableSubscriptionProducts#  unlockableProduct cannot be null!");
        }
        const std::string id = data->AndroidProductId();
        // emplace keeps the existing entry when the id is taken, so a second record with that id
        // would otherwise vanish unnoticed.
        if (!UnlockableProducts.emplace(id, product).second)
            throw std::runtime_error("#UnlockableSubscriptionProducts# the product id " + id +
                                     " is configured twice");
        // Started only after the id is accepted: a refused duplicate has then neither asked the
        // backend for updates nor subscribed to content changes.
        if (repeater != nullptr)
            repeater->Start();
    }
}

// An unknown id is logged and gives null, not an exception, so callers have to check the result.
std::shared_ptr<IUnlockableProduct> UnlockableSubscriptionProducts::GetUnlockableProductByID(
    const std::string& productId) const {
    const auto found = UnlockableProducts.find(productId);
    if (found == UnlockableProducts.end()) {
        LogFault("#UnlockableSubscriptionProducts# unlockableProduct is not found for productID: " +
                 productId);
        return nullptr;
    }
    return found->second;
}

std::shared_ptr<IUnlockableProduct>
UnlockableSubscriptionProducts::GetUnlockableProductByAbstractCharacterData(
    const AbstractCharacterData& data) const {
    for (const auto& [id, product] : UnlockableProducts) {
        const auto& design = product != nullptr ? product->SubscriptionData() : nullptr;
        // Matches the record by address, not by content: the caller must pass the very object the
        // subscription refers to, and an equal copy is not found.
        if (design != nullptr && design->AbstractCharacterDataForUnlocking().get() == &data)
            return product;
    }
    LogFault("#UnlockableSubscriptionProducts# unlockableProduct is not found for productID: " +
             const_cast<AbstractCharacterData&>(data).displayName());
    return nullptr;
}

void UnlockableSubscriptionProducts::OnDestroy() {
    // The try stands inside the loop, so a character product that throws does not keep the
    // products after it from being let go. Other kinds of exception still pass to the caller.
    for (const auto& [id, product] : UnlockableProducts)
        if (product != nullptr)
            try {
                product->OnDestroy();
            } catch (const Engine::NotImplementedException&) {
                // The character kind has nothing to let go of.
            }
}

}  // namespace Moorfield::Subscriptions::Scripts
