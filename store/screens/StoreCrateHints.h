#pragma once
// The hints a store crate card shows of its crate: the characters and
// businesses an opening may give, as the season's store entry looks them up
// (each look-up gives the index-th match, heaviest row first, or none).
// They read the player's collection, so they live here rather than on the
// season's record.
//
// Threading: main thread.

#include <cstdint>
#include <memory>

#include "data/records/ItemRarity.h"
#include "goals/records/SeasonData.h"

class IProgressData;

namespace StoreCrateHints {

using Entry = SeasonData::SeasonalStoreCrateData;
using Hint = std::shared_ptr<const IProgressData>;

// Characters of the crate's character rows of that rarity the player lacks.
Hint GetLockedCharacterByRarity(const Entry& entry, ItemRarity rarity, int32_t index);
// Candidates of its random character rows of that rarity the player lacks.
Hint GetLockedRandomCharacterByRarity(const Entry& entry, ItemRarity rarity, int32_t index);
// The same two among the characters the player owns.
Hint GetUnlockedCharacterByRarity(const Entry& entry, ItemRarity rarity, int32_t index);
Hint GetUnlockedRandomCharacterByRarity(const Entry& entry, ItemRarity rarity, int32_t index);
// Purchased businesses its random card rows of that rarity may give cards of.
Hint GetUnlockedRandomBusinessByRarity(const Entry& entry, ItemRarity rarity, int32_t index);

// The index-th hint of the entry's crate: a locked character (unless
// skipLocked), else an owned one, else a business, in a fixed order of
// look-ups and rarities; none when nothing matches.
Hint GetHintCharacterOrBusiness(const Entry& entry, int32_t index, bool skipLocked);

}  // namespace StoreCrateHints
