#pragma once
// The crate items that unlock a character, a costume or a repeater, with what
// a crate's draw reads of each (the rarity, the design data, the unlock slot,
// whether the player may get it now); the crates subsystem implements them.
//
// Threading: main thread.

#include "data/records/CrateItemDataBase.h"
#include "data/records/IProgressData.h"
#include "data/records/ItemRarity.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/RepeaterData.h"

class CharacterCrateItemData : public CrateItemDataBase {
public:
    CrateContentType GetCrateContentType() const override { return CrateContentType::Character; }
    virtual const CharacterData* characterData() const = 0;

    ItemRarity GetRarity() const override {
        return characterData() ? characterData()->GetRarity() : ItemRarity::None;
    }
    const IProgressData* GetProgressData() const override { return characterData(); }
    UnlockSlot GetUnlockSlot() const override { return UnlockSlot::Character; }
    bool IsValidCrateContent(bool) const override { return characterData() && characterData()->CanUnlock(); }
};

class CostumeCrateItemData : public CrateItemDataBase {
public:
    CrateContentType GetCrateContentType() const override { return CrateContentType::Costume; }
    virtual const CostumeData* costumeData() const = 0;

    ItemRarity GetRarity() const override {
        return costumeData() ? costumeData()->GetRarity() : ItemRarity::None;
    }
    const IProgressData* GetProgressData() const override { return costumeData(); }
    UnlockSlot GetUnlockSlot() const override { return UnlockSlot::Costume; }
    bool IsValidCrateContent(bool) const override { return costumeData() && costumeData()->CanUnlock(); }
};

class RepeaterCrateItemData : public CrateItemDataBase {
public:
    CrateContentType GetCrateContentType() const override { return CrateContentType::Repeater; }
    virtual const RepeaterData* repeaterData() const = 0;

    ItemRarity GetRarity() const override {
        return repeaterData() ? repeaterData()->GetRarity() : ItemRarity::None;
    }
    const IProgressData* GetProgressData() const override { return repeaterData(); }
    UnlockSlot GetUnlockSlot() const override { return UnlockSlot::Repeater; }
    bool IsValidCrateContent(bool) const override { return repeaterData() && repeaterData()->CanUnlock(); }
};
