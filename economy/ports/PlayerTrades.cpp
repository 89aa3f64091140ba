/*
 * Stores the installed PlayerTrades as an unowned pointer, null until SetInstance is called.
 */
#include "economy/ports/PlayerTrades.h"

namespace {
PlayerTrades* installedPlayerTrades = nullptr;
}  // namespace

PlayerTrades* PlayerTrades::instance() {
    return installedPlayerTrades;
}

void PlayerTrades::SetInstance(PlayerTrades* service) {
    installedPlayerTrades = service;
}
