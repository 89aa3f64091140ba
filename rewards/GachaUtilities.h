#pragma once
// Exact drop odds of crates: for every item, the chance in percent that it is
// among `draws` items drawn one after another without replacement, each draw
// taking a remaining item with probability proportional to its weight. The
// chance sums the probability of every ordered sequence of draws, in single
// precision.
//
// A draw made while weight is left takes each remaining item with
// probability weight / weight left; a draw made when the weight left is 0
// (only zero-weight items remain) takes each remaining item with probability
// 1 / (number of items left). So a zero-weight item is drawn only once every
// item with weight is gone, and the odds never turn into not-a-number. A
// negative, not-a-number or infinite weight counts as 0 (logged). The
// weighted picks below follow the same rule; only an empty list gives no
// pick (-1, logged).
//
// Threading: any thread (the picks use Engine::Random, which serialises draws).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/Debug.h"
#include "core/collections/ArrayExtensions.h"
#include "engine/DateTimeErrors.h"
#include "engine/Random.h"
#include "rewards/records/WeightedDropItem.h"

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
        const std::vector<float> weights = Weights(items);
        float total = 0;
        for (const float weight : weights)
            total += weight;
        std::vector<int32_t> indices(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            indices[i] = int32_t(i);
        for (const std::vector<int32_t>& sequence : ArrayExtensions::Permutations(indices, draws)) {
            const float rate = GetRate(weights, sequence, total);
            for (const int32_t index : sequence)
                rates[size_t(index)] += rate;
        }
        std::vector<WeightedItemDropRate<TItem, TWeightedItem>> result;
        result.reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            result.emplace_back(rates[i] * 100.0f, items[i]);
        return result;
    }

    // One weighted pick: the index of the item drawn, or -1 (logged) for an
    // empty list.
    template <class TWeightedItem>
    static int32_t PickIndex(const std::vector<TWeightedItem>& items) {
        std::vector<bool> taken(items.size(), false);
        return PickRemaining(Weights(items), taken);
    }

    // `draws` picks without replacement, in draw order; stops early (with the
    // error logged) when the items run out.
    template <class TWeightedItem>
    static std::vector<int32_t> DrawWithoutReplacement(const std::vector<TWeightedItem>& items,
                                                       int32_t draws) {
        const std::vector<float> weights = Weights(items);
        std::vector<bool> taken(items.size(), false);
        std::vector<int32_t> picks;
        for (int32_t i = 0; i < draws; ++i) {
            const int32_t pick = PickRemaining(weights, taken);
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
    // The weights as drawn: a weight that is no usable number counts as 0.
    // When the sum would overflow a float, all are scaled down alike (the odds
    // depend on their ratios only).
    template <class TWeightedItem>
    static std::vector<float> Weights(const std::vector<TWeightedItem>& items) {
        std::vector<float> weights;
        weights.reserve(items.size());
        float largest = 0;
        bool invalid = false;
        for (const TWeightedItem& item : items) {
            const float weight = item.weight();
            const bool usable = weight >= 0 && std::isfinite(weight);
            invalid = invalid || !usable;
            weights.push_back(usable ? weight : 0.0f);
            largest = std::max(largest, weights.back());
        }
        if (invalid)
            Moorfield::Core::Debug::LogError(
                "[GachaUtilities] A weight is negative or not a finite number; it counts as 0");
        float total = 0;
        for (const float weight : weights)
            total += weight;
        if (!std::isfinite(total))
            for (float& weight : weights)
                weight /= largest;
        return weights;
    }

    // The probability of drawing exactly this sequence. The weight left is
    // counted down in single precision; once no item with weight is left it is
    // 0 whatever the rounding left over, and should the rounding reach 0
    // first, it is summed again from the items not drawn.
    static float GetRate(const std::vector<float>& weights, const std::vector<int32_t>& sequence,
                         float total) {
        size_t withWeight = 0;
        for (const float weight : weights)
            withWeight += weight > 0 ? 1 : 0;
        float result = 1;
        float remaining = total;
        size_t left = weights.size();
        for (size_t step = 0; step < sequence.size(); ++step) {
            const float weight = weights[size_t(sequence[step])];
            if (withWeight > 0 && !(remaining > 0))
                remaining = WeightNotDrawn(weights, sequence, step);
            if (withWeight > 0 && remaining > 0)
                result *= weight / remaining;
            else
                result *= 1.0f / float(left);
            remaining -= weight;
            withWeight -= weight > 0 ? 1 : 0;
            --left;
        }
        return result;
    }

    static float WeightNotDrawn(const std::vector<float>& weights, const std::vector<int32_t>& sequence,
                                size_t drawn) {
        std::vector<bool> taken(weights.size(), false);
        for (size_t step = 0; step < drawn; ++step)
            taken[size_t(sequence[step])] = true;
        float sum = 0;
        for (size_t i = 0; i < weights.size(); ++i)
            if (!taken[i])
                sum += weights[i];
        return sum;
    }

    static int32_t PickRemaining(const std::vector<float>& weights, const std::vector<bool>& taken) {
        double total = 0;
        size_t left = 0;
        for (size_t i = 0; i < weights.size(); ++i) {
            if (taken[i])
                continue;
            total += weights[i];
            ++left;
        }
        if (left == 0) {
            Moorfield::Core::Debug::LogError("[GachaUtilities] No item left to pick");
            return -1;
        }
        // With no weight left every remaining item is equally likely.
        const bool even = !(total > 0);
        const double target = double(Engine::Random::value()) * (even ? double(left) : total);
        double cumulative = 0;
        int32_t last = -1;
        for (size_t i = 0; i < weights.size(); ++i) {
            if (taken[i] || (!even && weights[i] == 0))
                continue;
            cumulative += even ? 1.0 : double(weights[i]);
            last = int32_t(i);
            if (target < cumulative)
                return last;
        }
        return last;  // target == total
    }
};
