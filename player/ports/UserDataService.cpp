/*
 * Shares one unowned service pointer; a second SetInstance simply replaces the first.
 */
#include "player/ports/UserDataService.h"

namespace {
UserDataService* installed = nullptr;
}  // namespace

UserDataService* UserDataService::instance() {
    return installed;
}

void UserDataService::SetInstance(UserDataService* service) {
    installed = service;
}
