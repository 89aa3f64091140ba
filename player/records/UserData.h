#pragma once
// The player's root record, kept by the user record under "userData": what
// belongs to the whole account (settings, tutorial and prompt flags, the
// premium currency, terms and news markers, claimed credits, completed events,
// A/B test names, web-shop package data, the shards), and the door to the
// progress record of the current content mode, whose values it forwards and
// whose change events it raises again as its own. Balance formulas read it as
// an economy provider under a fixed id.
//
// Notify writes raise PropertyChanged with the key when the stored value
// changed; plain writes raise nothing. The forwarding properties need a
// current progress record and throw InvalidOperationException without one,
// except the ones marked safe.
//
// The operations that change balances and owned items, and the income and
// count queries, are in UserDataOperations.cpp. The currency operations take
// amounts already checked by the wallet port (finite and not negative; a
// debug build asserts it); sums stay finite and whole-number cuts saturate.
//
// Threading: main thread (the store's load thread may fill a fresh record).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/records/CostRecords.h"
#include "data/records/IProgressData.h"
#include "data/records/ItemRarity.h"
#include "data/records/UpgradeableType.h"
#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"
#include "economy/records/IEconomyBindingProvider.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "player/records/GuardedRead.h"
#include "player/records/OfferwallReward.h"
#include "player/records/UpgradeableLookupSystem.h"
#include "save/records/GSObject.h"

class EventServerCache;
class EventSummaryState;
class FacebookConnectState;
class NotificationState;
class OneTimeOffersState;
class SubscriptionSavedData;
class Shards;
class User;
class UserProgressData;
class IProgressData;

class UserData : public Moorfield::GenericStore::GSObject, public IEconomyBindingProvider {
    MOORFIELD_GSOBJECT(UserData)
public:
    using Content = UserDataContent;
    using Currency = UserDataCurrency;
    using Item = UpgradeableLookupSystem::Item;
    using ItemPtr = Moorfield::GenericStore::GSObjectPtr;

    static constexpr Content DEFAULT_CONTENT = Content::Permanent;
    // The id under which balance formulas name the player record.
    static constexpr int32_t ECONOMY_ID = -202320331;
    static constexpr const char* TOS_DATE_PARSE_FORMAT = "dd/MM/yyyy";
    static constexpr const char* TOS_DATE_PRINT_INPUT_FORMAT = "{0:dd/MM/yyyy}";

