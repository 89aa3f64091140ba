/*
 * Resolves a season's stored references into assets and answers questions about them: its
 * businesses and trades, what its store crates cost against a set of balances, and which goals are
 * complete. No resolved list is kept, so each list getter walks its references again and a caller
 * that loops should hold on to the result. Trades, store assets and active businesses leave out
 * whatever does not resolve, while goal chains keep a null in its place because progress is looked
 * up by index. The list of active businesses feeds both the lookup by business and the list of
 * designs. The registration at the end names the serialised fields for the engine.
 */
#include "goals/records/SeasonData.h"

#include "data/records/DataLists.h"
#include "data/records/DataReferences.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "economy/records/BusinessData.h"
#include "economy/records/RepeaterData.h"
#include "economy/records/TradeData.h"
#include "goals/records/ActiveBusinessData.h"
#include "goals/records/FinaleBossData.h"
#include "goals/records/GoalTargetData.h"
#include "player/records/UserData.h"
#include "rewards/records/CrateData.h"

namespace {

// An unset reference gives null without asset() being called. The cast lets the const getters call
// asset() on a reference that is a member of the season.
template <class Ref>
auto ResolveSeasonData(const Ref& reference) {
    Ref& held = const_cast<Ref&>(reference);
    return held.IsAssetPathAssigned() ? held.asset() : nullptr;
}

// Keeps the order of the references and any duplicates but drops nulls, so a position in the
// result need not match the position in the reference list. With references A, unset, C the result
// is A, C, and C moves from index 2 to 1. Code that depends on the original index must not use
// this.
template <class T, class Refs>
std::vector<std::shared_ptr<T>> ResolveAll(const Refs& refs) {
    std::vector<std::shared_ptr<T>> all;
    for (const auto& ref : refs)
        if (auto asset = ResolveSeasonData(ref))
            all.push_back(std::move(asset));
    return all;
}

}  // namespace

std::shared_ptr<CrateData> SeasonData::SeasonalStoreCrateData::crateData() const {
    return ResolveSeasonData(_crateDataAssetReference);
}

// Picks the balance of the entry's currency, then compares the price with it once at the end. USD
// and unlisted currencies return early, so their price is never looked at.
bool SeasonData::SeasonalStoreCrateData::CanAfford(const Balances& balances) const {
    double balance = 0;
    switch (_purchaseCurrency) {
        case UserDataCurrency::USD:
            return true;
        case UserDataCurrency::Cash:
            balance = balances.cash;
            break;
        case UserDataCurrency::ZoltCoins: {
            // Rounded as a 32-bit whole number: a balance past its range holds at its ends.
            const double rounded = std::trunc(balances.zoltCoins + 0.5);
            // NaN is replaced before the clamp, which would pass it through. A balance of 9.5
            // becomes 10 and meets a price of 10, while 9.4 becomes 9 and does not.
            balance = std::isnan(rounded) ? 0 : std::clamp(rounded, -2147483648.0, 2147483647.0);
            break;
        }
        case UserDataCurrency::Liquor:
            balance = balances.liquor;
            break;
        default:
            return false;
    }
    // The comparison includes equality, so a price of 0 is met by a balance of 0. An infinite, NaN
    // or negative price fails before the balance counts.
    return std::isfinite(_purchasePrice) && _purchasePrice >= 0 && _purchasePrice <= balance;
}

// The braces fill Balances by position, so the order here must stay that of its fields: cash,
// zoltCoins, liquor.
bool SeasonData::SeasonalStoreCrateData::CanAfford(UserData& user) const {
    return CanAfford(Balances{user.cash(), user.zoltCoins(), user.liquors()});
}

std::shared_ptr<CrateData> SeasonData::crateData() const {
    return ResolveSeasonData(_crateDataAssetReference);
}

std::shared_ptr<RepeaterData> SeasonData::mapRepeater() const {
    return ResolveSeasonData(_mapRepeaterAssetReference);
}

