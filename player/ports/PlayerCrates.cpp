/*
 * Remembers the service last passed to SetInstance; the object's lifetime stays with its owner.
 */
#include "player/ports/PlayerCrates.h"

namespace {
PlayerCrates* installedPlayerCrates = nullptr;
}  // namespace

PlayerCrates* PlayerCrates::instance() {
    return installedPlayerCrates;
}

void PlayerCrates::SetInstance(PlayerCrates* service) {
    installedPlayerCrates = service;
}
