#pragma once
// The static data of a season, as far as the game data loads it and starts its
// preloads.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/text/LocalizableString.h"
#include "data/records/DataReferences.h"
#include "data/records/IProgressData.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Bundles.h"
#include "engine/Routine.h"
#include "player/records/GoalState.h"

class AbstractBusinessData;
class CrateData;
class RepeaterData;
class BusinessData;
class ActiveBusinessData;
class DynamicTradeData;
class TradeData;
class GoalTargetData;
class FinaleBossData;
class UserData;

class SeasonData : public Engine::Asset {
public:
    using GoalRefs = std::vector<Moorfield::Services::AssetManagement::AssetReferenceGoalTargetData>;
    struct Balances;

    // A crate sold in the store during the season, at its price in its currency.
    struct SeasonalStoreCrateData : Engine::Record {
        Moorfield::Services::AssetManagement::AssetReferenceCrateData _crateDataAssetReference;
        UserDataCurrency _purchaseCurrency = UserDataCurrency::Cash;
        double _purchasePrice = 0;

        std::shared_ptr<CrateData> crateData() const;
        // Whether the store shows the entry as affordable: cash and the current
        // content's liquor at least the price, the premium balance rounded to a
        // whole number (halves up) at least the price, a real-money price
        // always, any other currency never. A price that is no number of 0 or
        // more is never met. This is the store's mark only: a purchase tests
        // the exact price against the balance.
        bool CanAfford(const Balances& balances) const;
        bool CanAfford(UserData& user) const;
    };
    // A story scene played once the player has completed this many goals.
    struct GoalPlotPointData : Engine::Record {
        int32_t _goalsCompleted = 0;
        Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData
            _plotPointSequenceDataAssetReference;

        int32_t goalsCompleted() const { return _goalsCompleted; }
        void UnloadPlotPointReference() { _plotPointSequenceDataAssetReference.Unload(); }
    };
    // The balances HasAffordableCrates compares the prices with.
    struct Balances {
        double cash = 0;
        double zoltCoins = 0;
        double liquor = 0;
    };

    // --- the design data ---
    Moorfield::Services::Localization::LocalizableString _displayName;
    Moorfield::Services::Localization::LocalizableString _description;
    std::string _achievementReferenceName;
    std::vector<Moorfield::Services::AssetManagement::AssetReferenceActiveBusinessData>
        _activeBusinessesAssetReference;
    Moorfield::Services::AssetManagement::AssetReferenceCrateData _crateDataAssetReference;
    std::vector<Moorfield::Services::AssetManagement::AssetReferenceTradeData>
        _availableTradeDataAssetReference;
    std::vector<Moorfield::Services::AssetManagement::AssetReferenceTradeData>
        _availableStaticTradeDataAssetReference;
    int32_t _tradeSpawnIntervalMin = 0;
    int32_t _tradeSpawnIntervalMax = 0;
    // The repeater that stands in the map's repeater slot this season.
    Moorfield::Services::AssetManagement::AssetReferenceRepeaterData _mapRepeaterAssetReference;
    // The bosses, kept as data here (the finale reads them).
    Moorfield::Services::AssetManagement::AssetReferenceFinaleBossData _finaleBossDataAssetReference;
    Moorfield::Services::AssetManagement::AssetReferenceBossData _bossDataForEventsAssetReference;
    std::vector<SeasonalStoreCrateData> _storeTrunkCrates;
    // The design data the store's single-card slots may offer this season.
    std::vector<Moorfield::Services::AssetManagement::AssetReferenceDataAsset> _storeAssets;
    double _startingCash = 0;
    int32_t _maxSimultaneousGoals = 3;
    GoalRefs _easyGoalsAssetReference;
    GoalRefs _mediumGoalsAssetReference;
    GoalRefs _hardGoalsAssetReference;
    int32_t _goalsUntilComplete = 0;
    // The story scene played when the season starts (on a first start, the
    // first-start tutorial); may be unset.
    Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData
        _introPlotPointSequenceDataAssetReference;
    // The story scenes keyed by the number of goals completed.
    std::vector<GoalPlotPointData> _goalPlotPoints;
    // The story scene played when the season ends (before its boss fight).
    Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData
        _endSeasonPlotPointSequenceDataAssetReference;

    // The season's finale boss, resolved; null when the season names none
    // or the reference does not resolve.
    virtual std::shared_ptr<FinaleBossData> finaleBossData() const;