std::vector<std::shared_ptr<ActiveBusinessData>> SeasonData::activeBusinesses() const {
    auto all = ResolveAll<ActiveBusinessData>(_activeBusinessesAssetReference);
    // Each entry's own references are resolved before the list is handed out, since the callers
    // here go straight on to businessData().
    for (const auto& entry : all)
        entry->ResolveReferences();
    return all;
}

// Matches by address, not by name or content: the argument must be the very object the entry
// resolves to. An entry without a business never matches, because its null cannot equal the
// address of a reference. Every call resolves the whole list first, and the returned pointer
// shares ownership, so it outlives that temporary list.
std::shared_ptr<ActiveBusinessData> SeasonData::GetActiveBusinessData(
    const AbstractBusinessData& business) const {
    for (const auto& entry : activeBusinesses())
        if (entry->businessData().get() == &business)
            return entry;
    return nullptr;
}

// Entries whose business is null are left out, so an index here can differ from the index in
// activeBusinesses().
std::vector<std::shared_ptr<BusinessData>> SeasonData::activeBusinessDatas() const {
    std::vector<std::shared_ptr<BusinessData>> all;
    for (const auto& entry : activeBusinesses())
        if (auto business = entry->businessData())
            all.push_back(std::move(business));
    return all;
}

std::vector<std::shared_ptr<TradeData>> SeasonData::availableTradeData() const {
    return ResolveAll<TradeData>(_availableTradeDataAssetReference);
}

std::vector<std::shared_ptr<TradeData>> SeasonData::availableStaticTradeData() const {
    return ResolveAll<TradeData>(_availableStaticTradeDataAssetReference);
}

std::vector<std::shared_ptr<const IProgressData>> SeasonData::storeAssets() const {
    std::vector<std::shared_ptr<const IProgressData>> assets;
    // Resolved as plain assets first, because the list may hold different kinds of data; the cast
    // then drops those that do not implement IProgressData.
    for (const auto& asset : ResolveAll<Engine::Asset>(_storeAssets))
        if (auto progress = std::dynamic_pointer_cast<const IProgressData>(asset))
            assets.push_back(std::move(progress));
    return assets;
}

// An entry whose crate does not resolve is passed over, and the search ends at the first timer
// crate.
bool SeasonData::HasTimedCrates() const {
    for (const auto& store : _storeTrunkCrates)
        if (const auto crate = store.crateData(); crate && crate->crateType() == CrateType::Timer)
            return true;
    return false;
}

// Entries are tried in list order and the first affordable one ends the search. Inside the switch,
// break only leaves the switch and goes on to the price test, while continue moves on to the next
// store entry.
bool SeasonData::HasAffordableCrates(const Balances& balances) const {
    for (const auto& store : _storeTrunkCrates) {
        const auto crate = store.crateData();
        // Only a crate known to be a timer crate is skipped; an entry whose crate is null is still
        // judged by its currency and price.
        if (crate != nullptr && crate->crateType() == CrateType::Timer)
            continue;
        double balance = 0;
        switch (store._purchaseCurrency) {
            case UserDataCurrency::USD:
                return true;
            case UserDataCurrency::Cash:
                balance = balances.cash;
                break;
            case UserDataCurrency::ZoltCoins:
                // Halves round up: 4.5 becomes 5 and meets a price of 5, while 4.4 becomes 4 and
                // does not.
                balance = std::floor(balances.zoltCoins + 0.5);
                break;
            case UserDataCurrency::Liquor:
                balance = balances.liquor;
                break;
            default:
                continue;
        }
        // A price that is no amount is never met.
        if (std::isfinite(store._purchasePrice) && store._purchasePrice >= 0 &&
            store._purchasePrice <= balance)
            return true;
    }
    return false;
}

// A value in range is returned as it is; otherwise the nearer end is used, so 0 gives 1 and 5
// gives 3. The stored field is not corrected, so the error is logged on every call.
int32_t SeasonData::maxSimultaneousGoals() const {
    if (_maxSimultaneousGoals >= 1 && _maxSimultaneousGoals <= 3)
        return _maxSimultaneousGoals;
    Moorfield::Core::Debug::LogError("[SeasonData] " + name + ": _maxSimultaneousGoals " +
                                     std::to_string(_maxSimultaneousGoals) + " is not 1 to 3; held to it");
    return _maxSimultaneousGoals < 1 ? 1 : 3;
}

