#pragma once
// The goal watchers of the season and the event: the season's goal list
// found finished, a place in the top part of the event leaderboard, and an
// event milestone reached. The first two poll on the frame loop.
//
// Threading: main thread.

#include <memory>
#include <vector>

#include "seasonpass/goals/ChallengeGoalWatcher.h"
#include "seasonpass/goals/watchers/WatchRoutine.h"

namespace Moorfield::SeasonPass::Scripts::Challenges {
struct ChallengeLeaderboardStanding;
}

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers {

// One when the season's goals are all done, checked every 15 frames while
// the goal's content was active when the watch began.
class CompleteEpisodeChallengeGoalWatcher final : public ChallengeGoalWatcher {
public:
    static constexpr int CHECK_INTERVAL_FRAMES = 15;

    const char* WatcherName() const override { return "CompleteEpisodeChallengeGoalWatcher"; }
    void SubscribeToUserDataUpdate() override;
    void UnsubscribeFromUserDataUpdate() override { _watcherUpdateTask.Stop(); }
    bool isWatching() const { return _watcherUpdateTask.isRunning(); }

private:
    WatchRoutine _watcherUpdateTask;
};

// Progress 1 once the player's entry leads the share of the global results
// leaderboard that the target gives in percent; asked every 5 minutes. The
// goal's target is 1; no content test.
class LeaderboardPercentPositionChallengeGoalWatcher final : public ChallengeGoalWatcher {
public:
    static constexpr double REQUEST_INTERVAL_SECONDS = 300;

    const char* WatcherName() const override { return "LeaderboardPercentPositionChallengeGoalWatcher"; }
    void SubscribeToUserDataUpdate() override;
    void UnsubscribeFromUserDataUpdate() override;
    double GetTargetQuantity() override { return 1; }
    bool isWatching() const { return _watcherUpdateTask.isRunning(); }
    // Whether the standing meets the target percent (in single precision, as the board reports it).
    static bool IsFarEnoughAhead(double targetQuantity, const ChallengeLeaderboardStanding& standing);

protected:
    bool UpdateCurrentQuantity(double value) override { return StoreCurrentQuantity(value); }

private:
    void OnResults(const ChallengeLeaderboardStanding& standing);

    WatchRoutine _watcherUpdateTask;
    // Cleared when the watcher goes, so a late answer finds no watcher.
    std::shared_ptr<LeaderboardPercentPositionChallengeGoalWatcher*> _self;
};

// The event milestone number reached, up to the target. The milestones are
// followed from set-up while the goal's content is active and across the
// content switches, also after the goal is claimed.
class ReachMilestoneChallengeGoalWatcher final : public ContentDependentGoalWatcher {
public:
    const char* WatcherName() const override { return "ReachMilestoneChallengeGoalWatcher"; }
    Engine::EventHandle Setup(IChallengeGoal& goal, std::function<void()> onProgressUpdated) override;
    void Dispose() override;

protected:
    void OnContentChanged(UserDataContent current, UserDataContent previous) override;
    bool UpdateCurrentQuantity(double value) override { return StoreCurrentQuantity(value); }

private:
    void SubscribeMilestones();

    std::vector<Engine::Subscription> _milestones;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers
