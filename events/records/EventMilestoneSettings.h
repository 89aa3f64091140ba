#pragma once
// The scheduled event's milestone settings: the design-data milestone list,
// its art and the leaderboard reward tiers, and the notification of each
// threshold the goal value passes.
//
// Threading: main thread only.

#include "engine/Bundles.h"
#include "engine/Routine.h"

class EventMilestoneSettings : public Engine::Asset {
public:
    // Records the milestone list's goal variable and follows its changes.
    virtual void Setup() {}
    // Starts, as a task, the load of the milestone list and returns its handle.
    virtual Engine::RoutineHandle Preload() { return {}; }
};

// Registers the milestone records with the field registry. Idempotent.
void RegisterEventMilestoneTypes();
