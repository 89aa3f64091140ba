/*
 * Walks a character's costumes and gathers the perks that apply to one business or, for null, to
 * tap power. A costume has to carry bonuses, be unlocked and have an owned record, whose level
 * decides how many perks each bonus gives. Perks are listed as found, without merging, so equal
 * ones from two costumes both count.
 */
#include "characters/CostumePerks.h"

#include <exception>

#include "core/Debug.h"
#include "economy/records/CharacterData.h"
#include "player/ports/PlayerCollection.h"

std::vector<UpgradePerk> CollectCostumePerks(const AbstractCharacterData& data,
                                             const AbstractBusinessData* business) {
    std::vector<UpgradePerk> perks;
    const PlayerCollection* collection = PlayerCollection::instance();
    if (collection == nullptr)
        return perks;
    // The costume list is read once and kept; reading it changes nothing else.
    auto& character = const_cast<AbstractCharacterData&>(data);
    for (const std::shared_ptr<CostumeData>& costume : character.allCostumeData()) {
        if (costume == nullptr || !costume->HasBonuses() ||
            !collection->IsUnlocked(UpgradeableType::Costume, *costume))
            continue;
        const std::shared_ptr<IUpgradeable> owned =
            collection->GetUpgradeableFromData(UpgradeableType::Costume, *costume);
        // The level is read from the owned record, so an unlocked costume without one is passed
        // over.
        if (owned == nullptr)
            continue;
        const int32_t level = owned->GetUpgradeLevel();
        for (const std::shared_ptr<CostumeBonusData>& bonus : costume->bonuses()) {
            // Stays false when CanInfluence throws: that bonus is skipped, and the remaining
            // bonuses and costumes are still collected.
            bool influences = false;
            try {
                influences = bonus->CanInfluence(business);
            } catch (const std::exception& e) {
                // A bonus the design data gave no usable influence adds nothing.
                Moorfield::Core::Debug::LogError(std::string("[Costume] ") + e.what());
            }
            if (!influences)
                continue;
            for (const UpgradePerk& perk : bonus->GetPerksUpToUpgradeLevel(level))
                perks.push_back(perk);
        }
    }
    return perks;
}
