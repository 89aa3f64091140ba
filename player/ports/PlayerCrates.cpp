#include "player/ports/PlayerCrates.h"

namespace {
PlayerCrates* installed = nullptr;
}  // namespace

PlayerCrates* PlayerCrates::instance() {
    return installed;
}

void PlayerCrates::SetInstance(PlayerCrates* service) {
    installed = service;
}
