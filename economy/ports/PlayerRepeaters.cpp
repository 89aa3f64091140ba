/*
 * Hands out the PlayerRepeaters last given to SetInstance, held by raw pointer without ownership.
 */
#include "economy/ports/PlayerRepeaters.h"

namespace {
PlayerRepeaters* installedPlayerRepeaters = nullptr;
}  // namespace

PlayerRepeaters* PlayerRepeaters::instance() {
    return installedPlayerRepeaters;
}

void PlayerRepeaters::SetInstance(PlayerRepeaters* service) {
    installedPlayerRepeaters = service;
}
