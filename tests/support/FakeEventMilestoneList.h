#pragma once
// An event's milestones for tests: the thresholds and the goal value are the
// test's; Set moves the value and raises the change notification.

#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "events/ports/EventMilestoneList.h"

namespace Testing {

class FakeEventMilestoneList final : public IEventMilestoneList {
public:
    std::vector<double> amounts;
    double value = 0;
    Engine::Event<> changed;

    double goalVariable() const override { return value; }
    ThresholdList milestoneThresholds() override { return thresholds(); }
    ThresholdList thresholds() override {
        // Made again whenever the amounts changed, so a test may set them at any time.
        if (made_.size() != amounts.size() || !Same()) {
            made_.clear();
            for (double amount : amounts)
                made_.push_back(
                    std::make_unique<EventMilestoneThreshold>(amount, false, nullptr, nullptr, nullptr));
        }
        ThresholdList list;
        for (const auto& threshold : made_)
            list.push_back(threshold.get());
        return list;
    }
    std::string GoalVariableType() const override { return "lifeTimeCashEarned"; }
    Engine::Subscription SubscribeToGoalVariable(GoalHandler handler) override {
        return changed.Subscribe(std::move(handler));
    }

    void Set(double newValue) {
        value = newValue;
        changed.Invoke();
    }

private:
    bool Same() const {
        for (size_t i = 0; i < amounts.size(); ++i)
            if (made_[i]->requiredAmount() != amounts[i])
                return false;
        return true;
    }
    std::vector<std::unique_ptr<EventMilestoneThreshold>> made_;
};

}  // namespace Testing
