#pragma once
// The static data of a season, as far as the game data loads it and starts its
// preloads.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Bundles.h"
#include "engine/Routine.h"

class AbstractBusinessData;
class BusinessData;
class ActiveBusinessData;
class DynamicTradeData;
class TradeData;

class SeasonData : public Engine::Asset {
public:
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
