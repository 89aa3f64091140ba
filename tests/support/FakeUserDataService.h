/*
 * Answers economy and player queries from public fields and maps that a test fills, and applies
 * requested changes to the same fields, so later queries see them. Data kept by content lives in
 * two records, Permanent and TimeLimitedEvent, chosen by RecordOf; currency and card changes first
 * pass through Target, which swaps None for the current content. Currency changes are logged by
 * Change before a balance moves. Display offsets are kept apart from the balances and alter just
 * the offset-aware cash query. Ownership is matched by the address of the data object, so a test
 * must register the very object that is later asked about.
 */
#pragma once
// A player-state service for tests: one object implementing the ports of the
// player-state service (player/ports/ and economy/ports/), as the real service
// does. It installs itself in each port's slot while it lives (and the
// business data's look-up of the player's businesses), keeps the content mode,
// the player's event progress and the balances, cards and goal counters the
// businesses use in fields, and records the calls made.

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "characters/CharacterBusinessBoosts.h"
#include "data/records/IProgressData.h"
#include "economy/business/Business.h"
#include "economy/business/PlayerBusinessLookup.h"
#include "economy/ports/CostTables.h"
#include "economy/ports/GoalCounters.h"
#include "economy/ports/OwnedItems.h"
#include "economy/ports/PlayerBusinesses.h"
#include "economy/ports/PlayerCards.h"
#include "economy/ports/PlayerContent.h"
#include "economy/ports/PlayerRepeaters.h"
#include "economy/ports/PlayerTrades.h"
#include "economy/ports/Wallet.h"
#include "economy/records/CharacterData.h"
#include "economy/records/TradeData.h"
#include "economy/records/TradeState.h"
#include "economy/repeaters/Repeater.h"
#include "engine/Event.h"
#include "player/ports/ContentMode.h"
#include "player/ports/CurrencyOffsets.h"
#include "player/ports/EventProgress.h"
#include "player/ports/NotificationQueries.h"
#include "player/ports/PlayerCollection.h"
#include "player/ports/PlayerState.h"
#include "player/ports/SeasonProgress.h"