// Does not go through ResolveAll, which would close the gaps. If the second of three references is
// unset, the chain is goal, null, goal and the last keeps index 2, the index under which GoalState
// is asked about it. Callers must therefore test each element for null.
std::vector<std::shared_ptr<GoalTargetData>> SeasonData::GoalChain(GoalType type) const {
    const GoalRefs* refs = type == GoalType::Easy     ? &_easyGoalsAssetReference
                           : type == GoalType::Medium ? &_mediumGoalsAssetReference
                           : type == GoalType::Hard   ? &_hardGoalsAssetReference
                                                      : nullptr;
    std::vector<std::shared_ptr<GoalTargetData>> chain;
    if (refs == nullptr)
        return chain;
    for (const auto& ref : *refs) {
        auto& held = const_cast<Moorfield::Services::AssetManagement::AssetReferenceGoalTargetData&>(ref);
        chain.push_back(held.IsAssetPathAssigned() ? held.asset() : nullptr);
    }
    return chain;
}

std::shared_ptr<FinaleBossData> SeasonData::finaleBossData() const {
    auto& held = const_cast<Moorfield::Services::AssetManagement::AssetReferenceFinaleBossData&>(
        _finaleBossDataAssetReference);
    return held.IsAssetPathAssigned() ? held.asset() : nullptr;
}

// Counts references without resolving any, so unset ones count too and the sum agrees with the
// sizes of the GoalChain lists.
int32_t SeasonData::totalGoalsInSeason() const {
    return int32_t(_easyGoalsAssetReference.size() + _mediumGoalsAssetReference.size() +
                   _hardGoalsAssetReference.size());
}

// Pairs each chain with its own state, as an index means something only within its chain. The goal
// is found by address, so null places never match. The search goes on past a match that is not
// complete, so a goal listed more than once counts as soon as one of its places is complete.
bool SeasonData::GoalWasActivated(GoalState& easy, GoalState& medium, GoalState& hard,
                                  const GoalTargetData& goal) const {
    const std::pair<GoalType, GoalState*> chains[] = {
        {GoalType::Easy, &easy}, {GoalType::Medium, &medium}, {GoalType::Hard, &hard}};
    for (const auto& [type, state] : chains) {
        const auto chain = GoalChain(type);
        for (size_t i = 0; i < chain.size(); ++i)
            if (chain[i].get() == &goal && state->IsGoalIndexComplete(int32_t(i)))
                return true;
    }
    return false;
}

// The first entry with the count decides: if it names no asset the result is null, even when a
// later entry has the same count. The pointer refers into _goalPlotPoints, so it is valid only
// while that vector is unchanged.
const Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData*
SeasonData::GetGoalPlotPointSequenceReference(int32_t goalNumber) const {
    // The first of a count is played.
    for (const GoalPlotPointData& scene : _goalPlotPoints)
        if (scene._goalsCompleted == goalNumber)
            return scene._plotPointSequenceDataAssetReference.IsAssetPathAssigned()
                       ? &scene._plotPointSequenceDataAssetReference
                       : nullptr;
    return nullptr;
}

