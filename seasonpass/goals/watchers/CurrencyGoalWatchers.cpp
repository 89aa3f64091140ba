/*
 * Turns balance changes and business collections into goal progress. The balance watchers share
 * one subscription routine and differ only in the event they name, the direction they read and,
 * for the held balance, a first reading at set-up. The watcher of automatic collections keeps two
 * subscriptions apart: content switches, held from set-up to disposal, and collections, which are
 * dropped and taken anew as the active content changes. What counts goes to UpdateRecords.
 */
#include "seasonpass/goals/watchers/CurrencyGoalWatchers.h"

#include <algorithm>
#include <cmath>

#include "seasonpass/goals/watchers/WatcherSources.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers {

void BalanceGoalWatcher::SubscribeToUserDataUpdate() {
    _subscriptions.clear();
    Listen(_subscriptions, balanceEvent(), balanceName(), [this](double newValue, double oldValue) {
        // Without the finite test a NaN balance would pass the != of the Balance case and be
        // reported as 0, because std::max(0.0, NaN) gives 0.0.
        if (!std::isfinite(newValue) || !std::isfinite(oldValue) || !IsTargetContent())
            return;
        // A change from 100 to 130 reports 30 for Rise, nothing for Fall and 130 for Balance. Rise
        // and Fall report the difference as a positive amount, Balance the new value itself, with
        // a negative one reported as 0.
        switch (direction()) {
            case Direction::Rise:
                if (newValue > oldValue)
                    UpdateRecords(newValue - oldValue);
                break;
            case Direction::Fall:
                if (newValue < oldValue)
                    UpdateRecords(oldValue - newValue);
                break;
            case Direction::Balance:
                if (newValue != oldValue)
                    UpdateRecords(std::max(0.0, newValue));
                break;
        }
    });
}

Engine::Subscribable<double, double>* CollectIdleCurrencyChallengeGoalWatcher::balanceEvent() const {
    return Game().cashChanged;
}
Engine::Subscribable<double, double>* CollectSoftCurrencyChallengeGoalWatcher::balanceEvent() const {
    return Game().liquorChanged;
}
Engine::Subscribable<double, double>* SpendHardCurrencyChallengeGoalWatcher::balanceEvent() const {
    return Game().premiumCurrencyChanged;
}
Engine::Subscribable<double, double>* SpendSoftCurrencyChallengeGoalWatcher::balanceEvent() const {
    return Game().liquorChanged;
}
Engine::Subscribable<double, double>* HaveIdleCurrencyGoalWatcher::balanceEvent() const {
    return Game().cashChanged;
}

Engine::EventHandle HaveIdleCurrencyGoalWatcher::Setup(IChallengeGoal& goal,
                                                       std::function<void()> onProgressUpdated) {
    const Engine::EventHandle handle = BalanceGoalWatcher::Setup(goal, std::move(onProgressUpdated));
    // Cash held before set-up raises no change event, so it is read once here; otherwise a goal
    // already met would wait for the next change.
    const double cash = Game().Cash();
    if (std::isfinite(cash) && IsTargetContent())
        UpdateRecords(std::max(0.0, cash));
    return handle;
}

Engine::EventHandle CollectDynamicIdleCurrencyChallengeGoalWatcher::Setup(
    IChallengeGoal& goal, std::function<void()> onProgressUpdated) {
    if (auto* changed = SeasonPassSources::Get().contentChanged) {
        _contentChanged = changed->Subscribe([this](UserDataContent current, UserDataContent previous) {
            OnContentChanged(current, previous);
        });
    } else {
        ReportMissingSource("content switches");
    }
    return ChallengeGoalWatcher::Setup(goal, std::move(onProgressUpdated));
}

void CollectDynamicIdleCurrencyChallengeGoalWatcher::SubscribeToUserDataUpdate() {
    // When the target is the other content nothing is subscribed here; OnContentChanged does it
    // once that content becomes active.
    const UserDataContent active = SeasonPassSources::Get().ContentMode();
    if (targetContent() == UserDataContent::Both || targetContent() == active)
        SubscribeBusinesses(active);
}

void CollectDynamicIdleCurrencyChallengeGoalWatcher::SubscribeBusinesses(UserDataContent content) {
    _collections.clear();
    _watchedContent = UserDataContent::None;
    // The listener compares with _watchedContent, not with the parameter, and the field stays None
    // when Listen fails.
    if (!Listen(_collections, Game().businessCollected, "business collections",
                [this](UserDataContent from, const std::string& business, double cash) {
                    if (from != _watchedContent || targetContent() == UserDataContent::None ||
                        !std::isfinite(cash) || cash <= 0)
                        return;
                    // The state is looked up at every collection, so a business counts as soon as
                    // it has automatic collection. One that is not in the list adds nothing.
                    for (const ChallengeBusinessState& state : Game().Businesses(from)) {
                        if (state.dataName == business) {
                            if (state.hasAutoCollect)
                                UpdateRecords(cash);
                            return;
                        }
                    }
                }))
        return;
    _watchedContent = content;
}

void CollectDynamicIdleCurrencyChallengeGoalWatcher::UnsubscribeFromUserDataUpdate() {
    _collections.clear();
    _watchedContent = UserDataContent::None;
}

void CollectDynamicIdleCurrencyChallengeGoalWatcher::OnContentChanged(UserDataContent current,
                                                                      UserDataContent previous) {
    const UserDataContent target = targetContent();
    if (target == UserDataContent::None)
        return;
    // Dropping comes before subscribing: with a target of Both the two tests hold at the same
    // switch, and the reverse order would clear the new subscription.
    if (target == UserDataContent::Both || target == previous)
        UnsubscribeFromUserDataUpdate();
    if (target == UserDataContent::Both || target == current)
        SubscribeBusinesses(current);
}

void CollectDynamicIdleCurrencyChallengeGoalWatcher::Dispose() {
    // Unsubscribing leaves this subscription alone, so it must be released here; its callback
    // holds this watcher's pointer.
    _contentChanged.Reset();
    ChallengeGoalWatcher::Dispose();
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers
