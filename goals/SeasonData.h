#pragma once
// The static data of a season, as far as the game data loads it and starts its
// preloads.
//
// Threading: main thread only.

#include <memory>

#include "engine/Bundles.h"
#include "engine/Routine.h"

class AbstractBusinessData;
class ActiveBusinessData;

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
};

// Registers SeasonData and its reference. Idempotent.
void RegisterSeasonDataTypes();
