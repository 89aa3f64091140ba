#include "economy/ports/CharacterUpgrades.h"

namespace {
CharacterUpgrades* installed = nullptr;
}  // namespace

CharacterUpgrades* CharacterUpgrades::instance() {
    return installed;
}

void CharacterUpgrades::SetInstance(CharacterUpgrades* upgrades) {
    installed = upgrades;
}
