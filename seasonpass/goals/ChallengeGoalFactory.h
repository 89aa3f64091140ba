#pragma once
// ChallengeGoalFactory: turns a goal definition of the settings into a goal,
// choosing the watcher class by what the goal counts. No watcher is made and
// nothing is read from the player's record until the goal is initialised.
//
// Threading: main thread.

#include "seasonpass/goals/ChallengeGoal.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals {

class ChallengeGoalFactory {
public:
    // None for a null definition, for None, PurchaseTimeSkip and any value
    // outside the enumeration.
    static ChallengeGoalPtr CreateChallengeGoal(const GoalDataPtr& goalData);
    // The watcher class of a kind; empty for the kinds that make no goal.
    static ChallengeGoal::WatcherCreator WatcherTypeFor(ChallengeGoalTargetType type);
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals
