#pragma once
// The goal watchers of the currencies: cash and liquor gained, premium
// currency and liquor spent, the cash balance held, and the cash that
// businesses with automatic collection earn. Cash and liquor are those of the
// active content; the premium currency is the player's own.
//
// Threading: main thread.

#include <vector>

#include "seasonpass/goals/ChallengeGoalWatcher.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers {

// Follows one balance event (new value, old value) and reports what the
// subclass reads from the change.
class BalanceGoalWatcher : public ChallengeGoalWatcher {
public:
    void SubscribeToUserDataUpdate() override;
    void UnsubscribeFromUserDataUpdate() override { _subscriptions.clear(); }

protected:
    enum class Direction { Rise, Fall, Balance };
    virtual Engine::Subscribable<double, double>* balanceEvent() const = 0;
    virtual const char* balanceName() const = 0;
    virtual Direction direction() const = 0;

private:
    std::vector<Engine::Subscription> _subscriptions;
};

class CollectIdleCurrencyChallengeGoalWatcher final : public BalanceGoalWatcher {
public:
    const char* WatcherName() const override { return "CollectIdleCurrencyChallengeGoalWatcher"; }

protected:
    Engine::Subscribable<double, double>* balanceEvent() const override;
    const char* balanceName() const override { return "cash changes"; }
    Direction direction() const override { return Direction::Rise; }
};

class CollectSoftCurrencyChallengeGoalWatcher final : public BalanceGoalWatcher {
public:
    const char* WatcherName() const override { return "CollectSoftCurrencyChallengeGoalWatcher"; }

protected:
    Engine::Subscribable<double, double>* balanceEvent() const override;
    const char* balanceName() const override { return "liquor changes"; }
    Direction direction() const override { return Direction::Rise; }
};

class SpendHardCurrencyChallengeGoalWatcher final : public BalanceGoalWatcher {
public:
    const char* WatcherName() const override { return "SpendHardCurrencyChallengeGoalWatcher"; }

protected:
    Engine::Subscribable<double, double>* balanceEvent() const override;
    const char* balanceName() const override { return "premium currency changes"; }
    Direction direction() const override { return Direction::Fall; }
};

class SpendSoftCurrencyChallengeGoalWatcher final : public BalanceGoalWatcher {
public:
    const char* WatcherName() const override { return "SpendSoftCurrencyChallengeGoalWatcher"; }

protected:
    Engine::Subscribable<double, double>* balanceEvent() const override;
    const char* balanceName() const override { return "liquor changes"; }
    Direction direction() const override { return Direction::Fall; }
};

// The cash balance, read at set-up and at every change.
class HaveIdleCurrencyGoalWatcher final : public BalanceGoalWatcher {
public:
    const char* WatcherName() const override { return "HaveIdleCurrencyGoalWatcher"; }
    Engine::EventHandle Setup(IChallengeGoal& goal, std::function<void()> onProgressUpdated) override;

protected:
    Engine::Subscribable<double, double>* balanceEvent() const override;
    const char* balanceName() const override { return "cash changes"; }
    Direction direction() const override { return Direction::Balance; }
    bool UpdateCurrentQuantity(double value) override { return StoreCurrentQuantity(value); }
};

// Cash collected by the targeted content's businesses that have automatic
// collection, counted from the first collection after the purchase on. The
// content switches are followed from set-up to disposal, whatever the
// goal's state.
class CollectDynamicIdleCurrencyChallengeGoalWatcher final : public ChallengeGoalWatcher {
public:
    const char* WatcherName() const override { return "CollectDynamicIdleCurrencyChallengeGoalWatcher"; }
    Engine::EventHandle Setup(IChallengeGoal& goal, std::function<void()> onProgressUpdated) override;
    void SubscribeToUserDataUpdate() override;
    void UnsubscribeFromUserDataUpdate() override;
    void Dispose() override;

private:
    void SubscribeBusinesses(UserDataContent content);
    void OnContentChanged(UserDataContent current, UserDataContent previous);

    Engine::Subscription _contentChanged;
    std::vector<Engine::Subscription> _collections;
    // The content whose businesses are watched; None: none are.
    UserDataContent _watchedContent = UserDataContent::None;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers
