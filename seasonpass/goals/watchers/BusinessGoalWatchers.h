#pragma once
// The goal watchers of the businesses: collections from one business, one
// business's customer level, businesses at a customer level, customers
// owned and bought, owning one business, and automatic collection bought for
// one business or any. The business events come from ChallengeGameEvents
// with the business's content and data name; a watcher of the active
// content's businesses counts those of the content it subscribed for.
//
// Threading: main thread.

#include <optional>
#include <string>
#include <vector>

#include "seasonpass/goals/ChallengeGoalWatcher.h"

namespace Moorfield::SeasonPass::Scripts::Challenges {
struct ChallengeBusinessState;
}

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers {

// A watcher bound to the business the goal's data id names, in the active
// content, kept in step with the content switches: bound while the goal's
// content is active (for Both, the active content's business), unbound else.
class BoundBusinessGoalWatcher : public ContentDependentGoalWatcher {
public:
    Engine::EventHandle Setup(IChallengeGoal& goal, std::function<void()> onProgressUpdated) override;
    void SubscribeToUserDataUpdate() override;
    void UnsubscribeFromUserDataUpdate() override;

protected:
    void OnContentChanged(UserDataContent current, UserDataContent previous) override;
    std::string GetDataIDNameForDescription() override;
    // Binds or unbinds for the content mode; true when it bound a business.
    bool CheckForBusinessUpdate(UserDataContent mode);
    // Subscribes the bound business's event.
    virtual void SubscribeBusiness() = 0;
    // A business was bound (at set-up or on a content switch).
    virtual void OnBusinessBound() {}
    bool isBound() const { return _boundContent != UserDataContent::None; }
    bool isBoundBusiness(UserDataContent content, const std::string& dataName) const {
        return isBound() && content == _boundContent && dataName == _businessDataId;
    }
    std::optional<ChallengeBusinessState> boundBusiness() const;

    std::string _businessDataId;
    UserDataContent _boundContent = UserDataContent::None;
    std::string _boundDisplayName;
    std::vector<Engine::Subscription> _businessEvents;
};

// One per collection from the bound business.
class CollectFromBusinessChallengeGoalWatcher final : public BoundBusinessGoalWatcher {
public:
    const char* WatcherName() const override { return "CollectFromBusinessChallengeGoalWatcher"; }

protected:
    void SubscribeBusiness() override;
};

// The bound business's customer level (0 while it is not built).
class HaveBusinessAtCustomerLevelGoalWatcher final : public BoundBusinessGoalWatcher {
public:
    const char* WatcherName() const override { return "HaveBusinessAtCustomerLevelGoalWatcher"; }

protected:
    void SubscribeBusiness() override;
    void OnBusinessBound() override;
    bool UpdateCurrentQuantity(double value) override { return StoreCurrentQuantity(value); }

private:
    void ReportLevel();
};

// The number of built businesses of the active content at or above the
// level of the first secondary value, recounted at set-up and at every
// customer bought.
class HaveBusinessesAtCustomerLevelGoalWatcher final : public ContentDependentGoalWatcher {
public:
    const char* WatcherName() const override { return "HaveBusinessesAtCustomerLevelGoalWatcher"; }
    Engine::EventHandle Setup(IChallengeGoal& goal, std::function<void()> onProgressUpdated) override;
    void SubscribeToUserDataUpdate() override;
    void UnsubscribeFromUserDataUpdate() override;

protected:
    void OnContentChanged(UserDataContent current, UserDataContent previous) override;
    bool UpdateCurrentQuantity(double value) override { return StoreCurrentQuantity(value); }

private:
    void SubscribeBusinesses(UserDataContent content);
    void ReportCount();

    std::vector<Engine::Subscription> _customers;
    UserDataContent _watchedContent = UserDataContent::None;
};

// The customers owned: the customer levels of the active content's built
// businesses, and of the other content's too for a goal of Both.
class HaveCustomersChallengeGoalWatcher final : public ContentDependentGoalWatcher {
public:
    const char* WatcherName() const override { return "HaveCustomersChallengeGoalWatcher"; }
    Engine::EventHandle Setup(IChallengeGoal& goal, std::function<void()> onProgressUpdated) override;
    void SubscribeToUserDataUpdate() override;
    void UnsubscribeFromUserDataUpdate() override;

protected:
    void OnContentChanged(UserDataContent current, UserDataContent previous) override;
    bool UpdateCurrentQuantity(double value) override { return StoreCurrentQuantity(value); }

private:
    void SubscribeBusinesses(UserDataContent content);
    void ReportTotal();

    std::vector<Engine::Subscription> _customers;
    UserDataContent _watchedContent = UserDataContent::None;
};

// Progress 1 while the bound business is purchased (resp. has automatic
// collection), else 0; read at set-up and at the business's event.
class BusinessConditionGoalWatcher : public ChallengeGoalWatcher {
public:
    Engine::EventHandle Setup(IChallengeGoal& goal, std::function<void()> onProgressUpdated) override;
    void SubscribeToUserDataUpdate() override;
    void UnsubscribeFromUserDataUpdate() override { _businessEvents.clear(); }

protected:
    std::string GetDataIDNameForDescription() override;
    bool UpdateCurrentQuantity(double value) override { return StoreCurrentQuantity(value); }
    virtual Engine::Subscribable<UserDataContent, const std::string&>* businessEvent() const = 0;
    virtual const char* businessEventName() const = 0;
    virtual bool conditionHolds(const ChallengeBusinessState& business) const = 0;

private:
    void ReportCondition();

    std::string _businessDataId;
    UserDataContent _boundContent = UserDataContent::None;
    std::string _boundDisplayName;
    std::vector<Engine::Subscription> _businessEvents;
};

class OwnBusinessChallengeGoalWatcher final : public BusinessConditionGoalWatcher {
public:
    const char* WatcherName() const override { return "OwnBusinessChallengeGoalWatcher"; }

protected:
    Engine::Subscribable<UserDataContent, const std::string&>* businessEvent() const override;
    const char* businessEventName() const override { return "business purchases"; }
    bool conditionHolds(const ChallengeBusinessState& business) const override;
};

class PurchaseAutoCollectForBusinessChallengeGoalWatcher final : public BusinessConditionGoalWatcher {
public:
    const char* WatcherName() const override { return "PurchaseAutoCollectForBusinessChallengeGoalWatcher"; }

protected:
    Engine::Subscribable<UserDataContent, const std::string&>* businessEvent() const override;
    const char* businessEventName() const override { return "automatic collections bought"; }
    bool conditionHolds(const ChallengeBusinessState& business) const override;
};

// Customers bought at the active content's businesses: at the one the
// goal's data id names, or at any when it names none.
class PurchaseCustomersChallengeGoalWatcher final : public ContentDependentGoalWatcher {
public:
    const char* WatcherName() const override { return "PurchaseCustomersChallengeGoalWatcher"; }
    Engine::EventHandle Setup(IChallengeGoal& goal, std::function<void()> onProgressUpdated) override;
    void SubscribeToUserDataUpdate() override;
    void UnsubscribeFromUserDataUpdate() override;

protected:
    void OnContentChanged(UserDataContent current, UserDataContent previous) override;

private:
    void SubscribeBusinesses(UserDataContent content);

    std::string _businessDataId;
    std::vector<Engine::Subscription> _customers;
    UserDataContent _watchedContent = UserDataContent::None;
};

// Automatic collections bought for built businesses of the active content.
// A switch to a content the goal does not target ends the watching until
// the watcher is subscribed again.
class PurchaseAutoCollectForBusinessesChallengeGoalWatcher final : public ContentDependentGoalWatcher {
public:
    const char* WatcherName() const override {
        return "PurchaseAutoCollectForBusinessesChallengeGoalWatcher";
    }
    void SubscribeToUserDataUpdate() override;
    void UnsubscribeFromUserDataUpdate() override;

protected:
    void OnContentChanged(UserDataContent current, UserDataContent previous) override;

private:
    std::vector<Engine::Subscription> _purchases;
    UserDataContent _watchedContent = UserDataContent::None;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers
