/*
 * Checks how a crate picks its rewards: weighted draws, the limits on an opening, the cash bounds
 * and the maximum totals. Most tests fill the crate's fields with rows that pair a weight formula
 * with a hand-made item, then open it, often many times, and compare names, counts or frequencies.
 * The random generator and the cash item factory are shared state, so the fixture sets both before
 * each test and removes the factory afterwards. One later test uses subclasses of the game's own
 * item kinds instead, to check the answers those bases give.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/records/CrateItemKinds.h"
#include "engine/Random.h"
#include "engine/testing/LogCapture.h"
#include "rewards/records/CrateData.h"

namespace crate_data_test {

namespace {

using Slot = CrateItemDataBase::UnlockSlot;
using Items = CrateData::Items;

// Each answer the crate asks of an item comes from a plain field here, so a test sets just the
// property it is about. The defaults describe a valid, fixed item that is no unlock and has a
// quantity of 1.
class TestItem final : public CrateItemDataBase {
public:
    TestItem(std::string name, CrateContentType type, ItemRarity rarity = ItemRarity::Common)
        : name(std::move(name)), type(type), rarity(rarity) {}

    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return slot != Slot::None; }
    CrateContentType GetCrateContentType() const override { return type; }
    std::string GetRewardName() const override { return name; }
    ItemRarity GetRarity() const override { return rarity; }
    double GetMaxRewardQuantity() override { return maximum; }
    Slot GetUnlockSlot() const override { return slot; }
    bool IsValidCrateContent(bool) const override { return valid; }
    UserDataCurrency GetCurrencyType() const override { return currency; }
    bool IsRandomItem() const override { return random; }
    // Null unless a test sets it, which is how a random item with no candidate to give is
    // modelled.
    std::shared_ptr<CrateItemDataBase> GenerateReward() override { return resolved; }
    // The drawn quantity equals the maximum, so a test can predict it exactly.
    double GetRewardItemQuantity() override { return maximum; }

    std::string name;
    CrateContentType type;
    ItemRarity rarity;
    double maximum = 1;
    Slot slot = Slot::None;
    bool valid = true;
    bool random = false;
    UserDataCurrency currency = UserDataCurrency::None;
    std::shared_ptr<CrateItemDataBase> resolved;
};

std::shared_ptr<TestItem> Card(const std::string& name, ItemRarity rarity = ItemRarity::Common,
                               double maximum = 1) {
    auto item = std::make_shared<TestItem>(name, CrateContentType::Card, rarity);
    item->maximum = maximum;
    return item;
}

// The slot makes this an unlock, since IsUnlock is true for any slot but None. An opening gives at
// most one item per slot, whatever the items are called.
std::shared_ptr<TestItem> Unlock(const std::string& name, Slot slot) {
    auto item = std::make_shared<TestItem>(name, CrateContentType::Character, ItemRarity::Rare);
    item->slot = slot;
    return item;
}

std::shared_ptr<TestItem> Currency(const std::string& name, CrateContentType type, UserDataCurrency currency,
                                   double maximum) {
    auto item = std::make_shared<TestItem>(name, type, ItemRarity::None);
    item->currency = currency;
    item->maximum = maximum;
    return item;
}

std::shared_ptr<EconomyEquation> Equation(const std::string& formula) {
    return EconomyEquation::Create("weight", formula);
}

// A row weighing `formula`; an empty formula gives a row without a weight.
WeightedCrateContents Row(const std::string& formula, std::shared_ptr<CrateItemDataBase> item) {
    return WeightedCrateContents(formula.empty() ? nullptr : Equation(formula), std::move(item));
}

// A null item becomes "<null>", so an unexpected one shows up as a readable mismatch instead of a
// crash.
std::vector<std::string> Names(const Items& items) {
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item ? item->GetRewardName() : "<null>");
    return names;
}

class CrateDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the frequency tests draw the same sequence on each run, so their
        // tolerances cannot fail by chance from one run to the next.
        Engine::Random::InitState(20261229);
        // The factory ignores both bounds and returns an item named "cash". Tests that look at
        // names thus see whether and where cash was added, while the amounts have a test of their
        // own.
        CrateData::SetCashItemFactory([](std::shared_ptr<EconomyEquation>, std::shared_ptr<EconomyEquation>) {
            return Currency("cash", CrateContentType::Cash, UserDataCurrency::Cash, 0);
        });
    }
    // The factory is static and would otherwise stay set for whichever test runs next.
    void TearDown() override { CrateData::SetCashItemFactory(nullptr); }

    Engine::Testing::LogCapture quiet;  // bad design data logs on every draw
    CrateData crate;
};

// How often each row of `rows` comes out of one weighted draw.
std::vector<double> DrawFrequencies(const CrateData::Rows& rows, int draws) {
    std::vector<double> counts(rows.size(), 0);
    for (int i = 0; i < draws; ++i) {
        // The draw returns a pointer into `rows`, not a copy, so subtracting the start of the
        // vector gives the row's index. A null draw adds to no row but still counts in the
        // divisor, so missed draws would show as shares that add up to less than 1.
        const WeightedCrateContents* drawn = CrateData::GetCrateItemData(rows);
        if (drawn != nullptr)
            counts[size_t(drawn - rows.data())] += 1;
    }
    for (double& count : counts)
        count /= draws;
    return counts;
}

TEST_F(CrateDataTest, AWeightedDrawTakesEachRowByItsShareOfTheWeight) {
    struct Case {
        const char* name;
        std::vector<std::string> weights;  // "" for a row without a weight equation
        std::vector<double> shares;
    };
    // Zero and negative weights share the draw evenly only when no row has weight left, while a
    // row without an equation stays out even then. In the case near the limit, 2^1023 + 2^1023 is
    // 2^1024, which a double cannot hold, so a plain sum of the weights would become infinite. The
    // row of weight 1 beside them has a share too small to notice.
    const std::vector<Case> cases = {
        {"plain weights", {"1", "3"}, {0.25, 0.75}},
        {"a row without a weight is never drawn", {"", "1", "1"}, {0, 0.5, 0.5}},
        {"a zero weight waits while weight is left", {"0", "1"}, {0, 1}},
        {"a negative weight counts as 0", {"-1", "1", "1"}, {0, 0.5, 0.5}},
        {"all zero: each row alike", {"0", "0", "0", "0"}, {0.25, 0.25, 0.25, 0.25}},
        {"all negative: each row alike", {"-5", "-1"}, {0.5, 0.5}},
        {"weights near the limit of a double", {"2^1023", "2^1023", "1"}, {0.5, 0.5, 0}},
        {"an undefined formula counts as 0", {"0/0", "2"}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrateData::Rows rows;
        for (size_t i = 0; i < c.weights.size(); ++i)
            rows.push_back(Row(c.weights[i], Card("row" + std::to_string(i))));
        // With 20000 draws a share of 0.5 has a standard deviation of about 0.0035, so the
        // tolerance of 0.015 is some four times that.
        const std::vector<double> frequencies = DrawFrequencies(rows, 20000);
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_NEAR(frequencies[i], c.shares[i], 0.015) << "row " << i;
    }
}

TEST_F(CrateDataTest, ADrawOfNothingIsNone) {
    EXPECT_EQ(CrateData::GetCrateItemData({}), nullptr);
    // Rows are present here but have no weight equation, so there is nothing to draw from. Weights
    // of zero would behave differently and be drawn evenly.
    EXPECT_EQ(CrateData::GetCrateItemData({Row("", Card("a")), Row("", Card("b"))}), nullptr);
    const CrateData::Rows rows = {Row("1", Card("common")), Row("1", Card("rare", ItemRarity::Rare))};
    EXPECT_EQ(CrateData::GetCrateItemDataOfRarity(rows, ItemRarity::Epic), nullptr);
    EXPECT_EQ(CrateData::GetCrateItemDataOfType(rows, CrateContentType::Liquors), nullptr);
    // Both rows weigh the same, so a draw that ignored the rarity would return the common one
    // about half the time. Fifty rounds make such a slip all but certain to show.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(CrateData::GetCrateItemDataOfRarity(rows, ItemRarity::Rare), &rows[1]);
}

// Zero-weight rows are drawn only once no weight is left, then evenly.
TEST_F(CrateDataTest, ZeroWeightRowsShareTheDrawsLeftOnceTheWeightIsGone) {
    // Kept in a variable because the checks below compare the item's identity and not its name.
    const auto epic = Card("epic", ItemRarity::Epic);
    crate._numberOfRewards = 2;
    crate._contents = {Row("1", epic), Row("0", Card("A")), Row("0", Card("B"))};
    std::map<std::string, int> second;
    const int openings = 4000;
    for (int i = 0; i < openings; ++i) {
        // The first draw can only take the row of weight 1. With that row gone the remaining
        // weight is 0, so the second draw picks A or B with equal chance. An even pick made too
        // early would put A or B in first place.
        const Items items = crate.GetCrateWeightedContents(false);
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0], epic);
        EXPECT_NE(items[1], epic);
        ++second[items[1]->GetRewardName()];
    }
    EXPECT_NEAR(second["A"] / double(openings), 0.5, 0.03);
    EXPECT_NEAR(second["B"] / double(openings), 0.5, 0.03);
}

// The five names differ, so a name seen twice in one opening means that a drawn row went back into
// the pool. Repeating the opening also shows that the crate's own contents are not used up by it.
TEST_F(CrateDataTest, AnOpeningDrawsWithoutReplacement) {
    crate._numberOfRewards = 3;
    for (int i = 0; i < 5; ++i)
        crate._contents.push_back(Row("1", Card("card" + std::to_string(i))));
    for (int i = 0; i < 200; ++i) {
        const std::vector<std::string> names = Names(crate.GetCrateWeightedContents(false));
        ASSERT_EQ(names.size(), 3u);
        EXPECT_NE(names[0], names[1]);
        EXPECT_NE(names[0], names[2]);
        EXPECT_NE(names[1], names[2]);
    }
}

TEST_F(CrateDataTest, AnOpeningGivesOneUnlockOfEachKindAfterCashAndDraws) {
    // Higher than the pool can satisfy: after one unlock per slot and both cards the draws run dry
    // at five items, and cash makes six names.
    crate._numberOfRewards = 6;
    crate._minimumCashReward = Equation("10");
    crate._maximumCashReward = Equation("20");
    crate._contents = {Row("1", Unlock("character1", Slot::Character)),
                       Row("1", Unlock("character2", Slot::Character)),
                       Row("1", Unlock("repeater1", Slot::Repeater)),
                       Row("1", Unlock("repeater2", Slot::Repeater)),
                       Row("1", Unlock("costume1", Slot::Costume)),
                       Row("1", Card("card1")),
                       Row("1", Card("card2"))};
    for (int i = 0; i < 100; ++i) {
        const std::vector<std::string> names = Names(crate.GetCrateWeightedContents(false));
        // Three unlock kinds and two cards are all the pool can give.
        ASSERT_EQ(names.size(), 6u);
        // The order is fixed: cash, then ordinary items, then the unlocks as costume, repeater,
        // character, however the draws fell. A match of rfind at position 0 is a prefix test,
        // since either card or either character may turn up.
        EXPECT_EQ(names[0], "cash");
        EXPECT_EQ(names[1].rfind("card", 0), 0u);
        EXPECT_EQ(names[2].rfind("card", 0), 0u);
        EXPECT_EQ(names[3], "costume1");
        EXPECT_EQ(names[4].rfind("repeater", 0), 0u);
        EXPECT_EQ(names[5].rfind("character", 0), 0u);
    }

    // Five character rows give one character only.
    crate._minimumCashReward = crate._maximumCashReward = nullptr;
    crate._numberOfRewards = 3;
    crate._contents.clear();
    for (int i = 0; i < 5; ++i)
        crate._contents.push_back(Row("1", Unlock("character" + std::to_string(i), Slot::Character)));
    // Five valid rows are enough for a count of three, so the opening goes ahead, but after the
    // first character the others are barred. The count is an upper limit here and not a promise.
    EXPECT_EQ(crate.GetCrateWeightedContents(false).size(), 1u);
}

TEST_F(CrateDataTest, CashAndCountsDecideWhetherACrateCanBeDrawn) {
    struct Case {
        const char* name;
        const char* minimumCash;  // nullptr: no equation
        const char* maximumCash;
        size_t validRows;
        int32_t numberOfRewards;
        std::vector<std::string> expected;  // in order; "card" for any card
        const char* error;                  // nullptr: none
    };
    // Without cash, fewer valid rows than the count is an error and gives nothing. With cash the
    // same two rows are enough, and the crate gives what it has. A maximum of 50 under a minimum
    // of 100 means no cash at all, not an amount in a swapped range. The largest int32 count must
    // end with the pool, so it cannot serve as a size to reserve or a loop to run out.
    const std::vector<Case> cases = {
        {"too few rows, no cash",
         nullptr,
         nullptr,
         2,
         3,
         {},
         "Not enough items in the crate contents. Should have at least 3"},
        {"too few rows, but cash", "100", "200", 2, 3, {"cash", "card", "card"}, nullptr},
        {"maximum cash below the minimum", "100", "50", 3, 3, {"card", "card", "card"}, nullptr},
        {"a huge count stops with the pool",
         "1",
         "2",
         3,
         std::numeric_limits<int32_t>::max(),
         {"cash", "card", "card", "card"},
         nullptr},
        {"a negative count draws nothing", nullptr, nullptr, 3, -4, {}, "negative reward count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so the error count starts afresh for each case.
        Engine::Testing::LogCapture log;
        crate._minimumCashReward = c.minimumCash ? Equation(c.minimumCash) : nullptr;
        crate._maximumCashReward = c.maximumCash ? Equation(c.maximumCash) : nullptr;
        crate._numberOfRewards = c.numberOfRewards;
        crate._contents.clear();
        for (size_t i = 0; i < c.validRows; ++i)
            crate._contents.push_back(Row("1", Card("card")));
        // An invalid row is added to each case. It must not help to reach the count, and at weight
        // 100 against 1 it would almost surely be drawn if it got into the pool.
        auto invalid = Card("invalid");
        invalid->valid = false;
        crate._contents.push_back(Row("100", invalid));
        EXPECT_EQ(Names(crate.GetCrateWeightedContents(false)), c.expected);
        if (c.error)
            EXPECT_TRUE(log.Contains(Engine::LogType::Error, c.error));
        else
            EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
    }
}

// Cash bounds from design data near the ends of the double range give an
// amount between them, never an infinite one; a bound below zero counts as 0
// (logged), so no crate takes cash.
TEST_F(CrateDataTest, CashBoundsAtTheLimitsDrawAFiniteAmountWithinThem) {
    struct Case {
        const char* minimum;
        const char* maximum;
        double low, high;  // every amount drawn lies here
        bool logged;
    };
    // Formulas write no exponents: 10 ^ 308 is 1e308.
    const double e308 = std::pow(10.0, 308.0);
    // Taken as written, the first range would be 1e308 - (-1e308) = 2e308 wide, which overflows to
    // infinity. With the lower bound counted as 0 the width is 1e308 and stays finite. In the
    // fourth case both bounds count as 0, so the amount is exactly 0. Where low equals high, the
    // formula's power must give the same double as std::pow.
    const Case cases[] = {
        {"-(10 ^ 308)", "10 ^ 308", 0, e308, true},
        {"0", "1.7 * 10 ^ 308", 0, 1.7 * e308, false},
        {"10 ^ 308", "10 ^ 308", e308, e308, false},
        {"-(10 ^ 308)", "-1", 0, 0, true},
        {"10", "20", 10, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.minimum) + " to " + c.maximum);
        crate._minimumCashReward = Equation(c.minimum);
        crate._maximumCashReward = Equation(c.maximum);
        Engine::Testing::LogCapture log;
        for (int i = 0; i < 200; ++i) {
            // Both ways of asking for cash have to keep the same bounds, so each round checks one
            // amount from each.
            for (const double amount : {crate.GetCrateRewardCash(), crate.GenerateCashReward()}) {
                ASSERT_TRUE(std::isfinite(amount)) << amount;
                ASSERT_GE(amount, c.low);
                ASSERT_LE(amount, c.high);
            }
        }
        EXPECT_EQ(log.Contains(Engine::LogType::Error, "below zero"), c.logged);
    }
}

TEST_F(CrateDataTest, TheGuaranteedDrawsReachTheRarity) {
    crate._numberOfRewards = 2;
    crate._guaranteedRarity = ItemRarity::Epic;
    crate._numberOfGuaranteedRarityRewards = 1;
    // The two low rows outweigh the others by 1000 to 1, so without the guarantee the first item
    // would hardly ever be epic or costume. Costume rarity satisfies an Epic guarantee because it
    // counts as better.
    crate._contents = {Row("1000", Card("common")), Row("1000", Card("rare", ItemRarity::Rare)),
                       Row("1", Card("epic", ItemRarity::Epic)),
                       Row("1", Card("costume", ItemRarity::Costume))};
    std::map<std::string, int> first;
    // The guaranteed draw comes first, so only the first name is tallied. The call to at(0) throws
    // on an empty opening instead of reading past its end.
    for (int i = 0; i < 400; ++i)
        ++first[Names(crate.GetCrateWeightedContents(false)).at(0)];
    EXPECT_EQ(first["common"] + first["rare"], 0);
    // Epic and costume weigh the same, so about 200 of the 400 openings go to each. A floor of 100
    // leaves wide room for chance.
    EXPECT_GT(first["epic"], 100);
    EXPECT_GT(first["costume"], 100);

    Engine::Testing::LogCapture log;
    crate._contents = {Row("1", Card("common")), Row("1", Card("rare", ItemRarity::Rare))};
    // One guaranteed reward that cannot be met empties the whole opening, although the second
    // reward had no such demand and two ordinary rows were there to fill it.
    EXPECT_TRUE(crate.GetCrateWeightedContents(false).empty());
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Error,
                     "No item of guaranteed rarity \"Epic\" or better exists in the crate contents."));
}

TEST_F(CrateDataTest, OnlyValidRowsReachAnOpening) {
    crate._numberOfRewards = 3;
    auto locked = Card("locked");
    locked->valid = false;
    // The locked row has the highest weight and stands second, so it would show both in the draws
    // and in the order of the fixed contents if it were let through. Without it, three valid rows
    // just meet the count of three.
    crate._contents = {Row("1", Card("a")), Row("5", locked), Row("1", Card("b")), Row("1", Card("c"))};
    EXPECT_EQ(crate.GetValidContents(false).size(), 3u);
    EXPECT_TRUE(crate.CanGiveCrate(false));
    for (int i = 0; i < 50; ++i)
        for (const std::string& name : Names(crate.GetCrateWeightedContents(false)))
            EXPECT_NE(name, "locked");
    EXPECT_EQ(Names(crate.GetCrateContents(false)), (std::vector<std::string>{"a", "b", "c"}));
}

// Fixed contents list the rows in their own order instead of drawing them. Random cards and
// costumes are replaced by the item they generate, but a random character keeps its own name even
// though it has one to give.
TEST_F(CrateDataTest, FixedContentsShowRandomCardsAndCostumesAsWhatTheyGive) {
    auto randomCard = Card("random card");
    randomCard->random = true;
    randomCard->resolved = Card("resolved card");
    auto randomCostume = Unlock("random costume", Slot::Costume);
    randomCostume->random = true;
    randomCostume->resolved = Unlock("resolved costume", Slot::Costume);
    auto randomCharacter = Unlock("random character", Slot::Character);
    randomCharacter->random = true;
    randomCharacter->resolved = Unlock("resolved character", Slot::Character);
    // No resolved item is set, so this row disappears from the result. The fifth row does not move
    // up to fill the gap.
    auto emptyCard = Card("empty random card");
    emptyCard->random = true;
    crate._numberOfRewards = 4;
    crate._minimumCashReward = Equation("1");
    crate._maximumCashReward = Equation("1");
    crate._contents = {Row("1", randomCard), Row("1", emptyCard), Row("1", randomCostume),
                       Row("1", randomCharacter), Row("1", Card("beyond the count"))};
    EXPECT_EQ(Names(crate.GetCrateContents(false)),
              (std::vector<std::string>{"cash", "resolved card", "resolved costume", "random character"}));
}

TEST_F(CrateDataTest, ResolvingLeavesOutRandomItemsWithoutACandidate) {
    auto empty = Card("random-empty");
    empty->random = true;
    auto random = Card("random");
    random->random = true;
    random->resolved = Card("resolved", ItemRarity::Common, 4);
    // The empty random item and the null pointer are both left out, and the rest keep their order.
    // The random item's own quantity is 1, so the 4 below shows that the quantity is taken from
    // the item it resolved to.
    const DrawnCrateItems resolved =
        CrateData::GetRewardItems({Card("plain", ItemRarity::Common, 3), empty, nullptr, random});
    ASSERT_EQ(resolved.size(), 2u);
    EXPECT_EQ(resolved[0].item->GetRewardName(), "plain");
    EXPECT_EQ(resolved[1].item->GetRewardName(), "resolved");
    EXPECT_EQ(resolved[0].quantity, 3);
    EXPECT_EQ(resolved[1].quantity, 4);
}

TEST_F(CrateDataTest, LabelTotalsRoundEachMaximumAndKeepWithinRange) {
    struct Case {
        const char* name;
        std::vector<double> liquorMaxima;
        std::vector<double> cardMaxima;
        int32_t numberOfRewards;
        int32_t maxLiquor;
        int32_t maxCards;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Liquor adds up only the largest rows up to the reward count: with a count of 2, 30 + 20
    // gives 50. Cards add up all their rows whatever the count, so 3 and 4.4 give 7 at a count of
    // 1. NaN, negative and infinite maxima add nothing, while finite ones too large for an int32
    // stop at its limit.
    const std::vector<Case> cases = {
        {"the largest liquor rows up to the count", {10, 20, 30}, {}, 2, 50, 0},
        {"all liquor rows when fewer", {10, 20, 30}, {}, 5, 60, 0},
        {"halves round up", {12.5}, {3, 4.4}, 1, 13, 7},
        {"bad maxima count as 0", {nan, -5, inf}, {nan, -1}, 3, 0, 0},
        {"huge maxima stop at the limit",
         {1e300, 1e300},
         {1e300, 1e300},
         2,
         std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        crate._numberOfRewards = c.numberOfRewards;
        crate._contents.clear();
        for (const double maximum : c.liquorMaxima)
            crate._contents.push_back(
                Row("1", Currency("liquor", CrateContentType::Liquors, UserDataCurrency::Liquor, maximum)));
        for (const double maximum : c.cardMaxima)
            crate._contents.push_back(Row("1", Card("card", ItemRarity::Common, maximum)));
        // Rows that cannot be drawn count for nothing.
        crate._contents.push_back(Row("0", Card("zero", ItemRarity::Common, 100)));
        crate._contents.push_back(
            Row("", Currency("none", CrateContentType::Liquors, UserDataCurrency::Liquor, 100)));
        EXPECT_EQ(crate.GetMaxLiquor(), c.maxLiquor);
        EXPECT_EQ(crate.GetMaxCards(), c.maxCards);
    }
}

TEST_F(CrateDataTest, DuplicatesCountTheSameRewardFromAnIndexOn) {
    auto make = [](const std::string& name, CrateContentType type, double quantity) {
        return DrawnCrateItem{std::make_shared<TestItem>(name, type), quantity};
    };
    // From index 0 the matches for card "a" are 2, 3.9 cut to 3, and NaN counted as 0, which makes
    // 5. The liquor named "a" differs in type and "b" in name, so neither adds to the sum.
    // Starting at 1 leaves 3, and an index past the end gives 0.
    const DrawnCrateItems items = {make("a", CrateContentType::Card, 2),
                                   make("a", CrateContentType::Card, 3.9),
                                   make("a", CrateContentType::Liquors, 5),
                                   make("b", CrateContentType::Card, 7),
                                   make("a", CrateContentType::Card, std::nan("")),
                                   make("s", CrateContentType::Shard, 4)};
    EXPECT_EQ(CrateData::GetRemainingDuplicateCount(items, *items[0].item, 0), 5);
    EXPECT_EQ(CrateData::GetRemainingDuplicateCount(items, *items[0].item, 1), 3);
    EXPECT_EQ(CrateData::GetRemainingDuplicateCount(items, *items[0].item, 9), 0);
    EXPECT_EQ(CrateData::GetRemainingDuplicateCount(items, *items[5].item, 0), 0);  // shards do not stack
}

// What a card item points at. Whether it may be awarded decides if the card is valid, and its
// rarity becomes the rarity of the card.
class Target final : public IProgressData {
public:
    explicit Target(bool awardable) : awardable(awardable) {}
    UpgradeableType GetAssociatedUpgradeableType() const override { return UpgradeableType::Character; }
    ItemRarity GetRarity() const override { return ItemRarity::Epic; }
    bool CanAwardCard() const override { return awardable; }
    bool awardable;
};

// Validity, rarity and progress data are not overridden, so those answers come from
// CardCrateItemData, which is what the test is after.
class KindCards final : public CardCrateItemData {
public:
    KindCards(const IProgressData* target, double maximum) : target(target), maximum(maximum) {}
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    const IProgressData* asset() const override { return target; }
    double GetMaxRewardQuantity() override { return maximum; }
    const IProgressData* target;
    double maximum;
};

class KindCoins final : public ZoltCoinsCrateItemData {
public:
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    double GetMaxRewardQuantity() override { return 9; }
};

class KindRandomCards final : public RandomCardCrateItemData {
public:
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    double GetMaxRewardQuantity() override { return 5; }
};

TEST_F(CrateDataTest, TheItemKindsSayWhatTheCrateMayGiveAndCount) {
    // The card items keep raw pointers to these two, so they are declared before the items and
    // outlive them.
    const Target awardable(true), closed(false);
    const auto open = std::make_shared<KindCards>(&awardable, 3);
    const auto shut = std::make_shared<KindCards>(&closed, 4);
    const auto orphan = std::make_shared<KindCards>(nullptr, 100);
    const auto coins = std::make_shared<KindCoins>();
    const auto random = std::make_shared<KindRandomCards>();
    auto character = Unlock("character", Slot::Character);
    character->maximum = 1;
    crate._contents = {Row("1", open),
                       Row("1", shut),
                       Row("1", orphan),
                       Row("1", coins),
                       Row("1", random),
                       Row("1", character),
                       Row("0", std::make_shared<KindCards>(&awardable, 50))};

    const auto validItems = [&](bool ignoreUnlockFiltering) {
        std::vector<CrateItemDataBase*> items;
        // The plain pointers stay valid after the returned rows are gone, because the crate's
        // contents still share ownership of the items.
        for (const WeightedCrateContents& row : crate.GetValidContents(ignoreUnlockFiltering))
            items.push_back(row.item.get());
        return items;
    };
    // The closed target, the missing target and the random cards are filtered out. The last row
    // has weight 0 and is still valid, since validity does not look at the weight.
    EXPECT_EQ(validItems(false), (std::vector<CrateItemDataBase*>{open.get(), coins.get(), character.get(),
                                                                  crate._contents[6].item.get()}));
    // Ignoring the unlock filter brings back the closed and the missing target, but not the random
    // cards.
    EXPECT_EQ(validItems(true),
              (std::vector<CrateItemDataBase*>{open.get(), shut.get(), orphan.get(), coins.get(),
                                               character.get(), crate._contents[6].item.get()}));
    EXPECT_EQ(open->GetRarity(), ItemRarity::Epic);
    EXPECT_EQ(open->GetProgressData(), &awardable);

    // Cards, random cards and character unlocks of positive weight.
    EXPECT_DOUBLE_EQ(crate.GetMaximumCardRewardCount(), 3 + 4 + 100 + 5 + 1);
    EXPECT_DOUBLE_EQ(crate.GetMaximumZoltCoinRewardCount(), 9);
    EXPECT_DOUBLE_EQ(crate.GetMaximumItemRewardCount<RandomCardCrateItemData>(), 5);
}

TEST(CrateTypes, OnlyTheTimerCrateIsALiquorCrate) {
    // Walks the enum by its integer values, so types between None and Promo are covered without
    // being named here.
    for (int32_t type = int32_t(CrateType::None); type <= int32_t(CrateType::Promo); ++type)
        EXPECT_EQ(CrateData::IsVaskelsLiquorCrate(CrateType(type)), CrateType(type) == CrateType::Timer)
            << type;
}

}  // namespace

}  // namespace crate_data_test
