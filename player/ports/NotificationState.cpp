/*
 * Stores and returns a borrowed pointer; the installer must keep the service alive.
 */
#include "player/ports/NotificationState.h"

namespace {
NotificationState* installed = nullptr;
}  // namespace

NotificationState* NotificationState::instance() {
    return installed;
}

void NotificationState::SetInstance(NotificationState* service) {
    installed = service;
}