    static constexpr const char* CLIENT_VERSION = "clientVersion";
    static constexpr const char* LAST_SCREEN_ID = "lastScreenID";
    static constexpr const char* MUSIC_ON = "musicOn";
    static constexpr const char* SFX_ON = "sfxOn";
    static constexpr const char* ZOLT_COINS = "zoltCoins";
    static constexpr const char* LIMIT_APP_EVENT_USAGE = "limitAppEventUsage";
    static constexpr const char* RATE_GAME_REMINDER = "rateGameReminder";
    static constexpr const char* HAS_SEEN_COSTUME_FTUE = "hasSeenCostumeFTUE";
    static constexpr const char* HAS_SEEN_SHARDS_FTUE = "hasSeenShardsFTUE";
    static constexpr const char* HAS_SEEN_COLLECTORS_FTUE = "hasSeenCollectorsFTUE";
    static constexpr const char* HAS_SEEN_COLLECTORS_UNLOCK_FTUE = "hasSeenCollectorsUnlockFTUE";
    static constexpr const char* HAS_SEEN_REWARDED_LEADERBOARD_FTUE = "hasSeenRewardedLeaderboardFTUE";
    static constexpr const char* HAVE_PROMPTED_FOR_GAME_SERVICE_LOGIN = "havePromptedForGameServiceLogin";
    static constexpr const char* ZOLT_COINS_TEST_GROUP = "zoltCoinsTestGroup";
    static constexpr const char* ZOLT_COINS_TEST_NAME = "zoltCoinsTestName";
    static constexpr const char* TOS_LAST_VIEWED = "tosLastViewedUtc";
    static constexpr const char* TOS_LAST_VERSION_VIEWED = "tosLastVersionViewed";
    static constexpr const char* NEWS_LAST_VIEWED = "newsLastViewed";
    static constexpr const char* LAST_PAUSE = "lastPauseUtc";
    static constexpr const char* COMPLETED_EVENT_IDS = "completedEventIDs";
    static constexpr const char* CLAIMED_CREDIT_IDS = "claimedCreditIDs";
    static constexpr const char* CLAIMED_OFFERWALL_REWARDS = "claimedOfferwallRewards";
    static constexpr const char* NEXT_EVENT_START_TIME = "nextEventStartTime";
    static constexpr const char* NEXT_EVENT_END_TIME = "nextEventEndTime";
    static constexpr const char* FORCE_DEBUG_EVENT_TIMES = "forceDebugEventTimes";
    static constexpr const char* VIDEO_ADS_WATCH_COUNT = "videoAdsWatchCount";
    static constexpr const char* FCM_TOKEN = "fcmToken";
    static constexpr const char* AB_TEST_NAME_SET = "abTestNameSet";
    static constexpr const char* XSOLLA_PACKAGE_SAVE_DATA_SET = "xsollaPackagesSaveDataSet";
    // Keys of earlier layouts, read once and moved to the keys above or to
    // the progress records.
    static constexpr const char* LEGACY_TOS_VERSION_VIEWED = "tosVersionViewed";
    static constexpr const char* LEGACY_IS_FIRST_START = "isFirstStart";
    static constexpr const char* LEGACY_SESSION_COUNT = "sessionCount";
    static constexpr const char* LEGACY_PERMANENT_ACTIVE_TIME = "lastPermanentProgressActiveTime";
    static constexpr const char* LEGACY_EVENT_ACTIVE_TIME = "lastEventProgressActiveTime";

    // The user-data service's view of characters for the rarity counts.
    enum class CharacterState : int32_t { Owned = 0, Unowned = 1, InSeason = 2 };

    // For the save store's loads: no owner.
    UserData();
    explicit UserData(const std::shared_ptr<User>& owner);
    ~UserData() override;

    // --- reaching the records ---
    // The loaded player's record, as the installed source gives it; null
    // without a source or a loaded player.
    static std::shared_ptr<UserData> current();
    // Where current() reads the record: the boot installs one that reads the
    // game controller's user; null clears it.
    using CurrentSource = std::function<std::shared_ptr<UserData>()>;
    static void SetCurrentSource(CurrentSource source);

    // The owning user record; null for a record read from a save.
    std::shared_ptr<User> user() const;
    std::shared_ptr<UserProgressData> currentUserDataProgress;
    // The event record for TimeLimitedEvent, the permanent one otherwise;
    // throws InvalidOperationException when the controller holds none.
    static std::shared_ptr<UserProgressData> GetUserProgressDataFromContent(Content mode);
    std::shared_ptr<UserProgressData> permanentUserDataProgress() const;
    std::shared_ptr<UserProgressData> eventUserDataProgress() const;
    int32_t permanentSeasonNumber() const;
    Engine::DateTime lastPermanentProgressActiveTime() const;
    void SetLastPermanentProgressActiveTime(Engine::DateTime time);
    Engine::DateTime lastEventProgressActiveTime() const;
    void SetLastEventProgressActiveTime(Engine::DateTime time);
    // Moves values that earlier layouts kept in this record to the progress
    // records (the first-start flag, the last-active times); runs once per
    // record, when both progress records can be reached.
    void MigrateLegacyProgressKeys();

    // --- events ---
    Engine::OwnedEvent<UserData, UserData&, const std::string&> PropertyChanged;
    Engine::OwnedEvent<UserData, IUpgradeable&> onAbstractCharacterAdded;
    Engine::OwnedEvent<UserData, IUpgradeable&> onCharacterAdded;
    Engine::OwnedEvent<UserData, IUpgradeable&> onRepeaterAdded;
    Engine::OwnedEvent<UserData, IUpgradeable&> onCostumeAdded;
    // (this record, new value, old value)
    Engine::OwnedEvent<UserData, UserData&, double, double> onCashChanged;
    Engine::OwnedEvent<UserData, UserData&, double, double> onLiquorsChanged;
    Engine::OwnedEvent<UserData, UserData&, double, double> onZoltCoinsChanged;
    Engine::OwnedEvent<UserData, UserData&, double, double> onProductChanged;
    Engine::OwnedEvent<UserData, bool> onMusicChanged;
    Engine::OwnedEvent<UserData, bool> onSfxChanged;
    Engine::OwnedEvent<UserData> onFreeCrateCollected;
    Engine::OwnedEvent<UserData> onOfferwallSaleActivated;

