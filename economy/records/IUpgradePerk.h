#pragma once
// One upgrade level's perk of a business, character, costume or repeater: the
// multiplier it grants for each kind of perk. The characters subsystem builds
// the character and costume perks.
//
// Threading: main thread.

#include <memory>

#include "data/records/UpgradePerkType.h"

class CrateItemDataBase;

class IUpgradePerk {
public:
    virtual ~IUpgradePerk() = default;
    // The perk's multiplier for that kind; 1 for a kind it does not grant.
    virtual double GetMultiplier(UpgradePerkType type) const = 0;
    // Whether the perk grants that kind at all.
    virtual bool HasUpgradePerk(UpgradePerkType type) const = 0;
    // Adds the other perk's bonus (its multiplier minus 1) to each multiplier
    // this kind has; a perk of another kind is ignored.
    virtual void Add(const IUpgradePerk& other) { (void)other; }
    // Raises each multiplier to at least 1.
    virtual void ClampToMinimumAdditiveValues() {}
    // The reward item the level yields; null for a perk without one.
    virtual std::shared_ptr<CrateItemDataBase> GetReward() const { return nullptr; }
};
