/*
 * Keeps a plain pointer without ownership, so whoever installs an object must clear it before
 * destroying it.
 */
#include "economy/ports/CharacterUpgrades.h"

namespace {
CharacterUpgrades* installedCharacterUpgrades = nullptr;
}  // namespace

CharacterUpgrades* CharacterUpgrades::instance() {
    return installedCharacterUpgrades;
}

void CharacterUpgrades::SetInstance(CharacterUpgrades* upgrades) {
    installedCharacterUpgrades = upgrades;
}
