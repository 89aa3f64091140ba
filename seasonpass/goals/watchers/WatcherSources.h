#pragma once
// The readings every goal watcher shares: the game's events and queries, the
// active content mode, and the goal definition's data id.
//
// Threading: main thread.

#include <string>

#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/goals/ChallengeGoalInterfaces.h"
#include "seasonpass/ports/ChallengeGameEvents.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers {

inline ChallengeGameEvents& Game() {
    return ChallengeGameEvents::Get();
}
inline UserDataContent ActiveContent() {
    return SeasonPassSources::Get().ContentMode();
}
inline std::string GoalDataId(const IChallengeGoal& goal) {
    return goal.GoalData() && goal.GoalData()->DataId() ? *goal.GoalData()->DataId() : std::string();
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers
