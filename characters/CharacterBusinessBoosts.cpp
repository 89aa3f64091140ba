#include "characters/CharacterBusinessBoosts.h"

#include <memory>

#include "economy/ports/ICharacter.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "player/ports/PlayerCollection.h"

double CharacterBusinessBoosts::Apply(double base, UpgradePerkType type, const AbstractBusinessData& business,
                                      const std::string* previousLevelOf) const {
    const PlayerCollection* collection = PlayerCollection::instance();
    if (collection == nullptr)
        return base;
    double result = base;
    const bool payout = type == UpgradePerkType::Payout;
    float costumes = 0.0f;
    for (const std::shared_ptr<ICharacter>& character : collection->characters()) {
        if (!character)
            continue;
        const CharacterData* characterData = character->characterData();
        if (characterData != nullptr &&
            (characterData->affectAllBusinesses() || characterData->upgradeBusinessData() == &business)) {
            if (!payout)
                result *= character->GetTimerReductionMultiplier();
            else if (previousLevelOf != nullptr && character->characterDataName() == *previousLevelOf)
                result *= character->GetPreviousPayoutMultiplier();
            else
                result *= character->GetPayoutMultiplier();
        }
        costumes += payout ? character->GetAllCostumesPayoutMultiplier(business, false)
                           : character->GetAllCostumesTimerReductionMultiplier(business, false);
    }
    // The costumes' perks add up as bonuses over the plain payout (each adds its
    // multiplier minus 1), so together they multiply by one plus their sum: a
    // costume of x1.25 pays a quarter more, never a quarter.
    if (costumes > 0)
        result *= 1.0 + double(costumes);
    return result;
}
