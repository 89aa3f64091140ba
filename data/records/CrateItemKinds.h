#pragma once
// The kinds of crate item the game data's look-ups tell apart, with what they
// read of each; the crates subsystem implements them. The unlocks of a
// character, costume or repeater read their design data and sit beside it
// (characters/records/UnlockCrateItemKinds.h).
//
// Threading: main thread.

#include <cstdint>

#include "data/records/CrateItemDataBase.h"
#include "data/records/IProgressData.h"
#include "data/records/ItemRarity.h"

// Cards of one design-data item.
class CardCrateItemData : public CrateItemDataBase {
public:
    CrateContentType GetCrateContentType() const override { return CrateContentType::Card; }
    // The item whose cards are given; null when it has none.
    virtual const IProgressData* asset() const = 0;

    ItemRarity GetRarity() const override { return asset() ? asset()->GetRarity() : ItemRarity::None; }
    const IProgressData* GetProgressData() const override { return asset(); }
    bool IsValidCrateContent(bool ignoreUnlockFiltering) const override {
        return ignoreUnlockFiltering || (asset() && asset()->CanAwardCard());
    }
};

// Liquor, its timed kind included.
class LiquorsCrateItemData : public CrateItemDataBase {
public:
    CrateContentType GetCrateContentType() const override { return CrateContentType::Liquors; }
    // The maximum a store label shows; a timed liquor item shows a fixed one.
    virtual double GetDisplayedMaxRewardQuantity() { return GetMaxRewardQuantity(); }
};

class ZoltCoinsCrateItemData : public CrateItemDataBase {
public:
    CrateContentType GetCrateContentType() const override { return CrateContentType::ZoltCoins; }
};

// The cash a crate gives beside its drawn items, between the crate's cash
// bounds.
class CashCrateItemData : public CrateItemDataBase {
public:
    CrateContentType GetCrateContentType() const override { return CrateContentType::Cash; }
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

    ItemRarity GetRarity() const override { return _rarity; }
    bool IsRandomItem() const override { return true; }
};
