/*
 * Keeps the installed pointer in an unnamed namespace, so another source file can reuse its name.
 */
#include "economy/ports/PlayerBusinesses.h"

namespace {
PlayerBusinesses* installed = nullptr;
}  // namespace

PlayerBusinesses* PlayerBusinesses::instance() {
    return installed;
}

void PlayerBusinesses::SetInstance(PlayerBusinesses* service) {
    installed = service;
}
