/*
 * Registers the built-in asset types first, then SeasonData with Engine::Asset as its base and the
 * reference type, once per process.
 */
#include "goals/SeasonData.h"

#include "data/DataReferences.h"

void RegisterSeasonDataTypes() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        Engine::Fields::Register<SeasonData, Engine::Asset>("SeasonData", {});
        Moorfield::Services::AssetManagement::RegisterReferenceType<AssetReferenceSeasonData>(
            "AssetReferenceSeasonData");
        return true;
    }();
    (void)once;
}
