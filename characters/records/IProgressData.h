#pragma once
// What the game data reads of collectible design data and of the player's
// upgradeable items: their kind and rarity. The characters subsystem
// implements them.
//
// Threading: main thread.

#include <string>

#include "characters/records/ItemRarity.h"
#include "data/records/UpgradeableType.h"

class IProgressData {
public:
    virtual ~IProgressData() = default;
    virtual UpgradeableType GetAssociatedUpgradeableType() const = 0;
    virtual ItemRarity GetRarity() const = 0;
    // The data name and the card type; each the asset's own name when none is
    // set (a collectible data asset overrides both).
    virtual std::string GetDataName() const { return {}; }
    virtual std::string GetLegacyCardType() const { return {}; }
    // Whether a card of it may be given now (false, for example, for the
    // unlock of what the player owns), and whether the player owns it.
    virtual bool CanAwardCard() const { return false; }
    virtual bool IsUnlocked() const { return false; }
    // The name the player sees; the data name unless a kind says otherwise.
    virtual std::string GetDisplayName() const { return GetDataName(); }
};

// A run-time upgradeable item (an owned character, repeater, costume or business).
class IUpgradeable {
public:
    virtual ~IUpgradeable() = default;
    virtual ItemRarity GetRarity() const = 0;
    // The item's design data; null when it has none.
    virtual const IProgressData* GetDataAsset() const = 0;
};
