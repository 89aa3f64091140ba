#include "data/records/DataLists.h"

#include "characters/records/CharacterData.h"
#include "economy/records/BusinessData.h"
#include "economy/records/RepeaterData.h"
#include "goals/records/SeasonData.h"
#include "story/records/PlotPointData.h"

namespace DataListDetail {

std::string_view FileStem(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    const size_t dot = path.find_last_of('.');
    if (dot != std::string_view::npos)
        path = path.substr(0, dot);
    return path;
}

}  // namespace DataListDetail

void RegisterDataListTypes() {
    static const bool once = [] {
        using Moorfield::Services::AssetManagement::RegisterReferenceType;
        using Engine::Fields;
        Moorfield::Services::AssetManagement::RegisterConfigurationReferenceTypes();
        RegisterSeasonDataTypes();
        RegisterReferenceType<AssetReferenceCharacterData>("AssetReferenceCharacterData");
        RegisterReferenceType<AssetReferenceRepeaterData>("AssetReferenceRepeaterData");
        RegisterReferenceType<AssetReferenceShardData>("AssetReferenceShardData");
        RegisterReferenceType<AssetReferenceSeasonData>("AssetReferenceSeasonData");
        RegisterReferenceType<AssetReferenceCostumeBonusData>("AssetReferenceCostumeBonusData");
        RegisterReferenceType<ResourcesReferenceCharacter>("ResourcesReferenceCharacter");
        Fields::Register<BusinessAssetReferenceDataList, Engine::Asset>(
            "BusinessAssetReferenceDataList", BusinessAssetReferenceDataList::ListFields());
        Fields::Register<CharacterAssetReferenceDataList, Engine::Asset>(
            "CharacterAssetReferenceDataList", CharacterAssetReferenceDataList::ListFields());
        Fields::Register<CostumeAssetReferenceDataList, Engine::Asset>(
            "CostumeAssetReferenceDataList", CostumeAssetReferenceDataList::ListFields());
        Fields::Register<ShardsAssetReferenceDataList, Engine::Asset>(
            "ShardsAssetReferenceDataList", ShardsAssetReferenceDataList::ListFields());
        Fields::Register<SeasonAssetReferenceDataList, Engine::Asset>(
            "SeasonAssetReferenceDataList", SeasonAssetReferenceDataList::ListFields());
        Fields::Register<PlotPointAssetReferenceDataList, Engine::Asset>(
            "PlotPointAssetReferenceDataList", PlotPointAssetReferenceDataList::ListFields());
        Fields::Register<BusinessDataSortedList, Engine::Asset>(
            "BusinessDataSortedList",
            {Fields::Field("_businessData", &BusinessDataSortedList::_businessData)});
        Fields::Register<CharacterDataSortedList, Engine::Asset>(
            "CharacterDataSortedList",
            {Fields::Field("_characterData", &CharacterDataSortedList::_characterData)});
        Fields::Register<CostumeDataSortedList, Engine::Asset>(
            "CostumeDataSortedList", {Fields::Field("_costumeData", &CostumeDataSortedList::_costumeData)});
        Fields::Register<ShardDataList, Engine::Asset>(
            "ShardDataList", {Fields::Field("_shardData", &ShardDataList::_shardData)});
        return true;
    }();
    (void)once;
}
