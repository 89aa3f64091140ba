/*
 * Keeps the slot behind running(): a plain pointer that SetRunning replaces and never deletes.
 */
#include "events/ports/TimeLimitedEvents.h"

namespace {
TimeLimitedEvents* runningEvents = nullptr;
}  // namespace

TimeLimitedEvents* TimeLimitedEvents::running() {
    return runningEvents;
}

void TimeLimitedEvents::SetRunning(TimeLimitedEvents* service) {
    runningEvents = service;
}
