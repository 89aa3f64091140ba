#pragma once
// The perks a character's unlocked costumes give: for each costume with
// bonuses that the player owns, the perks of its levels 1 to the player's
// costume level, of each bonus that acts on the business (null business: tap
// power), in list order.
//
// Threading: main thread.

#include <vector>

#include "characters/records/UpgradePerk.h"

class AbstractBusinessData;
class AbstractCharacterData;

std::vector<UpgradePerk> CollectCostumePerks(const AbstractCharacterData& data,
                                             const AbstractBusinessData* business);
