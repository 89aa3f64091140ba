#pragma once
// What a fallback generator's design data gives in place of an item that
// cannot be given as it is: an owned character, repeater or costume becomes
// cards of it, and shards of an owned unlock become its cards. The amounts
// are the generator's equations; an equation that is not set, or whose value
// is NaN, infinite or negative, counts as 0 (logged), so it replaces an item
// by nothing rather than by an unbounded amount.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>

#include "data/records/CrateItemFallbackGenerator.h"
#include "data/records/UpgradeableType.h"

class CrateItemDataBase;
class IProgressData;

namespace CrateItemFallbacks {

// Whether the player's progress holds the design data as that kind.
using Owned = std::function<bool(UpgradeableType, const IProgressData&)>;
// The current progress, through the player's collection (false without one).
Owned CurrentProgress();

// The card counts that replace an owned unlock.
double GetCharacterFallbackAmount(const CrateItemFallbackGenerator& generator);
double GetRepeaterFallbackAmount(const CrateItemFallbackGenerator& generator);
double GetCostumeFallbackAmount(const CrateItemFallbackGenerator& generator);
// Cards that replace `shards` shards: ceil(shards / shards per card).
int32_t GetShardFallbackAmount(const CrateItemFallbackGenerator& generator, double shards);
int32_t GetShardFallbackAmount(double shards, double shardsPerCard);
// Shards worth `cards` cards: ceil(shards per card x cards).
int32_t GetCardFallbackAmount(const CrateItemFallbackGenerator& generator, double cards);

// The item to give in place of `item` (possibly `item` itself), its quantity
// drawn. An owned character, repeater or costume gives cards of it at the
// generator's count; shards (other than generic ones) of an owned unlock give
// its cards, their shards exchanged at the generator's rate (a fresh draw of
// the shard quantity). Anything else is returned unchanged. Null stays null.
std::shared_ptr<CrateItemDataBase> GenerateFallback(const CrateItemFallbackGenerator& generator,
                                                    std::shared_ptr<CrateItemDataBase> item,
                                                    const Owned& owned = CurrentProgress());

}  // namespace CrateItemFallbacks
