/*
 * Holds one process-wide service pointer without owning it; null until installed.
 */
#include "player/ports/UserService.h"

namespace {
UserService* installed = nullptr;
}  // namespace

UserService* UserService::instance() {
    return installed;
}

void UserService::SetInstance(UserService* service) {
    installed = service;
}