    template <class T>
    bool SetPropertyAndNotify(const T& value, const std::string& key) {
        const bool changed = SetProperty(value, key);
        if (changed)
            InvokePropertyChanged(key);
        return changed;
    }
    void InvokePropertyChanged(const std::string& name);

    // --- account values ---
    std::string clientVersion();
    void SetClientVersion(const std::string& version) { SetProperty(version, CLIENT_VERSION); }
    // The screen id as its number (Map = 1).
    int32_t lastScreenID() {
        return PlayerGuardedRead::Read<int32_t>(*this, 1, LAST_SCREEN_ID, "#UserData#");
    }
    void SetLastScreenID(int32_t screen) { SetPropertyAndNotify(screen, LAST_SCREEN_ID); }
    bool musicOn() { return PlayerGuardedRead::Read<bool>(*this, true, MUSIC_ON, "#UserData#"); }
    void SetMusicOn(bool on);
    bool sfxOn() { return PlayerGuardedRead::Read<bool>(*this, true, SFX_ON, "#UserData#"); }
    void SetSfxOn(bool on);
    double zoltCoins() {
        return PlayerGuardedRead::ReadNotNegative<double>(*this, 0.0, ZOLT_COINS, "#UserData#");
    }
    void SetZoltCoins(double value);
    bool limitAppEventUsage() {
        return PlayerGuardedRead::Read<bool>(*this, false, LIMIT_APP_EVENT_USAGE, "#UserData#");
    }
    void SetLimitAppEventUsage(bool value) { SetProperty(value, LIMIT_APP_EVENT_USAGE); }
    bool rateGameReminder() {
        return PlayerGuardedRead::Read<bool>(*this, true, RATE_GAME_REMINDER, "#UserData#");
    }
    void SetRateGameReminder(bool value) { SetPropertyAndNotify(value, RATE_GAME_REMINDER); }
    bool hasSeenCostumeFTUE() {
        return PlayerGuardedRead::Read<bool>(*this, false, HAS_SEEN_COSTUME_FTUE, "#UserData#");
    }
    void SetHasSeenCostumeFTUE(bool value) { SetPropertyAndNotify(value, HAS_SEEN_COSTUME_FTUE); }
    bool hasSeenShardsFTUE() {
        return PlayerGuardedRead::Read<bool>(*this, false, HAS_SEEN_SHARDS_FTUE, "#UserData#");
    }
    void SetHasSeenShardsFTUE(bool value) { SetPropertyAndNotify(value, HAS_SEEN_SHARDS_FTUE); }
    bool hasSeenCollectorsFTUE() {
        return PlayerGuardedRead::Read<bool>(*this, false, HAS_SEEN_COLLECTORS_FTUE, "#UserData#");
    }
    void SetHasSeenCollectorsFTUE(bool value) { SetPropertyAndNotify(value, HAS_SEEN_COLLECTORS_FTUE); }
    bool hasSeenCollectorsUnlockFTUE() {
        return PlayerGuardedRead::Read<bool>(*this, false, HAS_SEEN_COLLECTORS_UNLOCK_FTUE, "#UserData#");
    }
    void SetHasSeenCollectorsUnlockFTUE(bool value) {
        SetPropertyAndNotify(value, HAS_SEEN_COLLECTORS_UNLOCK_FTUE);
    }
    bool hasSeenRewardedLeaderboardFTUE() {
        return PlayerGuardedRead::Read<bool>(*this, false, HAS_SEEN_REWARDED_LEADERBOARD_FTUE, "#UserData#");
    }
    void SetHasSeenRewardedLeaderboardFTUE(bool value) {
        SetPropertyAndNotify(value, HAS_SEEN_REWARDED_LEADERBOARD_FTUE);
    }
    bool havePromptedForGameServiceLogin() {
        return PlayerGuardedRead::Read<bool>(*this, false, HAVE_PROMPTED_FOR_GAME_SERVICE_LOGIN,
                                             "#UserData#");
    }
    void SetHavePromptedForGameServiceLogin(bool value) {
        SetProperty(value, HAVE_PROMPTED_FOR_GAME_SERVICE_LOGIN);
    }
    std::string zoltCoinsTestGroup() {
        return PlayerGuardedRead::Read<std::string>(*this, std::string(), ZOLT_COINS_TEST_GROUP,
                                                    "#UserData#");
    }
    void SetZoltCoinsTestGroup(const std::string& group) { SetProperty(group, ZOLT_COINS_TEST_GROUP); }
    std::string zoltCoinsTestName() {
        return PlayerGuardedRead::Read<std::string>(*this, std::string(), ZOLT_COINS_TEST_NAME, "#UserData#");
    }
    void SetZoltCoinsTestName(const std::string& name) { SetProperty(name, ZOLT_COINS_TEST_NAME); }
    Engine::DateTime LastPauseUTC() {
        return PlayerGuardedRead::Read<Engine::DateTime>(*this, Engine::DateTime::MinValue(), LAST_PAUSE,
                                                         "#UserData#");
    }
    void SetLastPauseUTC(Engine::DateTime time) { SetProperty(time, LAST_PAUSE); }
    Engine::DateTime nextEventStartTime() {
        return PlayerGuardedRead::Read<Engine::DateTime>(*this, Engine::DateTime::MinValue(),
                                                         NEXT_EVENT_START_TIME, "#UserData#");
    }
    void SetNextEventStartTime(Engine::DateTime time) { SetPropertyAndNotify(time, NEXT_EVENT_START_TIME); }
    Engine::DateTime nextEventEndTime() {
        return PlayerGuardedRead::Read<Engine::DateTime>(*this, Engine::DateTime::MinValue(),
                                                         NEXT_EVENT_END_TIME, "#UserData#");
    }
    void SetNextEventEndTime(Engine::DateTime time) { SetPropertyAndNotify(time, NEXT_EVENT_END_TIME); }
    bool forceDebugEventTimes() {
        return PlayerGuardedRead::Read<bool>(*this, false, FORCE_DEBUG_EVENT_TIMES, "#UserData#");
    }
    void SetForceDebugEventTimes(bool value) { SetProperty(value, FORCE_DEBUG_EVENT_TIMES); }
    int32_t videoAdsWatchCount() {
        return PlayerGuardedRead::Read<int32_t>(*this, 0, VIDEO_ADS_WATCH_COUNT, "#UserData#");
    }
    // Adds 1, saturating.
    void IncrementVideoAdsWatchCount();
    std::string firebaseToken() {
        return PlayerGuardedRead::Read<std::string>(*this, std::string(), FCM_TOKEN, "#UserData#");
    }
    void SetFirebaseToken(const std::string& token) { SetProperty(token, FCM_TOKEN); }
    bool offerwallSaleHasBeenSeen() {
        return PlayerGuardedRead::Read<bool>(*this, false, "offerwallSaleHasBeenSeen", "#UserData#");
    }
    void SetOfferwallSaleHasBeenSeen(bool value) { SetPropertyAndNotify(value, "offerwallSaleHasBeenSeen"); }
    double totalOfferwallCreditsClaimed() {
        return PlayerGuardedRead::Read<double>(*this, 0.0, "totalOfferwallCreditsClaimed", "#UserData#");
    }
    void SetTotalOfferwallCreditsClaimed(double value) {
        SetPropertyAndNotify(value, "totalOfferwallCreditsClaimed");
    }
    std::shared_ptr<Shards> shards();
    std::shared_ptr<OneTimeOffersState> oneTimeOffersState();
    // The store subscriptions' record ("subscriptionSavedData").
    std::shared_ptr<SubscriptionSavedData> subscriptionSavedData();
    std::shared_ptr<FacebookConnectState> facebookConnectState();
    std::shared_ptr<EventServerCache> eventServerCache();
    std::shared_ptr<EventSummaryState> eventSummaryState();
    // The permanent world's notification record; null while no controller
    // holds that world.
    std::shared_ptr<NotificationState> notificationState() const;

