/*
 * Answers which characters or businesses a crate can give at a rarity, and which character it
 * would newly unlock. Two templates do the shared work: CharactersByWeight reads rows that name
 * one character, and RandomByWeight expands rows that stand for a group of candidates. Both sort
 * by row weight, heaviest first. The public methods supply the filter, mostly whether the player
 * has unlocked the character. Nothing is drawn or given here.
 */
#include "rewards/crates/CrateService.h"

#include <algorithm>
#include <utility>

#include "characters/records/UnlockCrateItemKinds.h"
#include "data/records/CrateItemKinds.h"
#include "player/ports/PlayerCollection.h"
#include "rewards/crates/RandomCardCrateItem.h"
#include "rewards/crates/RandomUnlockCrateItems.h"

namespace {

// Without a collection each character counts as locked: the unlock queries then keep them all, and
// the card queries keep none unless told to ignore the unlock state.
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
        // The cast gives null both for an empty row and for an item of another kind, so the one
        // null test below covers each case.
        const auto* item = dynamic_cast<const CharacterCrateItemData*>(row.item.get());
        const CharacterData* character = item ? item->characterData() : nullptr;
        if (character == nullptr || character->GetRarity() != rarity || !keep(*character))
            continue;
        // Weight only sets the order here; a row is not dropped for it, unlike in RandomByWeight.
        weighted.emplace_back(CrateData::RowWeight(row), character);
    }
    // The stable sort keeps row order among equal weights: A at 1, B at 3 and C at 3 come out as
    // B, C, A.
    std::stable_sort(weighted.begin(), weighted.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // The result holds plain pointers that take no ownership, so callers must not keep them longer
    // than the character data lives.
    std::vector<const CharacterData*> characters;
    for (const auto& [weight, character] : weighted)
        characters.push_back(character);
    return characters;
}

// The candidates of every row of positive weight, each with its row's
// weight, heaviest first (a stable sort keeps row order among equals).
template <class Data, class Candidates>
std::vector<std::pair<std::shared_ptr<Data>, double>> RandomByWeight(const CrateData& crate,
                                                                     Candidates candidates) {
    std::vector<std::pair<std::shared_ptr<Data>, double>> weighted;
    for (const WeightedCrateContents& row : crate.contents()) {
        // Both pointers to the row's data are tested first, as the item is dereferenced below.
        if (!row.weight || row.item == nullptr)
            continue;
        const double weight = CrateData::RowWeight(row);
        // Written as a negation so that a weight of NaN is skipped together with 0 and negative
        // ones.
        if (!(weight > 0))
            continue;
        // Each candidate gets the row's full weight, not a share of it: a row of weight 2 with A
        // and B, then one of weight 5 with C, gives C 5, A 2, B 2. A candidate found through two
        // rows is listed twice. Candidates are moved out, so the callback must return a list of
        // its own.
        for (std::shared_ptr<Data>& candidate : candidates(*row.item))
            if (candidate != nullptr)
                weighted.emplace_back(std::move(candidate), weight);
    }
    std::stable_sort(weighted.begin(), weighted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return weighted;
}

// The random character row of exactly that rarity the item is; null otherwise.
const GameRandomCharacterCrateItem* RandomCharacterRow(const CrateItemDataBase& item, ItemRarity rarity) {
    const auto* random = dynamic_cast<const GameRandomCharacterCrateItem*>(&item);
    // The rarity must match exactly; a row of a higher or lower one gives null and so adds no
    // candidates.
    return random != nullptr && random->_rarity == rarity ? random : nullptr;
}

}  // namespace

std::vector<CrateService::WeightedCharacter> CrateService::GetRandomCharacterUnlocksByRarity(
    const CrateData& crate, ItemRarity rarity) {
    // Starts from the unlocks the row itself reports as available and then drops those the player
    // already has.
    return RandomByWeight<CharacterData>(crate, [rarity](const CrateItemDataBase& item) {
        std::vector<std::shared_ptr<CharacterData>> found;
        if (const GameRandomCharacterCrateItem* random = RandomCharacterRow(item, rarity))
            for (std::shared_ptr<CharacterData>& character : random->GetAvailableUnlocks())
                if (character != nullptr && !IsUnlocked(*character))
                    found.push_back(std::move(character));
        return found;
    });
}

std::vector<CrateService::WeightedCharacter> CrateService::GetRandomCharacterCardsByRarity(
    const CrateData& crate, ItemRarity rarity, bool ignoreIsUnlocked) {
    // Starts from all the characters the row lists for its rarity, since cards are for characters
    // already unlocked; `ignoreIsUnlocked` lets locked ones through too.
    return RandomByWeight<CharacterData>(crate, [rarity, ignoreIsUnlocked](const CrateItemDataBase& item) {
        std::vector<std::shared_ptr<CharacterData>> found;
        if (const GameRandomCharacterCrateItem* random = RandomCharacterRow(item, rarity))
            for (std::shared_ptr<CharacterData>& character : random->GetCharactersOfRarity())
                if (character != nullptr && (ignoreIsUnlocked || IsUnlocked(*character)))
                    found.push_back(std::move(character));
        return found;
    });
}

std::vector<CrateService::WeightedBusiness> CrateService::GetRandomBusinessByRarity(const CrateData& crate,
                                                                                    ItemRarity rarity) {
    const RandomCards::Sources& sources = RandomCards::Sources::installed();
    // An empty `weighting` function must not be called, so it counts as having no weighting for
    // the rarity.
    const std::optional<RandomCardWeighting> weighting =
        sources.weighting ? sources.weighting(rarity) : std::nullopt;
    // Without a list of businesses or a weighting there is nothing to choose from, and the result
    // is empty.
    if (!sources.businesses || !weighting)
        return {};
    // Fetched once before the rows are walked, so each matching row chooses from the same list.
    // The callback may hold it by reference because RandomByWeight finishes with it before
    // returning.
    const std::vector<std::shared_ptr<IUpgradeable>> businesses = sources.businesses();
    return RandomByWeight<BusinessData>(crate, [&](const CrateItemDataBase& item) {
        std::vector<std::shared_ptr<BusinessData>> found;
        const auto* random = dynamic_cast<const RandomCardCrateItemData*>(&item);
        // Only rows that include business cards count, whatever other cards they also include.
        if (random == nullptr || random->_rarity != rarity || !random->_includeBusinessCards)
            return found;
        // The candidates' own data decides what is kept: anything that is not a BusinessData is
        // dropped. The weight returned beside a business is the crate row's, not one from the
        // candidate.
        for (RandomCards::Candidate& candidate :
             RandomCards::GetAvailableCards(rarity, businesses, *weighting, nullptr))
            if (auto business = std::dynamic_pointer_cast<BusinessData>(candidate.data))
                found.push_back(std::move(business));
        return found;
    });
}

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

// Returns a character the player has not unlocked yet: the first one in row order, not the
// heaviest. Null means no row of positive weight names such a character.
const CharacterData* CrateService::GetUnlockedCharacterData(const CrateData& crate) {
    for (const WeightedCrateContents& row : crate.contents()) {
        const auto* item = dynamic_cast<const CharacterCrateItemData*>(row.item.get());
        const CharacterData* character = item ? item->characterData() : nullptr;
        // The weight is tested for being set before RowWeight is compared, and the player's
        // collection is asked last, only for rows that could give their character.
        if (character != nullptr && row.weight && CrateData::RowWeight(row) > 0 && !IsUnlocked(*character))
            return character;
    }
    return nullptr;
}
