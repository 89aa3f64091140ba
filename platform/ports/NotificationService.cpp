#include "platform/ports/NotificationService.h"

namespace {
NotificationService* installed = nullptr;
}  // namespace

NotificationService* NotificationService::instance() {
    return installed;
}

void NotificationService::SetInstance(NotificationService* service) {
    installed = service;
}