    // --- terms of service and news ---
    // The accepted version (-1: none); reads an earlier layout's key once.
    int32_t _tosLastVersionViewed();
    Engine::DateTime _tosLastViewedUtc();
    bool HasAcceptedAnyTos() { return _tosLastVersionViewed() > 0; }
    bool ShouldViewTos(int32_t version) { return _tosLastVersionViewed() < version; }
    // Stores the version, then the device clock's UTC date.
    void UpdateTosVersionViewed(int32_t version);
    void ResetToS() { SetProperty(int32_t(-1), TOS_LAST_VERSION_VIEWED); }
    int32_t _newsLastViewed() {
        return PlayerGuardedRead::Read<int32_t>(*this, -1, NEWS_LAST_VIEWED, "#UserData#");
    }
    bool HasSeenNews(int32_t newsId) { return _newsLastViewed() >= newsId; }
    // Never lowers the stored id.
    void MarkNewsAsSeen(int32_t newsId);
    void ResetSeenNews() { SetProperty(int32_t(-1), NEWS_LAST_VIEWED); }

    // --- lists ---
    std::vector<std::string> completedEventIDs() { return GetListProperty<std::string>(COMPLETED_EVENT_IDS); }
    std::vector<std::string> claimedCreditIDs() { return GetListProperty<std::string>(CLAIMED_CREDIT_IDS); }
    void AddCompletedEventID(const std::string& id) { AddItemToListProperty(id, COMPLETED_EVENT_IDS); }
    void AddClaimedCreditID(const std::string& id) { AddItemToListProperty(id, CLAIMED_CREDIT_IDS); }
    void RemoveClaimedCreditID(const std::string& id);
    // The offer-wall rewards paid so far (items that are no reward are left out).
    std::vector<OfferwallRewardPtr> claimedOfferwallRewards() {
        return GetListProperty<OfferwallRewardPtr>(CLAIMED_OFFERWALL_REWARDS);
    }
    // Whether a paid reward has this id and time stamp.
    bool HasClaimedOfferwallReward(const std::string& id, int32_t timestamp);
    void AddClaimedOfferwallRewards(const std::vector<OfferwallRewardPtr>& rewards);
    void RemoveCompletedEvents() { ClearListProperty(COMPLETED_EVENT_IDS); }
    bool IsEventPreviouslyCompleted(const std::string& id);

