#include "economy/ports/PlayerTrades.h"

namespace {
PlayerTrades* installed = nullptr;
}  // namespace

PlayerTrades* PlayerTrades::instance() {
    return installed;
}

void PlayerTrades::SetInstance(PlayerTrades* service) {
    installed = service;
}
