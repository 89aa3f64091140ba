/*
 * Keeps one process-wide backend pointer, null until SetInstance fills it, and never deletes it.
 */
#include "events/ports/EventBackend.h"

namespace {
EventBackend* installedEventBackend = nullptr;
}  // namespace

EventBackend* EventBackend::instance() {
    return installedEventBackend;
}

void EventBackend::SetInstance(EventBackend* backend) {
    installedEventBackend = backend;
}
