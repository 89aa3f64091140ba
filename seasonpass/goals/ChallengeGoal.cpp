/*
 * Ties one goal's data, its progress record and its watcher together. InitializeGoal builds the
 * record and then the watcher, whose callback leads to OnProgressUpdated; SetProgress ends there
 * too. That step tells the listeners, caps the progress at the target, then either saves it or
 * goes on to OnGoalComplete. Listeners run in the middle of this and may dispose the goal, so its
 * state is checked again after them. A null _goalData marks a disposed goal, for which saving and
 * state changes do nothing.
 */
#include "seasonpass/goals/ChallengeGoal.h"

#include <cmath>

#include "core/Debug.h"
#include "seasonpass/SeasonPassEvents.h"
#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/SeasonPassUtility.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals {

using SeasonPass::Features::SeasonPassEvents;
using SeasonPass::Features::SeasonPassUtility;

ChallengeGoal::ChallengeGoal(GoalDataPtr goalData, WatcherCreator goalWatcherType)
    : _goalData(std::move(goalData)), _goalWatcherType(std::move(goalWatcherType)) {}

ChallengeGoal::~ChallengeGoal() {
    // The watcher's subscriptions point at it: they go before it does.
    if (_goalWatcher)
        _goalWatcher->Dispose();
}

std::string ChallengeGoal::goalId() const {
    return _goalData && _goalData->Id() ? *_goalData->Id() : std::string();
}

// Callers hold the result while outside code runs, so a listener that drops the last other
// reference cannot destroy the goal. The fallback pointer is non-null but has a use count of 0: it
// keeps nothing alive, and the goal's holder must do so.
ChallengeGoalPtr ChallengeGoal::self() {
    if (auto owned = weak_from_this().lock())
        return owned;
    // A goal nobody holds by a shared pointer is handed on without an owner.
    return ChallengeGoalPtr(std::shared_ptr<void>(), this);
}

void ChallengeGoal::InitializeGoal() {
    if (_isInitialized)
        return;
    if (!_goalData) {
        Core::Debug::LogError("#Challenge# A disposed goal cannot be initialised.");
        return;
    }
    // The record comes before the watcher because OnProgressUpdated ignores a callback that finds
    // no record.
    FetchGoalProgress();
    _goalWatcher = InitializeGoalWatcher(_goalWatcherType);
    // _isInitialized stays false here, so a later call tries again.
    if (!_goalWatcher) {
        Core::Debug::LogErrorFormat("#Challenge# The goal \"{0}\" has no watcher.", goalId());
        return;
    }
    const auto alive = self();
    _watcherCallback = _goalWatcher->Setup(*this, [this] { OnProgressUpdated(); });
    _isInitialized = true;
}

std::unique_ptr<IChallengeGoalWatcher> ChallengeGoal::InitializeGoalWatcher(
    const WatcherCreator& goalWatcherType) {
    return goalWatcherType ? goalWatcherType() : nullptr;
}

void ChallengeGoal::FetchGoalProgress() {
    if (_goalData)
        _goalProgress = std::make_unique<ChallengeGoalProgress>(goalId());
}

void ChallengeGoal::SaveGoalProgress() {
    if (!_goalData)
        return;
    if (!_goalProgress)
        FetchGoalProgress();
    _goalProgress->Save();
}

Engine::Subscription ChallengeGoal::SubscribeToGoalProgressUpdated(
    std::function<void(IChallengeGoal&)> listener) {
    return _onProgressUpdatedAction.Subscribe(std::move(listener));
}

void ChallengeGoal::UnsubscribeFromGoalProgressUpdated(Engine::EventHandle listener) {
    _onProgressUpdatedAction.Unsubscribe(listener);
}

