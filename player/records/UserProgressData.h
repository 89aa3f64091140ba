#pragma once
// The progress of one world (content mode): its two soft currencies, season,
// first-start flag, timers, goal tracks, the businesses, characters, repeaters
// and costumes the player owns there, its cards and its feature records. The
// save holds one under "progress" (the permanent game) and one under "event"
// (the time-limited event); the player's root record forwards to the one of
// the current content mode.
//
// Beside the saved values the record keeps in-memory views of its four owned
// lists (entries whose design data the game no longer has are left out of the
// view, never deleted from the save) and an index of its owned upgradeables.
// It repairs old saves as it reads them: a legacy character becomes a repeater,
// a nameless repeater gets its name, a local-time ad-bonus end moves to UTC.
//
// Owned items are save records of the subsystems that define them (the
// economy's Business and Repeater, the characters' Character and Costume); the
// record holds them as save records and asks them through IUpgradeable and
// IPlayerBusiness.
//
// Threading: main thread (the store's load thread may fill a fresh record).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/IProgressData.h"
#include "data/records/UpgradeableType.h"
#include "data/records/UserDataContent.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "player/records/GuardedRead.h"
#include "player/records/UpgradeableLookupSystem.h"
#include "save/records/GSObject.h"

class Cards;
class FinaleBossState;
class GlobalPromoCampaignStatus;
class GoalState;
enum class GoalType : int32_t;
class NotificationState;
class PromoStatusRepository;
namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Data::Persistence {
class SeasonPassStatusRepo;
}
class PendingPurchaseRepository;
class StoreState;
class TradeState;

