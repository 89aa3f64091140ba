#include "goals/records/SeasonData.h"

#include "data/records/DataLists.h"
#include "data/records/DataReferences.h"

void RegisterSeasonDataTypes() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        Engine::Fields::Register<SeasonData, Engine::Asset>("SeasonData", {});
        Moorfield::Services::AssetManagement::RegisterReferenceType<AssetReferenceSeasonData>(
            "AssetReferenceSeasonData");
        Engine::Fields::Register<SeasonAssetReferenceDataList, Engine::Asset>(
            "SeasonAssetReferenceDataList", SeasonAssetReferenceDataList::ListFields());
        return true;
    }();
    (void)once;
}
