/*
 * Holds the installed notification service without owning it; instance() gives null until one is
 * set.
 */
#include "platform/ports/NotificationService.h"

namespace {
NotificationService* installedNotificationService = nullptr;
}  // namespace

NotificationService* NotificationService::instance() {
    return installedNotificationService;
}

void NotificationService::SetInstance(NotificationService* service) {
    installedNotificationService = service;
}
