#include "economy/ports/PlayerRepeaters.h"

namespace {
PlayerRepeaters* installed = nullptr;
}  // namespace

PlayerRepeaters* PlayerRepeaters::instance() {
    return installed;
}

void PlayerRepeaters::SetInstance(PlayerRepeaters* service) {
    installed = service;
}
