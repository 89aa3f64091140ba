#pragma once
// An owned character, as the businesses and the map see it: its design data and the
// multipliers its upgrades and costumes give. The characters subsystem
// implements it.
//
// Threading: main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "data/records/UpgradePerkType.h"

class AbstractBusinessData;
class CharacterData;

class ICharacter {
public:
    virtual ~ICharacter() = default;

    // The character's design data as a CharacterData; null when it is other data.
    virtual const CharacterData* characterData() const = 0;
    virtual std::string characterDataName() const = 0;

    // Its upgrade level (1 when first unlocked).
    virtual int32_t GetUpgradeLevel() const = 0;

    // The multipliers of its upgrade level, and the payout one a level lower.
    virtual double GetPayoutMultiplier() const = 0;
    virtual double GetTimerReductionMultiplier() const = 0;
    virtual double GetPreviousPayoutMultiplier() const = 0;
    // The other perks at its upgrade level and a level lower; a character
    // without the perk answers 1 (no change).
    virtual double GetPreviousTimerReductionMultiplier() const { return 1; }
    virtual double GetDiscountMultiplier() const { return 1; }
    virtual double GetTapPowerMultiplier() const { return 1; }
    virtual double GetPreviousTapPowerMultiplier() const { return 1; }
    // The perks its upgrades give, in display order; none when it gives none.
    virtual std::vector<UpgradePerkType> GetUpgradePerkTypes() const { return {}; }

    // Its unlocked costumes' perks that act on the business, combined by adding
    // each multiplier minus 1 to a start of 1 (startAtOne) or 0.
    virtual float GetAllCostumesPayoutMultiplier(const AbstractBusinessData& business,
                                                 bool startAtOne) const = 0;
    virtual float GetAllCostumesTimerReductionMultiplier(const AbstractBusinessData& business,
                                                         bool startAtOne) const = 0;
};