void ChallengeGoal::OnProgressUpdated() {
    if (!_goalData || !_goalProgress || !_goalWatcher)
        return;
    const auto alive = self();
    if (!_seasonPassId)
        _seasonPassId = SeasonPassUtility::GetSeasonPassId();
    // Copied before the listeners run, since Dispose would drop the goal data the id is read from.
    const std::string id = goalId();
    SeasonPassSources::Get().GameAction(PROGRESS_ACTION, *_seasonPassId, id, std::string());
    _onProgressUpdatedAction.Invoke(*this);
    // A listener may have disposed the goal.
    if (!_goalData || !_goalProgress || !_goalWatcher)
        return;
    // The cap comes after the listeners: with a target of 10 and a progress of 12, they are called
    // while the record holds 12, then it is set to 10 and the watcher stops following user data.
    const double target = _goalWatcher->GetTargetQuantity();
    if (_goalProgress->Progress() > target) {
        _goalProgress->SetProgress(target);
        _goalWatcher->UnsubscribeFromUserDataUpdate();
    }
    if (!_goalWatcher->IsRequirementsMet()) {
        SaveGoalProgress();
        return;
    }
    // A local copy, because listeners called from OnGoalComplete may release the goal's data
    // before the last event is sent.
    const std::string seasonPassId = *_seasonPassId;
    OnGoalComplete();
    SeasonPassUtility::SentSeasonPassTaskCompletedTelvarEvent(seasonPassId, id);
}

void ChallengeGoal::OnGoalComplete() {
    if (!_goalData)
        return;
    if (!_goalProgress)
        FetchGoalProgress();
    const auto alive = self();
    // Set and saved before the listeners run, so they find the goal already completed.
    _goalProgress->SetState(ChallengeGoalState::Completed);
    SaveGoalProgress();
    _onProgressUpdatedAction.Invoke(*this);
    SeasonPassEvents::RaiseGoalCompleted(alive);
}

void ChallengeGoal::OnGoalClaimed() {
    if (!_goalData)
        return;
    if (!_goalProgress)
        FetchGoalProgress();
    _goalProgress->SetState(ChallengeGoalState::Claimed);
    if (_goalWatcher)
        _goalWatcher->UnsubscribeFromUserDataUpdate();
    SaveGoalProgress();
}

void ChallengeGoal::SetProgress(double progress) {
    // NaN compares false with 0, so the sign test alone would let it through.
    if (!std::isfinite(progress) || progress < 0) {
        Core::Debug::LogErrorFormat("#Challenge# Refused the progress {0} for the goal \"{1}\".", progress,
                                    goalId());
        return;
    }
    if (!_goalData)
        return;
    if (!_goalProgress)
        FetchGoalProgress();
    const auto alive = self();
    // Zero restarts the goal: the state goes back to InProgress and the watcher follows user data
    // again, which the cap or a claim may have stopped. Unsubscribing first avoids a second
    // subscription.
    if (progress == 0) {
        _goalProgress->SetState(ChallengeGoalState::InProgress);
        if (_goalWatcher) {
            _goalWatcher->UnsubscribeFromUserDataUpdate();
            _goalWatcher->SubscribeToUserDataUpdate();
        }
    }
    _goalProgress->SetProgress(progress);
    SaveGoalProgress();
    OnProgressUpdated();
}

double ChallengeGoal::GetTargetQuantity() {
    if (_goalWatcher)
        return _goalWatcher->GetTargetQuantity();
    return _goalData ? _goalData->TargetQuantity() : 0.0;
}

std::string ChallengeGoal::GetDescription() {
    return _goalWatcher ? _goalWatcher->GetDescription() : std::string();
}

void ChallengeGoal::ResetLocalDependencies() {
    if (!_goalWatcher)
        return;
    // The watcher object itself stays, so the target and description can still be read from it.
    _goalWatcher->UnsubscribeFromUserDataUpdate();
    _goalWatcher->UnsubscribeFromOnProgressUpdated(_watcherCallback);
    _watcherCallback = {};
}

void ChallengeGoal::Reset(Engine::EventHandle listener) {
    ResetLocalDependencies();
    _onProgressUpdatedAction.Unsubscribe(listener);
}

void ChallengeGoal::Dispose() {
    // Saving must come first, as it does nothing once _goalData is gone.
    SaveGoalProgress();
    ResetLocalDependencies();
    if (_goalWatcher)
        _goalWatcher->Dispose();
    _goalData.reset();
    _goalProgress.reset();
    _onProgressUpdatedAction.Clear();
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals
