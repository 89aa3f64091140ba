#pragma once
// The milestones of the running time-limited event, as the map's reward
// tracker reads them: the live goal value, the thresholds in order, and the
// change notification of the goal value. The events subsystem gives one per
// event (EventService::milestoneList).
//
// Threading: main thread.

#include <cstddef>
#include <vector>

#include "engine/Event.h"

class IEventMilestoneList {
public:
    virtual ~IEventMilestoneList() = default;

    // The live goal value (the event's goal formula).
    virtual double goalVariable() const = 0;
    // The required amounts of the milestones, in milestone order.
    virtual std::vector<double> requiredAmounts() const = 0;
    // Raised on every change of the goal value.
    virtual Engine::Subscribable<>& onGoalVariableChanged() = 0;

    // The position of the first milestone whose required amount is above the
    // value; the number of milestones when the value reaches all of them.
    virtual size_t GetThresholdIndexAtValue(double value) const {
        const std::vector<double> amounts = requiredAmounts();
        for (size_t i = 0; i < amounts.size(); ++i)
            if (amounts[i] > value)
                return i;
        return amounts.size();
    }
    size_t GetCurrentThresholdIndex() const { return GetThresholdIndexAtValue(goalVariable()); }
};
