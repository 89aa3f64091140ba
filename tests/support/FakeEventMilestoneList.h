#pragma once
// An event's milestones for tests: the thresholds and the goal value are the
// test's; Set moves the value and raises the change notification.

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
    std::vector<double> requiredAmounts() const override { return amounts; }
    Engine::Subscribable<>& onGoalVariableChanged() override { return changed; }

    void Set(double newValue) {
        value = newValue;
        changed.Invoke();
    }
};

}  // namespace Testing
