#pragma once
// The goals a player works on during a season pass, in three lanes:
//   Default  one goal that repeats all season; each completion is counted and
//            the goal starts over at once;
//   Daily    a set of goals replaced by the next set at every daily reset, the
//            sets taken in turn ("1", "2", ..., "N", "1", ...);
//   Quest    chains of goals, each showing one goal at a time and moving on to
//            its next goal when the current one completes.
// The manager builds the goals from the settings, keeps the active goals (in
// display order) and the completed goals waiting to be claimed, runs the daily
// reset and reports goals shown to analytics. It gives no rewards: the
// controller credits a claimed goal.
//
// What survives a restart is the status record's: the daily lane and its reset
// time, the active quests, the default-goal counter and each goal's progress
// and state. Initialize rebuilds the rest; completed, unclaimed daily goals of
// an earlier lane come back into the unclaimed tasks too.
//
// The daily reset watches the game clock, not frame time, so a reset that fell
// due while the game was suspended (or the clock moved on) runs at once, one
// lane per missed interval.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "engine/Event.h"
#include "seasonpass/goals/ChallengeGoalInterfaces.h"
#include "seasonpass/records/ChallengeSettings.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

using ChallengeGoals::ChallengeGoalPtr;
// A goal with its lane; two are equal when lane and goal object are.
using LaneGoal = std::pair<ChallengeGoalType, ChallengeGoalPtr>;
using LaneGoals = std::vector<LaneGoal>;

class SeasonPassGoalsManager {
public:
    // Makes a goal of a definition; null for a kind that makes none.
    using GoalMaker = std::function<ChallengeGoalPtr(const GoalDataPtr&)>;
    // The current quest goal's position in its chain, and the chain.
    using QuestLane = std::pair<int32_t, std::vector<GoalDataPtr>>;

    struct Hooks {
        // ChallengeGoalFactory::CreateChallengeGoal; empty: no goal is made.
        GoalMaker makeGoal;
        // SeasonPassController::IsCurrentSeasonPassEnded; empty: false.
        std::function<bool()> isSeasonEnded;
    };

    explicit SeasonPassGoalsManager(Hooks hooks);
    ~SeasonPassGoalsManager();
    SeasonPassGoalsManager(const SeasonPassGoalsManager&) = delete;
    SeasonPassGoalsManager& operator=(const SeasonPassGoalsManager&) = delete;

    // Builds the lanes from the settings and the status record; isTimeReset
    // says a daily reset is due now. Fails (throws through the task) when the
    // settings lack a lane the pass needs.
    Engine::Async<> Initialize(std::shared_ptr<const SeasonPassChallengeSettings> settings, bool isTimeReset);
    void Dispose();

    // A goal reported its completion (SeasonPassEvents::OnGoalCompleted).
    void OnCompleteGoal(const ChallengeGoalPtr& goal);
    // Takes a completed goal out of the unclaimed tasks (or, for the default
    // goal, one of its counted completions) and marks it claimed.
    void ClaimGoal(const ChallengeGoalPtr& goal);
    // Whether ClaimGoal would find the goal (waiting, or a counted default completion).
    bool CanClaim(const ChallengeGoalPtr& goal) const;
    void ResetUnClaimedTasks();
    void RemoveActiveGoal(const LaneGoal& pair);
    void AddToUnseenGoals();
    void ResetUnseenGoals();
    int32_t GetUnseenGoalsCount() const { return _unseenGoalsCount; }
    void SetUnseenGoalsCount(int32_t count) { _unseenGoalsCount = count; }
    // Starts the daily-reset watch (after the game's clock was moved on).
    void OnSimulatedTime();

    Engine::Subscribable<const LaneGoals&>& ActiveGoalsChanged() { return _activeGoalsChanged; }
    const LaneGoals& ActiveGoals() const { return _activeGoals; }
    const LaneGoals& UnclaimedTasks() const { return _unclaimedTasks; }
    const std::vector<ChallengeGoalPtr>& ActiveDailyLane() const { return _activeDailyLane; }
    // In the order of the saved active quests.
    const std::vector<std::pair<std::string, QuestLane>>& ActiveQuestLanes() const {
        return _activeQuestLanes;
    }
    const ChallengeGoalPtr& DefaultGoal() const { return _defaultGoal; }
    // (Default, the default goal), once per counted completion.
    LaneGoals GetAllCompletedDefaultGoals() const;

private:
    void SetUpGoals(bool isTimeReset);
    void SetUpDailyGoals(bool isTimeReset);
    void SetUpQuestGoals();
    void RestoreEarlierDailyGoals();
    void AddActiveGoal(ChallengeGoalType lane, const ChallengeGoalPtr& goal, bool isNew);
    void ReplaceActiveGoal(size_t position, ChallengeGoalType lane, const ChallengeGoalPtr& goal, bool isNew);
    void Announce(const LaneGoal& pair, bool isNew);
    void PutIntoUnclaimed(const ChallengeGoalPtr& goal);
    void MoveChainOn(size_t chain, const LaneGoal& completed);
    void Sort();
    void SendGoalViewEvent(const ChallengeGoalPtr& goal) const;
    Engine::Async<> WatchDailyReset(Engine::CancellationToken token);
    void RunDailyReset();
    void RaiseActiveGoalsChanged();
    ChallengeGoalPtr MakeGoal(const GoalDataPtr& data) const;
    const GoalLanes& LanesOf(ChallengeGoalType type) const;
    const std::vector<GoalDataPtr>& Lane(ChallengeGoalType type, const std::string& laneId) const;

    Hooks _hooks;
    Engine::Event<const LaneGoals&> _activeGoalsChanged;
    std::shared_ptr<const SeasonPassChallengeSettings> _settings;
    LaneGoals _activeGoals;
    LaneGoals _unclaimedTasks;
    std::vector<ChallengeGoalPtr> _activeDailyLane;
    std::vector<std::pair<std::string, QuestLane>> _activeQuestLanes;
    ChallengeGoalPtr _defaultGoal;
    std::unique_ptr<Engine::CancellationTokenSource> _cts;
    int32_t _unseenGoalsCount = 0;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