    // --- A/B test names ---
    const std::unordered_set<std::string>& AbTestNames();
    // Adds every non-empty name that is new to the set and to the saved list.
    // False for no list, or when adding failed (logged); true otherwise.
    bool TryAddNewAbTestName(const std::vector<std::string>* names);

    // --- web-shop package data: the JSON text of the packages by id ---
    std::string xsollaPackagesSaveDataSet() {
        return PlayerGuardedRead::Read<std::string>(*this, std::string(), XSOLLA_PACKAGE_SAVE_DATA_SET,
                                                    "#UserData#");
    }
    // Stores the text when it is a JSON object; false (logged) otherwise.
    bool TrySaveXsollaPackageData(const std::string& json);

    // --- single operations ---
    void ResetFreeTrunkCrateTimer();
    void OfferwallSaleIsActivated() { onOfferwallSaleActivated.Invoke(); }
    void SetFtbPurchaseStateByContent(bool state, Content mode);
    // Follows the record's changes and its businesses' income inputs;
    // Unsubscribe lets go of them. A business added later is not followed
    // until the next Subscribe.
    void Subscribe(const std::shared_ptr<UserProgressData>& record);
    void Unsubscribe(const std::shared_ptr<UserProgressData>& record);
    // The game reset: no current record.
    void Reset();