    // The season's intro scene, for the story to load; the reference's path
    // is empty when the season names none.
    Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData&
    introPlotPointSequenceDataAssetReference() {
        return _introPlotPointSequenceDataAssetReference;
    }
    bool hasIntroPlotPoint() const { return _introPlotPointSequenceDataAssetReference.IsAssetPathAssigned(); }
    const std::vector<GoalPlotPointData>& goalPlotPoints() const { return _goalPlotPoints; }
    // The scene of the first goal scene whose count is goalNumber, for the
    // story to load; null when there is none (or it names no asset).
    const Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData*
    GetGoalPlotPointSequenceReference(int32_t goalNumber) const;
    bool HasGoalPlotPoint(int32_t goalNumber) const { return GetGoalPlotPointSequenceReference(goalNumber); }
    // The end-of-season scene, for the story to load; its path is empty
    // when the season names none.
    const Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData&
    endSeasonPlotPointSequenceDataAssetReference() const {
        return _endSeasonPlotPointSequenceDataAssetReference;
    }
    bool hasEndSeasonPlotPoint() const {
        return _endSeasonPlotPointSequenceDataAssetReference.IsAssetPathAssigned();
    }
    // Releases the loaded intro scene (it loads again when asked for).
    void UnloadIntroSequence() { _introPlotPointSequenceDataAssetReference.Unload(); }

    // The season's name and description, localized.
    std::string displayName() const { return _displayName.GetLocalized(); }
    std::string description() const { return _description.GetLocalized(); }
    virtual double startingCash() const { return _startingCash; }
    const std::string& achievementReferenceName() const { return _achievementReferenceName; }
    std::shared_ptr<CrateData> crateData() const;
    std::shared_ptr<RepeaterData> mapRepeater() const;
    const std::vector<SeasonalStoreCrateData>& storeTrunkCrates() const { return _storeTrunkCrates; }
    const std::vector<Moorfield::Services::AssetManagement::AssetReferenceDataAsset>& rawStoreAssets() const {
        return _storeAssets;
    }
    // The store assets that resolve to progress data, in list order.
    std::vector<std::shared_ptr<const IProgressData>> storeAssets() const;
    // Whether any store crate is a timer crate.
    bool HasTimedCrates() const;
    // Whether a store crate (timer crates aside) can be bought with the
    // balances: true at the first crate priced in USD, or whose price is at
    // most its currency's balance (ZoltCoins rounded half up).
    bool HasAffordableCrates(const Balances& balances) const;

    // How many goal tracks run at once, held to 1..3 (logged when the data
    // holds another number).
    virtual int32_t maxSimultaneousGoals() const;
    virtual int32_t goalsUntilComplete() const { return _goalsUntilComplete > 0 ? _goalsUntilComplete : 0; }
    // The chain of the type, resolved, in order (a goal's position is its
    // index); a reference that does not resolve keeps its place as null so
    // the indexes stay. Empty for None.
    virtual std::vector<std::shared_ptr<GoalTargetData>> GoalChain(GoalType type) const;
    std::vector<std::shared_ptr<GoalTargetData>> easyGoals() const { return GoalChain(GoalType::Easy); }
    std::vector<std::shared_ptr<GoalTargetData>> mediumGoals() const { return GoalChain(GoalType::Medium); }
    std::vector<std::shared_ptr<GoalTargetData>> hardGoals() const { return GoalChain(GoalType::Hard); }
    // The sum of the three chains' lengths, counted on the references.
    virtual int32_t totalGoalsInSeason() const;
    // Whether the goal is in a chain and its index is complete in that chain's
    // goal state of the progress record.
    bool GoalWasActivated(GoalState& easy, GoalState& medium, GoalState& hard,
                          const GoalTargetData& goal) const;

    // Each starts, as a task, the preload of the season's goal-target or
    // active-business data and returns the running handle; nothing to load
    // ahead until the goals subsystem fills the season in.
    virtual Engine::RoutineHandle PreloadGoalTargetData() { return {}; }
    virtual Engine::RoutineHandle PreloadActiveBusinessData() { return {}; }
    // The season's entry for the business (the first whose business it is,
    // its references resolved); null when the season has none.
    virtual std::shared_ptr<ActiveBusinessData> GetActiveBusinessData(
        const AbstractBusinessData& business) const;
    // The season's entries, resolved, in order (a missing one is left out).
    std::vector<std::shared_ptr<ActiveBusinessData>> activeBusinesses() const;

    // The season's trades, each a fresh list (empty when it has none): plain
    // trades, dynamic trade rules, and the static trades beside the rules.
    virtual std::vector<std::shared_ptr<TradeData>> availableTradeData() const;
    virtual std::vector<std::shared_ptr<DynamicTradeData>> availableDynamicTradeData() const { return {}; }
    virtual std::vector<std::shared_ptr<TradeData>> availableStaticTradeData() const;
    // The bounds, in seconds, of the delay before the next trade is offered.
    virtual int32_t tradeSpawnIntervalMin() const { return _tradeSpawnIntervalMin; }
    virtual int32_t tradeSpawnIntervalMax() const { return _tradeSpawnIntervalMax; }
    // The designs of the season's active businesses, in the season's order
    // (the order of the map's panels).
    virtual std::vector<std::shared_ptr<BusinessData>> activeBusinessDatas() const;
    // Whether one of the season's active-business entries names the business.
    bool IsBusinessActive(const AbstractBusinessData& business) const {
        return GetActiveBusinessData(business) != nullptr;
    }
};

// Registers SeasonData, its reference and the season data list. Idempotent.
void RegisterSeasonDataTypes();
