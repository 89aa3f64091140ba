#include "player/ports/NotificationQueries.h"

namespace {
NotificationQueries* installed = nullptr;
}  // namespace

NotificationQueries* NotificationQueries::instance() {
    return installed;
}

void NotificationQueries::SetInstance(NotificationQueries* service) {
    installed = service;
}
