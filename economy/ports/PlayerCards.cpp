/*
 * Returns the stored pointer as is and creates nothing on demand, so installation must come first.
 */
#include "economy/ports/PlayerCards.h"

namespace {
PlayerCards* installedPlayerCards = nullptr;
}  // namespace

PlayerCards* PlayerCards::instance() {
    return installedPlayerCards;
}

void PlayerCards::SetInstance(PlayerCards* service) {
    installedPlayerCards = service;
}
