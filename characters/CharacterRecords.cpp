#include "analytics/RandomCardWeightingSettings.h"
#include "characters/CharacterData.h"
#include "characters/RandomCardWeightingConfigurationData.h"
#include "data/DataLists.h"
#include "data/DataReferences.h"

struct AbstractCharacterData::Links {
    std::vector<AssetReferenceCostumeData> costumes;
};

AbstractCharacterData::AbstractCharacterData() : _links(std::make_shared<Links>()) {}
AbstractCharacterData::~AbstractCharacterData() = default;

std::string AbstractCharacterData::OwnName() const {
    return std::string(DataListDetail::FileStem(name));
}

std::string CostumeData::OwnName() const {
    return std::string(DataListDetail::FileStem(name));
}

const std::vector<std::shared_ptr<CostumeData>>& AbstractCharacterData::allCostumeData() {
    if (!_costumesRead) {
        _costumesRead = true;
        for (AssetReferenceCostumeData& reference : _links->costumes)
            _allCostumeData.push_back(reference.asset());
    }
    return _allCostumeData;
}

void RegisterCharacterRecordTypes() {
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        RegisterBusinessRecordTypes();
        Fields::Register<AbstractCharacterData, Engine::Asset>(
            "AbstractCharacterData",
            {Fields::Field("_rarity", &AbstractCharacterData::_rarity, ItemRarity::None),
             Fields::Field("_cardType", &AbstractCharacterData::_cardType),
             Fields::Field("_dataName", &AbstractCharacterData::_dataName),
             LinkedField("_costumes", &AbstractCharacterData::_links,
                         &AbstractCharacterData::Links::costumes)});
        Fields::Register<CharacterData, AbstractCharacterData>(
            "CharacterData",
            {Fields::Field("businessInfluence", &CharacterData::businessInfluence, BusinessInfluence::None)});
        Fields::Register<RepeaterData, AbstractCharacterData>("RepeaterData", {});
        Fields::Register<CostumeData, Engine::Asset>(
            "CostumeData", {Fields::Field("_rarity", &CostumeData::_rarity, ItemRarity::None),
                            Fields::Field("_cardType", &CostumeData::_cardType),
                            Fields::Field("_dataName", &CostumeData::_dataName)});
        Fields::Register<ShardData, Engine::Asset>("ShardData",
                                                   {Fields::Field("_shardType", &ShardData::_shardType)});
        Fields::Register<CostumeBonusData, Engine::Asset>(
            "CostumeBonusData", {Fields::Field("businessInfluence", &CostumeBonusData::businessInfluence,
                                               BusinessInfluence::None)});
        return true;
    }();
    (void)once;
}
