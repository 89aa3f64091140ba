/*
 * Setter and getter share one unguarded pointer; passing null to SetInstance uninstalls the
 * service.
 */
#include "economy/ports/GoalCounters.h"

namespace {
GoalCounters* installedGoalCounters = nullptr;
}  // namespace

GoalCounters* GoalCounters::instance() {
    return installedGoalCounters;
}

void GoalCounters::SetInstance(GoalCounters* service) {
    installedGoalCounters = service;
}
