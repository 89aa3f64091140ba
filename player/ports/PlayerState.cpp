/*
 * Keeps the installed service here and in the base view.
 */
#include "player/ports/PlayerState.h"

namespace {
PlayerState* installedPlayerState = nullptr;
}  // namespace

PlayerState* PlayerState::instance() {
    return installedPlayerState;
}

void PlayerState::SetInstance(PlayerState* service) {
    installedPlayerState = service;
    // Without this call, readers of the narrower view would keep the previous service.
    LoadedPlayerView::SetInstance(service);
}
