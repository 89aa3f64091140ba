#pragma once
// UserDataService: the player-state service. Every change of the three
// currencies goes through it (with the analytics source its caller names),
// it keeps the display offsets of rewards still flying towards the HUD, owns
// the switch between the permanent game and the time-limited event (which
// progress record is current, which economy runs, which services hear of
// it), pays the cash earned while the player was away, and answers what the
// rest of the game asks about the current world.
//
// One object implements every port of the service (player/ports/ and the
// economy's ports of the player, economy/ports/) and
// installs itself in each slot with Install; the program owns it. Its state
// and logic live in the parts it owns, one per family of ports, to which its
// port functions forward: the wallet and display offsets (player/wallet/), the
// collection of items, cards and cost tables (player/collection/), and the
// progress and time away (player/progress/); the service itself keeps the
// start, the content switch and the ascension, which run across them. Its records
// (the user's root record and the two progress records) come through
// UserData::current and the records' progress source, which the boot
// installs, so the service never reaches up for the game controller; with no
// loaded player every question answers "none" and every change does nothing.
//
// Amounts: an amount that is NaN, infinite or negative never reaches a
// balance: each currency entry checks it once (a logged error, the balance
// unchanged; see CurrencyAmounts) and the records trust what passed.
//
// Threading: main thread only; every event is raised inside the call that
// causes it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ports/IResettable.h"
#include "economy/ports/CostTables.h"
#include "economy/ports/GoalCounters.h"
#include "economy/ports/OwnedItems.h"
#include "economy/ports/PlayerBusinesses.h"
#include "economy/ports/PlayerCards.h"
#include "economy/ports/PlayerContent.h"
#include "economy/ports/PlayerRepeaters.h"
#include "economy/ports/PlayerTrades.h"
#include "economy/ports/Wallet.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Lifetime.h"
#include "engine/Routine.h"
#include "player/CurrencyOffset.h"
#include "player/PlayerWorlds.h"
#include "player/collection/PlayerItems.h"
#include "player/ports/ContentMode.h"
#include "player/ports/CurrencyOffsets.h"
#include "player/ports/EventProgress.h"
#include "player/ports/NotificationQueries.h"
#include "player/ports/PlayerCollection.h"
#include "player/ports/PlayerCrates.h"
#include "player/ports/PlayerState.h"
#include "player/ports/SeasonProgress.h"
#include "player/progress/PlayerProgress.h"
#include "player/progress/TimeAway.h"
#include "player/wallet/PlayerWallet.h"

class Business;
namespace Moorfield::GenericStore {
class GSObject;
}
class Cards;
class StoreLiquorCardData;
class User;
class UserData;
class UserProgressData;

class StoreStateContext;