class UserProgressData : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(UserProgressData)
public:
    using ItemPtr = Moorfield::GenericStore::GSObjectPtr;

    static constexpr const char* BUSINESS_LIST_PROPERTY = "businesses";
    static constexpr const char* CHARACTER_LIST_PROPERTY = "characters";
    static constexpr const char* CHARACTER_COUNT_PROPERTY = "characterCount";
    static constexpr const char* REPEATER_LIST_PROPERTY = "repeaters";
    static constexpr const char* COSTUME_LIST_PROPERTY = "costumes";
    static constexpr const char* CASH_PROPERTY = "cash";
    static constexpr const char* LIQUOR_PROPERTY = "liquors";
    static constexpr const char* CASH_PER_SECOND_PROPERTY = "cashPerSecond";
    // The key under which each kind of owned item keeps its data name.
    static constexpr const char* BUSINESS_DATA_NAME_KEY = "dataName";
    static constexpr const char* CHARACTER_DATA_NAME_KEY = "characterDataName";
    static constexpr const char* REPEATER_DATA_NAME_KEY = "repeaterDataName";
    static constexpr const char* COSTUME_DATA_NAME_KEY = "costumeDataName";
    // The character that older saves kept where a repeater belongs.
    static constexpr const char* LEGACY_REPEATER_NAME = "DunmoreCar";

    UserProgressData();
    ~UserProgressData() override;

    // --- runtime members ---
    // Set by the game controller right after loading: Permanent on "progress",
    // TimeLimitedEvent on "event"; None until then.
    UserDataContent contentMode = UserDataContent::None;
    Engine::DateTime lastStartTime;
    Engine::DateTime startTime;
    double cashPerSecond() const { return _cashPerSecond; }
    // Raises PropertyChanged "cashPerSecond" on every write, changed or not.
    void SetCashPerSecond(double value);

    // --- events ---
    Engine::OwnedEvent<UserProgressData, UserProgressData&, const std::string&> PropertyChanged;
    Engine::OwnedEvent<UserProgressData, IUpgradeable&> onAbstractCharacterAdded;
    Engine::OwnedEvent<UserProgressData, IUpgradeable&> onCharacterAdded;
    Engine::OwnedEvent<UserProgressData, IUpgradeable&> onRepeaterAdded;
    Engine::OwnedEvent<UserProgressData, IUpgradeable&> onCostumeAdded;
    // (this record, new value, old value), after PropertyChanged.
    Engine::OwnedEvent<UserProgressData, UserProgressData&, double, double> onCashChanged;
    Engine::OwnedEvent<UserProgressData, UserProgressData&, double, double> onLiquorsChanged;

    // Writes through the bag; when the stored value changed raises
    // PropertyChanged with the key. Returns whether it changed.
    template <class T>
    bool SetPropertyAndNotify(const T& value, const std::string& key) {
        const bool changed = SetProperty(value, key);
        if (changed)
            InvokePropertyChanged(key);
        return changed;
    }
    void InvokePropertyChanged(const std::string& name) { PropertyChanged.Invoke(*this, name); }

    // --- saved values ---
    std::string contentName() {
        return PlayerGuardedRead::Read<std::string>(*this, std::string(), "contentName",
                                                    "#UserProgressData#");
    }
    void SetContentName(const std::string& name) { SetProperty(name, "contentName"); }
    bool isFirstStart() {
        return PlayerGuardedRead::Read<bool>(*this, true, "isFirstStart", "#UserProgressData#");
    }
    void SetIsFirstStart(bool value) { SetPropertyAndNotify(value, "isFirstStart"); }
    // Where the first start's tutorial goes on at the next start: the step
    // it last said it could be started at again; -1 while it has not begun.
    int32_t firstStartTutorialStep() {
        return PlayerGuardedRead::Read<int32_t>(*this, -1, "firstStartTutorialStep", "#UserProgressData#");
    }
    void SetFirstStartTutorialStep(int32_t step) { SetPropertyAndNotify(step, "firstStartTutorialStep"); }
    // Read every frame (the map's repeater slot): the key is made once and
    // found through the place it was last found at.
    int32_t seasonIndex() {
        static const std::string key("season");
        return PlayerGuardedRead::Read<int32_t>(*this, 0, key, "#UserProgressData#", &_seasonPlace);
    }
    void SetSeasonIndex(int32_t value) { SetPropertyAndNotify(value, "season"); }
    bool pendingSeasonAscension() {
        return PlayerGuardedRead::Read<bool>(*this, false, "pendingSeasonAscension", "#UserProgressData#");
    }
    void SetPendingSeasonAscension(bool value) { SetPropertyAndNotify(value, "pendingSeasonAscension"); }
    bool isLastSeason() {
        return PlayerGuardedRead::Read<bool>(*this, false, "isLastSeason", "#UserProgressData#");
    }
    void SetIsLastSeason(bool value) { SetPropertyAndNotify(value, "isLastSeason"); }
    int32_t cashCrateLevel() {
        return PlayerGuardedRead::Read<int32_t>(*this, 1, "cashCrateLevel", "#UserProgressData#");
    }
    void SetCashCrateLevel(int32_t value) { SetPropertyAndNotify(value, "cashCrateLevel"); }
    Engine::DateTime lastCrateCollectTime() {
        return PlayerGuardedRead::Read<Engine::DateTime>(*this, Engine::DateTime::MinValue(),
                                                         "lastCrateCollectTime", "#UserProgressData#");
    }
    // Also stores the seconds from the written time to the game clock's now,
    // when the clock runs.
    void SetLastCrateCollectTime(Engine::DateTime time);
    double secondsSinceLastTimerTrunk() {
        return PlayerGuardedRead::Read<double>(*this, 0.0, "secondsSinceLastTimerTrunk",
                                               "#UserProgressData#");
    }
    void SetSecondsSinceLastTimerTrunk(double value) {
        SetPropertyAndNotify(value, "secondsSinceLastTimerTrunk");
    }
    bool didPurchaseFirstTimeBuyerPack() {
        return PlayerGuardedRead::Read<bool>(*this, false, "didPurchaseFirstTimeBuyerPack",
                                             "#UserProgressData#");
    }
    void SetDidPurchaseFirstTimeBuyerPack(bool value) { SetProperty(value, "didPurchaseFirstTimeBuyerPack"); }
    double cashEarnedSinceAscension() {
        return PlayerGuardedRead::Read<double>(*this, 0.0, "cashEarnedSinceAscension", "#UserProgressData#");
    }
    void SetCashEarnedSinceAscension(double value) {
        SetPropertyAndNotify(value, "cashEarnedSinceAscension");
    }
    int32_t lastEventRewardThreshold() {
        return PlayerGuardedRead::Read<int32_t>(*this, 0, "lastEventRewardThreshold", "#UserProgressData#");
    }
    void SetLastEventRewardThreshold(int32_t value) {
        SetPropertyAndNotify(value, "lastEventRewardThreshold");
    }
    double lastSeenEventGoalProgress() {
        return PlayerGuardedRead::Read<double>(*this, 0.0, "lastSeenEventGoalProgress", "#UserProgressData#");
    }
    void SetLastSeenEventGoalProgress(double value) {
        SetPropertyAndNotify(value, "lastSeenEventGoalProgress");
    }
    double lifeTimeCashEarned() {
        return PlayerGuardedRead::Read<double>(*this, 0.0, "lifeTimeCashEarned", "#UserProgressData#");
    }
    void SetLifeTimeCashEarned(double value) { SetPropertyAndNotify(value, "lifeTimeCashEarned"); }
    double cash() { return PlayerGuardedRead::Read<double>(*this, 0.0, CASH_PROPERTY, "#UserProgressData#"); }
    void SetCash(double value);
    double liquors() {
        return PlayerGuardedRead::ReadNotNegative<double>(*this, 0.0, LIQUOR_PROPERTY, "#UserProgressData#");
    }
    void SetLiquors(double value);
    // Moves a stored local-time "adBonusEndTime" to UTC first.
    Engine::DateTime adBonusEndTimeUtc();
    void SetAdBonusEndTimeUtc(Engine::DateTime time) { SetProperty(time, "adBonusEndTimeUtc"); }
    Engine::DateTime liquorAdAvailableTime() {
        return PlayerGuardedRead::Read<Engine::DateTime>(*this, Engine::DateTime::MinValue(),
                                                         "liquorAdAvailableTime", "#UserProgressData#");
    }
    void SetLiquorAdAvailableTime(Engine::DateTime time) { SetProperty(time, "liquorAdAvailableTime"); }
    Engine::DateTime floatingAdAvailableTime() {
        return PlayerGuardedRead::Read<Engine::DateTime>(*this, Engine::DateTime::MinValue(),
                                                         "floatingAdAvailableTime", "#UserProgressData#");
    }
    void SetFloatingAdAvailableTime(Engine::DateTime time) { SetProperty(time, "floatingAdAvailableTime"); }
    double cashWhileAway() {
        return PlayerGuardedRead::Read<double>(*this, 0.0, "cashWhileAway", "#UserProgressData#");
    }
    void SetCashWhileAway(double value) { SetPropertyAndNotify(value, "cashWhileAway"); }
    Engine::DateTime lastActiveTime() {
        return PlayerGuardedRead::Read<Engine::DateTime>(*this, Engine::DateTime::MinValue(),
                                                         "lastActiveTime", "#UserProgressData#");
    }
    void SetLastActiveTime(Engine::DateTime time) { SetProperty(time, "lastActiveTime"); }
    int32_t highestCharacterLevel() {
        return PlayerGuardedRead::Read<int32_t>(*this, 1, "highestCharacterLevel", "#UserProgressData#");
    }
    void SetHighestCharacterLevel(int32_t value) { SetPropertyAndNotify(value, "highestCharacterLevel"); }
    int32_t highestBusinessLevel() {
        return PlayerGuardedRead::Read<int32_t>(*this, 0, "highestBusinessLevel", "#UserProgressData#");
    }
    void SetHighestBusinessLevel(int32_t value) { SetPropertyAndNotify(value, "highestBusinessLevel"); }
    int32_t highestCostumeLevel() {
        return PlayerGuardedRead::Read<int32_t>(*this, 1, "highestCostumeLevel", "#UserProgressData#");
    }
    void SetHighestCostumeLevel(int32_t value) { SetPropertyAndNotify(value, "highestCostumeLevel"); }
    // Kept for old readers: always true, writes are ignored.
    bool goalsOpen() const { return true; }

    // --- sub-records, made and stored on first read ---
    std::shared_ptr<Cards> cards();
    std::shared_ptr<TradeState> tradeState();
    std::shared_ptr<GoalState> easyGoalState();
    std::shared_ptr<GoalState> mediumGoalState();
    std::shared_ptr<GoalState> hardGoalState();
    // The goal state of a track (easy, medium, hard); null for None.
    std::shared_ptr<GoalState> goalState(GoalType type);
    std::shared_ptr<FinaleBossState> finaleBossState();
    std::shared_ptr<StoreState> storeState();
    std::shared_ptr<NotificationState> notificationState();
    std::shared_ptr<PromoStatusRepository> userPromoStatus();
    std::shared_ptr<PromoStatusRepository> globalPromoStatus();
    std::shared_ptr<GlobalPromoCampaignStatus> globalPromoCampaignStatus();
    // The season pass's progress; only the permanent record's is used.
    std::shared_ptr<
        Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Data::Persistence::SeasonPassStatusRepo>
    seasonPassStatus();
    // The store's purchases not yet confirmed. The store keeps them in the
    // permanent progress only, and a reset leaves them: they are paid for.
    std::shared_ptr<PendingPurchaseRepository> pendingPurchaseRepository();

    // Adds to a counter ("cashCollected", "cardsCollected", ...) of the easy,
    // medium and hard goal tracks, in that order, each held to finite values.
    void AddToGoalCounters(const std::string& counter, double amount);
    // The sum of the three tracks' completed goals.
    int32_t goal();

    // --- owned lists (in-memory views) ---
    const std::vector<ItemPtr>& businesses();
    const std::vector<ItemPtr>& characters();
    const std::vector<ItemPtr>& repeaters();
    const std::vector<ItemPtr>& costumes();

    void AddBusiness(const ItemPtr& business);
    bool IsBusinessBuilt(const IProgressData& businessData);
    // The remove operations take the item's cards from this record's own cards.
    void RemoveBusiness(const ItemPtr& business);
    // `refreshStoreState`, `source` and `subSource` go to the unlock follow-up
    // (PlayerRecordSources::afterUnlock). False when nothing was added.
    bool AddCharacter(const ItemPtr& character, bool refreshStoreState, const std::string& source,
                      const std::string& subSource);
    bool HasUnlockedCharacter(const IProgressData& characterData);
    void RemoveCharacter(const ItemPtr& character);
    bool AddRepeater(const ItemPtr& repeater, bool refreshStoreState, const std::string& source,
                     const std::string& subSource);
    bool HasUnlockedRepeater(const IProgressData& repeaterData);
    // The store subscription's repeater joins the record: the same checks as
    // AddRepeater, no analytics; `prepare` runs before the added events (the
    // caller gives a first unlock its default costume and a full timer, or
    // moves a returning one's timer on by the unrealized progress) and the
    // map's slot is the caller's to refresh afterwards.
    bool ActivateSubscriptionRepeater(const ItemPtr& repeater, const std::function<void()>& prepare);
    void RemoveRepeater(const ItemPtr& repeater);
    // Character or repeater data; throws NotImplementedException for other data.
    bool HasUnlockedAbstractCharacter(const IProgressData& data);
    bool AddCostume(const ItemPtr& costume, bool refreshStoreState, const std::string& source,
                    const std::string& subSource);
    bool HasUnlockedCostume(const IProgressData& costumeData);
    void RemoveCostume(const ItemPtr& costume);
    // Reads the stored list afresh; stops at the first entry that passes.
    bool Exists(const std::string& listKey,
                const std::function<bool(Moorfield::GenericStore::GSObject&)>& test);

    // --- index of owned upgradeables ---
    void InitializeLookupSystem();
    // Binds every owned item to its design data (the caller's `initialize`:
    // businesses first, then characters, repeaters and costumes); the first
    // reads of the views, with their repairs, happen here.
    void InitializeSavedUpgradeables(
        const std::function<void(Moorfield::GenericStore::GSObject&)>& initialize);
    void PopulateLookupSystem();
    UpgradeableLookupSystem::Item GetUpgradeableFromData(UpgradeableType type,
                                                         const IProgressData* data) const;
    UpgradeableLookupSystem::Item GetUpgradeableFromData(const IProgressData* data) const;
    UpgradeableLookupSystem::Item GetUpgradeableFromCardType(UpgradeableType type,
                                                             const std::string& cardType) const;
    UpgradeableLookupSystem::Item GetUpgradeableFromCardType(const std::string& cardType) const;
    std::vector<UpgradeableLookupSystem::Item> GetUpgradeables(
        const UpgradeableLookupSystem::Predicate& predicate) const;
    std::vector<UpgradeableLookupSystem::Item> GetUpgradeables(
        UpgradeableType type, const UpgradeableLookupSystem::Predicate& predicate) const;
    bool HasLookupSystem() const { return _lookup.has_value(); }

    // How the content's defaults become owned items: the caller (the player
    // service) makes and binds the game's item records.
    struct DefaultItems {
        // A new item bound to the data (a Business, Character, Repeater or
        // Costume record); null when none can be made.
        std::function<ItemPtr(const IProgressData&)> make;
        // Whether the character or repeater data is owned from the start.
        std::function<bool(const IProgressData&)> ownedByDefault;
        // The data's default costume; null without one.
        std::function<const IProgressData*(const IProgressData&)> defaultCostume;
    };
    // Gives every business of the content an entry and adds the characters
    // and repeaters owned by default (and the default costume of an owned one
    // that lacks it); null entries are skipped.
    void UnlockDefaults(const std::vector<const IProgressData*>& dataAssets, const DefaultItems& items);
    void TryUnlockMissingDefaultCostume(const IProgressData& characterData, const DefaultItems& items);

    // --- repairs and resets ---
    // A legacy character entry becomes the repeater it stands for (only while
    // no repeater is stored); its cards stay.
    void TryMigrateOldRepeaterData(std::vector<ItemPtr>& repeaters);
    // Names the first nameless repeater after the legacy one, when none has
    // that name.
    void TryFixMissingDunmoreCar(std::vector<ItemPtr>& repeaters);
    // Drops later duplicates (by data name) of the four stored lists; raises
    // nothing and passes on to no sub-record.
    void Clean() override;
    // Back to a fresh world; with `performBusinessReset` the owned businesses
    // reset their own progress and stay, without it they are dropped.
    void ResetToDefaultValues(bool performBusinessReset);

    // The data name an owned item of the list keeps.
    static std::string DataNameOf(Moorfield::GenericStore::GSObject& item, const std::string& listKey);

