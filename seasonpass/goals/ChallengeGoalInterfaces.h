#pragma once
// The three faces of a season-pass goal: the goal itself (a definition from
// the settings joined to a watcher and a progress mirror), the watcher that
// listens to one part of the game and reports progress, and the mirror of the
// goal's saved progress and state in the season-pass status record.
//
// Goals are owned by the goal lanes (SeasonPassGoalsManager, the days
// challenge) as shared pointers; a goal owns its watcher and its mirror.
// Listeners of a goal's progress are told through subscriptions: the
// Subscription a subscribe call returns keeps the listener (Release it to
// unsubscribe by handle later).
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "player/records/SeasonPassStatusRepo.h"
#include "seasonpass/records/ChallengeSettings.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals {

class IChallengeGoal;
using ChallengeGoalPtr = std::shared_ptr<IChallengeGoal>;

// The goal's progress and state as the status record keeps them. Writing
// Progress or State changes the mirror only; Save writes both to the record.
class IChallengeGoalProgress {
public:
    virtual ~IChallengeGoalProgress() = default;
    virtual const std::string& Id() const = 0;
    virtual void SetId(std::string id) = 0;
    virtual double Progress() const = 0;
    virtual void SetProgress(double progress) = 0;
    virtual ChallengeGoalState State() const = 0;
    virtual void SetState(ChallengeGoalState state) = 0;
    virtual void Save() = 0;
};

class IChallengeGoalWatcher {
public:
    virtual ~IChallengeGoalWatcher() = default;
    // Binds the goal, subscribes to the game unless the goal is Claimed, then
    // adds onProgressUpdated to the watcher's progress callbacks; gives its
    // handle, with which the goal removes it again.
    virtual Engine::EventHandle Setup(IChallengeGoal& goal, std::function<void()> onProgressUpdated) = 0;
    virtual void SubscribeToUserDataUpdate() = 0;
    virtual void UnsubscribeFromUserDataUpdate() = 0;
    virtual Engine::Subscription SubscribeToOnProgressUpdated(std::function<void()> callback) = 0;
    virtual void UnsubscribeFromOnProgressUpdated(Engine::EventHandle callback) = 0;
    virtual bool IsRequirementsMet() = 0;
    virtual std::string GetDescription() = 0;
    virtual double GetTargetQuantity() = 0;
    virtual void Dispose() = 0;
};

class IChallengeGoal {
public:
    virtual ~IChallengeGoal() = default;
    // Null once disposed.
    virtual const GoalDataPtr& GoalData() const = 0;
    // Null until initialised.
    virtual IChallengeGoalWatcher* GoalWatcher() const = 0;
    // Null until fetched, and once disposed.
    virtual IChallengeGoalProgress* GoalProgress() const = 0;
    virtual void InitializeGoal() = 0;
    virtual void OnGoalComplete() = 0;
    virtual void OnGoalClaimed() = 0;
    virtual void SaveGoalProgress() = 0;
    virtual void FetchGoalProgress() = 0;
    virtual IChallengeGoalProgress* GetGoalProgress() = 0;
    // The listener is told of every progress report and of completion.
    virtual Engine::Subscription SubscribeToGoalProgressUpdated(
        std::function<void(IChallengeGoal&)> listener) = 0;
    virtual void UnsubscribeFromGoalProgressUpdated(Engine::EventHandle listener) = 0;
    // Stops the watcher and removes that listener.
    virtual void Reset(Engine::EventHandle listener) = 0;
    virtual void SetProgress(double progress) = 0;
    virtual double GetTargetQuantity() = 0;
    virtual std::string GetDescription() = 0;
    virtual void Dispose() = 0;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals
