/*
 * Keeps one raw PlayerContent pointer, which SetInstance replaces without deleting the old object.
 */
#include "economy/ports/PlayerContent.h"

namespace {
PlayerContent* installedPlayerContent = nullptr;
}  // namespace

PlayerContent* PlayerContent::instance() {
    return installedPlayerContent;
}

void PlayerContent::SetInstance(PlayerContent* service) {
    installedPlayerContent = service;
}
