#pragma once
// An event's milestone list, whatever its source, and the two sources:
//
// - IEventMilestoneList: what the game reads of the list in force (the event
//   service's milestoneList): the live goal value, the thresholds, the rewards
//   reached. Threshold pointers stay valid while the list lives.
// - EventMilestoneList: the design-data asset of the scheduled event's
//   milestone settings (or of an earlier event, by the path its summary keeps).
//   Its thresholds are used in ascending order of their required amounts.
// - EventMilestoneListResponseData: a list the backend sent, in the backend's
//   order (never sorted).
// - FeaturedRewards: the two rewards of a featured threshold, for the cards
//   that show them in advance.
//
// Both lists read the goal variable through EventMilestoneSources (the event
// economy's "lifeTimeCashEarned") on first use, and follow its changes while
// anyone subscribes. Both are also the summary's view of a list (its cash
// thresholds, EventSummaryState::MilestoneList).
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/records/CrateItemDataBase.h"
#include "engine/Bundles.h"
#include "engine/Event.h"
#include "events/records/EventMilestoneThreshold.h"
#include "player/records/EventSummaryState.h"

class EconomyVariable;
class CrateItemDataBase;

class IEventMilestoneList {
public:
    using ThresholdList = std::vector<EventMilestoneThreshold*>;
    using RewardList = std::vector<std::shared_ptr<CrateItemDataBase>>;
    using GoalHandler = std::function<void()>;

    virtual ~IEventMilestoneList() = default;

    // The live goal value (the event's goal formula); 0 without one.
    virtual double goalVariable() const = 0;
    // The thresholds as stored.
    virtual ThresholdList milestoneThresholds() = 0;
    // The thresholds in the order they are reached.
    virtual ThresholdList thresholds() = 0;
    // The rewards of the first `index` thresholds (in use order), each its
    // threshold's GetReward; thresholds that give none are skipped. An index
    // of 0 or below gives an empty list, one past the end every reward.
    virtual RewardList GetCollectedRewardsAtIndex(int32_t index) {
        RewardList rewards;
        const ThresholdList list = thresholds();
        for (int32_t i = 0; i < index && size_t(i) < list.size(); ++i)
            if (std::shared_ptr<CrateItemDataBase> reward = list[size_t(i)]->GetReward())
                rewards.push_back(std::move(reward));
        return rewards;
    }
    double EvaluateGoalVariable() const { return goalVariable(); }
    // The goal variable's name ("lifeTimeCashEarned"); empty without one.
    virtual std::string GoalVariableType() const = 0;
    // The handler runs on every change of the goal value while the subscription lives.
    virtual Engine::Subscription SubscribeToGoalVariable(GoalHandler handler) = 0;
    void UnsubscribeFromGoalVariable(Engine::Subscription& subscription) { subscription.Reset(); }

    // The position of the first stored threshold whose required amount is
    // above the value; the number of thresholds when the value reaches all.
    int32_t GetThresholdIndexAtValue(double value) {
        const ThresholdList list = milestoneThresholds();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->requiredAmount() > value)
                return int32_t(i);
        return int32_t(list.size());
    }
    int32_t GetCurrentThresholdIndex() { return GetThresholdIndexAtValue(goalVariable()); }

    // The required amounts in use order.
    std::vector<double> requiredAmounts() {
        std::vector<double> amounts;
        for (const EventMilestoneThreshold* threshold : thresholds())
            amounts.push_back(threshold->requiredAmount());
        return amounts;
    }
};

namespace EventMilestoneDetail {

// The goal variable a list reads, kept once found, and its change event while
// someone listens.
class GoalFollower {
public:
    double Value() const;
    std::string Name() const;
    Engine::Subscription Subscribe(std::function<void()> handler);

private:
    std::shared_ptr<EconomyVariable> Variable() const;

    mutable std::shared_ptr<EconomyVariable> _variable;
    Engine::Event<> _changed;
    Engine::Subscription _variableSubscription;
};

}  // namespace EventMilestoneDetail

class EventMilestoneList : public Engine::Asset,
                           public IEventMilestoneList,
                           public EventSummaryState::MilestoneList {
public:
    static constexpr const char* LIFE_TIME_CASH_EARNED_GOAL_TYPE = "lifeTimeCashEarned";

    double goalVariable() const override { return _goal.Value(); }
    ThresholdList milestoneThresholds() override;
    ThresholdList thresholds() override;
    std::string GoalVariableType() const override { return _goal.Name(); }
    Engine::Subscription SubscribeToGoalVariable(GoalHandler handler) override {
        return _goal.Subscribe(std::move(handler));
    }
    std::vector<double> GetThresholds() const override;

    // With the thresholds in ascending order: the number of thresholds when
    // the largest required amount is at most the value, else the position of
    // the first threshold above it. 0 for an empty list.
    int32_t GetIndexOfThresholdAtValue(double value);
    // The rewards reached at the value: GetCollectedRewardsAtIndex of GetIndexOfThresholdAtValue.
    RewardList GetCollectedRewardsAtValue(double value) {
        return GetCollectedRewardsAtIndex(GetIndexOfThresholdAtValue(value));
    }
    // One entry per featured threshold, in stored order.
    std::vector<std::shared_ptr<class FeaturedRewards>> featuredRewards();
    // The primary reward of each featured threshold, in stored order.
    RewardList GetFeaturedRewards();
    // A drawn quantity for each of them.
    DrawnCrateItems GenerateFeaturedRewardQuantities();

    // Design data.
    std::vector<EventMilestoneThreshold> _milestoneThresholds;

private:
    void Sort();

    EventMilestoneDetail::GoalFollower _goal;
    std::vector<EventMilestoneThreshold*> _sorted;
    bool _isSorted = false;
};

class EventMilestoneListResponseData final : public IEventMilestoneList,
                                             public EventSummaryState::MilestoneList {
public:
    explicit EventMilestoneListResponseData(std::vector<std::shared_ptr<EventMilestoneThreshold>> thresholds)
        : _milestoneThresholds(std::move(thresholds)) {}

    double goalVariable() const override { return _goal.Value(); }
    ThresholdList milestoneThresholds() override;
    ThresholdList thresholds() override { return milestoneThresholds(); }
    std::string GoalVariableType() const override { return _goal.Name(); }
    Engine::Subscription SubscribeToGoalVariable(GoalHandler handler) override {
        return _goal.Subscribe(std::move(handler));
    }
    std::vector<double> GetThresholds() const override;

private:
    std::vector<std::shared_ptr<EventMilestoneThreshold>> _milestoneThresholds;
    EventMilestoneDetail::GoalFollower _goal;
};

class FeaturedRewards final : public IRewardable {
public:
    explicit FeaturedRewards(EventMilestoneThreshold& threshold)
        : _reward(threshold.rewardReference()), _altReward(threshold.altRewardReference()) {}

    std::shared_ptr<CrateItemDataBase> reward() { return _reward.asset(); }
    std::shared_ptr<CrateItemDataBase> altReward() { return _altReward.asset(); }
    std::shared_ptr<CrateItemDataBase> GetRewardAsset() override { return reward(); }
    std::shared_ptr<CrateItemDataBase> GetAltRewardAsset() override { return altReward(); }

private:
    AssetReferenceCrateItemDataBase _reward;
    AssetReferenceCrateItemDataBase _altReward;
};

// Registers the lists and thresholds with the field registry. Idempotent.
void RegisterEventMilestoneListTypes();
