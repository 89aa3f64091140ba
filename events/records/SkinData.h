#pragma once
// The skin data assets: what an event dresses its characters, costumes,
// businesses and seasons in. The event subsystem fills in what each shows.
//
// Threading: main thread only.

#include "data/records/DataLists.h"
#include "data/records/Skins.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "goals/records/SeasonData.h"

class PromoData;

// A character's event look: its own names and description (the character's
// texts give way to them while the event plays).
class CharacterSkinData : public AbstractSkin<AbstractCharacterData>, public ICharacterSkin {
public:
    Moorfield::Services::Localization::LocalizableString _displayName;
    Moorfield::Services::Localization::LocalizableString _shortDisplayName;
    Moorfield::Services::Localization::LocalizableString _description;

    const LocalizableString* skinDisplayName() const override { return &_displayName; }
    const LocalizableString* skinShortDisplayName() const override { return &_shortDisplayName; }
};
class CostumeSkinData : public AbstractSkin<CostumeData>, public ICostumeSkin {};
// A business skin's art and name come with the events subsystem.
class BusinessSkinData : public AbstractSkin<BusinessData>, public IBusinessSkin {
public:
    std::shared_ptr<Engine::Sprite> iconSprite() const override { return nullptr; }
    std::string displayName() const override { return {}; }
};
class EventBusinessSkinData : public BusinessSkinData {};
class SeasonSkinData : public AbstractSkin<SeasonData>, public ISeasonSkin {};
class PromoSkinData : public AbstractSkin<PromoData> {};

// Registers the skin data assets. Idempotent.
void RegisterSkinDataTypes();
