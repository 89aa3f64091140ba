#pragma once
// The loot presentation tuning as a kind of design data: the data load reads
// the built-in resource "Data/Settings/LootSettings" in the data stage (place
// 90, after the global promotions) into the repository's
// "LootConfigurationSettings" slot, and this module reads it back typed.
//
// Threading: registered before the first load; read on the main thread.

#include <memory>

#include "rewards/records/LootConfigurationSettings.h"

class DataManager;

// Registers the record type and its kind with the data load. Idempotent.
void RegisterLootDataKinds();

// The loaded loot tuning; null when it is not loaded.
std::shared_ptr<LootConfigurationSettings> LoadedLootConfiguration(const DataManager& data);
