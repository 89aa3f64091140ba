/*
 * Checks the weighted picking rules against odds worked out by hand. Two local helpers turn a list
 * of weights into items and items into percentages, so a table row reads as weights, a draw count
 * and the expected chances. The tests then cover weights with no usable value, bad draw counts,
 * the counting helpers, and the random picks themselves. The picks draw on the one engine-wide
 * random generator, so the tests that count hits seed it before they pick.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/DebugTools.h"
#include "engine/Log.h"
#include "engine/testing/LogCapture.h"
#include "rewards/GachaUtilities.h"

namespace gacha_test {

using Engine::LogType;
using Engine::Testing::LogCapture;

namespace {

// Each item carries its own position as payload, 0 for the first weight, so a picked index and an
// item's payload can be compared directly.
std::vector<IntWeightedDropItem> Items(std::initializer_list<float> weights) {
    std::vector<IntWeightedDropItem> items;
    int32_t index = 0;
    for (const float w : weights)
        items.emplace_back(w, index++);
    return items;
}

// Chances are percentages, one per item in input order. With several draws they add up to 100
// times the number of draws, because each is the chance that the item is among those drawn.
std::vector<float> Chances(const std::vector<IntWeightedDropItem>& items, int32_t draws) {
    std::vector<float> chances;
    for (const auto& rate : GachaUtilities::CalculateDropRates<int32_t, IntWeightedDropItem>(items, draws))
        chances.push_back(rate.chance());
    return chances;
}

}  // namespace

// The row 1, 1, 2 with two draws shows the sum. A light item comes first in 1/4 of cases, after
// the other light one in 1/4 x 1/3, and after the heavy one in 1/2 x 1/2, together 7/12. The heavy
// one gets 1/2 + 2 x 1/4 x 2/3 = 10/12. In the last row, 1e-10 + 1 rounds to 1 in a float, so
// subtracting the drawn 1 would leave 0 and hide the tiny weight still there; it has to beat the
// zero weight to the second draw.
TEST(GachaUtilitiesTest, ExactOddsTable) {
    struct Case {
        const char* what;
        std::vector<IntWeightedDropItem> items;
        int32_t draws;
        std::vector<float> chances;
    };
    const Case cases[] = {
        {"1 and 3, one draw", Items({1, 3}), 1, {25, 75}},
        {"1 and 3, two draws", Items({1, 3}), 2, {100, 100}},
        {"equal thirds, two draws", Items({1, 1, 1}), 2, {200.0f / 3, 200.0f / 3, 200.0f / 3}},
        {"1, 1 and 2, two draws", Items({1, 1, 2}), 2, {700.0f / 12, 700.0f / 12, 1000.0f / 12}},
        {"no draws", Items({1, 2}), 0, {0, 0}},
        {"empty", Items({}), 0, {}},
        {"a zero weight is not drawn while weight is left", Items({1, 0, 3}), 1, {25, 0, 75}},
        {"then the items left are equally likely", Items({1, 0}), 2, {100, 100}},
        {"one draw shared by two zero weights", Items({1, 0, 0}), 2, {100, 50, 50}},
        {"all zero weights", Items({0, 0, 0}), 2, {200.0f / 3, 200.0f / 3, 200.0f / 3}},
        {"weight left over by rounding is not weight", Items({0.1f, 0.2f, 0}), 3, {100, 100, 100}},
        {"weight lost to rounding is summed again", Items({1e-10f, 1, 0}), 2, {100, 100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<float> chances = Chances(c.items, c.draws);
        // Stops the test on a size mismatch, since the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(chances.size(), c.chances.size());
        for (size_t i = 0; i < chances.size(); ++i)
            EXPECT_FLOAT_EQ(chances[i], c.chances[i]) << "item " << i;
    }
    // EXPECT_FLOAT_EQ above accepts a few units of rounding, while comparing vectors does not. The
    // parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Chances(Items({1, 3}), 1), (std::vector<float>{25, 75}));  // exact, not just close
}

TEST(GachaUtilitiesTest, RatesCarryTheirItems) {
    const auto rates = GachaUtilities::CalculateDropRates<int32_t, IntWeightedDropItem>(Items({1, 3}), 1);
    EXPECT_EQ(rates[1].item(), 1);
    EXPECT_EQ(rates[1].weight(), 3.0f);
    // Pins the field names, their order and the decimal point of whole numbers in the written
    // text.
    EXPECT_EQ(Engine::WriteJson(rates[0].ToJson()),
              R"({"_chance":25.0,"weightedDropItem":{"_weight":1.0,"_item":0}})");
    const std::vector<StringWeightedDropOdd> named = {StringWeightedDropOdd(1, "a"),
                                                      StringWeightedDropOdd(1, "b")};
    EXPECT_EQ((GachaUtilities::CalculateDropRates<std::string, StringWeightedDropOdd>(named, 1)[1].item()),
              "b");
}

// With two zero weights an even pick must reach both within 200 tries. With weights 0, 2, 0 the
// middle item has to come first, and the zero weights fill the remaining two draws.
TEST(GachaUtilitiesTest, ZeroWeightsArePickedEvenlyOnceNoWeightIsLeft) {
    LogCapture log;
    Engine::Random::InitState(7);
    int hits[2] = {0, 0};
    for (int i = 0; i < 200; ++i) {
        const int32_t pick = GachaUtilities::PickIndex(Items({0, 0}));
        ASSERT_TRUE(pick == 0 || pick == 1) << pick;
        ++hits[pick];
    }
    EXPECT_GT(hits[0], 0);
    EXPECT_GT(hits[1], 0);
    for (int i = 0; i < 20; ++i) {
        const std::vector<int32_t> picks = GachaUtilities::DrawWithoutReplacement(Items({0, 2, 0}), 3);
        ASSERT_EQ(picks.size(), 3u);
        EXPECT_EQ(picks[0], 1) << "the only weighted item goes first";
    }
    EXPECT_EQ(log.Count(LogType::Error), 0u);

    // An empty list gives -1, which is no valid index, and logs one error. The zero weights above
    // logged none.
    EXPECT_EQ(GachaUtilities::PickIndex(Items({})), -1);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

// In the last row 3e38 + 3e38 exceeds the largest float, about 3.4e38, so a float total would be
// infinite and every share of it 0.
TEST(GachaUtilitiesTest, WeightsThatAreNoUsableNumberCountAsZero) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::vector<IntWeightedDropItem> items;
        int32_t draws;
        std::vector<float> chances;
    };
    const Case cases[] = {
        {"not a number", Items({std::nanf(""), 1}), 1, {0, 100}},
        {"negative", Items({-5, 1, 3}), 1, {0, 25, 75}},
        {"infinite", Items({inf, 1}), 2, {100, 100}},
        {"a sum past a float", Items({3e38f, 3e38f}), 1, {50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<float> chances = Chances(c.items, c.draws);
        ASSERT_EQ(chances.size(), c.chances.size());
        for (size_t i = 0; i < chances.size(); ++i) {
            EXPECT_FALSE(std::isnan(chances[i])) << "item " << i;
            EXPECT_FLOAT_EQ(chances[i], c.chances[i]) << "item " << i;
        }
    }
    // The capture starts after the table, so the count of 1 belongs to this single call with one
    // negative weight.
    LogCapture log;
    Chances(Items({-1, 1}), 1);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_EQ(GachaUtilities::PickIndex(Items({std::nanf(""), 1})), 1);
}

// Asking for 3 of 2 items and asking for -1 items fail with different exception types. The first
// is caught by hand because its message is checked too.
TEST(GachaUtilitiesTest, Failures) {
    try {
        Chances(Items({1, 2}), 3);
        FAIL() << "expected an error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Drawing more items that provided list supports.");
    }
    EXPECT_THROW(Chances(Items({1}), -1), Engine::ArgumentOutOfRangeException);
}

TEST(GachaUtilitiesTest, CountingHelpers) {
    EXPECT_EQ(GachaUtilities::Factorial(1), 1u);
    EXPECT_EQ(GachaUtilities::Factorial(5), 120u);
    EXPECT_EQ(GachaUtilities::Factorial(20), 2432902008176640000u);
    // The product is taken modulo 2^64, as unsigned arithmetic does, so 20! is the last exact
    // value.
    EXPECT_EQ(GachaUtilities::Factorial(21), 2432902008176640000u * 21u);  // wraps
    EXPECT_EQ(GachaUtilities::NumberOfPermutations(5, 2), 20u);
    EXPECT_EQ(GachaUtilities::NumberOfPermutations(3, 2), 6u);
}

// Weighted picks agree with the exact odds: over 100,000 seeded draws of two
// items without replacement, each item's frequency stays within 4 sigma.
TEST(GachaUtilitiesTest, SeededPicksMatchTheExactOdds) {
    const auto items = Items({1, 1, 2, 4});
    const std::vector<float> chances = Chances(items, 2);
    Engine::Random::InitState(20261226);
    constexpr int kTrials = 100000;
    std::vector<int> hits(items.size(), 0);
    // An item comes at most once per trial, so hits divided by trials is a plain frequency and the
    // binomial sigma below applies.
    for (int t = 0; t < kTrials; ++t)
        for (const int32_t pick : GachaUtilities::DrawWithoutReplacement(items, 2))
            ++hits[size_t(pick)];
    for (size_t i = 0; i < items.size(); ++i) {
        const double p = chances[i] / 100.0;
        // For p = 0.5 sigma is about 0.0016, which allows a deviation of about 0.0063.
        const double sigma = std::sqrt(p * (1 - p) / kTrials);
        EXPECT_NEAR(double(hits[i]) / kTrials, p, 4 * sigma) << "item " << i;
    }
    std::vector<int> single(items.size(), 0);
    // Single picks go on with the same random sequence without a new seed, so their numbers also
    // depend on how many values the loop above used up.
    for (int t = 0; t < kTrials; ++t)
        ++single[size_t(GachaUtilities::PickIndex(items))];
    const std::vector<float> one = Chances(items, 1);
    for (size_t i = 0; i < items.size(); ++i) {
        const double p = one[i] / 100.0;
        EXPECT_NEAR(double(single[i]) / kTrials, p, 4 * std::sqrt(p * (1 - p) / kTrials)) << "item " << i;
    }
}

}  // namespace gacha_test
