/*
 * Gives callers the last service installed, without owning it.
 */
#include "player/ports/PlayerCollection.h"

namespace {
PlayerCollection* installedPlayerCollection = nullptr;
}  // namespace

PlayerCollection* PlayerCollection::instance() {
    return installedPlayerCollection;
}

// Null empties the slot; clear it before the service is destroyed.
void PlayerCollection::SetInstance(PlayerCollection* service) {
    installedPlayerCollection = service;
}
