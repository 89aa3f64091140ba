/*
 * Reports season and event results as goal progress. Two watchers run a repeating task that ends
 * itself once its condition holds: one reads the season's goal counts directly, the other sends a
 * request and judges the answer when it arrives. The third is driven by milestone events and by
 * content switches, apart from the subscribe and unsubscribe calls that steer the other two.
 */
#include "seasonpass/goals/watchers/SeasonGoalWatchers.h"

#include "seasonpass/goals/watchers/WatcherSources.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers {

// --- CompleteEpisode ------------------------------------------------------------

void CompleteEpisodeChallengeGoalWatcher::SubscribeToUserDataUpdate() {
    if (_watcherUpdateTask.isRunning())
        return;
    if (!Game().seasonGoals) {
        ReportMissingSource("the season's goals");
        return;
    }
    // The content is tested only when the watch starts; a later switch does not end a running
    // check.
    if (!IsTargetContent())
        return;
    _watcherUpdateTask.Start({CHECK_INTERVAL_FRAMES, 0}, false, [this] {
        const auto goals = Game().SeasonGoals();
        // The total must be above 0, or an empty season (0 of 0) would count as finished.
        if (goals && goals->second > 0 && goals->first >= goals->second) {
            _watcherUpdateTask.Stop();
            UpdateRecords(1);
            return false;
        }
        return true;
    });
}

// --- LeaderboardPercentPosition ----------------------------------------------------

void LeaderboardPercentPositionChallengeGoalWatcher::SubscribeToUserDataUpdate() {
    if (_watcherUpdateTask.isRunning())
        return;
    if (!Game().requestLeaderboard) {
        ReportMissingSource("the global results leaderboard");
        return;
    }
    if (!_self)
        _self = std::make_shared<LeaderboardPercentPositionChallengeGoalWatcher*>(this);
    // The request keeps only a weak pointer to this token, since the answer may come after
    // unsubscribing. A new subscription makes a new token, so answers to requests from before it
    // stay ignored.
    const std::weak_ptr<LeaderboardPercentPositionChallengeGoalWatcher*> self = _self;
    auto ask = [self] {
        if (Game().requestLeaderboard) {
            Game().requestLeaderboard([self](ChallengeLeaderboardStanding standing) {
                if (const auto watcher = self.lock(); watcher && *watcher)
                    (*watcher)->OnResults(standing);
            });
        }
        return true;
    };
    _watcherUpdateTask.Start({0, REQUEST_INTERVAL_SECONDS}, true, ask);
}

void LeaderboardPercentPositionChallengeGoalWatcher::UnsubscribeFromUserDataUpdate() {
    _watcherUpdateTask.Stop();
    _self.reset();
}

bool LeaderboardPercentPositionChallengeGoalWatcher::IsFarEnoughAhead(
    double targetQuantity, const ChallengeLeaderboardStanding& standing) {
    if (standing.entryCount < 1 || standing.playerIndex < 0 || standing.playerIndex >= standing.entryCount)
        return false;
    // The index starts at 0, so the leader of 4 entries has a share of 1 - 1/4 = 0.75 and meets a
    // target of 75; the second has 0.5 and does not. A sole entry has a share of 0.
    const float share = 1.0f - float(standing.playerIndex + 1) / float(standing.entryCount);
    return targetQuantity / 100.0 <= double(share);
}

void LeaderboardPercentPositionChallengeGoalWatcher::OnResults(const ChallengeLeaderboardStanding& standing) {
    // An answer that comes after the watch has ended is dropped, so one watch reports at most
    // once.
    if (!_watcherUpdateTask.isRunning() || !IsFarEnoughAhead(targetQuantity(), standing))
        return;
    _watcherUpdateTask.Stop();
    UpdateRecords(1);
}

// --- ReachMilestone --------------------------------------------------------------------

Engine::EventHandle ReachMilestoneChallengeGoalWatcher::Setup(IChallengeGoal& goal,
                                                              std::function<void()> onProgressUpdated) {
    const Engine::EventHandle handle = ContentDependentGoalWatcher::Setup(goal, std::move(onProgressUpdated));
    // If the goal's content is not active yet, OnContentChanged subscribes later.
    if (IsTargetContent())
        SubscribeMilestones();
    return handle;
}

void ReachMilestoneChallengeGoalWatcher::OnContentChanged(UserDataContent current, UserDataContent previous) {
    // With both contents targeted, a switch clears the list and then fills it again.
    if (IsTargetContent(previous))
        _milestones.clear();
    if (IsTargetContent(current) && IsTargetContent())
        SubscribeMilestones();
}

void ReachMilestoneChallengeGoalWatcher::SubscribeMilestones() {
    _milestones.clear();
    Listen(_milestones, Game().eventMilestoneCompleted, "event milestones", [this](int32_t milestone) {
        // A milestone above the target is ignored, not capped: with a target of 5, milestone 5
        // reports 5 and milestone 6 reports nothing.
        if (milestone >= 0 && IsTargetContent() && double(milestone) <= targetQuantity())
            UpdateRecords(milestone);
    });
}

void ReachMilestoneChallengeGoalWatcher::Dispose() {
    // Unsubscribing does not touch the milestones, so disposal has to release them.
    _milestones.clear();
    ContentDependentGoalWatcher::Dispose();
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers
