#include "economy/ports/PlayerCards.h"

namespace {
PlayerCards* installed = nullptr;
}  // namespace

PlayerCards* PlayerCards::instance() {
    return installed;
}

void PlayerCards::SetInstance(PlayerCards* service) {
    installed = service;
}
