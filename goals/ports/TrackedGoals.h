#pragma once
// The goals the goal panel shows: the three tracked goals of the season (easy,
// medium and hard chains), what the panel reads of one goal, the season's
// goal counts, and the goal service's panel events. The goals subsystem
// installs its instance; without one the panel shows no goals.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/Wiring.h"

namespace Engine {
class Sprite;
}

// One tracked goal (GoalTargetData) as the panel reads it.
class TrackedGoal {
public:
    virtual ~TrackedGoal() = default;
    virtual std::string GetRequirementText() const = 0;
    virtual std::shared_ptr<const Engine::Sprite> GetGoalIcon(bool large) const = 0;
    virtual std::shared_ptr<const Engine::Sprite> GetRewardIcon() const = 0;
    virtual bool CanClaimGoal() const = 0;
    // The required amount; the current progress through `current`.
    virtual double GetRequiredAmount(double& current) const = 0;
};

class TrackedGoals {
public:
    virtual ~TrackedGoals() = default;

    // The running service; null when none is installed.
    static TrackedGoals* instance() { return Installed(); }
    static void SetInstance(TrackedGoals* service) { Installed() = service; }

    virtual std::shared_ptr<TrackedGoal> easyGoalTargetData() const = 0;
    virtual std::shared_ptr<TrackedGoal> mediumGoalTargetData() const = 0;
    virtual std::shared_ptr<TrackedGoal> hardGoalTargetData() const = 0;
    virtual bool hasCurrentGoals() const = 0;
    // Raises onGoalReady for the claimable tracked goals.
    virtual void CheckGoalRequirements() = 0;
    virtual void SetAutomateDisplay(bool automate) = 0;
    // Raises onHideGoal (the map makes way for a presentation).
    virtual void HideGoal() = 0;

    // The current season's goal counts: the goals needed to fight its boss,
    // all of its goals, and whether it has easy, medium or hard goals at all.
    virtual int32_t goalsUntilComplete() const = 0;
    virtual int32_t totalGoalsInSeason() const = 0;
    virtual bool seasonHasGoals() const = 0;

    virtual Engine::Subscribable<>& onHideGoal() = 0;
    virtual Engine::Subscribable<>& onGoalReady() = 0;
    virtual Engine::Subscribable<>& onGoalCompleted() = 0;

private:
    static TrackedGoals*& Installed() { return Engine::Wired<TrackedGoals*>("goals"); }
};
