/*
 * Publishes one service through a file-local pointer, which does not keep it alive.
 */
#include "player/ports/NotificationQueries.h"

namespace {
// Set before any dynamic initialiser runs, so early callers read null.
NotificationQueries* installedNotificationQueries = nullptr;
}  // namespace

NotificationQueries* NotificationQueries::instance() {
    return installedNotificationQueries;
}

void NotificationQueries::SetInstance(NotificationQueries* service) {
    installedNotificationQueries = service;
}
