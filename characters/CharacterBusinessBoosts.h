#pragma once
// CharacterBusinessBoosts: the businesses' boosts (BusinessBoosts) from the
// characters the player owns now, read from the player's collection at each
// call: each character's payout or timer multiplier when it upgrades the
// business (or every business), and its costumes' bonuses.
//
// Threading: main thread.

#include "economy/ports/BusinessBoosts.h"

class CharacterBusinessBoosts final : public BusinessBoosts {
public:
    double Apply(double base, UpgradePerkType type, const AbstractBusinessData& business,
                 const std::string* previousLevelOf) const override;
};
