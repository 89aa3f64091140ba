#pragma once
// The perks a character's costumes give: what the character's costume totals
// (payout, timer reduction, tap power) add up.
//
// Threading: main thread.

#include <vector>

#include "economy/records/UpgradePerk.h"

class AbstractBusinessData;
class AbstractCharacterData;

// The perks of the character's unlocked costumes that carry bonuses, in
// costume order: for each bonus that can influence `business` (null: tap
// power), its perks of levels 1 to the player's level of that costume. Empty
// without a player service or when the player owns no such costume.
std::vector<UpgradePerk> CollectCostumePerks(const AbstractCharacterData& data,
                                             const AbstractBusinessData* business);
