#pragma once
// The goal counters of the player's progress records: each adds to the counter
// of the easy, the medium and the hard GoalState, in that order.
//
// The player-state service implements it and installs its instance (one
// object for every port of the service).
//
// Threading: main thread.

#include <cstdint>

#include "data/records/UserDataContent.h"

class GoalCounters {
public:
    virtual ~GoalCounters() = default;

    // The running service; null when none is installed.
    static GoalCounters* instance();
    static void SetInstance(GoalCounters* service);

    // Of the current content's progress.
    virtual void AddGoalBusinessUpgradesCompleted(int32_t amount) = 0;
    virtual void AddGoalCustomersPurchased(int32_t amount) = 0;
    virtual void AddGoalCostumeUpgradesCompleted(int32_t amount) = 0;
    // Of that content's progress.
    virtual void AddGoalRepeatersCollected(UserDataContent content, double amount) = 0;
    virtual void AddGoalTradesCompleted(UserDataContent content, int32_t amount) = 0;
};
