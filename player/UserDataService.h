#pragma once
// UserDataService: the player-state service. Every change of the three
// currencies goes through it (with the analytics source its caller names),
// it keeps the display offsets of rewards still flying towards the HUD, owns
// the switch between the permanent game and the time-limited event (which
// progress record is current, which economy runs, which services hear of
// it), pays the cash earned while the player was away, and answers what the
// rest of the game asks about the current world.
//
// One object implements every port of the service (player/ports/) and
// installs itself in each slot with Install; the program owns it. Its records
// (the user's root record and the two progress records) come through
// UserData::current and the records' progress source, which the boot
// installs, so the service never reaches up for the game controller; with no
// loaded player every question answers "none" and every change does nothing.
//
// Amounts: an amount that is NaN, infinite or negative never reaches a
// balance (a logged error, the balance unchanged); see CurrencyAmounts.
//
// Threading: main thread only; every event is raised inside the call that
// causes it.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ports/IResettable.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Lifetime.h"
#include "engine/Routine.h"
#include "player/CurrencyOffset.h"
#include "player/ports/ContentMode.h"
#include "player/ports/CostTables.h"
#include "player/ports/CurrencyOffsets.h"
#include "player/ports/EventProgress.h"
#include "player/ports/GoalCounters.h"
#include "player/ports/NotificationQueries.h"
#include "player/ports/PlayerBusinesses.h"
#include "player/ports/PlayerCards.h"
#include "player/ports/PlayerCollection.h"
#include "player/ports/PlayerCrates.h"
#include "player/ports/PlayerRepeaters.h"
#include "player/ports/PlayerState.h"
#include "player/ports/PlayerTrades.h"
#include "player/ports/SeasonProgress.h"
#include "player/ports/Wallet.h"

class Business;
namespace Moorfield::GenericStore {
class GSObject;
}
class Cards;
class StoreLiquorCardData;
class User;
class UserData;
class UserProgressData;

