#pragma once
// The numbers behind crate items: the guard every amount from design data or a
// reward passes, the quantity draw between two bounds, the whole counts of
// cards and shards, the shard-to-card exchange of the fallbacks and the
// weights of random cards. Each amount that is NaN, infinite or negative is
// refused (counted as 0) with a logged error, so no item ever gives more than
// its data can mean.
//
// Threading: main thread (the draw reads the engine's shared generator).

#include <cstdint>
#include <string>
#include <vector>

class RandomCardWeighting;

namespace CrateItemAmounts {

// The value when it is a finite number of at least 0; otherwise 0, with an
// error naming `what` (who asked and which amount).
double SafeAmount(double value, const std::string& what);

// lo + (hi - lo) x r over the two bounds ordered, each bound guarded first;
// r is held in [0, 1] (a value that is not a number counts as 0).
double DrawBetween(double first, double second, double r, const std::string& what);
// The same with r from the engine's shared generator.
double DrawBetween(double first, double second, const std::string& what);

// The whole number of things a quantity gives: truncated toward zero, 0 for an
// amount the guard refuses, held at the 32-bit limit (logged) above it.
int32_t WholeCount(double quantity, const std::string& what);

// Cards that replace `shards` shards at `shardsPerCard` shards to a card:
// ceil(shards / shardsPerCard). A guarded value of 0 shards gives 0; shards
// per card below 1 (or refused) count as 1, logged; the result is held at the
// 32-bit limit.
int32_t ShardsToCards(double shards, double shardsPerCard, const std::string& what);
// Shards worth `cards` cards: ceil(shardsPerCard x cards), guarded the same
// way.
int32_t CardsToShards(double cards, double shardsPerCard, const std::string& what);

// The weight of one upgradeable at level `level` against the average level
// `average`:
//   base - above x (max(L - T, 0) / aboveRamp)^degree
//        + below x (max(T - L, 0) / belowRamp)^degree.
// A ramp rate of 0 or less, or one that is no finite number, makes its term 0
// (`rampGuarded` is set so that the caller logs once per weighting); a weight
// that is not finite is 0.
float RandomCardWeight(const RandomCardWeighting& weighting, int32_t level, float average, bool* rampGuarded);

// The index a weighted pick takes among `weights` for r in [0, 1]: weights
// that are not finite count as 0; when the smallest is below 0 every weight is
// raised by its opposite (so the lowest weighs 0); then the first index whose
// running total reaches sum x r. When no weight is left (the sum is 0) every
// index is equally likely (by r). -1 for an empty list.
int32_t PickWeighted(std::vector<double> weights, double r);

}  // namespace CrateItemAmounts
