#include "characters/CostumePerks.h"

// Costume bonuses come with the costume model; until then no costume gives a perk.
std::vector<UpgradePerk> CollectCostumePerks(const AbstractCharacterData& data,
                                             const AbstractBusinessData* business) {
    (void)data;
    (void)business;
    return {};
}
