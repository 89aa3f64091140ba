#include "economy/ports/GoalCounters.h"

namespace {
GoalCounters* installed = nullptr;
}  // namespace

GoalCounters* GoalCounters::instance() {
    return installed;
}

void GoalCounters::SetInstance(GoalCounters* service) {
    installed = service;
}
