#pragma once
// The static data of a season, as far as the game data loads it and starts its
// preloads.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/records/DataReferences.h"
#include "engine/Bundles.h"
#include "engine/Routine.h"
#include "player/records/GoalState.h"

class AbstractBusinessData;
class BusinessData;
class ActiveBusinessData;
class DynamicTradeData;
class TradeData;
class GoalTargetData;
class FinaleBossData;

class SeasonData : public Engine::Asset {
public:
    using GoalRefs = std::vector<Moorfield::Services::AssetManagement::AssetReferenceGoalTargetData>;

    // --- the design data (the goal parts) ---
    double _startingCash = 0;
    int32_t _maxSimultaneousGoals = 3;
    GoalRefs _easyGoalsAssetReference;
    GoalRefs _mediumGoalsAssetReference;
    GoalRefs _hardGoalsAssetReference;
    int32_t _goalsUntilComplete = 0;
    // --- the design data (the finale) ---
    Moorfield::Services::AssetManagement::AssetReferenceFinaleBossData _finaleBossDataAssetReference;

    // The season's finale boss, resolved; null when the season names none
    // or the reference does not resolve.
    virtual std::shared_ptr<FinaleBossData> finaleBossData() const;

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
    // The season's entry for the business; null when the season has none.
    virtual std::shared_ptr<ActiveBusinessData> GetActiveBusinessData(
        const AbstractBusinessData& /*business*/) const {
        return nullptr;
    }

    // The season's trades, each a fresh list (empty when it has none): plain
    // trades, dynamic trade rules, and the static trades beside the rules.
    virtual std::vector<std::shared_ptr<TradeData>> availableTradeData() const { return {}; }
    virtual std::vector<std::shared_ptr<DynamicTradeData>> availableDynamicTradeData() const { return {}; }
    virtual std::vector<std::shared_ptr<TradeData>> availableStaticTradeData() const { return {}; }
    // The bounds, in seconds, of the delay before the next trade is offered.
    virtual int32_t tradeSpawnIntervalMin() const { return 0; }
    virtual int32_t tradeSpawnIntervalMax() const { return 0; }
    // The designs of the season's active businesses, in the season's order
    // (the order of the map's panels); empty until the goals subsystem fills
    // the season in.
    virtual std::vector<std::shared_ptr<BusinessData>> activeBusinessDatas() const { return {}; }
    // Whether one of the season's active-business entries names the business.
    bool IsBusinessActive(const AbstractBusinessData& business) const {
        return GetActiveBusinessData(business) != nullptr;
    }
};

// Registers SeasonData, its reference and the season data list. Idempotent.
void RegisterSeasonDataTypes();