    // --- economy provider ---
    int32_t GetEconomyID() override { return ECONOMY_ID; }
    Engine::Subscribable<const std::string&>* economyPropertyChanged() override {
        return &_economyPropertyChanged;
    }

    // --- forwarding properties (the current progress record) ---
    UserProgressData& CurrentProgress() const;
    bool isFirstStart();
    void SetIsFirstStart(bool value);
    int32_t seasonIndex();
    void SetSeasonIndex(int32_t value);
    bool isLastSeason();
    void SetIsLastSeason(bool value);
    int32_t cashCrateLevel();
    void SetCashCrateLevel(int32_t value);
    Engine::DateTime lastCrateCollectTime();
    void SetLastCrateCollectTime(Engine::DateTime time);
    double secondsSinceLastTimerTrunk();
    void SetSecondsSinceLastTimerTrunk(double value);
    bool didPurchaseFirstTimeBuyerPack();
    void SetDidPurchaseFirstTimeBuyerPack(bool value);
    int32_t goal();
    double cashEarnedSinceAscension();
    void SetCashEarnedSinceAscension(double value);
    double lifeTimeCashEarned();
    void SetLifeTimeCashEarned(double value);
    double cashPerSecond();
    double cash();
    void SetCash(double value);
    double liquors();
    void SetLiquors(double value);
    double characterCount();
    Engine::DateTime adBonusEndTimeUtc();
    void SetAdBonusEndTimeUtc(Engine::DateTime time);
    Engine::DateTime liquorAdAvailableTime();
    void SetLiquorAdAvailableTime(Engine::DateTime time);
    Engine::DateTime floatingAdAvailableTime();
    void SetFloatingAdAvailableTime(Engine::DateTime time);
    double cashWhileAway();
    void SetCashWhileAway(double value);
    int32_t highestCharacterLevel();
    void SetHighestCharacterLevel(int32_t value);
    // Safe: 0 and ignored writes without a current record.
    int32_t highestBusinessLevel();
    void SetHighestBusinessLevel(int32_t value);
    int32_t highestCostumeLevel();
    void SetHighestCostumeLevel(int32_t value);
    // Safe: empty without a current record.
    std::vector<ItemPtr> businesses();
    std::vector<ItemPtr> characters();
    std::vector<ItemPtr> repeaters();
    std::vector<ItemPtr> costumes();

    // ===== the operations (UserDataOperations.cpp) =====
    // Currencies, by an amount the caller checked. False for a currency the
    // record holds no balance of.
    bool AddCash(double amount, UserProgressData& record);
    bool AddLiquors(double amount, UserProgressData& record);
    bool AddZoltCoins(double amount);
    bool RemoveCash(double amount, UserProgressData& record);
    bool RemoveLiquors(double amount, UserProgressData& record);
    bool RemoveZoltCoins(double amount);
    bool AddCurrency(Currency currency, double amount, UserProgressData& record);
    bool RemoveCurrency(Currency currency, double amount, UserProgressData& record);
    static int32_t CastZoltcoinCurrencyToInt(double amount);
    double GetCurrencyQuantity(Currency currency);
    bool CanAfford(Currency currency, double amount);
    // The costs of the upgradeable's next level and its owned cards, as the
    // caller reads them; false without costs.
    bool CanAffordUpgrade(const std::optional<UpgradeCosts>& nextCosts, int32_t ownedCards);

