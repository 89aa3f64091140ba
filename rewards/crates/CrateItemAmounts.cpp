/*
 * Does the arithmetic behind crate amounts: drawing a quantity from a range, converting between
 * shards and cards, and weighting and picking random cards. Inputs outside the expected range are
 * replaced by a usable value, and those of amounts are also logged under the caller's `what` text.
 * Amounts pass through SafeAmount first and HeldCount last, so a count comes out between 0 and the
 * 32-bit limit. RandomCardWeight may return a negative weight, which PickWeighted accepts.
 */
#include "rewards/crates/CrateItemAmounts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Debug.h"
#include "data/records/CostRecords.h"
#include "engine/Random.h"

namespace CrateItemAmounts {

namespace {

constexpr double kCountLimit = double(std::numeric_limits<int32_t>::max());

// The limit is tested while the value is still a double, because casting an out-of-range double to
// int32_t is undefined. The value must not be NaN, which the callers ensure through SafeAmount.
int32_t HeldCount(double value, const std::string& what) {
    if (value >= kCountLimit) {
        if (value > kCountLimit)
            Moorfield::Core::Debug::LogError(what + ": " + std::to_string(value) +
                                             " is above the 32-bit limit; held at the limit");
        return std::numeric_limits<int32_t>::max();
    }
    return int32_t(value);
}

double SafeShardsPerCard(double shardsPerCard, const std::string& what) {
    if (!std::isfinite(shardsPerCard) || shardsPerCard < 1) {
        Moorfield::Core::Debug::LogError(what + ": shards per card " + std::to_string(shardsPerCard) +
                                         " is not a number of at least 1; 1 is used");
        return 1;
    }
    return shardsPerCard;
}

}  // namespace

double SafeAmount(double value, const std::string& what) {
    if (std::isfinite(value) && value >= 0)
        return value;
    Moorfield::Core::Debug::LogError(what + ": " + std::to_string(value) +
                                     " is not a finite amount of at least 0; it counts as 0");
    return 0;
}

// The bounds may come in either order. From 10 and 20 with r = 0.25 the result is 12.5, and a NaN
// r fails the first test and counts as 0.
double DrawBetween(double first, double second, double r, const std::string& what) {
    const double a = SafeAmount(first, what + " (minimum)");
    const double b = SafeAmount(second, what + " (maximum)");
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    if (!(r > 0))
        r = 0;
    if (r > 1)
        r = 1;
    // Both bounds are finite and at least 0, so hi - lo cannot overflow.
    return std::clamp(lo + (hi - lo) * r, lo, hi);
}

double DrawBetween(double first, double second, const std::string& what) {
    return DrawBetween(first, second, double(Engine::Random::value()), what);
}

int32_t WholeCount(double quantity, const std::string& what) {
    return HeldCount(std::trunc(SafeAmount(quantity, what)), what);
}

// Rounds up, so a started card counts as whole: 25 shards at 10 per card give 3 cards.
int32_t ShardsToCards(double shards, double shardsPerCard, const std::string& what) {
    const double held = SafeAmount(shards, what + " (shards)");
    return HeldCount(std::ceil(held / SafeShardsPerCard(shardsPerCard, what)), what);
}

int32_t CardsToShards(double cards, double shardsPerCard, const std::string& what) {
    const double held = SafeAmount(cards, what + " (cards)");
    return HeldCount(std::ceil(SafeShardsPerCard(shardsPerCard, what) * held), what);
}

float RandomCardWeight(const RandomCardWeighting& weighting, int32_t level, float average,
                       bool* rampGuarded) {
    // With a positive degree only the side of the average on which the level lies contributes.
    // Base 10, above weight 4, above ramp 5, degree 2, level 8 and average 3 give 10 - 4 * (5 /
    // 5)^2 = 6.
    const float degree = weighting.curveDegree();
    auto term = [&](float weight, float distance, float ramp) -> float {
        if (!(ramp > 0) || !std::isfinite(ramp)) {
            // The flag is only ever raised here, so the caller must clear it beforehand. Both
            // terms are evaluated, so either ramp can raise it whatever the level.
            if (rampGuarded != nullptr)
                *rampGuarded = true;
            return 0.0f;
        }
        return weight * std::pow(std::max(distance, 0.0f) / ramp, degree);
    };
    const float L = float(level);
    const float w = weighting.baseWeight() -
                    term(weighting.aboveWeight(), L - average, weighting.aboveRampRate()) +
                    term(weighting.belowWeight(), average - L, weighting.belowRampRate());
    return std::isfinite(w) ? w : 0.0f;
}

int32_t PickWeighted(std::vector<double> weights, double r) {
    if (weights.empty())
        return -1;
    // Starting from 0 means that weights shift only when one is negative: -2, 1, 3 become 0, 3, 5.
    // With r = 0.5 the target is 4, the running sum goes 0, 3, 8, and index 2 is picked.
    double lowest = 0;
    for (double& weight : weights) {
        if (!std::isfinite(weight))
            weight = 0;
        lowest = std::min(lowest, weight);
    }
    double sum = 0;
    for (double& weight : weights) {
        weight -= lowest;
        sum += weight;
    }
    if (!(r > 0))
        r = 0;
    if (r > 1)
        r = 1;
    const int32_t count =
        int32_t(std::min<size_t>(weights.size(), size_t(std::numeric_limits<int32_t>::max())));
    // Without a usable sum the candidates are equally likely: four of them with r = 0.6 give index
    // 2. The cap at count - 1 is for r = 1, which would land one past the end.
    if (!(sum > 0) || !std::isfinite(sum))
        return std::min(int32_t(r * double(count)), count - 1);
    const double target = sum * r;
    double running = 0;
    for (int32_t i = 0; i < count; ++i) {
        running += weights[size_t(i)];
        if (target <= running)
            return i;
    }
    // Rounding left the walk short of the target: the last candidate with weight.
    for (int32_t i = count - 1; i >= 0; --i)
        if (weights[size_t(i)] > 0)
            return i;
    return count - 1;
}

}  // namespace CrateItemAmounts
