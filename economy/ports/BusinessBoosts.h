#pragma once
// The boosts the player's characters and their costumes give a business's
// payout and production timer. The characters subsystem answers it and
// installs the instance; without one a business has only its renovation
// bonuses.
//
// Threading: main thread.

#include <string>

#include "data/records/UpgradePerkType.h"

class AbstractBusinessData;

class BusinessBoosts {
public:
    virtual ~BusinessBoosts() = default;

    // The installed boosts; null when none is installed.
    static BusinessBoosts* instance();
    static void SetInstance(BusinessBoosts* boosts);

    // `base` multiplied, in the collection's order, by the payout (Payout) or
    // timer (any other kind) multiplier of each owned character that upgrades
    // the business or every business, then by the sum of all owned
    // characters' costume bonuses for it when that sum is above 0. The
    // character whose data name is *previousLevelOf counts its payout at its
    // previous level (null: none does).
    virtual double Apply(double base, UpgradePerkType type, const AbstractBusinessData& business,
                         const std::string* previousLevelOf) const = 0;
};