    // Owned upgradeables (the current record unless one is given).
    // Adds by the item's kind; throws NotImplementedException for another kind.
    void AddUpgradeable(const ItemPtr& upgradeable, bool refreshStoreState, const std::string& source,
                        const std::string& subSource, UserProgressData* record = nullptr);
    Item GetUpgradeableFromData(UpgradeableType type, const IProgressData* data,
                                UserProgressData* record = nullptr) const;
    Item GetUpgradeableFromData(const IProgressData* data, UserProgressData* record = nullptr) const;
    Item GetUpgradeableFromCardType(UpgradeableType type, const std::string& cardType,
                                    UserProgressData* record = nullptr) const;
    Item GetUpgradeableFromCardType(const std::string& cardType, UserProgressData* record = nullptr) const;
    std::vector<Item> GetUpgradeables(UpgradeableType type,
                                      const UpgradeableLookupSystem::Predicate& predicate,
                                      UserProgressData* record = nullptr) const;
    std::vector<Item> GetUpgradeables(const UpgradeableLookupSystem::Predicate& predicate,
                                      UserProgressData* record = nullptr) const;
    bool IsUnlocked(UpgradeableType type, const IProgressData* data,
                    UserProgressData* record = nullptr) const;
    bool IsUnlocked(const IProgressData* data, UserProgressData* record = nullptr) const;
    void DebugRemoveUpgradeable(const ItemPtr&, UserProgressData* = nullptr) {}
    template <class T>
    std::shared_ptr<T> GetUpgradeableFromData(UpgradeableType type, const IProgressData* data,
                                              UserProgressData* record = nullptr) const {
        return std::dynamic_pointer_cast<T>(GetUpgradeableFromData(type, data, record));
    }

    // Queries over the current record.
    bool IsBusinessInitialized(const IProgressData& businessData, UserProgressData* record = nullptr) const;
    int32_t GetTotalCustomers();
    // Owned: the record's characters of that rarity; Unowned / InSeason: over
    // the current season's active businesses' associated characters, in order
    // (PlayerRecordSources::seasonCharacters), one count per association.
    int32_t GetNumberOfCharactersOfRarity(ItemRarity rarity, CharacterState state);
    int32_t commonCharactersOwned() {
        return GetNumberOfCharactersOfRarity(ItemRarity::Common, CharacterState::Owned);
    }
    int32_t rareCharactersOwned() {
        return GetNumberOfCharactersOfRarity(ItemRarity::Rare, CharacterState::Owned);
    }
    int32_t epicCharactersOwned() {
        return GetNumberOfCharactersOfRarity(ItemRarity::Epic, CharacterState::Owned);
    }
    int32_t legendaryCharactersOwned() {
        return GetNumberOfCharactersOfRarity(ItemRarity::Legendary, CharacterState::Owned);
    }
    int32_t commonCharactersNotOwned() {
        return GetNumberOfCharactersOfRarity(ItemRarity::Common, CharacterState::Unowned);
    }
    int32_t rareCharactersNotOwned() {
        return GetNumberOfCharactersOfRarity(ItemRarity::Rare, CharacterState::Unowned);
    }
    int32_t epicCharactersNotOwned() {
        return GetNumberOfCharactersOfRarity(ItemRarity::Epic, CharacterState::Unowned);
    }
    int32_t legendaryCharactersNotOwned() {
        return GetNumberOfCharactersOfRarity(ItemRarity::Legendary, CharacterState::Unowned);
    }
    int32_t commonCharactersInSeason() {
        return GetNumberOfCharactersOfRarity(ItemRarity::Common, CharacterState::InSeason);
    }
    int32_t rareCharactersInSeason() {
        return GetNumberOfCharactersOfRarity(ItemRarity::Rare, CharacterState::InSeason);
    }
    int32_t epicCharactersInSeason() {
        return GetNumberOfCharactersOfRarity(ItemRarity::Epic, CharacterState::InSeason);
    }
    int32_t legendaryCharactersInSeason() {
        return GetNumberOfCharactersOfRarity(ItemRarity::Legendary, CharacterState::InSeason);
    }

    // Income and time.
    void CalculateCashPerSecond();
    // 0 without businesses.
    double HighestBusinessCashPerSecond();
    // 0 without a built business.
    double AveragePotentialCashPerSecond();
    double BusinessCashPerSecond();
    void BusinessSkipTime(double hours);
    void PerformBreakpointUnlockActions(UserProgressData& record);
    void UndoBreakpointUnlockActions(UserProgressData& record);

private:
    UserProgressData* RecordOr(UserProgressData* record) const;

    std::weak_ptr<GSObject> _user;
    Engine::Event<const std::string&> _economyPropertyChanged;
    std::optional<std::unordered_set<std::string>> _abTestNames;
    std::vector<Engine::Subscription> _progressSubscriptions;
    std::shared_ptr<UserProgressData> _subscribed;
};
