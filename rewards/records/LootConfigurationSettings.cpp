#include "rewards/records/LootConfigurationSettings.h"

void RegisterLootConfigurationTypes() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        Engine::Fields::Register<LootConfigurationSettings, Engine::Asset>("LootConfigurationSettings", {});
        return true;
    }();
    (void)once;
}
