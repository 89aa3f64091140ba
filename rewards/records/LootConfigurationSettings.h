#pragma once
// The loot presentation tuning, a built-in resource ("Data/Settings/LootSettings");
// the game data only holds it.
//
// Threading: main thread only.

#include "engine/Bundles.h"

class LootConfigurationSettings : public Engine::Asset {};

// Registers LootConfigurationSettings. Idempotent.
void RegisterLootConfigurationTypes();
