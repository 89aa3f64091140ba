#pragma once
// An owned character, as the businesses see it: its design data and the
// multipliers its upgrades and costumes give. The characters subsystem
// implements it.
//
// Threading: main thread.

#include <cstdint>
#include <string>

class AbstractBusinessData;
class CharacterData;

class Character {
public:
    virtual ~Character() = default;

    // The character's design data as a CharacterData; null when it is other data.
    virtual const CharacterData* characterData() const = 0;
    virtual std::string characterDataName() const = 0;

    // Its upgrade level (1 when first unlocked).
    virtual int32_t GetUpgradeLevel() const = 0;

    // The multipliers of its upgrade level, and the payout one a level lower.
    virtual double GetPayoutMultiplier() const = 0;
    virtual double GetTimerReductionMultiplier() const = 0;
    virtual double GetPreviousPayoutMultiplier() const = 0;

    // Its unlocked costumes' perks that act on the business, combined by adding
    // each multiplier minus 1 to a start of 1 (startAtOne) or 0.
    virtual float GetAllCostumesPayoutMultiplier(const AbstractBusinessData& business,
                                                 bool startAtOne) const = 0;
    virtual float GetAllCostumesTimerReductionMultiplier(const AbstractBusinessData& business,
                                                         bool startAtOne) const = 0;
};
