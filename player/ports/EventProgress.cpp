/*
 * Keeps the installed service in a file-local pointer that SetInstance overwrites without
 * deleting.
 */
#include "player/ports/EventProgress.h"

namespace {
EventProgress* installedEventProgress = nullptr;
}  // namespace

EventProgress* EventProgress::instance() {
    return installedEventProgress;
}

void EventProgress::SetInstance(EventProgress* service) {
    installedEventProgress = service;
}
