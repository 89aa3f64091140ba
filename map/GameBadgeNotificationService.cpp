/*
 * Turns player events into badge flags and tells listeners about them through one change event.
 * Setup subscribes to the player's data, the seasons, the crates and the content mode, then
 * computes the flags once. Afterwards the handlers either scan again through the rules, as for
 * affordable upgrades, or note an added item in a list of new ones. An unset rule leaves its flag
 * false or its step undone. The free crate also has a clock trigger, which runs UpdateTrunkStatus
 * again when the wait is over.
 */
#include "map/GameBadgeNotificationService.h"

#include <algorithm>
#include <cmath>

#include "app/ResetQueue.h"
#include "core/Debug.h"
#include "data/records/CrateType.h"
#include "engine/Wiring.h"
#include "player/ports/ContentMode.h"
#include "player/ports/PlayerCrates.h"
#include "player/ports/SeasonProgress.h"
#include "player/records/Shards.h"
#include "player/records/UserData.h"

using Moorfield::Core::Debug;

namespace {

// Returns a reference to the wired slot, so the same call serves to read the pointer and to
// replace it.
GameBadgeNotificationService*& Stored() {
    return Engine::Wired<GameBadgeNotificationService*>("map");
}

const char* ContentName(UserDataContent content) {
    switch (content) {
        case UserDataContent::Permanent:
            return "Permanent";
        case UserDataContent::TimeLimitedEvent:
            return "TimeLimitedEvent";
        case UserDataContent::Both:
            return "Both";
        case UserDataContent::None:
            break;
    }
    return "None";
}

bool Contains(const std::vector<const void*>& list, const void* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// Both published pointers are cleared only while they still name this object, so destroying an old
// service leaves a newer one in place.
GameBadgeNotificationService::~GameBadgeNotificationService() {
    ResetQueue::Dequeue(this);
    if (Stored() == this)
        Stored() = nullptr;
    if (BadgeNotificationService::instance() == this)
        BadgeNotificationService::SetInstance(nullptr);
}

GameBadgeNotificationService* GameBadgeNotificationService::instance() {
    return Stored();
}

void GameBadgeNotificationService::Initialize() {
    Stored() = this;
    BadgeNotificationService::SetInstance(this);
    IResettableExtensions::RegisterForReset(this);
    ServiceBase::Initialize();
}

void GameBadgeNotificationService::Reset() {
    if (Stored() == this)
        Stored() = nullptr;
    if (BadgeNotificationService::instance() == this)
        BadgeNotificationService::SetInstance(nullptr);
}

// The subscribed callbacks capture a plain this, so they have to end before the object does. The
// trigger is cancelled only while a clock still exists; its callback holds a Ref and checks it.
void GameBadgeNotificationService::OnDestroy() {
    _subscriptions.clear();
    if (_timerTrunks)
        if (TimerService* timers = TimerService::instance())
            timers->CancelTrigger(_timerTrunks);
    _timerTrunks = nullptr;
}

void GameBadgeNotificationService::Setup() {
    if (_isSetup)
        return;
    Debug::Log("BadgeNotificationService: Setup.");
    InitLogBreadCrumb("BadgeNotificationService");
    // Without a current user only the player's own events are skipped; the other subscriptions and
    // the first computation still happen, and the service counts as set up.
    if (const std::shared_ptr<UserData> user = UserData::current()) {
        _subscriptions.push_back(user->onCharacterAdded.Subscribe(
            [this](IUpgradeable& item) { OnItemAdded(Kind::Character, item); }));
        _subscriptions.push_back(user->onRepeaterAdded.Subscribe(
            [this](IUpgradeable& item) { OnItemAdded(Kind::Repeater, item); }));
        _subscriptions.push_back(
            user->onCostumeAdded.Subscribe([this](IUpgradeable& item) { OnItemAdded(Kind::Costume, item); }));
        // One handler serves both currencies and ignores the amounts, because the scans behind it
        // work everything out afresh.
        const auto currency = [this](UserData&, double, double) { OnPremiumCurrencyChanged(); };
        _subscriptions.push_back(user->onZoltCoinsChanged.Subscribe(currency));
        _subscriptions.push_back(user->onLiquorsChanged.Subscribe(currency));
        if (const std::shared_ptr<Shards> shards = user->shards()) {
            _subscriptions.push_back(shards->onShardAdded.Subscribe(
                [this](Shard& shard, int32_t, bool isNew) { OnShardAdded(&shard, isNew); }));
            _subscriptions.push_back(
                shards->onShardRemoved.Subscribe([this](Shard&, int32_t, bool) { OnShardRemoved(); }));
        }
    }
    if (SeasonProgress* seasons = SeasonProgress::instance())
        _subscriptions.push_back(seasons->onAscensionStarted().Subscribe([this] { OnAscensionStarted(); }));
    if (PlayerCrates* crates = PlayerCrates::instance())
        _subscriptions.push_back(crates->onCrateOpened().Subscribe([this](CrateType) { OnCrateOpened(); }));
    if (ContentMode* content = ContentMode::instance())
        _subscriptions.push_back(content->onContentChanged().Subscribe(
            [this](UserDataContent now, UserDataContent old) { OnContentChangedHandler(now, old); }));
    CheckNotifications();
    CheckCardsRefreshed();
    // Set last, so a content change that arrives during the setup is ignored by
    // OnContentChangedHandler.
    _isSetup = true;
}

bool GameBadgeNotificationService::isNotificationRegisteredForCharacterScreen() const {
    return hasAffordableCharacterUpgrades || hasAffordableCostumeUpgrades || hasAffordableRepeaterUpgrades ||
           newCharacterAdded || newRepeaterAdded || newCostumeAdded || newShardAdded ||
           hasAffordableCharacterUnlock;
}

bool GameBadgeNotificationService::FlagForScreen(ScreenID screen) const {
    switch (screen) {
        case ScreenID::Store:
            return isNotificationRegisteredForStore();
        case ScreenID::Character:
            return isNotificationRegisteredForCharacterScreen();
        case ScreenID::BusinessUpgrade:
            return isNotificationRegisteredForBusinessUpgradeScreen();
        default:
            return false;
    }
}

// Every kind but Repeater and Costume falls to the characters, Business included; OnItemAdded
// turns Business away before it gets here. FlagOf has the same mapping, and the two must stay in
// step.
std::vector<const void*>& GameBadgeNotificationService::ListOf(Kind kind) {
    switch (kind) {
        case Kind::Repeater:
            return _newRepeaters;
        case Kind::Costume:
            return _newCostumes;
        default:
            return _newCharacters;
    }
}

bool& GameBadgeNotificationService::FlagOf(Kind kind) {
    switch (kind) {
        case Kind::Repeater:
            return newRepeaterAdded;
        case Kind::Costume:
            return newCostumeAdded;
        default:
            return newCharacterAdded;
    }
}

// CardsChanged comes last because it raises the change event: listeners then read trunk and store
// card flags that are already up to date.
void GameBadgeNotificationService::CheckNotifications() {
    UpdateTrunkStatus();
    UpdateStoreCardNotification();
    CardsChanged();
}

void GameBadgeNotificationService::CheckCardsRefreshed() {
    // A false answer leaves storeCardsRefreshed as it was; only ResetCardsUpdatedFlag lowers it.
    if (!rules.takeCardsRefreshed || !rules.takeCardsRefreshed())
        return;
    storeCardsRefreshed = true;
    Changed();
}

void GameBadgeNotificationService::HandleCardsUpdated() {
    storeCardsRefreshed = true;
    Changed();
}

void GameBadgeNotificationService::ResetCardsUpdatedFlag() {
    storeCardsRefreshed = false;
    Changed();
}

// Raises no change event itself; CheckNotifications and OnPremiumCurrencyChanged follow it with
// CardsChanged, which does.
void GameBadgeNotificationService::UpdateStoreCardNotification() {
    hasAffordableStoreCards = rules.anyAffordableStoreCard && rules.anyAffordableStoreCard();
}

void GameBadgeNotificationService::UpdateTrunkStatus() {
    const std::optional<double> due =
        rules.secondsUntilTimedCrate ? rules.secondsUntilTimedCrate() : std::nullopt;
    if (!due) {
        hasTimedTrunks = false;
        return;
    }
    // Whole seconds, as the crate's interval is counted.
    const double seconds = std::trunc(*due);
    // With 0.9 seconds left the truncated value is 0 and the crate counts as ready; 90.7 becomes
    // 90 and arms the trigger. The negated test also takes a value that is not a number as ready.
    if (!(seconds > 0)) {
        hasTimedTrunks = true;
        return;
    }
    hasTimedTrunks = false;
    TimerService* timers = TimerService::instance();
    if (timers == nullptr)
        return;
    const Engine::DateTime now = timers->now();
    const Engine::DateTime ready = now.AddSeconds(seconds);
    // The clock keeps the callback, so it holds a Ref instead of a plain this and does nothing
    // once the service is gone.
    const Engine::Ref<GameBadgeNotificationService> self = this;
    const auto recheck = [self] {
        if (self)
            self->UpdateTrunkStatus();
    };
    // A stored handle is moved to the new time instead of adding a second trigger, so repeated
    // calls, such as one per currency change, do not pile up triggers.
    if (_timerTrunks) {
        timers->AmendTrigger(_timerTrunks, now, ready, recheck, false, true);
    } else {
        _timerTrunks = timers->CreateTrigger(now, ready, recheck, false, {}, false, false, -1.0);
        if (_timerTrunks)
            _timerTrunks->id = "TRUNK TIMER";
    }
}

bool GameBadgeNotificationService::IsNew(Kind kind, const IUpgradeable& item) const {
    // The cast is needed because ListOf returns a list that can be changed; here it is only
    // searched.
    return Contains(const_cast<GameBadgeNotificationService*>(this)->ListOf(kind), &item);
}

bool GameBadgeNotificationService::IsNewShard(const void* shard) const {
    return Contains(_newShards, shard);
}

// The flag follows the list: with two new costumes, resetting one keeps newCostumeAdded true and
// resetting the second clears it. An item that is not listed removes nothing, but the event is
// still raised.
void GameBadgeNotificationService::ResetNewFlag(Kind kind, const IUpgradeable& item) {
    std::vector<const void*>& list = ListOf(kind);
    std::erase(list, static_cast<const void*>(&item));
    FlagOf(kind) = !list.empty();
    Changed();
}

void GameBadgeNotificationService::ResetNewShardFlag(const void* shard) {
    std::erase(_newShards, shard);
    newShardAdded = !_newShards.empty();
    Changed();
}

void GameBadgeNotificationService::OnItemAdded(Kind kind, const IUpgradeable& item) {
    if (kind == Kind::Business || (rules.isOwnedByDefault && rules.isOwnedByDefault(item)))
        return;
    FlagOf(kind) = true;
    // The same item added twice is listed once, so a single ResetNewFlag is enough to forget it.
    if (!Contains(ListOf(kind), &item))
        ListOf(kind).push_back(&item);
    // Costumes are left out because the unlock scan covers characters and repeaters only.
    if (kind != Kind::Costume && rules.hasShardData && rules.hasShardData(item))
        RecalculateAffordableCharacterUnlock();
    Changed();
}

void GameBadgeNotificationService::OnShardAdded(const void* shard, bool isNew) {
    if (isNew) {
        newShardAdded = true;
        if (!Contains(_newShards, shard))
            _newShards.push_back(shard);
    }
    // Runs for known shards too, since a higher count of one can make an unlock affordable.
    RecalculateAffordableCharacterUnlock();
    Changed();
}

void GameBadgeNotificationService::OnShardRemoved() {
    RecalculateAffordableCharacterUnlock();
    Changed();
}

void GameBadgeNotificationService::OnPremiumCurrencyChanged() {
    UpdateTrunkStatus();
    UpdateStoreCardNotification();
    CardsChanged();
}

void GameBadgeNotificationService::OnAscensionStarted() {
    CheckNotifications();
    UpdateTrunkStatus();
}

// Computes all the upgrade flags and the unlock flag before raising one event, so a listener never
// sees a half-updated set.
void GameBadgeNotificationService::CardsChanged() {
    const auto affordable = [this](Kind kind) {
        return rules.anyAffordableUpgrade && rules.anyAffordableUpgrade(kind);
    };
    hasAffordableCharacterUpgrades = affordable(Kind::Character);
    hasAffordableRepeaterUpgrades = affordable(Kind::Repeater);
    hasAffordableCostumeUpgrades = affordable(Kind::Costume);
    hasAffordableBusinessUpgrades = affordable(Kind::Business);
    RecalculateAffordableCharacterUnlock();
    Changed();
}

// The flag is cleared first, so it stays false outside permanent content and also when there is no
// content mode. It raises no event; its callers do that once their other flags are set.
void GameBadgeNotificationService::RecalculateAffordableCharacterUnlock() {
    hasAffordableCharacterUnlock = false;
    const ContentMode* content = ContentMode::instance();
    if (content == nullptr || content->contentMode() != UserDataContent::Permanent)
        return;
    hasAffordableCharacterUnlock = rules.anyAffordableCharacterUnlock && rules.anyAffordableCharacterUnlock();
}

// Both checks run again because affordability and the crate timer may differ in the new content;
// CheckCardsRefreshed raises a second event only if a refresh was waiting.
void GameBadgeNotificationService::OnContentChangedHandler(UserDataContent newContent, UserDataContent) {
    if (!_isSetup)
        return;
    CheckNotifications();
    CheckCardsRefreshed();
    Debug::Log(std::string("Content changed to ") + ContentName(newContent) +
               ": BadgeNotificationService updated.");
}
