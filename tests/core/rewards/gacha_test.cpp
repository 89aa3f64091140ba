/*
 * Checks the drop odds, the weighted pick and the draw without replacement in GachaUtilities. A
 * chance is the percentage likelihood that an item turns up somewhere in the given number of
 * draws, so the chances of one table can add up to more than 100. Small helpers build the items
 * from bare weights and strip the rates down to bare chances. Hand-worked tables pin the odds
 * first, and the seeded test at the end uses those odds as the yardstick for the random picks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/rewards/GachaUtilities.h"
#include "engine/DebugTools.h"
#include "engine/Log.h"
#include "engine/testing/LogCapture.h"

using Engine::LogType;
using Engine::Testing::LogCapture;

namespace {

// The payload of an item is its own position, so a drawn value can be used directly as an index
// into the weights or the hit counts.
std::vector<IntWeightedDropItem> Items(std::initializer_list<float> weights) {
    std::vector<IntWeightedDropItem> items;
    int32_t index = 0;
    for (const float w : weights)
        items.emplace_back(w, index++);
    return items;
}

std::vector<float> Chances(const std::vector<IntWeightedDropItem>& items, int32_t draws) {
    std::vector<float> chances;
    for (const auto& rate : GachaUtilities::CalculateDropRates<int32_t, IntWeightedDropItem>(items, draws))
        chances.push_back(rate.chance());
    return chances;
}

}  // namespace

TEST(GachaUtilitiesTest, ExactOddsTable) {
    struct Case {
        const char* what;
        std::vector<IntWeightedDropItem> items;
        int32_t draws;
        std::vector<float> chances;
    };
    // For weights 1, 1 and 2 with two draws, the first item is drawn first with 1/4, second after
    // its twin with 1/4 * 1/3, and second after the heavy item with 1/2 * 1/2. That makes 7/12, or
    // 700/12 percent.
    const Case cases[] = {
        {"1 and 3, one draw", Items({1, 3}), 1, {25, 75}},
        {"1 and 3, two draws", Items({1, 3}), 2, {100, 100}},
        {"equal thirds, two draws", Items({1, 1, 1}), 2, {200.0f / 3, 200.0f / 3, 200.0f / 3}},
        {"1, 1 and 2, two draws", Items({1, 1, 2}), 2, {700.0f / 12, 700.0f / 12, 1000.0f / 12}},
        {"no draws", Items({1, 2}), 0, {0, 0}},
        {"empty", Items({}), 0, {}},
        {"a zero weight is never drawn", Items({1, 0, 3}), 1, {25, 0, 75}},
        {"draws past the drawable items", Items({1, 0}), 2, {100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<float> chances = Chances(c.items, c.draws);
        // An ASSERT, because the loop below indexes both vectors by the same i.
        ASSERT_EQ(chances.size(), c.chances.size());
        for (size_t i = 0; i < chances.size(); ++i)
            EXPECT_FLOAT_EQ(chances[i], c.chances[i]) << "item " << i;
    }
    EXPECT_EQ(Chances(Items({1, 3}), 1), (std::vector<float>{25, 75}));  // exact, not just close
}

TEST(GachaUtilitiesTest, RatesCarryTheirItems) {
    const auto rates = GachaUtilities::CalculateDropRates<int32_t, IntWeightedDropItem>(Items({1, 3}), 1);
    EXPECT_EQ(rates[1].item(), 1);
    EXPECT_EQ(rates[1].weight(), 3.0f);
    EXPECT_EQ(Engine::WriteJson(rates[0].ToJson()),
              R"({"_chance":25.0,"weightedDropItem":{"_weight":1.0,"_item":0}})");
    const std::vector<StringWeightedDropOdd> named = {StringWeightedDropOdd(1, "a"),
                                                      StringWeightedDropOdd(1, "b")};
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_EQ((GachaUtilities::CalculateDropRates<std::string, StringWeightedDropOdd>(named, 1)[1].item()),
              "b");
}

TEST(GachaUtilitiesTest, AllZeroWeightsGiveZeroOddsAndNoPick) {
    LogCapture log;
    const std::vector<float> chances = Chances(Items({0, 0, 0}), 2);
    EXPECT_EQ(chances, (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(GachaUtilities::PickIndex(Items({0, 0})), -1);
    EXPECT_EQ(GachaUtilities::PickIndex(Items({})), -1);
    // Three draws are asked for, but the result ends after index 1, since nothing with weight is
    // left.
    EXPECT_EQ(GachaUtilities::DrawWithoutReplacement(Items({0, 2, 0}), 3), (std::vector<int32_t>{1}));
    // The count covers the four calls above together, so one more or one fewer error in any of
    // them breaks it. The NaN case below runs after the count.
    EXPECT_EQ(log.entries(LogType::Error).size(), 4u);
    for (const float c : Chances(Items({std::nanf(""), 1}), 1))
        EXPECT_FALSE(std::isnan(c));
}

TEST(GachaUtilitiesTest, Failures) {
    try {
        // The limit is the number of items, not of drawable ones: two draws from weights 1 and 0
        // pass in the table above, while three draws from two items throw.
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
    // 21! is about 5.1e19 and exceeds the 64-bit maximum of about 1.8e19. Unsigned arithmetic
    // wraps modulo 2^64 on both sides, so the comparison is well defined.
    EXPECT_EQ(GachaUtilities::Factorial(21), 2432902008176640000u * 21u);  // wraps
    EXPECT_EQ(GachaUtilities::NumberOfPermutations(5, 2), 20u);
    EXPECT_EQ(GachaUtilities::NumberOfPermutations(3, 2), 6u);
}

// Weighted picks agree with the exact odds: over 100,000 seeded draws of two
// items without replacement, each item's frequency stays within 4 sigma.
TEST(GachaUtilitiesTest, SeededPicksMatchTheExactOdds) {
    const auto items = Items({1, 1, 2, 4});
    const std::vector<float> chances = Chances(items, 2);
    // A fixed seed makes the run repeatable. The single picks further down continue the same
    // random sequence, so changing the number of draws in the first loop changes their results
    // too.
    Engine::Random::InitState(20261226);
    constexpr int kTrials = 100000;
    std::vector<int> hits(items.size(), 0);
    for (int t = 0; t < kTrials; ++t)
        for (const int32_t pick : GachaUtilities::DrawWithoutReplacement(items, 2))
            ++hits[size_t(pick)];
    for (size_t i = 0; i < items.size(); ++i) {
        const double p = chances[i] / 100.0;
        // The standard deviation of a frequency over kTrials. For p = 0.5 it is about 0.0016,
        // which allows a deviation of about 0.0063.
        const double sigma = std::sqrt(p * (1 - p) / kTrials);
        EXPECT_NEAR(double(hits[i]) / kTrials, p, 4 * sigma) << "item " << i;
    }
    // PickIndex answers -1 when nothing has weight, which would be a huge index after the cast.
    // The weights here are all positive, so that case does not arise.
    std::vector<int> single(items.size(), 0);
    for (int t = 0; t < kTrials; ++t)
        ++single[size_t(GachaUtilities::PickIndex(items))];
    const std::vector<float> one = Chances(items, 1);
    for (size_t i = 0; i < items.size(); ++i) {
        const double p = one[i] / 100.0;
        EXPECT_NEAR(double(single[i]) / kTrials, p, 4 * std::sqrt(p * (1 - p) / kTrials)) << "item " << i;
    }
}