class UserDataService final : public ContentMode,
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
    std::shared_ptr<UserData> userData() const;
    // The progress record of a content: the event's for TimeLimitedEvent, the
    // permanent one for every other value.
    std::shared_ptr<UserProgressData> GetUserProgressDataFromContent(UserDataContent content) const;
    // The record of the current world (UserData::currentUserDataProgress);
    // null while no world is active.
    std::shared_ptr<UserProgressData> currentUserDataProgress() const;

    // --- content mode -------------------------------------------------------
    UserDataContent contentMode() const override { return contentMode_; }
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
    // Runs `function` with `target` the current world and gives back its value;
    // the world before is current again afterwards. No notifications, no
    // analytics, no idle earnings (the temporary activations skip them, so the
    // time away is paid once, by the next real switch).
    template <class F>
    auto RetrieveValueFromContent(UserDataContent target, F&& function) -> decltype(function()) {
        if (target == contentMode_)
            return function();
        const UserDataContent previousMode = contentMode_;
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
    bool hasCurrentUser() const override;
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
    std::optional<std::string> eventProgressContentName() const override;
    void ResetEventProgress(const std::string& contentName) override;
    bool forceDebugEventTimes() const override;
    void ClearNextEventTimes() override;
    int32_t currentSeasonIndex() const override;
    int32_t GetSeasonIndex(UserDataContent content) const override;

    // --- currencies ---------------------------------------------------------
    void AddCurrency(UserDataCurrency currencyType, double amount, bool sendTelvarEvent,
                     const std::string& source, const std::string& subSource, const std::string& itemType,
                     const std::string& itemSubType, const std::string& itemName,
                     const std::string& itemDisplayName, int32_t numPurchases, int32_t itemCountPerPurchase,
                     UserDataContent forceContentType) override;
    void RemoveCurrency(UserDataCurrency currencyType, double amount, bool sendTelvarEvent,
                        const std::string& source, const std::string& subSource, const std::string& itemType,
                        const std::string& itemSubType, const std::string& itemName,
                        const std::string& itemDisplayName, int32_t numPurchases,
                        int32_t itemCountPerPurchase, UserDataContent forceContentType) override;
    void AddCash(double amount, UserDataContent forceContentType = UserDataContent::None);
    void AddLiquors(double amount, UserDataContent forceContentType = UserDataContent::None);
    void RemoveCash(double amount, UserDataContent forceContentType = UserDataContent::None);
    void RemoveLiquors(double amount, UserDataContent forceContentType = UserDataContent::None);
    void RemoveZoltCoins(double amount);
    double GetCurrencyQuantity(UserDataCurrency currencyType) const override;
    double GetCurrencyQuantityWithOffset(UserDataCurrency currencyType) const override;
    Engine::Subscribable<double, double>& onCashChanged() override { return cashChanged_; }
    Engine::Subscribable<double, double>& onZoltCoinsChanged() override { return zoltCoinsChanged_; }
    Engine::Subscribable<double, double>& onLiquorsChanged() override { return liquorsChanged_; }
    // Raised each time the store completes the purchase of a liquor card, with
    // that card's data (the season pass counts liquor purchases on it).
    Engine::Subscribable<const StoreLiquorCardData&>& onSoftCurrencyPurchased() {
        return softCurrencyPurchased_;
    }
    // The store calls it when a liquor card's purchase completed.
    void RaiseSoftCurrencyPurchased(const StoreLiquorCardData& card) { softCurrencyPurchased_.Invoke(card); }

    // --- display offsets ----------------------------------------------------
    int32_t AddCurrencyOffset(UserDataCurrency currencyType, UserDataContent contentMode, double amount,
                              int32_t existingGroupId = CurrencyOffset::NO_GROUP_ID);
    int32_t AddCurrencyOffset(UserDataCurrency currencyType, double amount,
                              int32_t existingGroupId = CurrencyOffset::NO_GROUP_ID) override;
    int32_t AddCurrencyOffset(double amount, int32_t existingGroupId);
    void ClearCurrencyOffset(int32_t groupId) override;
    void ClearCurrencyOffset(UserDataCurrency currencyType, UserDataContent contentMode) override;
    void ClearCurrencyOffset(UserDataCurrency currencyType, UserDataContent contentMode,
                             const std::vector<int32_t>& groupIds);
    double GetCurrencyOffset(UserDataCurrency currencyType, UserDataContent contentMode) const;
    std::unique_ptr<CurrencyOffset> SpawnCurrencyOffsetObject(UserDataCurrency currencyType,
                                                              UserDataContent contentMode, double amount,
                                                              int32_t groupId);
    void RecycleCurrencyOffsetObject(std::unique_ptr<CurrencyOffset> record);
    // (currency, content mode) of the groups that changed.
    Engine::Subscribable<UserDataCurrency, UserDataContent>& onCurrencyOffsetChanged() override {
        return currencyOffsetChanged_;
    }
    // The pending group of an id; null when none.
    const CurrencyOffset* FindCurrencyOffset(int32_t groupId) const;
    size_t currencyOffsetPoolSize() const { return currencyOffsetPool_.size(); }
    // Where the next new group's id search begins.
    int32_t currencyOffsetsGroupId() const { return currencyOffsetsGroupId_; }

    // --- idle earnings ------------------------------------------------------
    using ProfitFunction =
        std::function<double(Business& business, Engine::DateTime finishingTime, bool adBonus)>;
    // The cash the auto-collecting businesses made up to `finishingTime`.
    double GetIdleRewardAmount(Engine::DateTime finishingTime, bool isWelcomeBackRewards = false);
    double GetTimeSkipRewardAmount(Engine::DateTime finishingTime);
    double GetTimeLapseRewardAmount(Engine::DateTime finishingTime, const ProfitFunction& profit,
                                    bool isWelcomeBackRewards = false);
    static double CalculateBusinessIdleAmount(Business& business, Engine::DateTime finishingTime,
                                              bool adBonus);
    static double CalculateBusinessTimeSkipAmount(Business& business, Engine::DateTime finishingTime,
                                                  bool adBonus);
    // Pays the current world's time away (activation).
    void BusinessAwayReward();
    // The time the away reward was paid up to, and the world's active time before.
    Engine::DateTime startTime() const { return startTime_; }
    Engine::DateTime lastStartTime() const { return lastStartTime_; }
    // UserData::cashWhileAway of the current world (0 without one).
    double cashWhileAway() const;
    void ClearCashWhileAway();
    // The server-safe now the away reward runs to; the boot installs the server clock's.
    using Clock = std::function<Engine::DateTime()>;
    void SetNowSource(Clock now) { now_ = std::move(now); }

    // --- ascension and milestones -------------------------------------------
    void ResetOnAscension(int32_t newSeasonIndex);
    Engine::Subscribable<>& onAscensionStarted() override { return ascensionStarted_; }
    Engine::Subscribable<>& onAscensionFinished() { return ascensionFinished_; }
    // Walks the milestone thresholds reached since `stored` up to `current`,
    // raising OnEventMilestoneCompleted for each; gives the index to store
    // (the stored one when `current` is lower: an index never walks back).
    int32_t WalkMilestones(int32_t stored, int32_t current);
    Engine::Subscribable<int32_t>& OnEventMilestoneCompleted() { return milestoneCompleted_; }
    // Walks the current event's milestones up to `currentIndex` from the
    // event record's stored index and stores the result there.
    void RefreshMilestoneProgress(int32_t currentIndex);
    void Fix0Cash();
    // The current season's starting cash: the design data's start-at-zero
    // cash until the seasons subsystem gives its own.
    void UpdateStartingCashOnSeasonChanged();

    // --- crates and lookups ---------------------------------------------------
    // "main-game", or the event's id in an event.
    std::string GetContentIDForTelvar() const;
    void AddCrate(CrateType type, int32_t amount);
    void CloseCrate(CrateType type) { crateClosed_.Invoke(type); }
    Engine::Subscribable<CrateType>& onCrateOpened() override { return crateOpened_; }
    Engine::Subscribable<CrateType>& onCrateClosed() { return crateClosed_; }
    // Seconds until the free timer crate; never negative.
    double timeUntilFreeCrate() const;
    std::shared_ptr<Cards> cards() const;
    std::shared_ptr<TradeState> tradeState() const;

    // --- ports of the player's items ----------------------------------------
    int32_t GetCardAmount(UserDataContent content, const std::string& cardType) const override;
    void AddCards(const IProgressData& asset, int32_t amount, bool sendTelvarEvent, const std::string& source,
                  const std::string& subSource, const std::string& itemType, const std::string& itemName,
                  int32_t itemAmount, UserDataContent forceContentType) override;
    void RemoveCards(const std::string& cardType, int32_t amount, bool sendTelvarEvent,
                     const std::string& source, const std::string& subSource, const std::string& itemType,
                     const std::string& itemName, int32_t itemAmount,
                     UserDataContent forceContentType) override;
    Engine::Subscribable<>& onCardsChanged() override { return cardsChanged_; }
    void AddGoalBusinessUpgradesCompleted(int32_t amount) override;
    void AddGoalCustomersPurchased(int32_t amount) override;
    void AddGoalCostumeUpgradesCompleted(int32_t amount) override;
    void AddGoalRepeatersCollected(UserDataContent content, double amount) override;
    void AddGoalTradesCompleted(UserDataContent content, int32_t amount) override;
    // The cost tables, impulse-buy permissions and card weighting of the
    // current world: while the content mode is TimeLimitedEvent and the event
    // balance carries its own asset, that asset answers; otherwise the core
    // configuration (with its remote weighting override) does. A refused cost
    // row, or an item whose type or rarity has no impulse-buy settings, is
    // logged and answers none / false.
    std::optional<UpgradeCosts> GetUpgradeCosts(ItemRarity rarity, int32_t upgradeLevel,
                                                UpgradeableType type) const override;
    bool CanImpulseBuyCardsForUpgrade(const IProgressData& progressData) const override;
    bool CanImpulseBuySoftCurrencyForUpgrade(const IProgressData& progressData) const override;
    std::optional<RandomCardWeighting> GetRandomCardWeighting(ItemRarity rarity) const;
    std::shared_ptr<AbstractBusiness> GetBusinessFromData(const AbstractBusinessData& data) const override;
    int32_t highestBusinessLevel() const override;
    void SetHighestBusinessLevel(int32_t level) override;
    Engine::DateTime adBonusEndTimeUtc() const override;
    void AddCashWhileAway(double amount) override;
    bool notificationPermissionRequested() const override;
    bool HasAutoCollectingBusiness(UserDataContent content) const override;
    std::shared_ptr<Repeater> GetRepeater(const RepeaterData& data, UserDataContent content) const override;
    std::vector<std::shared_ptr<Repeater>> GetRepeaters(UserDataContent content) const override;
    std::shared_ptr<TradeState> GetTradeState(UserDataContent content) const override;
    bool CanAffordTrade(const TradeData& trade) const override;
    std::vector<std::shared_ptr<ICharacter>> characters() const override;
    bool IsUnlocked(UpgradeableType type, const IProgressData& data) const override;
    std::shared_ptr<IUpgradeable> GetUpgradeableFromData(UpgradeableType type,
                                                         const IProgressData& data) const override;
    int32_t highestCostumeLevel() const override;
    void SetHighestCostumeLevel(int32_t level) override;
    Engine::Subscribable<>& onCharacterAdded() override { return characterAdded_; }
    Engine::Subscribable<>& onCostumeAdded() override { return costumeAdded_; }

    std::vector<std::shared_ptr<Business>> GetBusinesses(UserDataContent content) const override;

private:
    // The content a change with this forced content lands in.
    UserDataContent Target(UserDataContent forceContentType) const {
        return forceContentType != UserDataContent::None ? forceContentType : contentMode_;
    }
    void SwitchTemporarily(UserDataContent mode, std::shared_ptr<UserProgressData> record);
    void ActivateCurrentContent(bool payTimeAway);
    void ChangeCurrency(bool add, UserDataCurrency currency, double amount, UserDataContent target);
    // A checked amount into or out of a world's cash or liquors (the world of
    // the forced content, else the current one); a refused amount is logged.
    void ChangeWorldBalance(double amount, UserDataCurrency currency, const char* operation,
                            UserDataContent forceContentType,
                            bool (UserData::*change)(double, UserProgressData&));
    int32_t NextFreeGroupId();

    // The current record's progress, or the record of the mode when none is active.
    std::shared_ptr<UserProgressData> CurrentOrModeRecord() const;
    void SetCurrentRecord(std::shared_ptr<UserProgressData> record);
    void FollowRecords();
    void UnlockDefaults(UserProgressData& record, UserDataContent content);
    Engine::Routine TimerCrateRoutine(Engine::LifetimeWatch alive);

    Clock now_;
    std::vector<Engine::Subscription> recordSubscriptions_;
    UserDataContent contentMode_ = UserDataContent::None;
    bool initialized_ = false;
    bool active_ = false;
    bool inSwitch_ = false;

    Engine::DateTime startTime_;
    Engine::DateTime lastStartTime_;

    std::map<int32_t, std::unique_ptr<CurrencyOffset>> currencyOffsets_;
    std::deque<std::unique_ptr<CurrencyOffset>> currencyOffsetPool_;
    int32_t currencyOffsetsGroupId_ = 0;

    Engine::Event<UserDataContent, UserDataContent> contentChanged_;
    Engine::Event<UserDataContent, UserDataContent> contentRefresh_;
    Engine::Event<> activated_;
    Engine::Event<> deactivated_;
    Engine::Event<> ascensionStarted_;
    Engine::Event<> ascensionFinished_;
    Engine::Event<int32_t> milestoneCompleted_;
    Engine::Event<UserDataCurrency, UserDataContent> currencyOffsetChanged_;
    Engine::Event<const StoreLiquorCardData&> softCurrencyPurchased_;
    Engine::Event<double, double> cashChanged_;
    Engine::Event<double, double> zoltCoinsChanged_;
    Engine::Event<double, double> liquorsChanged_;
    Engine::Event<> cardsChanged_;
    Engine::Event<> characterAdded_;
    Engine::Event<> costumeAdded_;
    Engine::Event<CrateType> crateOpened_;
    Engine::Event<CrateType> crateClosed_;
    Engine::Lifetime lifetime_;
};
