#include "player/ports/EventProgress.h"

namespace {
EventProgress* installed = nullptr;
}  // namespace

EventProgress* EventProgress::instance() {
    return installed;
}

void EventProgress::SetInstance(EventProgress* service) {
    installed = service;
}