void RegisterSeasonDataTypes() {
    // The initialiser of a function-local static runs once, which makes repeated calls harmless.
    // The types the season refers to are registered first.
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        RegisterGoalTargetDataTypes();
        RegisterFinaleBossDataTypes();
        RegisterActiveBusinessDataTypes();
        RegisterTradeDataTypes();
        using Engine::Fields;
        using Moorfield::Services::AssetManagement::RegisterReferenceType;
        // The bosses' references may be registered by the finale first.
        if (Fields::Find("AssetReferenceFinaleBossData") == nullptr)
            RegisterReferenceType<AssetReferenceFinaleBossData>("AssetReferenceFinaleBossData");
        if (Fields::Find("AssetReferenceBossData") == nullptr)
            RegisterReferenceType<AssetReferenceBossData>("AssetReferenceBossData");
        using GoalScene = SeasonData::GoalPlotPointData;
        // The two nested records are registered ahead of SeasonData, whose _goalPlotPoints and
        // _storeTrunkCrates hold lists of them.
        Fields::Register<GoalScene>("SeasonData.GoalPlotPointData",
                                    {Fields::Field("_goalsCompleted", &GoalScene::_goalsCompleted),
                                     Fields::Field("_plotPointSequenceDataAssetReference",
                                                   &GoalScene::_plotPointSequenceDataAssetReference)});
        using Store = SeasonData::SeasonalStoreCrateData;
        Fields::Register<Store>(
            "SeasonData.SeasonalStoreCrateData",
            {Fields::Field("_crateDataAssetReference", &Store::_crateDataAssetReference),
             Fields::Field("_purchaseCurrency", &Store::_purchaseCurrency, UserDataCurrency::Cash),
             Fields::Field("_purchasePrice", &Store::_purchasePrice)});
        // The strings are the field names in the data, so renaming a member must leave its string
        // alone. The 3 given for _maxSimultaneousGoals repeats the member's initialiser, as Cash
        // does for _purchaseCurrency above; change both together.
        Fields::Register<SeasonData, Engine::Asset>(
            "SeasonData",
            {Fields::Field("_displayName", &SeasonData::_displayName),
             Fields::Field("_description", &SeasonData::_description),
             Fields::Field("_achievementReferenceName", &SeasonData::_achievementReferenceName),
             Fields::Field("_activeBusinessesAssetReference", &SeasonData::_activeBusinessesAssetReference),
             Fields::Field("_crateDataAssetReference", &SeasonData::_crateDataAssetReference),
             Fields::Field("_availableTradeDataAssetReference",
                           &SeasonData::_availableTradeDataAssetReference),
             Fields::Field("_availableStaticTradeDataAssetReference",
                           &SeasonData::_availableStaticTradeDataAssetReference),
             Fields::Field("_tradeSpawnIntervalMin", &SeasonData::_tradeSpawnIntervalMin),
             Fields::Field("_tradeSpawnIntervalMax", &SeasonData::_tradeSpawnIntervalMax),
             Fields::Field("_mapRepeaterAssetReference", &SeasonData::_mapRepeaterAssetReference),
             Fields::Field("_finaleBossDataAssetReference", &SeasonData::_finaleBossDataAssetReference),
             Fields::Field("_bossDataForEventsAssetReference", &SeasonData::_bossDataForEventsAssetReference),
             Fields::Field("_storeTrunkCrates", &SeasonData::_storeTrunkCrates),
             Fields::Field("_storeAssets", &SeasonData::_storeAssets),
             Fields::Field("_startingCash", &SeasonData::_startingCash),
             Fields::Field("_maxSimultaneousGoals", &SeasonData::_maxSimultaneousGoals, 3),
             Fields::Field("_easyGoalsAssetReference", &SeasonData::_easyGoalsAssetReference),
             Fields::Field("_mediumGoalsAssetReference", &SeasonData::_mediumGoalsAssetReference),
             Fields::Field("_hardGoalsAssetReference", &SeasonData::_hardGoalsAssetReference),
             Fields::Field("_goalsUntilComplete", &SeasonData::_goalsUntilComplete),
             Fields::Field("_introPlotPointSequenceDataAssetReference",
                           &SeasonData::_introPlotPointSequenceDataAssetReference),
             Fields::Field("_goalPlotPoints", &SeasonData::_goalPlotPoints),
             Fields::Field("_endSeasonPlotPointSequenceDataAssetReference",
                           &SeasonData::_endSeasonPlotPointSequenceDataAssetReference)});
        Moorfield::Services::AssetManagement::RegisterReferenceType<AssetReferenceSeasonData>(
            "AssetReferenceSeasonData");
        Engine::Fields::Register<SeasonAssetReferenceDataList, Engine::Asset>(
            "SeasonAssetReferenceDataList", SeasonAssetReferenceDataList::ListFields());
        return true;
    }();
    (void)once;
}
