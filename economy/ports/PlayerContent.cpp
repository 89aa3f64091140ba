#include "economy/ports/PlayerContent.h"

namespace {
PlayerContent* installed = nullptr;
}  // namespace

PlayerContent* PlayerContent::instance() {
    return installed;
}

void PlayerContent::SetInstance(PlayerContent* service) {
    installed = service;
}
