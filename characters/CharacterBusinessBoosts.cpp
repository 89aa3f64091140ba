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
    if (costumes > 0)
        result *= costumes;
    return result;
}
