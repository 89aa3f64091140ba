#include "rewards/records/CrateAssets.h"

void RegisterCrateAssetTypes() {
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
        RegisterCrateCardFactoryTypes();
        RegisterCrateItemFallbackGeneratorType();
        // The rows, cash equations and odds cache are filled by the content
        // loader; these are the plain design values.
        Fields::Register<CrateData, Engine::Asset>(
            "CrateData",
            {Fields::Field("_obsoleteDisplayName", &CrateData::_obsoleteDisplayName),
             Fields::Field("_crateType", &CrateData::_crateType, CrateType::None),
             Fields::Field("_numberOfRewards", &CrateData::_numberOfRewards),
             Fields::Field("_guaranteedRarity", &CrateData::_guaranteedRarity, ItemRarity::None),
             Fields::Field("_numberOfGuaranteedRarityRewards", &CrateData::_numberOfGuaranteedRarityRewards),
             Fields::Field("_chestArt", &CrateData::_chestArt, CrateDialogChestArt::None)});
        return true;
    }();
    (void)once;
}