private:
    std::vector<ItemPtr>& View(const std::string& listKey);
    // The stored list's items; a value under the key that is no list is
    // logged and replaced by an empty list.
    std::vector<ItemPtr> StoredItems(const std::string& listKey);
    std::vector<ItemPtr> ReadView(const std::string& listKey);
    bool AddAbstractCharacter(const ItemPtr& item, UpgradeableType type, const std::string& listKey,
                              bool refreshStoreState, const std::string& source,
                              const std::string& subSource);
    void RemoveFromView(const std::string& listKey, const ItemPtr& item);
    void RemoveStored(const std::string& listKey, const ItemPtr& item);
    void ClearOwnCards(const ItemPtr& item);
    void IndexAdd(const ItemPtr& item);
    bool IndexHas(UpgradeableType type, const ItemPtr& item) const;
    template <class R>
    std::shared_ptr<R> SubRecord(const char* key);

    double _cashPerSecond = 0;
    std::optional<std::vector<ItemPtr>> _businesses;
    std::optional<std::vector<ItemPtr>> _characters;
    std::optional<std::vector<ItemPtr>> _repeaters;
    std::optional<std::vector<ItemPtr>> _costumes;
    std::optional<UpgradeableLookupSystem> _lookup;
    KeyPlace _seasonPlace;
};
