#pragma once
// The crates as the other subsystems open them (the CrateContents port):
// answers from the crate definitions. Also the hints that goals and the season
// store read of a crate's characters, which need the player's collection.
// Installed by the boot.
//
// Threading: main thread.

#include <memory>
#include <utility>
#include <vector>

#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "rewards/ports/CrateContents.h"
#include "rewards/records/CrateData.h"

class CrateService final : public CrateContents {
public:
    CrateType GetCrateType(const CrateData& crate) const override { return crate.crateType(); }
    std::vector<std::shared_ptr<CrateItemDataBase>> GetCrateWeightedContents(
        const CrateData& crate, bool ignoreUnlockFiltering) override {
        return crate.GetCrateWeightedContents(ignoreUnlockFiltering);
    }

    // The characters of the crate's character rows of that rarity that the
    // player has not unlocked, heaviest row first (rows of equal weight in row
    // order). Without the player's collection every character counts as locked.
    static std::vector<const CharacterData*> GetCharacterUnlocksByRarity(const CrateData& crate,
                                                                         ItemRarity rarity);
    // The same for characters the player has unlocked, or all with ignoreIsUnlocked.
    static std::vector<const CharacterData*> GetCharacterCardsByRarity(const CrateData& crate,
                                                                       ItemRarity rarity,
                                                                       bool ignoreIsUnlocked);
    // The hints of the random rows, each candidate with its row's weight,
    // heaviest row first (rows of equal weight in row order); only rows whose
    // weight is above 0 count. Unlocks: the candidates of each random
    // character row of exactly that rarity that the player can unlock and has
    // not. Cards: those the player has unlocked, or every character of the
    // rarity with ignoreIsUnlocked. Businesses: the purchased businesses a
    // random card row of exactly that rarity that includes business cards
    // could give (none without the random cards' sources or the rarity's
    // weighting).
    using WeightedCharacter = std::pair<std::shared_ptr<CharacterData>, double>;
    using WeightedBusiness = std::pair<std::shared_ptr<BusinessData>, double>;
    static std::vector<WeightedCharacter> GetRandomCharacterUnlocksByRarity(const CrateData& crate,
                                                                            ItemRarity rarity);
    static std::vector<WeightedCharacter> GetRandomCharacterCardsByRarity(const CrateData& crate,
                                                                          ItemRarity rarity,
                                                                          bool ignoreIsUnlocked);
    static std::vector<WeightedBusiness> GetRandomBusinessByRarity(const CrateData& crate, ItemRarity rarity);
    // Whether a row of positive weight would unlock a character the player lacks.
    static bool ContainsUnlockedCharacter(const CrateData& crate) {
        return GetUnlockedCharacterData(crate) != nullptr;
    }
    // The character of the first such row; null without one.
    static const CharacterData* GetUnlockedCharacterData(const CrateData& crate);
};
