#include "events/ports/TimeLimitedEvents.h"

namespace {
TimeLimitedEvents* installedEvents = nullptr;
}  // namespace

TimeLimitedEvents* TimeLimitedEvents::instance() {
    return installedEvents;
}

void TimeLimitedEvents::SetInstance(TimeLimitedEvents* service) {
    installedEvents = service;
}
