#pragma once
// Exact drop odds of crates: for every item, the chance in percent that it is
// among `draws` items drawn one after another without replacement, each draw
// taking a remaining item with probability proportional to its weight. The
// chance sums the probability of every ordered sequence of draws, in single
// precision.
//
// Items of zero (or negative, or not-a-number) weight are never drawn: their
// chance is 0, and the draws are spread over the items that can be drawn. When
// no item can be drawn at all, every chance is 0 and an error is logged (the
// odds never turn into not-a-number). The weighted picks below follow the same
// rule: no pick (-1) and an error when nothing can be drawn.
//
// Threading: any thread (the picks use Engine::Random, which serialises draws).

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/Debug.h"
#include "core/collections/ArrayExtensions.h"
#include "core/rewards/WeightedDropItem.h"
#include "engine/DateTimeErrors.h"
#include "engine/Random.h"

class GachaUtilities {
public:
    GachaUtilities() = default;

    // Throws std::out_of_range "Drawing more items that provided list
    // supports." when draws exceed the items, ArgumentOutOfRangeException for
    // negative draws.
    template <class TItem, class TWeightedItem>
    static std::vector<WeightedItemDropRate<TItem, TWeightedItem>> CalculateDropRates(
        const std::vector<TWeightedItem>& items, int32_t draws) {
        if (draws < 0)
            throw Engine::ArgumentOutOfRangeException("The number of draws must be 0 or more.");
        if (items.size() < size_t(draws))
            throw std::out_of_range("Drawing more items that provided list supports.");
        std::vector<float> rates(items.size(), 0.0f);
        const std::vector<int32_t> drawable = Drawable(items);
        if (drawable.empty() && draws > 0) {
            Moorfield::Core::Debug::LogError(
                "[GachaUtilities] No item has a positive weight; every drop chance is 0");
        } else {
            float total = 0;
            for (const int32_t index : drawable)
                total += items[size_t(index)].weight();
            const int32_t reachable = std::min<int32_t>(draws, int32_t(drawable.size()));
            for (const std::vector<int32_t>& sequence : ArrayExtensions::Permutations(drawable, reachable)) {
                const float rate = GetRate(items, sequence, total);
                for (const int32_t index : sequence)
                    rates[size_t(index)] += rate;
            }
        }
        std::vector<WeightedItemDropRate<TItem, TWeightedItem>> result;
        result.reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            result.emplace_back(rates[i] * 100.0f, items[i]);
        return result;
    }

    // One weighted pick: the index of the item drawn, or -1 (logged) when no
    // item can be drawn.
    template <class TWeightedItem>
    static int32_t PickIndex(const std::vector<TWeightedItem>& items) {
        std::vector<bool> taken(items.size(), false);
        return PickRemaining(items, taken);
    }

    // `draws` picks without replacement, in draw order; stops early (with the
    // error logged) when the items that can still be drawn run out.
    template <class TWeightedItem>
    static std::vector<int32_t> DrawWithoutReplacement(const std::vector<TWeightedItem>& items,
                                                       int32_t draws) {
        std::vector<bool> taken(items.size(), false);
        std::vector<int32_t> picks;
        for (int32_t i = 0; i < draws; ++i) {
            const int32_t pick = PickRemaining(items, taken);
            if (pick < 0)
                break;
            taken[size_t(pick)] = true;
            picks.push_back(pick);
        }
        return picks;
    }

    // n! / (n - k)!, in wrapping 64-bit arithmetic; n - k must be at least 1.
    static uint64_t NumberOfPermutations(uint64_t n, uint64_t k) { return Factorial(n) / Factorial(n - k); }
    // n x (n - 1) x ... x 2, wrapping past 20!; 1 for n = 1.
    static uint64_t Factorial(uint64_t n) {
        uint64_t result = 1;
        for (uint64_t factor = n; factor > 1; --factor)
            result *= factor;
        return result;
    }

private:
    static bool CanDraw(float weight) { return weight > 0 && std::isfinite(weight); }

    template <class TWeightedItem>
    static std::vector<int32_t> Drawable(const std::vector<TWeightedItem>& items) {
        std::vector<int32_t> indices;
        for (size_t i = 0; i < items.size(); ++i)
            if (CanDraw(items[i].weight()))
                indices.push_back(int32_t(i));
        return indices;
    }

    template <class TWeightedItem>
    static float GetRate(const std::vector<TWeightedItem>& items, const std::vector<int32_t>& sequence,
                         float total) {
        float result = 1;
        float remaining = total;
        for (const int32_t index : sequence) {
            const float weight = items[size_t(index)].weight();
            result *= weight / remaining;
            remaining -= weight;
        }
        return result;
    }

    template <class TWeightedItem>
    static int32_t PickRemaining(const std::vector<TWeightedItem>& items, const std::vector<bool>& taken) {
        double total = 0;
        int32_t last = -1;
        for (size_t i = 0; i < items.size(); ++i) {
            if (taken[i] || !CanDraw(items[i].weight()))
                continue;
            total += items[i].weight();
            last = int32_t(i);
        }
        if (last < 0) {
            Moorfield::Core::Debug::LogError(
                "[GachaUtilities] No item left with a positive weight; nothing is picked");
            return -1;
        }
        const double target = double(Engine::Random::value()) * total;
        double cumulative = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            if (taken[i] || !CanDraw(items[i].weight()))
                continue;
            cumulative += items[i].weight();
            if (target < cumulative)
                return int32_t(i);
        }
        return last;  // target == total
    }
};
