#pragma once
// The goal service, as the map's panels read it: how many goals the player
// has completed in the season, whether a goal's story scene waits to play,
// and the completion event. The goals subsystem installs its instance.
//
// Threading: main thread.

#include <cstdint>

#include "engine/Event.h"
#include "engine/Wiring.h"

class GoalProgress {
public:
    virtual ~GoalProgress() = default;

    // The running service; null when none is installed.
    static GoalProgress* instance() { return Installed(); }
    static void SetInstance(GoalProgress* service) { Installed() = service; }

    // UserData::goal: the goals completed in the current season.
    virtual int32_t completedGoals() const = 0;
    virtual bool goalPlotPointPending() const = 0;
    virtual Engine::Subscribable<>& onGoalCompleted() = 0;

private:
    static GoalProgress*& Installed() { return Engine::Wired<GoalProgress*>("goals"); }
};
