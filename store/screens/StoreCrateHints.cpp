/*
 * Picks the character or business a crate card shows as a hint, by asking CrateService for lists
 * of matches and taking one by index. The five small look-ups differ in the list they ask for, and
 * GetHintCharacterOrBusiness tries them in a fixed order until one answers. No state is kept, and
 * a missing crate or an index out of range gives an empty hint.
 */
#include "store/screens/StoreCrateHints.h"

#include <utility>
#include <vector>

#include "data/records/IProgressData.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "rewards/crates/CrateService.h"
#include "rewards/records/CrateData.h"

namespace StoreCrateHints {

namespace {

// The shared handle of a design asset; a non-owning one for an asset no
// shared pointer holds (its owner, the data manager, outlives the card).
Hint HintOfCharacter(const CharacterData* character) {
    if (character == nullptr)
        return nullptr;
    // Shares ownership with the asset's existing owner while pointing at its IProgressData part.
    // lock() gives null when no shared pointer owns the asset.
    if (std::shared_ptr<const Engine::Asset> owned = character->weak_from_this().lock())
        return Hint(owned, static_cast<const IProgressData*>(character));
    // An aliasing pointer with an empty owner: its use count is 0, yet it holds an address and so
    // tests as true. It does not keep the character alive.
    return Hint(std::shared_ptr<const IProgressData>(), character);
}

// For lists of pairs whose first member is a shared handle. The result is a copy of that handle,
// so it stays valid after the temporary list is gone.
template <class List>
Hint HintAt(const List& list, int32_t index) {
    if (index < 0 || size_t(index) >= list.size())
        return nullptr;
    return list[size_t(index)].first;
}

Hint CharacterAt(const std::vector<const CharacterData*>& list, int32_t index) {
    if (index < 0 || size_t(index) >= list.size())
        return nullptr;
    return HintOfCharacter(list[size_t(index)]);
}

}  // namespace

Hint GetLockedCharacterByRarity(const Entry& entry, ItemRarity rarity, int32_t index) {
    const std::shared_ptr<CrateData> crate = entry.crateData();
    return crate ? CharacterAt(CrateService::GetCharacterUnlocksByRarity(*crate, rarity), index) : nullptr;
}

Hint GetLockedRandomCharacterByRarity(const Entry& entry, ItemRarity rarity, int32_t index) {
    const std::shared_ptr<CrateData> crate = entry.crateData();
    return crate ? HintAt(CrateService::GetRandomCharacterUnlocksByRarity(*crate, rarity), index) : nullptr;
}

Hint GetUnlockedCharacterByRarity(const Entry& entry, ItemRarity rarity, int32_t index) {
    const std::shared_ptr<CrateData> crate = entry.crateData();
    return crate ? CharacterAt(CrateService::GetCharacterCardsByRarity(*crate, rarity, false), index)
                 : nullptr;
}

Hint GetUnlockedRandomCharacterByRarity(const Entry& entry, ItemRarity rarity, int32_t index) {
    const std::shared_ptr<CrateData> crate = entry.crateData();
    return crate ? HintAt(CrateService::GetRandomCharacterCardsByRarity(*crate, rarity, false), index)
                 : nullptr;
}

Hint GetUnlockedRandomBusinessByRarity(const Entry& entry, ItemRarity rarity, int32_t index) {
    const std::shared_ptr<CrateData> crate = entry.crateData();
    return crate ? HintAt(CrateService::GetRandomBusinessByRarity(*crate, rarity), index) : nullptr;
}

// The index counts within each look-up's own list, not across them. With index 1, one locked Rare
// character and two locked Epic ones, the Rare list has no second entry, and if the random Rare
// rows have none either, the second Epic character is returned.
Hint GetHintCharacterOrBusiness(const Entry& entry, int32_t index, bool skipLocked) {
    using Lookup = Hint (*)(const Entry&, ItemRarity, int32_t);
    struct Step {
        Lookup lookup;
        ItemRarity rarity;
        bool locked;
    };
    constexpr ItemRarity Common = ItemRarity::Common, Rare = ItemRarity::Rare, Epic = ItemRarity::Epic;
    // The order is the priority. Rare leads among the characters, Epic among the businesses; the
    // flag marks the six steps that skipLocked passes over.
    const Step steps[] = {
        {&GetLockedCharacterByRarity, Rare, true},
        {&GetLockedRandomCharacterByRarity, Rare, true},
        {&GetLockedCharacterByRarity, Epic, true},
        {&GetLockedCharacterByRarity, Common, true},
        {&GetLockedRandomCharacterByRarity, Epic, true},
        {&GetLockedRandomCharacterByRarity, Common, true},
        {&GetUnlockedCharacterByRarity, Rare, false},
        {&GetUnlockedCharacterByRarity, Epic, false},
        {&GetUnlockedCharacterByRarity, Common, false},
        {&GetUnlockedRandomCharacterByRarity, Rare, false},
        {&GetUnlockedRandomCharacterByRarity, Epic, false},
        {&GetUnlockedRandomCharacterByRarity, Common, false},
        {&GetUnlockedRandomBusinessByRarity, Epic, false},
        {&GetUnlockedRandomBusinessByRarity, Rare, false},
        {&GetUnlockedRandomBusinessByRarity, Common, false},
    };
    for (const Step& step : steps) {
        if (step.locked && skipLocked)
            continue;
        // Look-ups run one by one, so the lists of later steps are not built once a hint is found.
        if (Hint hint = step.lookup(entry, step.rarity, index))
            return hint;
    }
    return nullptr;
}

}  // namespace StoreCrateHints
