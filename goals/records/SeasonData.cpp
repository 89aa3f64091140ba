#include "goals/records/SeasonData.h"

#include "data/records/DataReferences.h"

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
