/*
 * Registers the loot tuning as a kind of design data and reads it back through the same kSlot, so
 * both sides agree on the slot name.
 */
#include "rewards/LootData.h"

#include "data/DataKinds.h"
#include "data/DataManager.h"

namespace {
const char* const kSlot = "LootConfigurationSettings";
}  // namespace

void RegisterLootDataKinds() {
    // The initialiser of a function-local static runs once, so later calls register nothing.
    static const bool once = [] {
        RegisterLootConfigurationTypes();
        DataKind kind;
        kind.slot = kSlot;
        kind.typeName = "LootConfigurationSettings";
        kind.assetName = "Data/Settings/LootSettings";
        kind.source = DataKind::Source::Resources;
        kind.place = 90;
        DataKinds::Register(std::move(kind));
        return true;
    }();
    (void)once;
}

std::shared_ptr<LootConfigurationSettings> LoadedLootConfiguration(const DataManager& data) {
    return data.LoadedAs<LootConfigurationSettings>(kSlot);
}
