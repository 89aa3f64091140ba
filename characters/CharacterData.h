#pragma once
// The design data of characters, repeaters, costumes and costume bonuses, as
// far as the configuration assets hold and read it; the characters subsystem
// fills in the rest.
//
// Threading: main thread.

#include <cstdint>

#include "characters/BusinessInfluence.h"
#include "characters/IProgressData.h"
#include "characters/ItemRarity.h"
#include "economy/BusinessData.h"
#include "engine/Bundles.h"

// Characters and repeaters. The stored fields are the rarity and the
// influence; the kind comes from the class.
class AbstractCharacterData : public Engine::Asset, public IProgressData {
public:
    ItemRarity _rarity = ItemRarity::None;
    // The upgrade level of the player's instance (0 when not owned).
    int32_t level = 0;

    UpgradeableType GetAssociatedUpgradeableType() const override { return UpgradeableType::Character; }
    ItemRarity GetRarity() const override { return _rarity; }
};

class CharacterData : public AbstractCharacterData {
public:
    BusinessInfluence businessInfluence = BusinessInfluence::None;
    // The business the character's perks act on; null when none.
    virtual const BusinessData* upgradeBusinessData() const { return nullptr; }
};

class RepeaterData : public AbstractCharacterData {
public:
    UpgradeableType GetAssociatedUpgradeableType() const override { return UpgradeableType::Repeater; }
};

class CostumeData : public Engine::Asset, public IProgressData {
public:
    ItemRarity _rarity = ItemRarity::None;

    UpgradeableType GetAssociatedUpgradeableType() const override { return UpgradeableType::Costume; }
    ItemRarity GetRarity() const override { return _rarity; }
};

class CostumeBonusData : public Engine::Asset {
public:
    BusinessInfluence businessInfluence = BusinessInfluence::None;
    virtual const BusinessData* upgradeBusinessData() const { return nullptr; }
};

// Registers the records above with the field registry. Idempotent.
void RegisterCharacterRecordTypes();
