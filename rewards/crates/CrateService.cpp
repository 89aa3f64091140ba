#include "rewards/crates/CrateService.h"

#include <algorithm>
#include <utility>

#include "characters/records/UnlockCrateItemKinds.h"
#include "data/records/CrateItemKinds.h"
#include "player/ports/PlayerCollection.h"

namespace {

bool IsUnlocked(const CharacterData& character) {
    const PlayerCollection* collection = PlayerCollection::instance();
    return collection != nullptr && collection->IsUnlocked(UpgradeableType::Character, character);
}

// The characters of the character rows of that rarity that pass `keep`,
// heaviest row first.
template <class Keep>
std::vector<const CharacterData*> CharactersByWeight(const CrateData& crate, ItemRarity rarity, Keep keep) {
    std::vector<std::pair<double, const CharacterData*>> weighted;
    for (const WeightedCrateContents& row : crate.contents()) {
        const auto* item = dynamic_cast<const CharacterCrateItemData*>(row.item.get());
        const CharacterData* character = item ? item->characterData() : nullptr;
        if (character == nullptr || character->GetRarity() != rarity || !keep(*character))
            continue;
        weighted.emplace_back(CrateData::RowWeight(row), character);
    }
    std::stable_sort(weighted.begin(), weighted.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<const CharacterData*> characters;
    for (const auto& [weight, character] : weighted)
        characters.push_back(character);
    return characters;
}

}  // namespace

std::vector<const CharacterData*> CrateService::GetCharacterUnlocksByRarity(const CrateData& crate,
                                                                            ItemRarity rarity) {
    return CharactersByWeight(crate, rarity,
                              [](const CharacterData& character) { return !IsUnlocked(character); });
}

std::vector<const CharacterData*> CrateService::GetCharacterCardsByRarity(const CrateData& crate,
                                                                          ItemRarity rarity,
                                                                          bool ignoreIsUnlocked) {
    return CharactersByWeight(crate, rarity, [ignoreIsUnlocked](const CharacterData& character) {
        return ignoreIsUnlocked || IsUnlocked(character);
    });
}

const CharacterData* CrateService::GetUnlockedCharacterData(const CrateData& crate) {
    for (const WeightedCrateContents& row : crate.contents()) {
        const auto* item = dynamic_cast<const CharacterCrateItemData*>(row.item.get());
        const CharacterData* character = item ? item->characterData() : nullptr;
        if (character != nullptr && row.weight && CrateData::RowWeight(row) > 0 && !IsUnlocked(*character))
            return character;
    }
    return nullptr;
}
