/*
 * Describes the character, repeater, costume and costume bonus records to the field registry, each
 * with its parent type and its own stored fields, parents ahead of the types that name them.
 */
#include "analytics/RandomCardWeightingSettings.h"
#include "characters/CharacterData.h"
#include "characters/RandomCardWeightingConfigurationData.h"

void RegisterCharacterRecordTypes() {
    // The initializer of this static runs on the first call; once it has finished, later calls
    // register nothing again.
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        RegisterBusinessRecordTypes();
        // The player's level is not listed, so it is no registered field.
        Fields::Register<AbstractCharacterData, Engine::Asset>(
            "AbstractCharacterData",
            {Fields::Field("_rarity", &AbstractCharacterData::_rarity, ItemRarity::None)});
        Fields::Register<CharacterData, AbstractCharacterData>(
            "CharacterData",
            {Fields::Field("businessInfluence", &CharacterData::businessInfluence, BusinessInfluence::None)});
        // Adds no field of its own: the rarity is listed under AbstractCharacterData.
        Fields::Register<RepeaterData, AbstractCharacterData>("RepeaterData", {});
        Fields::Register<CostumeData, Engine::Asset>(
            "CostumeData", {Fields::Field("_rarity", &CostumeData::_rarity, ItemRarity::None)});
        Fields::Register<CostumeBonusData, Engine::Asset>(
            "CostumeBonusData", {Fields::Field("businessInfluence", &CostumeBonusData::businessInfluence,
                                               BusinessInfluence::None)});
        return true;
    }();
    (void)once;
}
