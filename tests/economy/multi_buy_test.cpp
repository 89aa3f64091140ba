/*
 * Checks how many levels a player can buy at once and at what total price. MultiBuyService
 * searches for the count using cached level prices, so the tests compare its answers with a closed
 * formula or with a plain loop that adds the prices one by one. The count is limited by cash, the
 * next breakpoint, MAX_LEVELS_SEARCHED and the top of int32. Later tests change the inputs of the
 * price formula and expect the cached prices to follow without being cleared by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "economy/records/UpgradeCostRun.h"
#include "economy/repeaters/MultiBuyService.h"
#include "engine/Prefs.h"
#include "tests/economy/BusinessFixture.h"

namespace multi_buy_test {

namespace {

using Testing::BusinessFixture;

// The price of level L is L (the fixture's formula with a base cost of 1), so
// n levels from level 1 cost 2 + 3 + … + (n + 1).
double PriceOfLevels(int32_t n) {
    // Multiplied as double, so a large n cannot overflow int32. For 3 levels: 3 * 6 / 2 = 9, which
    // is 2 + 3 + 4.
    return (static_cast<double>(n) * (n + 3)) / 2;
}

class MultiBuyTest : public BusinessFixture {
protected:
    // The base fixture comes first because the data changed here is its own. The mode is stored in
    // Prefs and prices are cached, so both are put into a known state before each test.
    void SetUp() override {
        BusinessFixture::SetUp();
        diner->_baseUpgradeCost = 1;
        multiBuy = Engine::Node::Create("Services")->AddComponent<MultiBuyService>();
        multiBuy->ClearCachedLevelUpPrices();
        multiBuy->SetMultiBuyState(MultiBuyState::Max);
    }
    void TearDown() override {
        multiBuy->ClearCachedLevelUpPrices();
        BusinessFixture::TearDown();
    }

    MultiBuyService* multiBuy = nullptr;
};

// Starting with 137 means that the smaller counts after it are searched when prices beyond the
// answer have already been asked for; 299 then goes further than any before.
TEST_F(MultiBuyTest, MaxBuysAsManyLevelsAsTheCashAllows) {
    for (const int32_t levels : {137, 5, 1, 100, 101, 299}) {
        user.SetCash(PriceOfLevels(levels));
        int32_t quantity = 0;
        EXPECT_DOUBLE_EQ(multiBuy->GetCost(*business, false, quantity), PriceOfLevels(levels)) << levels;
        EXPECT_EQ(quantity, levels);
        // From level 1, the level after n more is n + 2 and costs as much. For 5 levels: 20 + 6 =
        // 26, while 6 levels cost 27.
        user.SetCash(PriceOfLevels(levels) + levels + 1);  // one short of another level
        quantity = 0;
        multiBuy->GetCost(*business, false, quantity);
        EXPECT_EQ(quantity, levels);
    }
}

// Cash for 10 levels, 65, does not help past the breakpoint: from level 1 to level 4 is 3 levels,
// at 2 + 3 + 4 = 9.
TEST_F(MultiBuyTest, MaxStopsAtTheNextBreakpoint) {
    BusinessData::Breakpoint breakpoint;
    breakpoint._id = "bp";
    breakpoint.level = 4;
    seasons.season->EntryFor(*diner).breakpoints.push_back(breakpoint);
    business->UpdateBreakpoints();
    ASSERT_EQ(business->nextBreakpointLevel(), 4);
    user.SetCash(PriceOfLevels(10));
    int32_t quantity = 0;
    EXPECT_DOUBLE_EQ(multiBuy->GetCost(*business, false, quantity), PriceOfLevels(3));
    EXPECT_EQ(quantity, 3);

    // At the breakpoint's level the limit is 0: one level.
    business->SetLevel(4);
    quantity = 0;
    EXPECT_DOUBLE_EQ(multiBuy->GetCost(*business, false, quantity), 5);
    EXPECT_EQ(quantity, 1);
}

// With cash 1 against a price of 2, GetCost still quotes one level and its price, so its quantity
// does not say that the purchase can be paid. GetNumberAvailableLevelUps does, with 0. In x1 mode
// it stays at 1 even with cash for 6.
TEST_F(MultiBuyTest, TooLittleCashOffersOneLevelButNoneAvailable) {
    user.SetCash(1);
    int32_t quantity = 0;
    EXPECT_DOUBLE_EQ(multiBuy->GetCost(*business, false, quantity), 2);
    EXPECT_EQ(quantity, 1);
    EXPECT_EQ(multiBuy->GetNumberAvailableLevelUps(MultiBuyState::Max, *business, false), 0);
    user.SetCash(PriceOfLevels(6));
    EXPECT_EQ(multiBuy->GetNumberAvailableLevelUps(MultiBuyState::Max, *business, false), 6);
    EXPECT_EQ(multiBuy->GetNumberAvailableLevelUps(MultiBuyState::x1, *business, false), 1);
}

// The true flag adds cashOffset to the balance: 230 - 195 = 35, the price of 7 levels. Without it
// the full 230 pays for 20.
TEST_F(MultiBuyTest, TheCashWithOffsetsIsWhatTheHudShows) {
    user.SetCash(PriceOfLevels(20));
    user.cashOffset = -(PriceOfLevels(20) - PriceOfLevels(7));
    int32_t quantity = 0;
    multiBuy->GetCost(*business, true, quantity);
    EXPECT_EQ(quantity, 7);
    quantity = 0;
    multiBuy->GetCost(*business, false, quantity);
    EXPECT_EQ(quantity, 20);
}

// Rounding each level gives 11 + 11 = 22; rounding the sum of 20.9 would give 21. Zero levels cost
// nothing.
TEST_F(MultiBuyTest, EachLevelIsRoundedUpBeforeSumming) {
    data.configuration.businessUpgradeCost =
        EconomyEquationField("businessUpgradeCost", "10.2 + (level - 2) * 0.5");  // 10.2, 10.7
    EXPECT_DOUBLE_EQ(multiBuy->GetLevelUpTotalCost(*business, 2), 22);
    EXPECT_DOUBLE_EQ(multiBuy->GetLevelUpTotalCost(*business, 0), 0);
}

// At a price of 0 the cash does not run out, so only the cap ends the search. The cache is held to
// the same size, or a free price would let it grow without need.
TEST_F(MultiBuyTest, AFreeLevelPriceStopsTheSearchAtTenThousandLevels) {
    data.configuration.businessUpgradeCost = EconomyEquationField("businessUpgradeCost", "0 * level");
    user.SetCash(1);
    int32_t quantity = 0;
    EXPECT_DOUBLE_EQ(multiBuy->GetCost(*business, false, quantity), 0);
    EXPECT_EQ(quantity, MultiBuyService::MAX_LEVELS_SEARCHED);
    EXPECT_LE(MultiBuyService::CachedPriceCount(*business),
              static_cast<size_t>(MultiBuyService::MAX_LEVELS_SEARCHED));
    // A far breakpoint is capped the same way.
    BusinessData::Breakpoint breakpoint;
    breakpoint._id = "far";
    breakpoint.level = 2000000000;
    seasons.season->EntryFor(*diner).breakpoints.push_back(breakpoint);
    business->UpdateBreakpoints();
    quantity = 0;
    multiBuy->GetCost(*business, false, quantity);
    EXPECT_EQ(quantity, MultiBuyService::MAX_LEVELS_SEARCHED);
    EXPECT_LE(MultiBuyService::CachedPriceCount(*business),
              static_cast<size_t>(MultiBuyService::MAX_LEVELS_SEARCHED));
}

TEST_F(MultiBuyTest, MaxFindsEveryCountUpToTheSearchCap) {
    // Counts the search reaches only by narrowing back from the cap, and the cap itself.
    for (const int32_t levels : {3070, 6238, 6239, 6240, 7500, 9998, 9999, 10000}) {
        user.SetCash(PriceOfLevels(levels));
        int32_t quantity = 0;
        EXPECT_DOUBLE_EQ(multiBuy->GetCost(*business, false, quantity), PriceOfLevels(levels)) << levels;
        EXPECT_EQ(quantity, levels);
        user.SetCash(PriceOfLevels(levels) + levels + 1);  // one short of another level
        quantity = 0;
        multiBuy->GetCost(*business, false, quantity);
        EXPECT_EQ(quantity, levels);
    }
    user.SetCash(PriceOfLevels(20000));
    int32_t quantity = 0;
    multiBuy->GetCost(*business, false, quantity);
    EXPECT_EQ(quantity, MultiBuyService::MAX_LEVELS_SEARCHED);
}

// The largest int32 is the last level, so from kTop - 2 just 2 levels are left whatever the cash.
// In the third case the levels left and the search cap are both 10000.
TEST_F(MultiBuyTest, NoPriceReachesPastTheLastLevel) {
    struct Case {
        int32_t level;
        int32_t levelsLeft;
    };
    constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
    for (const Case& c : {Case{kTop - 2, 2}, Case{kTop - 1, 1}, Case{kTop - 10000, 10000}}) {
        multiBuy->ClearCachedLevelUpPrices();
        business->SetLevel(c.level);
        user.SetCash(1e30);
        int32_t quantity = 0;
        const double price = multiBuy->GetCost(*business, false, quantity);
        EXPECT_EQ(quantity, c.levelsLeft) << c.level;
        // Level L costs L: the levels above the current one, none of them wrapped.
        double expected = 0;
        // Counted in int64 because the last level here is kTop, and an int32 counter could not
        // step past it to end the loop.
        for (int64_t level = int64_t(c.level) + 1; level <= int64_t(c.level) + c.levelsLeft; ++level)
            expected += double(level);
        EXPECT_DOUBLE_EQ(price, expected) << c.level;
        EXPECT_EQ(multiBuy->GetNumberAvailableLevelUps(MultiBuyState::Max, *business, false), c.levelsLeft);
        // One level too many has to cost more than even this balance of 1e30, so that it cannot
        // look affordable.
        EXPECT_GT(multiBuy->GetLevelUpTotalCost(*business, c.levelsLeft + 1), user.cash());
    }
    // At the last level nothing more can be bought, in either mode.
    business->SetLevel(kTop);
    for (const MultiBuyState mode : {MultiBuyState::x1, MultiBuyState::Max}) {
        int32_t quantity = 0;
        EXPECT_GT(multiBuy->GetMultipleLevelUpCost(mode, *business, false, quantity), user.cash());
        EXPECT_EQ(multiBuy->GetNumberAvailableLevelUps(mode, *business, false), 0);
    }
}

TEST_F(MultiBuyTest, MaxAgreesWithAddingThePricesOneByOne) {
    // A growing price with fractions, from several levels and balances, warm
    // and after the level moved: the count and price Max finds are those of
    // adding each rounded-up level price until the cash runs out.
    data.configuration.businessUpgradeCost =
        EconomyEquationField("businessUpgradeCost", "BaseUpgradeCost * 1.07 ^ (level + offset)");
    diner->_baseUpgradeCost = 3.3;
    struct Case {
        int32_t level;
        double cash;
    } cases[] = {{1, 0.5}, {1, 4}, {1, 1e4}, {1, 1e9}, {40, 1e6}, {12, 1e30}, {12, 7777.7}, {1, 1e9}};
    for (const Case& c : cases) {
        business->SetLevel(c.level);
        user.SetCash(c.cash);
        int32_t expectedCount = 0;
        double expectedPrice = 0;
        for (int32_t n = 1; n <= MultiBuyService::MAX_LEVELS_SEARCHED; ++n) {
            // Rounded up before adding, as the service does; with fractional prices, rounding the
            // sum instead would give another total.
            const double next = expectedPrice + std::ceil(business->GetLevelUpgradeCost(c.level + n, 1));
            if (next > c.cash)
                break;
            expectedPrice = next;
            expectedCount = n;
        }
        for (int pass = 0; pass < 2; ++pass) {  // cold, then warm
            int32_t quantity = 0;
            const double price = multiBuy->GetCost(*business, false, quantity);
            // With nothing affordable GetCost still quotes one level, so the count of 0 is checked
            // through GetNumberAvailableLevelUps instead.
            if (expectedCount == 0) {
                EXPECT_EQ(multiBuy->GetNumberAvailableLevelUps(MultiBuyState::Max, *business, false), 0);
                continue;
            }
            EXPECT_EQ(quantity, expectedCount) << c.level << " " << c.cash;
            EXPECT_DOUBLE_EQ(price, expectedPrice) << c.level << " " << c.cash;
        }
    }
}

// Totals past 2^53 round; the Max from a level the totals already reach must
// still be the sum of that level's prices added one by one, up and down the
// levels.
TEST_F(MultiBuyTest, MaxAgreesWithAddingThePricesOneByOneWherePricesAreHuge) {
    data.configuration.businessUpgradeCost =
        EconomyEquationField("businessUpgradeCost", "BaseUpgradeCost * level + 1");
    // Level L costs L * 1e12 + 1. Above 2^53, about 9e15, a double cannot hold every integer, so
    // the + 1 parts can get lost and the total depends on the order of adding.
    diner->_baseUpgradeCost = 1e12;
    struct Case {
        int32_t level;
        double cash;
    } cases[] = {{1, 5e15},  {40, 5e15},  {90, 9e15}, {130, 2e16},
                 {60, 1e16}, {200, 1e18}, {3, 7e15},  {2, 1e19}};
    // The cache is not cleared between cases and the levels jump both ways. A total taken as the
    // difference of two running sums from another starting level could then miss the direct sum.
    for (const Case& c : cases) {
        business->SetLevel(c.level);
        user.SetCash(c.cash);
        int32_t expectedCount = 0;
        double expectedPrice = 0;
        for (int32_t n = 1; n <= MultiBuyService::MAX_LEVELS_SEARCHED; ++n) {
            const double next = expectedPrice + std::ceil(business->GetLevelUpgradeCost(c.level + n, 1));
            if (next > c.cash)
                break;
            expectedPrice = next;
            expectedCount = n;
        }
        int32_t quantity = 0;
        const double price = multiBuy->GetCost(*business, false, quantity);
        EXPECT_EQ(quantity, expectedCount) << c.level << " " << c.cash;
        // Compared exactly, since EXPECT_DOUBLE_EQ would let a total pass that is off by a few
        // units in the last place.
        EXPECT_EQ(price, expectedPrice) << c.level << " " << c.cash;
        EXPECT_EQ(multiBuy->GetLevelUpTotalCost(*business, expectedCount), expectedPrice) << c.level;
    }
}

// The distance from the lowest int32 to level 5 does not fit in int32, so a plain subtraction
// would wrap and spoil the breakpoint limit.
TEST_F(MultiBuyTest, ASavedLevelFarBelowZeroNeitherWrapsNorPays) {
    BusinessData::Breakpoint breakpoint;
    breakpoint._id = "bp";
    breakpoint.level = 5;
    seasons.season->EntryFor(*diner).breakpoints.push_back(breakpoint);
    business->SetLevel(std::numeric_limits<int32_t>::min());
    business->UpdateBreakpoints();
    ASSERT_EQ(business->nextBreakpointLevel(), 5);
    user.SetCash(0);
    int32_t quantity = 0;
    // Every level below zero is priced below zero, so each counts as free.
    EXPECT_DOUBLE_EQ(multiBuy->GetCost(*business, false, quantity), 0);
    EXPECT_EQ(quantity, MultiBuyService::MAX_LEVELS_SEARCHED);
}

// Level 2 comes to 8 - 11 = -3 and counts as 0, so two levels cost 0 + 1 = 1 and not -2. The
// negative price is also logged as an error.
TEST_F(MultiBuyTest, ALevelPriceBelowZeroCountsAsFree) {
    // Level 2 would pay the player 3, level 3 costs 1.
    data.configuration.businessUpgradeCost = EconomyEquationField("businessUpgradeCost", "level * 4 - 11");
    multiBuy->SetMultiBuyState(MultiBuyState::x1);
    int32_t quantity = 0;
    EXPECT_DOUBLE_EQ(multiBuy->GetCost(*business, false, quantity), 0);
    EXPECT_DOUBLE_EQ(multiBuy->GetLevelUpTotalCost(*business, 2), 1);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "below zero"));
}

TEST_F(MultiBuyTest, TheModeIsKeptPerContentModeAndLabelled) {
    multiBuy->SetMultiBuyState(MultiBuyState::x1);
    int changes = 0;
    // Subscribed after the mode is set, so that call is not counted. Initialize and the two Next
    // calls, from x1 to Max and round to x1 again, raise the event once each, which makes 3.
    auto sub = multiBuy->OnMultiBuyStateChanged.Subscribe([&] { ++changes; });
    multiBuy->Initialize();
    EXPECT_EQ(multiBuy->MultiBuyText(), "x1");
    multiBuy->Next();
    EXPECT_EQ(multiBuy->MultiBuyText(), "MAX");
    EXPECT_EQ(Engine::Prefs::GetInt(MultiBuyService::STATE_MAIN_GAME_KEY), 1);
    multiBuy->Next();
    EXPECT_EQ(multiBuy->multiBuyState(), MultiBuyState::x1);
    EXPECT_EQ(changes, 3);

    // Leaves the main game on Max, so that x1 in the event and Max on the return show two
    // separately stored modes.
    multiBuy->Next();
    user.content = UserDataContent::TimeLimitedEvent;
    EXPECT_EQ(multiBuy->multiBuyState(), MultiBuyState::x1);  // the event's own, default x1
    multiBuy->Next();
    EXPECT_EQ(Engine::Prefs::GetInt(MultiBuyService::STATE_EVENT_KEY), 1);
    user.content = UserDataContent::Permanent;
    EXPECT_EQ(multiBuy->multiBuyState(), MultiBuyState::Max);
}

TEST_F(MultiBuyTest, TheInstanceIsFoundAndForgottenByTheGameReset) {
    EXPECT_EQ(MultiBuyService::instance(), multiBuy);
    ResetQueue::RunResetSteps();
    EXPECT_EQ(MultiBuyService::instance(), multiBuy);  // found again among the live services
}

// A discount variable that the price formula reads.
class MultiBuyDiscountTest : public MultiBuyTest {
protected:
    // The variable is added before UseEconomy so that the formula can resolve `discount`. A test
    // that adds another variable calls UseEconomy again.
    void SetUp() override {
        MultiBuyTest::SetUp();
        discount = Aux("discount", 1);
        UseEconomy();
        data.configuration.businessUpgradeCost =
            EconomyEquationField("businessUpgradeCost", "BaseUpgradeCost * level / discount");
    }

    std::shared_ptr<EconomyVariable> discount;
};

// Level 2 costs 1 * 2 / 1 = 2, and 2 / 2 = 1 with the discount doubled. Nothing here clears the
// cache in between: the modifier's change must do it, or the old price would be quoted.
TEST_F(MultiBuyDiscountTest, AChangedPriceInputDropsTheCachedPrices) {
    multiBuy->SetMultiBuyState(MultiBuyState::x1);
    int32_t quantity = 0;
    EXPECT_DOUBLE_EQ(multiBuy->GetCost(*business, false, quantity), 2);
    auto half = Modifier(discount, "discount * 2");
    half->Activate();
    EXPECT_DOUBLE_EQ(multiBuy->GetCost(*business, false, quantity), 1);
    half->Deactivate();
    EXPECT_DOUBLE_EQ(multiBuy->GetCost(*business, false, quantity), 2);
}

// The prices of a run are the business data's own for each level, bit for
// bit: with economy variables and modifiers on the formula and on the
// business's discount, and whatever level and offset.
TEST_F(MultiBuyDiscountTest, APriceRunPricesEachLevelAsTheDataDoes) {
    diner->_baseUpgradeDiscount = Aux("dinerDiscount", 3);
    diner->_baseUpgradeCost = 3.3;
    diner->_rampingCoefficient = 1.07;
    UseEconomy();
    Modifier(diner->_baseUpgradeDiscount, "dinerDiscount * 2")->Activate();
    Modifier(discount, "discount * 1.5 + 0.1")->Activate();
    data.configuration.businessUpgradeCost = EconomyEquationField(
        "businessUpgradeCost",
        "BaseUpgradeCost * RampingCoefficient ^ (level + offset) / discount * multiplier - UpgradeDiscount");
    for (const double multiplier : {1.0, 0.85}) {
        // One run prices all levels and offsets of a multiplier, so a value wrongly carried over
        // from one price to the next would show.
        UpgradeCostRun run(*diner, &data.configuration, multiplier);
        for (int32_t level = -5; level <= 400; ++level) {
            for (const int32_t offset : {1, 3}) {
                const double ours = run.Price(level, offset);
                const double theirs = diner->GetUpgradeCost(&data.configuration, level, offset, multiplier);
                // memcmp is stricter than == in that it tells 0.0 from -0.0, and it also accepts
                // two NaNs with the same bits.
                ASSERT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0) << level << " " << offset;
            }
        }
    }
    EXPECT_EQ(UpgradeCostRun(*diner, nullptr, 1.0).Price(4, 1), 0) << "no configuration, no price";
    // A formula that failed could give the same value on both sides and pass the comparison, so
    // the log is checked as well.
    EXPECT_FALSE(logs.Contains(Engine::LogType::Error, "businessUpgradeCost"));
}

// Uses the plain fixture because the first price must be asked for before UseEconomy. That early
// price must not stay cached, and the later one has to follow the modifier, from 2 to 1.
TEST_F(MultiBuyTest, APriceMadeBeforeTheEconomyFollowsItsInputsOnceTheEconomyRuns) {
    auto discount = Aux("discount", 1);
    data.configuration.businessUpgradeCost =
        EconomyEquationField("businessUpgradeCost", "BaseUpgradeCost * level / discount");
    multiBuy->SetMultiBuyState(MultiBuyState::x1);
    int32_t quantity = 0;
    multiBuy->GetCost(*business, false, quantity);  // no economy yet: whatever the formula gives
    UseEconomy();
    EXPECT_DOUBLE_EQ(multiBuy->GetCost(*business, false, quantity), 2);
    auto half = Modifier(discount, "discount * 2");
    half->Activate();
    EXPECT_DOUBLE_EQ(multiBuy->GetCost(*business, false, quantity), 1);
}

// The formula does not name this variable; it comes in through the business data as
// UpgradeDiscount. The price is 1 * 2 * 10 - 0 = 20, then 20 - 5 = 15 once the modifier is active.
TEST_F(MultiBuyDiscountTest, TheBusinessesOwnDiscountIsAnInputToo) {
    diner->_baseUpgradeDiscount = Aux("dinerDiscount", 0);
    UseEconomy();
    data.configuration.businessUpgradeCost =
        EconomyEquationField("businessUpgradeCost", "BaseUpgradeCost * level * 10 - UpgradeDiscount");
    multiBuy->SetMultiBuyState(MultiBuyState::x1);
    int32_t quantity = 0;
    EXPECT_DOUBLE_EQ(multiBuy->GetCost(*business, false, quantity), 20);
    auto off = Modifier(diner->_baseUpgradeDiscount, "dinerDiscount + 5");
    off->Activate();
    EXPECT_DOUBLE_EQ(multiBuy->GetCost(*business, false, quantity), 15);
}

}  // namespace

}  // namespace multi_buy_test
