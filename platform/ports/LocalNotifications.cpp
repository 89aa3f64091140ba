/*
 * Holds the installed notifications as a plain pointer, null until SetInstance; nothing is deleted
 * here.
 */
#include "platform/ports/LocalNotifications.h"

namespace {
LocalNotifications* installed = nullptr;
}  // namespace

LocalNotifications* LocalNotifications::instance() {
    return installed;
}

void LocalNotifications::SetInstance(LocalNotifications* notifications) {
    installed = notifications;
}
