#include "player/ports/PlayerState.h"

namespace {
PlayerState* installed = nullptr;
}  // namespace

PlayerState* PlayerState::instance() {
    return installed;
}

void PlayerState::SetInstance(PlayerState* service) {
    installed = service;
    LoadedPlayerView::SetInstance(service);
}
