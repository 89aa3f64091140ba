#pragma once
// The kinds of crate item the game data's look-ups tell apart, with what they
// read of each; the crates subsystem implements them.
//
// Threading: main thread.

#include <cstdint>

#include "characters/records/CharacterData.h"
#include "characters/records/IProgressData.h"
#include "characters/records/ItemRarity.h"
#include "economy/records/RepeaterData.h"
#include "rewards/records/CrateItemDataBase.h"

// Cards of one design-data item.
class CardCrateItemData : public CrateItemDataBase {
public:
    CrateContentType GetCrateContentType() const override { return CrateContentType::Card; }
    // The item whose cards are given; null when it has none.
    virtual const IProgressData* asset() const = 0;
};

class CharacterCrateItemData : public CrateItemDataBase {
public:
    CrateContentType GetCrateContentType() const override { return CrateContentType::Character; }
    virtual const CharacterData* characterData() const = 0;
};

class CostumeCrateItemData : public CrateItemDataBase {
public:
    CrateContentType GetCrateContentType() const override { return CrateContentType::Costume; }
    virtual const CostumeData* costumeData() const = 0;
};

class RepeaterCrateItemData : public CrateItemDataBase {
public:
    CrateContentType GetCrateContentType() const override { return CrateContentType::Repeater; }
    virtual const RepeaterData* repeaterData() const = 0;
};

// Liquor, its timed kind included.
class LiquorsCrateItemData : public CrateItemDataBase {
public:
    CrateContentType GetCrateContentType() const override { return CrateContentType::Liquors; }
};

class ZoltCoinsCrateItemData : public CrateItemDataBase {
public:
    CrateContentType GetCrateContentType() const override { return CrateContentType::ZoltCoins; }
};

// Random cards of a rarity from the kinds its flags include.
class RandomCardCrateItemData : public CrateItemDataBase {
public:
    CrateContentType GetCrateContentType() const override { return CrateContentType::Card; }

    ItemRarity _rarity = ItemRarity::None;
    bool _includeBusinessCards = false;
    bool _includeCharacterCards = false;
    bool _includeCharacterCostumeCards = false;
    bool _includeRepeaterCards = false;
    bool _includeRepeaterCostumeCards = false;
};
