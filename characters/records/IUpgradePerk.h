#pragma once
// One upgrade level's perk of a business, character, costume or repeater: the
// multiplier it grants for each kind of perk. The characters subsystem builds
// the character and costume perks.
//
// Threading: main thread.

#include "characters/records/UpgradePerkType.h"

class IUpgradePerk {
public:
    virtual ~IUpgradePerk() = default;
    // The perk's multiplier for that kind; 1 for a kind it does not grant.
    virtual double GetMultiplier(UpgradePerkType type) const = 0;
    // Whether the perk grants that kind at all.
    virtual bool HasUpgradePerk(UpgradePerkType type) const = 0;
};