namespace Testing {

// Installs a port's instance while it lives, then puts back the one before.
template <class Port>
class InstalledPort {
public:
    // Reads the current instance before replacing it; the other order would save the new port as
    // its own predecessor.
    explicit InstalledPort(Port* port) : previous_(Port::instance()) { Port::SetInstance(port); }
    ~InstalledPort() { Port::SetInstance(previous_); }
    // A copy would put the old instance back a second time, perhaps over a port installed since.
    InstalledPort(const InstalledPort&) = delete;
    InstalledPort& operator=(const InstalledPort&) = delete;

private:
    // Not owned. It must still be alive when this slot is destroyed, so nested installs have to
    // end in reverse order.
    Port* previous_;
};

class FakeUserDataService final : public ContentMode,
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
                                  public CurrencyOffsets {
public:
    // The body runs after all members are built, so the port slots below are already filled when
    // the business lookup is set.
    FakeUserDataService() { AbstractBusinessData::SetPlayerBusinessLookup(PlayerBusinessOf); }
    FakeUserDataService(const FakeUserDataService&) = delete;
    FakeUserDataService& operator=(const FakeUserDataService&) = delete;

    UserDataContent contentMode() const override { return content; }
    // Logs the request even when the mode stays the same, but raises the event on a real change
    // alone. Going from Permanent to TimeLimitedEvent calls handlers with (TimeLimitedEvent,
    // Permanent).
    void SetContentMode(UserDataContent mode) override {
        modesSet.push_back(mode);
        if (mode == content)
            return;
        const UserDataContent old = content;
        // Stored before the event, so a handler that reads contentMode() gets the new mode; the
        // old one is passed along because it is gone by then.
        content = mode;
        contentChanged_.Invoke(mode, old);
    }
    Engine::Event<UserDataContent, UserDataContent>& onContentChanged() override { return contentChanged_; }
    bool isInitialized() const override { return initialized; }
    void PostServicesInitialization() override { ++postInitializations; }

    bool hasCurrentUser() const override { return hasUser; }
    int32_t currentSeasonIndex() const override { return seasonIndex; }
    Engine::Event<>& onAscensionStarted() override { return ascensionStarted_; }
    std::optional<std::string> eventProgressContentName() const override { return eventContentName; }
    // With no event progress (nullopt) this does nothing and is not counted, so
    // eventProgressResets tells the resets that took effect, not the calls.
    void ResetEventProgress(const std::string& contentName) override {
        if (!eventContentName)
            return;
        ++eventProgressResets;
        eventContentName = contentName;
    }
    bool forceDebugEventTimes() const override { return forceDebugTimes; }
    void ClearNextEventTimes() override { ++nextEventTimesCleared; }

    UserDataContent content = UserDataContent::Permanent;
    bool initialized = true;
    bool hasUser = true;
    int32_t seasonIndex = 0;
    // Holds a value by default, so event progress exists until a test sets this to nullopt.
    std::optional<std::string> eventContentName = std::string();
    bool forceDebugTimes = false;

    std::vector<UserDataContent> modesSet;
    int postInitializations = 0;
    int eventProgressResets = 0;
    int nextEventTimesCleared = 0;
    bool notificationPermissionRequested() const override { return permissionRequested; }
    // Anything but Permanent gets the event answer, None included. This differs from RecordOf,
    // where None falls to Permanent.
    bool HasAutoCollectingBusiness(UserDataContent mode) const override {
        return mode == UserDataContent::Permanent ? permanentAutoCollect : eventAutoCollect;
    }

    bool permissionRequested = true;
    bool permanentAutoCollect = false;
    bool eventAutoCollect = false;

    // --- Currencies and cards (the records' balances by content) ------------------

    // One currency change as asked for.
    struct CurrencyCall {
        // Change fills this struct by position. A field added or moved here must be added or moved
        // there as well: neighbouring strings would swap without a compile error.
        bool add = true;
        UserDataCurrency currency = UserDataCurrency::None;
        double amount = 0;
        bool sendTelvarEvent = false;
        std::string source, subSource, itemType, itemSubType, itemName, itemDisplayName;
        int32_t numPurchases = 0, itemCountPerPurchase = 0;
        UserDataContent forceContentType = UserDataContent::None;
    };
    struct CardsCall {
        // Filled by position in both RemoveCards and AddCards, so keep the order of the fields in
        // step with those two lists.
        std::string cardType;
        int32_t amount = 0;
        bool sendTelvarEvent = false;
        std::string source, subSource, itemType, itemName;
        int32_t itemAmount = 0;
        // Kept as the caller passed it. None here means the change went to the content current at
        // that time, which the entry itself does not tell.
        UserDataContent forceContentType = UserDataContent::None;
    };

    // The content a change lands in.
    UserDataContent Target(UserDataContent force) const {
        // With content at TimeLimitedEvent, None gives TimeLimitedEvent, while a forced Permanent
        // stays Permanent.
        return force != UserDataContent::None ? force : content;
    }
    // Folds each mode but TimeLimitedEvent into Permanent. The maps keyed by content are looked up
    // with this result, so an entry a test stores under another mode, such as None, is not found.
    static UserDataContent RecordOf(UserDataContent mode) {
        return mode == UserDataContent::TimeLimitedEvent ? mode : UserDataContent::Permanent;
    }

    // Default arguments are taken from the static type of the caller's pointer: a call through
    // Wallet uses the defaults declared there, not these.
    void AddCurrency(UserDataCurrency currencyType, double amount, const CurrencyChangeOptions& options = {},
                     UserDataContent forceContentType = UserDataContent::None) override {
        Change(true, currencyType, amount, options, forceContentType);
    }
    void RemoveCurrency(UserDataCurrency currencyType, double amount,
                        const CurrencyChangeOptions& options = {},
                        UserDataContent forceContentType = UserDataContent::None) override {
        Change(false, currencyType, amount, options, forceContentType);
    }
    // The offset applies to cash alone. With 500 cash and a cashOffset of -200 this returns 300,
    // while GetCurrencyQuantity still returns 500.
    double GetCurrencyQuantityWithOffset(UserDataCurrency currencyType) const override {
        return Balance(currencyType, content) + (currencyType == UserDataCurrency::Cash ? cashOffset : 0.0);
    }
    std::optional<UpgradeCosts> GetUpgradeCosts(ItemRarity rarity, int32_t upgradeLevel,
                                                UpgradeableType type) const override {
        // Logged ahead of both branches, so a query shows up whether the answer comes from the
        // tables, from a row or is nullopt.
        upgradeCostQueries.push_back({rarity, upgradeLevel, type});
        if (costTables)
            return costTables->upgradeCosts(rarity, upgradeLevel, type);
        // Without tables the level alone picks the row; a level with no row gives nullopt, not a
        // free upgrade.
        const auto found = upgradeCosts.find(upgradeLevel);
        if (found == upgradeCosts.end())
            return std::nullopt;
        return found->second;
    }
    // Once costTables is set, the plain impulse-buy fields are no longer read, here or in the soft
    // currency query below.
    bool CanImpulseBuyCardsForUpgrade(const IProgressData& data) const override {
        return costTables ? costTables->impulseBuyCards(data) : impulseBuyCards;
    }
    bool CanImpulseBuySoftCurrencyForUpgrade(const IProgressData& data) const override {
        return costTables ? costTables->impulseBuyLiquor(data) : impulseBuyLiquor;
    }
    int32_t highestBusinessLevel() const override { return highestLevel; }
    void SetHighestBusinessLevel(int32_t level) override { highestLevel = level; }
    // All three counters move together: from {0, 0, 0}, an amount of 2 leaves {2, 2, 2}. A test
    // that needs them to differ sets the array itself.
    void AddGoalBusinessUpgradesCompleted(int32_t amount) override {
        for (int32_t& counter : goalBusinessUpgrades)
            counter += amount;
    }
    void AddGoalCostumeUpgradesCompleted(int32_t amount) override {
        for (int32_t& counter : goalCostumeUpgrades)
            counter += amount;
    }
    void AddGoalCustomersPurchased(int32_t amount) override {
        for (int32_t& counter : goalCustomersPurchased)
            counter += amount;
    }
    // Uses find, not operator[], because the method is const; a type that was never stored counts
    // as 0 and adds no entry.
    int32_t GetCardAmount(UserDataContent mode, const std::string& cardType) const override {
        const auto found = cards.find({RecordOf(mode), cardType});
        return found == cards.end() ? 0 : found->second;
    }
    void RemoveCards(const std::string& cardType, int32_t amount, bool sendTelvarEvent,
                     const std::string& source, const std::string& subSource, const std::string& itemType,
                     const std::string& itemName, int32_t itemAmount,
                     UserDataContent forceContentType) override {
        cardCalls.push_back({cardType, amount, sendTelvarEvent, source, subSource, itemType, itemName,
                             itemAmount, forceContentType});
        // No check against the amount held: a missing entry starts at 0, so removing 5 leaves -5.
        // Unlike AddCards, this raises no event.
        cards[{RecordOf(Target(forceContentType)), cardType}] -= amount;
    }
    Engine::DateTime adBonusEndTimeUtc() const override { return adBonusEnd; }
    // Summed apart from the balances, so cash earned while away does not show up in Balance.
    void AddCashWhileAway(double amount) override { cashWhileAway += amount; }
    Engine::DateTime lastActiveTime() const override { return lastActive; }
    // Returns a copy of the list, so a caller can go through it while a test changes
    // businessLists; the businesses themselves are shared.
    std::vector<std::shared_ptr<Business>> GetBusinesses(UserDataContent mode) const override {
        const auto found = businessLists.find(RecordOf(mode));
        return found == businessLists.end() ? std::vector<std::shared_ptr<Business>>{} : found->second;
    }
    std::shared_ptr<AbstractBusiness> GetBusinessFromData(const AbstractBusinessData& data) const override {
        // Looked up by address: an equal copy of the data finds nothing and gives null.
        const auto found = businesses.find(&data);
        return found == businesses.end() ? nullptr : found->second;
    }
    std::vector<std::shared_ptr<ICharacter>> characters() const override { return ownedCharacters; }
    Engine::Event<>& onCharacterAdded() override { return characterAdded_; }
    Engine::Event<>& onCostumeAdded() override { return costumeAdded_; }
    // Nothing in this class raises the cash, coin and liquor events or the character and costume
    // ones. Changing a balance stays silent; a test that needs the signal invokes the event
    // through the reference returned here.
    Engine::Event<double, double>& onCashChanged() override { return cashChanged_; }
    Engine::Event<double, double>& onZoltCoinsChanged() override { return zoltCoinsChanged_; }
    Engine::Event<double, double>& onLiquorsChanged() override { return liquorsChanged_; }

    // ZoltCoins have a single balance shared by both contents, so the mode is ignored for them.
    // Other currencies are read per record, with 0 for one that was never set.
    double Balance(UserDataCurrency currency, UserDataContent mode) const {
        if (currency == UserDataCurrency::ZoltCoins)
            return zoltCoins;
        const auto found = balances.find({currency, RecordOf(mode)});
        return found == balances.end() ? 0.0 : found->second;
    }
    // Sets the balance outright, with no entry in currencyCalls and no event, so set-up does not
    // mix with the calls under test.
    void SetCash(double amount, UserDataContent mode = UserDataContent::Permanent) {
        balances[{UserDataCurrency::Cash, RecordOf(mode)}] = amount;
    }
    // The additions of cash, in order.
    std::vector<CurrencyCall> CashAdded() const {
        std::vector<CurrencyCall> out;
        for (const CurrencyCall& call : currencyCalls)
            if (call.add && call.currency == UserDataCurrency::Cash)
                out.push_back(call);
        return out;
    }

    // Keyed by currency and record. ZoltCoins are not read from here; set zoltCoins instead.
    std::map<std::pair<UserDataCurrency, UserDataContent>, double> balances;
    double zoltCoins = 0;
    // The pending display offset of cash in the current mode (negative while rewards fly).
    double cashOffset = 0;
    // Offset groups of cash: each adds to cashOffset until it is cleared.
    int32_t AddCurrencyOffset(UserDataCurrency currencyType, double amount,
                              int32_t existingGroupId) override {
        // A negative id asks for a new group, numbered from 0; any other id is used as given and
        // does not advance the counter. Adding -50 with id -1 opens group 0, and -30 with id 0
        // brings that group and cashOffset to -80. Clearing group 0 then takes cashOffset back to
        // 0.
        const int32_t group = existingGroupId >= 0 ? existingGroupId : nextOffsetGroup_++;
        offsetsAdded.push_back({currencyType, amount, group});
        auto& pending = offsetsByGroup[group];
        pending.first = currencyType;
        pending.second += amount;
        // Other currencies are logged and kept in offsetsByGroup, but stay out of offsetGroups, so
        // cashOffset holds cash alone. No event is raised on adding.
        if (currencyType == UserDataCurrency::Cash) {
            offsetGroups[group] += amount;
            cashOffset += amount;
        }
        return group;
    }
    void AddToCurrencyOffsetGroup(double amount, int32_t groupId) override {
        // offsetGroups holds cash groups alone, so an unknown id or another currency's group ends
        // here with no change and no event.
        const auto found = offsetGroups.find(groupId);
        if (found == offsetGroups.end())
            return;
        found->second += amount;
        // The group and the total move by the same amount, so that clearing the group later takes
        // off exactly what it added.
        cashOffset += amount;
        currencyOffsetChanged_.Invoke(UserDataCurrency::Cash, contentMode());
    }
    void ClearCurrencyOffset(int32_t groupId) override {
        // Logged before the lookup, so clearing an unknown group, or the same one twice, is still
        // recorded.
        clearedGroups.push_back(groupId);
        offsetsByGroup.erase(groupId);
        const auto found = offsetGroups.find(groupId);
        if (found == offsetGroups.end())
            return;
        // The group's sum must be read before the erase, which makes the iterator invalid. The
        // event comes last, so handlers see the reduced offset.
        cashOffset -= found->second;
        offsetGroups.erase(found);
        currencyOffsetChanged_.Invoke(UserDataCurrency::Cash, contentMode());
    }
    // Every cash group of the current mode; other currencies and modes hold none.
    void ClearCurrencyOffset(UserDataCurrency currencyType, UserDataContent mode) override {
        clearedOffsets.emplace_back(currencyType, mode);
        // A request for another currency or mode leaves the cash groups alone, yet is still logged
        // above and still raises the event below with the arguments it was given.
        if (currencyType == UserDataCurrency::Cash && mode == contentMode()) {
            offsetGroups.clear();
            cashOffset = 0;
        }
        currencyOffsetChanged_.Invoke(currencyType, mode);
    }
    Engine::Event<UserDataCurrency, UserDataContent>& onCurrencyOffsetChanged() override {
        return currencyOffsetChanged_;
    }
    std::vector<std::pair<UserDataCurrency, UserDataContent>> clearedOffsets;
    // Cash groups by id. Their sum equals cashOffset as long as both are changed through the
    // offset methods; a test that writes cashOffset directly shifts it by a fixed amount.
    std::map<int32_t, double> offsetGroups;
    // Every offset asked for (any currency) and every group cleared, in order.
    struct OffsetAdded {
        UserDataCurrency currency;
        double amount;
        int32_t group;
    };
    std::vector<OffsetAdded> offsetsAdded;
    std::vector<int32_t> clearedGroups;
    // Every pending group of any currency: (currency, amount) by group id.
    std::map<int32_t, std::pair<UserDataCurrency, double>> offsetsByGroup;
    std::vector<CurrencyCall> currencyCalls;
    // Cost rows by upgrade level, whatever the rarity and type.
    std::map<int32_t, UpgradeCosts> upgradeCosts;
    struct UpgradeCostQuery {
        ItemRarity rarity;
        int32_t upgradeLevel;
        UpgradeableType type;
    };
    // Mutable because the const GetUpgradeCosts appends to it.
    mutable std::vector<UpgradeCostQuery> upgradeCostQueries;
    // The impulse-buy answers for every item.
    bool impulseBuyCards = false;
    bool impulseBuyLiquor = false;
    // Set: the costs and impulse buys come from these tables (a content's)
    // instead of the fields above.
    struct CostTableLookups {
        // Set all three functions that a test may reach: they are called without a check, and
        // calling an empty std::function throws std::bad_function_call.
        std::function<std::optional<UpgradeCosts>(ItemRarity, int32_t, UpgradeableType)> upgradeCosts;
        std::function<bool(const IProgressData&)> impulseBuyCards, impulseBuyLiquor;
    };
    std::optional<CostTableLookups> costTables;
    int32_t highestLevel = 0;
    int32_t goalBusinessUpgrades[3] = {0, 0, 0};
    int32_t goalCustomersPurchased[3] = {0, 0, 0};
    int32_t goalCostumeUpgrades[3] = {0, 0, 0};
    std::map<std::pair<UserDataContent, std::string>, int32_t> cards;
    std::vector<CardsCall> cardCalls;
    Engine::DateTime adBonusEnd;
    // The latest time the world was seen at (never, by default).
    Engine::DateTime lastActive;
    double cashWhileAway = 0;
    std::map<const AbstractBusinessData*, std::shared_ptr<AbstractBusiness>> businesses;
    // The businesses of each content, in list order.
    std::map<UserDataContent, std::vector<std::shared_ptr<Business>>> businessLists;
    std::vector<std::shared_ptr<ICharacter>> ownedCharacters;

    // --- Repeaters and trades ---------------------------------------------------

    bool AddCards(const IProgressData& asset, int32_t amount, bool sendTelvarEvent, const std::string& source,
                  const std::string& subSource, const std::string& itemType, const std::string& itemName,
                  int32_t itemAmount, UserDataContent forceContentType) override {
        // Reports success for any asset and amount, keyed by the asset's legacy card type, the
        // same key CanAffordTrade counts by.
        cardsAdded.push_back({asset.GetLegacyCardType(), amount, sendTelvarEvent, source, subSource, itemType,
                              itemName, itemAmount, forceContentType});
        cards[{RecordOf(Target(forceContentType)), asset.GetLegacyCardType()}] += amount;
        // Raised after the count is updated, so a handler that calls GetCardAmount gets the new
        // total.
        cardsChanged_.Invoke();
        return true;
    }
    Engine::Event<>& onCardsChanged() override { return cardsChanged_; }
    std::shared_ptr<Repeater> GetRepeater(const RepeaterData& data, UserDataContent mode) const override {
        // Matches by the address of the data object, and the first match in list order wins. The
        // list is a temporary that lives for the whole loop, and the pointer returned is a copy,
        // so it outlasts the list.
        for (const std::shared_ptr<Repeater>& repeater : GetRepeaters(mode))
            if (repeater->repeaterData().get() == &data)
                return repeater;
        return nullptr;
    }
    std::vector<std::shared_ptr<Repeater>> GetRepeaters(UserDataContent mode) const override {
        const auto found = repeaters.find(RecordOf(mode));
        return found == repeaters.end() ? std::vector<std::shared_ptr<Repeater>>{} : found->second;
    }
    void AddGoalRepeatersCollected(UserDataContent mode, double amount) override {
        // The first use of a record creates its three counters at zero, then adds to each. The
        // other record keeps its own counts.
        for (double& counter : goalRepeatersCollected[RecordOf(mode)])
            counter += amount;
    }
    void AddGoalTradesCompleted(UserDataContent mode, int32_t amount) override {
        for (int32_t& counter : goalTradesCompleted[RecordOf(mode)])
            counter += amount;
    }
    // The trade state of the current content.
    std::shared_ptr<TradeState> tradeState() const { return GetTradeState(content); }
    std::shared_ptr<TradeState> GetTradeState(UserDataContent mode) const override {
        // A reference into the map, so the state made on first use is stored and later calls
        // return that same object. A copy of the pointer would give a fresh state each time and
        // lose what callers wrote to it.
        std::shared_ptr<TradeState>& state = tradeStates[RecordOf(mode)];
        if (state == nullptr)
            state = std::make_shared<TradeState>();
        return state;
    }
    int32_t GetSeasonIndex(UserDataContent mode) const override {
        // A per-record entry overrides the common seasonIndex: with seasonIndex 2 and an entry of
        // 5 for TimeLimitedEvent, the event answers 5 and Permanent answers 2.
        const auto found = seasonIndexes.find(RecordOf(mode));
        return found == seasonIndexes.end() ? seasonIndex : found->second;
    }
    bool IsUnlocked(UpgradeableType type, const IProgressData& data) const override {
        // Type and address must both match. Unlock stores the data's own associated type, so
        // asking with another type gives false.
        return unlocked.count({type, &data}) != 0;
    }
    std::shared_ptr<IUpgradeable> GetUpgradeableFromData(UpgradeableType type,
                                                         const IProgressData& data) const override {
        // Data marked by Unlock alone counts as unlocked but has no item, so this returns null for
        // it; Own supplies both.
        const auto found = owned.find({type, &data});
        return found == owned.end() ? nullptr : found->second;
    }
    int32_t highestCostumeLevel() const override { return highestCostume; }
    void SetHighestCostumeLevel(int32_t level) override { highestCostume = level; }
    double GetCurrencyQuantity(UserDataCurrency currency) const override {
        return Balance(currency, content);
    }
    // As the player state answers: the cards of the taken asset against the
    // taken quantity cut to a whole number, or the taken currency's balance.
    bool CanAffordTrade(const TradeData& trade) const override {
        // The asset is looked at first and decides the answer by itself. For a taken quantity of
        // 2.7, two cards are enough.
        if (const std::shared_ptr<IProgressData> taken = trade.takesAsset();
            taken != nullptr && trade.TakesAsset())
            return GetCardAmount(content, taken->GetLegacyCardType()) >=
                   int32_t(std::trunc(trade.takesQuantity()));
        // Currency is compared uncut and without the display offset: 2.7 needs a balance of at
        // least 2.7. A trade that takes neither kind falls through to true.
        if (trade.TakesCurrency())
            return GetCurrencyQuantity(trade.takesCurrency()) >= trade.takesQuantity();
        return true;
    }

    // The player owns the data as that kind.
    void Unlock(const IProgressData& data) { unlocked.insert({data.GetAssociatedUpgradeableType(), &data}); }
    // The player owns the data as that kind, as this item.
    void Own(const IProgressData& data, std::shared_ptr<IUpgradeable> item) {
        // Keeps the two lookups in agreement: whatever has an item is also unlocked. Owning the
        // same data again replaces the item.
        Unlock(data);
        owned[{data.GetAssociatedUpgradeableType(), &data}] = std::move(item);
    }

    std::vector<CardsCall> cardsAdded;
    std::map<UserDataContent, std::vector<std::shared_ptr<Repeater>>> repeaters;
    std::map<UserDataContent, std::array<double, 3>> goalRepeatersCollected;
    std::map<UserDataContent, std::array<int32_t, 3>> goalTradesCompleted;
    mutable std::map<UserDataContent, std::shared_ptr<TradeState>> tradeStates;
    std::map<UserDataContent, int32_t> seasonIndexes;
    // Keys hold raw addresses and do not keep the data alive, so registered data should outlive
    // its use here.
    std::set<std::pair<UpgradeableType, const IProgressData*>> unlocked;
    std::map<std::pair<UpgradeableType, const IProgressData*>, std::shared_ptr<IUpgradeable>> owned;
    int32_t highestCostume = 1;

private:
    int32_t nextOffsetGroup_ = 0;
    // Both currency methods end here, so currencyCalls keeps additions and removals in one order.
    // Removing 30 Liquor forced to TimeLimitedEvent takes 30 off the event record, whatever the
    // current content is.
    void Change(bool add, UserDataCurrency currencyType, double amount, const CurrencyChangeOptions& options,
                UserDataContent forceContentType) {
        currencyCalls.push_back({add, currencyType, amount, options.sendTelvarEvent, options.source,
                                 options.subSource, options.itemType, options.itemSubType, options.itemName,
                                 options.itemDisplayName, options.numPurchases, options.itemCountPerPurchase,
                                 forceContentType});
        const double signedAmount = add ? amount : -amount;
        // Three currencies have a balance; any other is logged without effect. Nothing stops a
        // balance from going below zero, so a test checks affordability through the queries, not
        // through a refused removal.
        if (currencyType == UserDataCurrency::ZoltCoins)
            zoltCoins += signedAmount;
        else if (currencyType == UserDataCurrency::Cash || currencyType == UserDataCurrency::Liquor)
            balances[{currencyType, RecordOf(Target(forceContentType))}] += signedAmount;
    }

    Engine::Event<UserDataContent, UserDataContent> contentChanged_;
    Engine::Event<> cardsChanged_;
    Engine::Event<> characterAdded_;
    Engine::Event<> costumeAdded_;
    Engine::Event<double, double> cashChanged_;
    Engine::Event<double, double> zoltCoinsChanged_;
    Engine::Event<double, double> liquorsChanged_;
    Engine::Event<UserDataCurrency, UserDataContent> currencyOffsetChanged_;
    Engine::Event<> ascensionStarted_;

    // Last, so each slot is emptied before anything above goes.
    InstalledPort<ContentMode> contentModeSlot_{this};
    // Members are built from top to bottom, so the fields and events above exist before a port can
    // be reached through its slot. Each slot converts this to its own base, which is why every
    // port needs one.
    InstalledPort<PlayerContent> playerContentSlot_{this};
    InstalledPort<OwnedItems> ownedItemsSlot_{this};
    InstalledPort<PlayerState> playerStateSlot_{this};
    InstalledPort<EventProgress> eventProgressSlot_{this};
    InstalledPort<SeasonProgress> seasonProgressSlot_{this};
    InstalledPort<Wallet> walletSlot_{this};
    InstalledPort<PlayerCards> cardsSlot_{this};
    InstalledPort<GoalCounters> goalCountersSlot_{this};
    InstalledPort<CostTables> costTablesSlot_{this};
    InstalledPort<PlayerBusinesses> businessesSlot_{this};
    InstalledPort<NotificationQueries> notificationQueriesSlot_{this};
    InstalledPort<PlayerRepeaters> repeatersSlot_{this};
    InstalledPort<PlayerTrades> tradesSlot_{this};
    InstalledPort<PlayerCollection> collectionSlot_{this};
    // The owned characters' boosts of the businesses, read from this collection.
    CharacterBusinessBoosts boosts_;
    // Must stay below boosts_: the slot is then destroyed first and stops pointing at the boosts
    // before they go.
    InstalledPort<BusinessBoosts> boostsSlot_{&boosts_};
    InstalledPort<CurrencyOffsets> offsetsSlot_{this};
    // The character records ask the player's collection through a look-up the
    // player service installs; this double installs one that asks the port.
    struct UnlockedLookupSlot {
        // The lookup asks for the instance at each call instead of capturing this object, so it
        // follows whichever collection is installed at that moment. With none installed, the
        // character counts as locked.
        UnlockedLookupSlot() {
            AbstractCharacterData::SetUnlockedLookup([](const AbstractCharacterData& data) {
                const PlayerCollection* collection = PlayerCollection::instance();
                return collection != nullptr &&
                       collection->IsUnlocked(data.GetAssociatedUpgradeableType(), data);
            });
        }
        // Clears the lookup, where InstalledPort would put the earlier value back.
        ~UnlockedLookupSlot() { AbstractCharacterData::SetUnlockedLookup(nullptr); }
        UnlockedLookupSlot(const UnlockedLookupSlot&) = delete;
        UnlockedLookupSlot& operator=(const UnlockedLookupSlot&) = delete;
    } unlockedLookupSlot_;
};

}  // namespace Testing
