#pragma once
// What the game data reads of collectible design data and of the player's
// upgradeable items: their kind and rarity. The characters subsystem
// implements them.
//
// Threading: main thread.

#include "characters/ItemRarity.h"
#include "data/UpgradeableType.h"

class IProgressData {
public:
    virtual ~IProgressData() = default;
    virtual UpgradeableType GetAssociatedUpgradeableType() const = 0;
    virtual ItemRarity GetRarity() const = 0;
};

// A run-time upgradeable item (an owned character, repeater, costume or business).
class IUpgradeable {
public:
    virtual ~IUpgradeable() = default;
    virtual ItemRarity GetRarity() const = 0;
    // The item's design data; null when it has none.
    virtual const IProgressData* GetDataAsset() const = 0;
};