class UserDataService final : public ContentMode,
                              public PlayerContent,
                              public OwnedItems,
                              public PlayerState,
                              public EventProgress,
                              public SeasonProgress,
                              public Wallet,
                              public PlayerCards,
                              public GoalCounters,
                              public CostTables,
                              public PlayerBusinesses,
                              public NotificationQueries,
                              public PlayerRepeaters,
                              public PlayerTrades,
                              public PlayerCollection,
                              public CurrencyOffsets,
                              public PlayerCrates,
                              public IResettable {
public:
    UserDataService();
    ~UserDataService() override;
    UserDataService(const UserDataService&) = delete;
    UserDataService& operator=(const UserDataService&) = delete;

    // Installs the service in every port's slot and the look-ups the design
    // data asks the player through (null empties them).
    static void Install(UserDataService* service);
    static UserDataService* instance();

    // The loaded player's root record (UserData::current); null without one.
    std::shared_ptr<UserData> userData() const { return worlds_.userData(); }
    // The progress record of a content: the event's for TimeLimitedEvent, the
    // permanent one for every other value.
    std::shared_ptr<UserProgressData> GetUserProgressDataFromContent(UserDataContent content) const {
        return worlds_.Progress(content);
    }
    // The record of the current world (UserData::currentUserDataProgress);
    // null while no world is active.
    std::shared_ptr<UserProgressData> currentUserDataProgress() const { return worlds_.current(); }

    // --- content mode -------------------------------------------------------
    UserDataContent contentMode() const override { return worlds_.mode(); }
    void SetContentMode(UserDataContent mode) override;
    Engine::Subscribable<UserDataContent, UserDataContent>& onContentChanged() override {
        return contentChanged_;
    }
    Engine::Subscribable<>& OnActivateCurrentContent() { return activated_; }
    Engine::Subscribable<>& OnDeactivateCurrentContent() { return deactivated_; }
    // The services the switch refreshes in its third stage, in order; each
    // later subsystem (seasons, trades, goals, badges, ads, the store) adds
    // its handler. A handler may add or remove others while it runs.
    using ContentRefresh = std::function<void(UserDataContent mode, UserDataContent previous)>;
    Engine::Subscription AddContentRefresh(ContentRefresh refresh) {
        return contentRefresh_.Subscribe(std::move(refresh));
    }

    void DeactivateCurrentContent();
    void ActivateCurrentContent();
    // What the current content's store state reads of the game (the store
    // hands it in); the store state is active while its content is current and
    // a context is set. Null deactivates it.
    void SetStoreStateContext(StoreStateContext* context);
    // Runs `function` with `target` the current world and gives back its value;
    // the world before is current again afterwards. No notifications, no
    // analytics, no idle earnings (the temporary activations skip them, so the
    // time away is paid once, by the next real switch).
    template <class F>
    auto RetrieveValueFromContent(UserDataContent target, F&& function) -> decltype(function()) {
        if (target == contentMode())
            return function();
        const UserDataContent previousMode = contentMode();
        const std::shared_ptr<UserProgressData> previousRecord = currentUserDataProgress();
        SwitchTemporarily(target, GetUserProgressDataFromContent(target));
        struct Restore {
            UserDataService* self;
            UserDataContent mode;
            std::shared_ptr<UserProgressData> record;
            ~Restore() { self->SwitchTemporarily(mode, record); }
        } restore{this, previousMode, previousRecord};
        return function();
    }

    // --- service start ------------------------------------------------------
    bool isInitialized() const override { return initialized_; }
    void PostServicesInitialization() override;
    bool hasCurrentUser() const override { return userData() != nullptr; }
    // Initialises a world's records against its design data.
    void InitializeContent(UserDataContent content);
    // The player data becomes, or stops being, live (the player service's
    // Activate and Deactivate, ascension, the full reset).
    void Activate();
    void Deactivate();
    bool isActive() const { return active_; }
    // Back to mode None (the game reset).
    void Reset() override;
    // Makes the owned-item record of a character or costume data for the
    // defaults (the characters subsystem installs it at start-up); null or
    // none installed: no such item is made. Businesses and repeaters are made here.
    using ItemMaker = std::function<std::shared_ptr<Moorfield::GenericStore::GSObject>(const IProgressData&)>;
    static void SetItemMaker(ItemMaker maker);

    // --- event progress and seasons ----------------------------------------
    std::optional<std::string> eventProgressContentName() const override {
        return progress_.eventProgressContentName();
    }
    void ResetEventProgress(const std::string& contentName) override {
        progress_.ResetEventProgress(contentName);
    }
    bool forceDebugEventTimes() const override { return progress_.forceDebugEventTimes(); }
    void ClearNextEventTimes() override { progress_.ClearNextEventTimes(); }
    int32_t currentSeasonIndex() const override { return progress_.currentSeasonIndex(); }
    int32_t GetSeasonIndex(UserDataContent content) const override {
        return progress_.GetSeasonIndex(content);
    }

    // --- currencies ---------------------------------------------------------
    // Each entry checks its amount once; see PlayerWallet.
    void AddCurrency(UserDataCurrency currencyType, double amount, const CurrencyChangeOptions& options = {},
                     UserDataContent forceContentType = UserDataContent::None) override;
    void RemoveCurrency(UserDataCurrency currencyType, double amount,
                        const CurrencyChangeOptions& options = {},
                        UserDataContent forceContentType = UserDataContent::None) override;
    void AddCash(double amount, UserDataContent forceContentType = UserDataContent::None);
    void AddLiquors(double amount, UserDataContent forceContentType = UserDataContent::None);
    void RemoveCash(double amount, UserDataContent forceContentType = UserDataContent::None);
    void RemoveLiquors(double amount, UserDataContent forceContentType = UserDataContent::None);
    void RemoveZoltCoins(double amount);
    double GetCurrencyQuantity(UserDataCurrency currencyType) const override {
        return wallet_.Quantity(currencyType);
    }
    double GetCurrencyQuantityWithOffset(UserDataCurrency currencyType) const override {
        return wallet_.QuantityWithOffset(currencyType);
    }
    Engine::Subscribable<double, double>& onCashChanged() override { return wallet_.onCashChanged(); }
    Engine::Subscribable<double, double>& onZoltCoinsChanged() override {
        return wallet_.onZoltCoinsChanged();
    }
    Engine::Subscribable<double, double>& onLiquorsChanged() override { return wallet_.onLiquorsChanged(); }
    // Raised each time the store completes the purchase of a liquor card, with
    // that card's data (the season pass counts liquor purchases on it).
    Engine::Subscribable<const StoreLiquorCardData&>& onSoftCurrencyPurchased() {
        return wallet_.onSoftCurrencyPurchased();
    }
    // The store calls it when a liquor card's purchase completed.
    void RaiseSoftCurrencyPurchased(const StoreLiquorCardData& card) {
        wallet_.RaiseSoftCurrencyPurchased(card);
    }
    // --- ad bonus -------------------------------------------------------------
    // Starts the current world's ad bonus when its stored end lies after the
    // game clock's UTC now, else ends it; the ads subsystem installs it, as it
    // runs the bonus on the game clock. Empty: nothing.
    using AdBonusUpdate = std::function<void()>;
    static void SetAdBonusUpdate(AdBonusUpdate update);
    // Runs the installed update (each activation, the time skip).
    void UpdateAdBonus();
    // Raised when an ad bonus starts or ends (the payouts shown change).
    Engine::Subscribable<>& onGlobalBonusChanged() { return globalBonusChanged_; }
    void HandleGlobalBonusChanged() { globalBonusChanged_.Invoke(); }
    // Stores the end of a world's ad bonus (the event's for TimeLimitedEvent,
    // the permanent one's otherwise); nothing without that world's record.
    void SetAdBonusEndTimeUtc(UserDataContent content, Engine::DateTime endUtc);
    Engine::DateTime GetAdBonusEndTimeUtc(UserDataContent content) const;

    // Raised after each time skip the player uses (the store's time-skip cards).
    Engine::Subscribable<>& OnSkipTime() { return skipTime_; }
    void RaiseSkipTime() { skipTime_.Invoke(); }
    // Raised after each sale of a store card, with the number of cards bought.
    Engine::Subscribable<int32_t>& OnStoreCardPurchased() { return storeCardPurchased_; }
    void RaiseStoreCardPurchased(int32_t amount) { storeCardPurchased_.Invoke(amount); }

    // --- display offsets ----------------------------------------------------
    int32_t AddCurrencyOffset(UserDataCurrency currencyType, UserDataContent contentMode, double amount,
                              int32_t existingGroupId = CurrencyOffset::NO_GROUP_ID) {
        return wallet_.offsets().Add(currencyType, contentMode, amount, existingGroupId);
    }
    int32_t AddCurrencyOffset(UserDataCurrency currencyType, double amount,
                              int32_t existingGroupId = CurrencyOffset::NO_GROUP_ID) override {
        return wallet_.offsets().Add(currencyType, contentMode(), amount, existingGroupId);
    }
    int32_t AddCurrencyOffset(double amount, int32_t existingGroupId) {
        return wallet_.offsets().AddToGroup(amount, existingGroupId);
    }
    void AddToCurrencyOffsetGroup(double amount, int32_t groupId) override {
        AddCurrencyOffset(amount, groupId);
    }
    void ClearCurrencyOffset(int32_t groupId) override { wallet_.offsets().Clear(groupId); }
    void ClearCurrencyOffset(UserDataCurrency currencyType, UserDataContent contentMode) override {
        wallet_.offsets().Clear(currencyType, contentMode);
    }
    void ClearCurrencyOffset(UserDataCurrency currencyType, UserDataContent contentMode,
                             const std::vector<int32_t>& groupIds) {
        wallet_.offsets().Clear(currencyType, contentMode, groupIds);
    }
    double GetCurrencyOffset(UserDataCurrency currencyType, UserDataContent contentMode) const {
        return wallet_.offsets().Sum(currencyType, contentMode);
    }
    // (currency, content mode) of the groups that changed.
    Engine::Subscribable<UserDataCurrency, UserDataContent>& onCurrencyOffsetChanged() override {
        return wallet_.offsets().onChanged();
    }
    // The pending group of an id; null when none.
    const CurrencyOffset* FindCurrencyOffset(int32_t groupId) const {
        return wallet_.offsets().Find(groupId);
    }
    size_t currencyOffsetPoolSize() const { return wallet_.offsets().poolSize(); }
    // Where the next new group's id search begins.
    int32_t currencyOffsetsGroupId() const { return wallet_.offsets().nextGroupId(); }

    // --- idle earnings ------------------------------------------------------
    // The cash the auto-collecting businesses made up to `finishingTime`.
    double GetIdleRewardAmount(Engine::DateTime finishingTime, bool isWelcomeBackRewards = false) {
        return timeAway_.GetIdleRewardAmount(finishingTime, isWelcomeBackRewards);
    }
    double GetTimeSkipRewardAmount(Engine::DateTime finishingTime) {
        return timeAway_.GetTimeSkipRewardAmount(finishingTime);
    }
    // The time the away reward was paid up to, and the world's active time before.
    Engine::DateTime startTime() const { return timeAway_.startTime(); }
    Engine::DateTime lastStartTime() const { return timeAway_.lastStartTime(); }
    // UserData::cashWhileAway of the current world (0 without one).
    double cashWhileAway() const { return progress_.cashWhileAway(); }
    void ClearCashWhileAway() { progress_.ClearCashWhileAway(); }
    // The server-safe now the away reward runs to; the boot installs the server clock's.
    using Clock = TimeAway::Clock;
    void SetNowSource(Clock now) { timeAway_.SetNowSource(std::move(now)); }

    // --- ascension and milestones -------------------------------------------
    void ResetOnAscension(int32_t newSeasonIndex);
    Engine::Subscribable<>& onAscensionStarted() override { return ascensionStarted_; }
    Engine::Subscribable<>& onAscensionFinished() { return ascensionFinished_; }
    // Walks the milestone thresholds reached since `stored` up to `current`,
    // raising OnEventMilestoneCompleted for each; gives the index to store
    // (the stored one when `current` is lower: an index never walks back).
    int32_t WalkMilestones(int32_t stored, int32_t current) {
        return progress_.WalkMilestones(stored, current);
    }
    Engine::Subscribable<int32_t>& OnEventMilestoneCompleted() {
        return progress_.OnEventMilestoneCompleted();
    }
    // Walks the current event's milestones up to `currentIndex` from the
    // event record's stored index and stores the result there.
    void RefreshMilestoneProgress(int32_t currentIndex) { progress_.RefreshMilestoneProgress(currentIndex); }
    // The same up to the running event's current milestone index (EventLookups).
    void RefreshMilestoneProgress() { progress_.RefreshMilestoneProgress(); }
    // The analytics user properties "eventId" (the scheduled event) and
    // "hasEventRewardsToCollect" ("True" when the summary is of an earlier event
    // whose rewards wait).
    void TrackEventStartFireBase();
    void Fix0Cash() { timeAway_.Fix0Cash(); }

    // --- crates and lookups ---------------------------------------------------
    // "main-game", or the event's id in an event.
    std::string GetContentIDForTelvar() const { return progress_.GetContentIDForTelvar(); }
    void AddCrate(CrateType type, int32_t amount) { progress_.AddCrate(type, amount); }
    void CloseCrate(CrateType type) { progress_.CloseCrate(type); }
    Engine::Subscribable<CrateType>& onCrateOpened() override { return progress_.onCrateOpened(); }
    Engine::Subscribable<CrateType>& onCrateClosed() { return progress_.onCrateClosed(); }
    // Seconds until the free timer crate; never negative.
    double timeUntilFreeCrate() const { return progress_.timeUntilFreeCrate(); }
    std::shared_ptr<Cards> cards() const { return items_.cards(); }
    std::shared_ptr<TradeState> tradeState() const { return progress_.tradeState(); }

    // --- ports of the player's items ----------------------------------------
    int32_t GetCardAmount(UserDataContent content, const std::string& cardType) const override {
        return items_.GetCardAmount(content, cardType);
    }
    bool AddCards(const IProgressData& asset, int32_t amount, bool sendTelvarEvent, const std::string& source,
                  const std::string& subSource, const std::string& itemType, const std::string& itemName,
                  int32_t itemAmount, UserDataContent forceContentType) override {
        return items_.AddCards(
            asset, amount,
            {sendTelvarEvent, source, subSource, itemType, itemName, itemAmount, forceContentType});
    }
    void RemoveCards(const std::string& cardType, int32_t amount, bool sendTelvarEvent,
                     const std::string& source, const std::string& subSource, const std::string& itemType,
                     const std::string& itemName, int32_t itemAmount,
                     UserDataContent forceContentType) override {
        items_.RemoveCards(
            cardType, amount,
            {sendTelvarEvent, source, subSource, itemType, itemName, itemAmount, forceContentType});
    }
    Engine::Subscribable<>& onCardsChanged() override { return items_.onCardsChanged(); }
    void AddGoalBusinessUpgradesCompleted(int32_t amount) override {
        progress_.AddGoalBusinessUpgradesCompleted(amount);
    }
    void AddGoalCustomersPurchased(int32_t amount) override { progress_.AddGoalCustomersPurchased(amount); }
    void AddGoalCostumeUpgradesCompleted(int32_t amount) override {
        progress_.AddGoalCostumeUpgradesCompleted(amount);
    }
    void AddGoalRepeatersCollected(UserDataContent content, double amount) override {
        progress_.AddGoalRepeatersCollected(content, amount);
    }
    void AddGoalTradesCompleted(UserDataContent content, int32_t amount) override {
        progress_.AddGoalTradesCompleted(content, amount);
    }
    // The cost tables, impulse-buy permissions and card weighting of the
    // current world: while the content mode is TimeLimitedEvent and the event
    // balance carries its own asset, that asset answers; otherwise the core
    // configuration (with its remote weighting override) does. A refused cost
    // row, or an item whose type or rarity has no impulse-buy settings, is
    // logged and answers none / false.
    std::optional<UpgradeCosts> GetUpgradeCosts(ItemRarity rarity, int32_t upgradeLevel,
                                                UpgradeableType type) const override {
        return items_.GetUpgradeCosts(rarity, upgradeLevel, type);
    }
    bool CanImpulseBuyCardsForUpgrade(const IProgressData& progressData) const override {
        return items_.CanImpulseBuyCardsForUpgrade(progressData);
    }
    bool CanImpulseBuySoftCurrencyForUpgrade(const IProgressData& progressData) const override {
        return items_.CanImpulseBuySoftCurrencyForUpgrade(progressData);
    }
    std::optional<RandomCardWeighting> GetRandomCardWeighting(ItemRarity rarity) const {
        return items_.GetRandomCardWeighting(rarity);
    }
    std::shared_ptr<AbstractBusiness> GetBusinessFromData(const AbstractBusinessData& data) const override {
        return progress_.GetBusinessFromData(data);
    }
    int32_t highestBusinessLevel() const override { return progress_.highestBusinessLevel(); }
    void SetHighestBusinessLevel(int32_t level) override { progress_.SetHighestBusinessLevel(level); }
    Engine::DateTime adBonusEndTimeUtc() const override { return progress_.adBonusEndTimeUtc(); }
    void AddCashWhileAway(double amount) override { progress_.AddCashWhileAway(amount); }
    Engine::DateTime lastActiveTime() const override { return progress_.lastActiveTime(); }
    bool notificationPermissionRequested() const override {
        return progress_.notificationPermissionRequested();
    }
    bool HasAutoCollectingBusiness(UserDataContent content) const override {
        return progress_.HasAutoCollectingBusiness(content);
    }
    std::shared_ptr<Repeater> GetRepeater(const RepeaterData& data, UserDataContent content) const override {
        return progress_.GetRepeater(data, content);
    }
    std::vector<std::shared_ptr<Repeater>> GetRepeaters(UserDataContent content) const override {
        return progress_.GetRepeaters(content);
    }
    std::shared_ptr<TradeState> GetTradeState(UserDataContent content) const override {
        return progress_.GetTradeState(content);
    }
    bool CanAffordTrade(const TradeData& trade) const override { return progress_.CanAffordTrade(trade); }
    std::vector<std::shared_ptr<ICharacter>> characters() const override { return items_.characters(); }
    bool IsUnlocked(UpgradeableType type, const IProgressData& data) const override {
        return items_.IsUnlocked(type, data);
    }
    std::shared_ptr<IUpgradeable> GetUpgradeableFromData(UpgradeableType type,
                                                         const IProgressData& data) const override {
        return items_.GetUpgradeableFromData(type, data);
    }
    int32_t highestCostumeLevel() const override { return items_.highestCostumeLevel(); }
    void SetHighestCostumeLevel(int32_t level) override { items_.SetHighestCostumeLevel(level); }
    Engine::Subscribable<>& onCharacterAdded() override { return items_.onCharacterAdded(); }
    Engine::Subscribable<>& onCostumeAdded() override { return items_.onCostumeAdded(); }

    std::vector<std::shared_ptr<Business>> GetBusinesses(UserDataContent content) const override {
        return progress_.GetBusinesses(content);
    }

    // Gives an owned character or repeater of that progress its default
    // costume when it lacks one (a store subscription's first unlock).
    void UnlockMissingDefaultCostume(UserProgressData& record, const IProgressData& character);

private:
    // The scheduled event's id (the event record's id without one).
    std::string ScheduledEventId() const;
    void SwitchTemporarily(UserDataContent mode, std::shared_ptr<UserProgressData> record);
    void ActivateCurrentContent(bool payTimeAway);
    // Follows the current world's records (the wallet's balances, the
    // collection's events), or lets go of them.
    void FollowRecords();
    void UnfollowRecords();
    void UnlockDefaults(UserProgressData& record, UserDataContent content);
    Engine::Routine TimerCrateRoutine(Engine::LifetimeWatch alive);

    PlayerWorlds worlds_;
    PlayerWallet wallet_{worlds_};
    PlayerItems items_{worlds_};
    PlayerProgress progress_{worlds_, wallet_, items_};
    TimeAway timeAway_{worlds_, wallet_, progress_};
    bool initialized_ = false;
    bool active_ = false;

    StoreStateContext* storeContext_ = nullptr;
    Engine::Event<UserDataContent, UserDataContent> contentChanged_;
    Engine::Event<UserDataContent, UserDataContent> contentRefresh_;
    Engine::Event<> activated_;
    Engine::Event<> deactivated_;
    Engine::Event<> ascensionStarted_;
    Engine::Event<> ascensionFinished_;
    Engine::Event<> skipTime_;
    Engine::Event<> globalBonusChanged_;
    Engine::Event<int32_t> storeCardPurchased_;
    Engine::Lifetime lifetime_;
};
