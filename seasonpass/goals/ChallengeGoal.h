#pragma once
// ChallengeGoal: one task of the season pass. It joins the definition from
// the settings, the watcher that hears the game (made when the goal is
// initialised, from the creator the factory chose) and the mirror of its
// saved progress. A report of the watcher runs OnProgressUpdated: the
// "seasonTaskProgression" action, the listeners, the clamp at the target
// (which stops the watcher), the save and, at the target, completion.
//
// Goals are made by ChallengeGoalFactory and held as shared pointers; a
// listener or the goal-completed event may drop the goal while it reacts, so
// the goal keeps itself alive for the length of a reaction.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "seasonpass/goals/ChallengeGoalInterfaces.h"
#include "seasonpass/goals/ChallengeGoalProgress.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals {

class ChallengeGoal final : public IChallengeGoal, public std::enable_shared_from_this<ChallengeGoal> {
public:
    static constexpr const char* PROGRESS_ACTION = "seasonTaskProgression";

    // The watcher class: makes a new watcher of it.
    using WatcherCreator = std::function<std::unique_ptr<IChallengeGoalWatcher>()>;

    ChallengeGoal(GoalDataPtr goalData, WatcherCreator goalWatcherType);
    ~ChallengeGoal() override;

    const GoalDataPtr& GoalData() const override { return _goalData; }
    IChallengeGoalWatcher* GoalWatcher() const override { return _goalWatcher.get(); }
    IChallengeGoalProgress* GoalProgress() const override { return _goalProgress.get(); }

    void InitializeGoal() override;
    void OnGoalComplete() override;
    void OnGoalClaimed() override;
    void SaveGoalProgress() override;
    void FetchGoalProgress() override;
    IChallengeGoalProgress* GetGoalProgress() override { return _goalProgress.get(); }
    Engine::Subscription SubscribeToGoalProgressUpdated(
        std::function<void(IChallengeGoal&)> listener) override;
    void UnsubscribeFromGoalProgressUpdated(Engine::EventHandle listener) override;
    void Reset(Engine::EventHandle listener) override;
    // 0 restarts the goal (InProgress, the watcher subscribed again). A value
    // that is not finite, or below 0, is refused with a logged error.
    void SetProgress(double progress) override;
    double GetTargetQuantity() override;
    std::string GetDescription() override;
    void Dispose() override;

    bool isInitialized() const { return _isInitialized; }
    // The reaction to a watcher's report.
    void OnProgressUpdated();
    // Stops the watcher and removes this goal's callback from it.
    void ResetLocalDependencies();

private:
    std::unique_ptr<IChallengeGoalWatcher> InitializeGoalWatcher(const WatcherCreator& goalWatcherType);
    std::string goalId() const;
    ChallengeGoalPtr self();

    GoalDataPtr _goalData;
    std::unique_ptr<IChallengeGoalWatcher> _goalWatcher;
    std::unique_ptr<ChallengeGoalProgress> _goalProgress;
    Engine::Event<IChallengeGoal&> _onProgressUpdatedAction;
    WatcherCreator _goalWatcherType;
    Engine::EventHandle _watcherCallback;
    std::optional<std::string> _seasonPassId;
    bool _isInitialized = false;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals
