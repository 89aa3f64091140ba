/*
 * Registers the economy asset type, which has no fields of its own here, and its reference type,
 * once per process.
 */
#include "economy/Economy.h"

#include "data/DataReferences.h"

void RegisterEconomyAssetTypes() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        Engine::Fields::Register<Economy, Engine::Asset>("Economy", {});
        Moorfield::Services::AssetManagement::RegisterReferenceType<AssetReferenceEconomy>(
            "AssetReferenceEconomy");
        return true;
    }();
    (void)once;
}
