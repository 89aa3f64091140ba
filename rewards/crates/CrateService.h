#pragma once
// The crates as the other subsystems open them (the CrateContents port):
// answers from the crate definitions. Also the hints that goals and the season
// store read of a crate's characters, which need the player's collection.
// Installed by the boot.
//
// Threading: main thread.

#include <vector>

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
    // Whether a row of positive weight would unlock a character the player lacks.
    static bool ContainsUnlockedCharacter(const CrateData& crate) {
        return GetUnlockedCharacterData(crate) != nullptr;
    }
    // The character of the first such row; null without one.
    static const CharacterData* GetUnlockedCharacterData(const CrateData& crate);
};
