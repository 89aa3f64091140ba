/*
 * Supplies the business record's names, its associated characters and its field registration. The
 * registry fills the character references into the Links block, and associatedCharacters() turns
 * them into assets on demand. Links is defined here, so code that sees just the header cannot
 * reach into the references.
 */
#include "economy/BusinessData.h"

#include "characters/CharacterData.h"
#include "data/DataLists.h"
#include "data/DataReferences.h"
#include "economy/trades/DynamicTradeData.h"

struct AbstractBusinessData::Links {
    std::vector<AssetReferenceCharacterData> associatedCharacters;
};

// The block exists from construction on because associatedCharacters() dereferences _links without
// a check.
AbstractBusinessData::AbstractBusinessData() : _links(std::make_shared<Links>()) {}
AbstractBusinessData::~AbstractBusinessData() = default;

// With _cardType empty the key comes from the asset's name, so renaming such an asset changes its
// card type.
std::string AbstractBusinessData::GetLegacyCardType() const {
    return _cardType.empty() ? std::string(DataListDetail::FileStem(name)) : _cardType;
}

std::string AbstractBusinessData::GetDataName() const {
    return _dataName.empty() ? std::string(DataListDetail::FileStem(name)) : _dataName;
}

const std::vector<std::shared_ptr<CharacterData>>& AbstractBusinessData::associatedCharacters() {
    if (!_charactersRead) {
        // Set before the loop, so the references are converted once: if one of three yields no
        // asset, the list keeps two and the third is not tried again.
        _charactersRead = true;
        for (AssetReferenceCharacterData& reference : _links->associatedCharacters)
            if (auto character = reference.asset())
                _associatedCharacters.push_back(character);
    }
    return _associatedCharacters;
}

void RegisterBusinessRecordTypes() {
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        Fields::Register<AbstractBusinessData, Engine::Asset>(
            "AbstractBusinessData",
            {Fields::Field("_rarity", &AbstractBusinessData::_rarity, ItemRarity::None),
             Fields::Field("_cardType", &AbstractBusinessData::_cardType),
             Fields::Field("_dataName", &AbstractBusinessData::_dataName),
             LinkedField("_associatedCharacters", &AbstractBusinessData::_links,
                         &AbstractBusinessData::Links::associatedCharacters)});
        Fields::Register<BusinessData, AbstractBusinessData>("BusinessData", {});
        RegisterDynamicTradeDataType();
        return true;
    }();
    (void)once;
}
