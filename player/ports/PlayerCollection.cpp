#include "player/ports/PlayerCollection.h"

namespace {
PlayerCollection* installed = nullptr;
}  // namespace

PlayerCollection* PlayerCollection::instance() {
    return installed;
}

void PlayerCollection::SetInstance(PlayerCollection* service) {
    installed = service;
}
