/*
 * Holds the costume references of character data, answers whether a character is owned, and
 * describes the character records to the field registry. The references sit in a separate shared
 * block: one routine loads their assets, and allCostumeData resolves them into a list that it
 * keeps. Ownership is not stored in the data; a single process-wide look-up, installed through
 * SetUnlockedLookup, answers IsUnlocked.
 */
#include "analytics/records/RandomCardWeightingSettings.h"
#include "characters/records/CharacterData.h"
#include "characters/records/RandomCardWeightingConfigurationData.h"
#include "characters/records/RepeaterUpgradePerk.h"
#include "data/records/DataLists.h"
#include "data/records/DataReferences.h"
#include "economy/records/RepeaterData.h"

struct AbstractCharacterData::Links {
    std::vector<AssetReferenceCostumeData> costumes;
};

// make_shared needs the whole Links type, which the header only declares, so the constructor
// stands here. Each object starts with its own empty block, and allCostumeData relies on that when
// it reads _links unchecked.
AbstractCharacterData::AbstractCharacterData() : _links(std::make_shared<Links>()) {}
AbstractCharacterData::~AbstractCharacterData() = default;

// The fallback of GetLegacyCardType and GetDataName when their stored field is empty.
std::string AbstractCharacterData::OwnName() const {
    return std::string(DataListDetail::FileStem(name));
}

namespace {
AbstractCharacterData::UnlockedLookup& InstalledUnlockedLookup() {
    // Built on first use, so a look-up can be installed even while other statics are still being
    // initialised.
    static AbstractCharacterData::UnlockedLookup lookup;
    return lookup;
}
}  // namespace

void AbstractCharacterData::SetUnlockedLookup(UnlockedLookup lookup) {
    InstalledUnlockedLookup() = std::move(lookup);
}

bool AbstractCharacterData::IsUnlocked() const {
    const UnlockedLookup& lookup = InstalledUnlockedLookup();
    // Without a look-up the answer is false, and CanAwardCard, which asks this, then refuses too.
    return lookup && lookup(*this);
}

Engine::Routine AbstractCharacterData::LoadCostumeAssetsRoutine() {
    // The routine's own hold on the references: the asset may be dropped while it waits.
    const std::shared_ptr<Links> links = _links;
    // The loop keeps its place in the vector across each wait, so the list must not be resized
    // while the routine is suspended.
    for (AssetReferenceCostumeData& reference : links->costumes) {
        if (!reference.IsAssetPathAssigned())
            continue;
        // The callback ignores its argument: only the wait matters here, and allCostumeData asks
        // the reference for the asset itself.
        Engine::Routine load = reference.LoadAsyncRoutine([](auto&) {});
        co_yield std::move(load);
    }
}

const std::vector<std::shared_ptr<CostumeData>>& AbstractCharacterData::allCostumeData() {
    if (!_costumesRead) {
        // Set whatever the references give, so an entry that is empty at the first read is not
        // resolved again here, even if its asset is loaded later.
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
        RegisterCostRecordTypes();
        Fields::Register<RepeaterUpgradePerk>("RepeaterUpgradePerk", RepeaterUpgradePerk::SerialisedFields());
        // Registered ahead of CharacterData and RepeaterData, which name it as their base.
        Fields::Register<AbstractCharacterData, Engine::Asset>(
            "AbstractCharacterData",
            {Fields::Field("_rarity", &AbstractCharacterData::_rarity, ItemRarity::None),
             Fields::Field("_cardType", &AbstractCharacterData::_cardType),
             Fields::Field("_dataName", &AbstractCharacterData::_dataName),
             LinkedField("_costumes", &AbstractCharacterData::_links,
                         &AbstractCharacterData::Links::costumes),
             Fields::Field("_specialCharacter", &AbstractCharacterData::_specialCharacter,
                           SpecialCharacter::None),
             Fields::Field("_unlockSeason", &AbstractCharacterData::_unlockSeason),
             Fields::Field("_shardType", &AbstractCharacterData::_shardType, ShardData::RewardType::None),
             Fields::Field("_shardUpgradeCosts", &AbstractCharacterData::_shardUpgradeCosts)});
        Fields::Register<CharacterData, AbstractCharacterData>(
            "CharacterData",
            {Fields::Field("businessInfluence", &CharacterData::businessInfluence, BusinessInfluence::None)});
        Fields::Register<RepeaterData, AbstractCharacterData>("RepeaterData",
                                                              RepeaterData::SerialisedFields());
        RegisterCostumeRecordTypes();
        Fields::Register<ShardData, Engine::Asset>("ShardData",
                                                   {Fields::Field("_shardType", &ShardData::_shardType)});
        return true;
    }();
    (void)once;
}
