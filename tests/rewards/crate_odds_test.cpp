/*
 * Checks a crate's published drop odds against figures worked by hand and against seeded openings.
 * ApplyCrateDropRateCache stores one chance per row in weightedItemDropOdds, and
 * GetDropRatesFromCache then groups that cache into lines by rarity or currency, so the cache has
 * to be filled before the lines are read. GetPlayerDropRates takes the other path and works from
 * the rows the player can be given. Crates are built by writing their fields directly, with
 * OddsItem standing in for real items. The random state and the cash item factory outlive a test,
 * so tests seed the first before drawing and clear the second afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/testing/LogCapture.h"
#include "rewards/crates/CrateGachaUtilities.h"
#include "rewards/records/CrateData.h"
#include "support/CrateDraws.h"

namespace crate_odds_test {

namespace {

// A crate item whose every answer is a plain field. Tests keep a shared pointer to it and change
// givable or slot after construction, and the crate holding the same pointer sees the change.
class OddsItem final : public CrateItemDataBase {
public:
    // The currency decides where the item is published: None puts it on the line of its rarity,
    // anything else on the line of that currency. givable and slot are not parameters because few
    // tests need other than their defaults.
    OddsItem(std::string name, CrateContentType type, ItemRarity rarity, double maximum,
             UserDataCurrency currency = UserDataCurrency::None)
        : name(std::move(name)), type(type), rarity(rarity), maximum(maximum), currency(currency) {}

    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    CrateContentType GetCrateContentType() const override { return type; }
    std::string GetRewardName() const override { return name; }
    ItemRarity GetRarity() const override { return rarity; }
    double GetMaxRewardQuantity() override { return maximum; }
    // Passing true skips the player's filter, so a row with givable false still counts as valid
    // content. With false the answer is givable alone.
    bool IsValidCrateContent(bool ignoreUnlockFiltering) const override {
        return ignoreUnlockFiltering || givable;
    }
    UserDataCurrency GetCurrencyType() const override { return currency; }
    UnlockSlot GetUnlockSlot() const override { return slot; }

    std::string name;
    CrateContentType type;
    ItemRarity rarity;
    double maximum;
    UserDataCurrency currency;
    // Whether this player can be given the row (an unlock not owned, cards of an owned character).
    bool givable = true;
    // Rows sharing a slot other than None compete, since an opening gives one unlock of a kind.
    // None leaves a row free of that rule.
    UnlockSlot slot = UnlockSlot::None;
};

// A card has no currency, so it is published by rarity. The maximum is the amount it adds to its
// line.
std::shared_ptr<OddsItem> Card(const std::string& name, ItemRarity rarity, double maximum = 1) {
    return std::make_shared<OddsItem>(name, CrateContentType::Card, rarity, maximum);
}

// The weight is formula text rather than a number, so a case can write "0.5", "0" or "-1" just as
// design data would.
WeightedCrateContents Row(const std::string& weight, std::shared_ptr<CrateItemDataBase> item) {
    return WeightedCrateContents(EconomyEquation::Create("weight", weight), std::move(item));
}

// Rows are drawn without being put back, so the chances of a crate add up to 100 times the number
// of draws, not to 100. Asking for more draws than there are rows, or for too many orders to walk,
// throws instead of giving partial odds.
TEST(CrateOddsCache, HoldsTheChanceOfEachRowAmongTheDraws) {
    struct Case {
        std::vector<std::string> weights;
        int32_t draws;
        std::vector<float> chances;
    };
    // For weights 5, 3, 2 and two draws, the first row comes first with 0.5, second after the 3
    // with 0.3 * 5/7 = 0.2143, and second after the 2 with 0.2 * 5/8 = 0.125. Together that is
    // 0.8393, the 83.93 expected here.
    const std::vector<Case> cases = {
        {{"1", "3"}, 1, {25, 75}},
        {{"1", "1", "2"}, 2, {58.33f, 58.33f, 83.33f}},
        {{"5", "3", "2"}, 2, {83.93f, 67.5f, 48.57f}},
    };
    for (const Case& c : cases) {
        CrateData crate;
        crate._numberOfRewards = c.draws;
        for (size_t i = 0; i < c.weights.size(); ++i)
            crate._contents.push_back(Row(c.weights[i], Card("row" + std::to_string(i), ItemRarity::Common)));
        CrateGachaUtilities::ApplyCrateDropRateCache(crate);
        ASSERT_EQ(crate.WeightedItemDropOdds().size(), c.weights.size());
        for (size_t i = 0; i < c.weights.size(); ++i) {
            EXPECT_NEAR(crate.WeightedItemDropOdds()[i].chance(), c.chances[i], 0.01f) << i;
            // The entry names its row by index. Publishing looks the row up through it, so a wrong
            // index would credit the chance to another item.
            EXPECT_EQ(crate.WeightedItemDropOdds()[i].item(), int32_t(i));
        }
    }
    // One row cannot fill three draws when no row is drawn twice.
    CrateData tooFew;
    tooFew._numberOfRewards = 3;
    tooFew._contents = {Row("1", Card("a", ItemRarity::Common))};
    EXPECT_THROW(CrateGachaUtilities::GenerateCrateDropRateCache(tooFew), std::out_of_range);

    // 40 rows drawn 10 times would take about 3e15 sequences.
    CrateData tooMany;
    tooMany._numberOfRewards = 10;
    for (int i = 0; i < 40; ++i)
        tooMany._contents.push_back(Row("1", Card("row", ItemRarity::Common)));
    Engine::Testing::LogCapture log;
    // The throw must come before the walk starts, or the test would run practically forever. The
    // error is logged as well as thrown.
    EXPECT_THROW(CrateGachaUtilities::GenerateCrateDropRateCache(tooMany), std::length_error);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "too many ordered draws"));
}

// What players are shown must be what the draw does: each row's frequency
// among many seeded openings matches its published chance.
TEST(CrateOddsCache, PublishedChancesMatchTheDraw) {
    Engine::Testing::LogCapture quiet;  // the negative weight logs on every draw
    struct Case {
        std::vector<std::string> weights;
        int32_t draws;
    };
    // The edges are a second draw with only zero weights left, a negative weight among positive
    // ones, and a fractional weight with three draws from four rows. No expected figures are
    // written down, because the draw itself is the reference.
    const std::vector<Case> cases = {
        {{"5", "3", "2"}, 2},
        {{"1", "0", "0"}, 2},
        {{"-1", "1", "1"}, 1},
        {{"4", "1", "1", "0.5"}, 3},
    };
    // Each row gets a rarity of its own. A line shows only its likeliest row, so two rows sharing
    // a rarity could not be compared with their own frequencies.
    const ItemRarity rarities[] = {ItemRarity::Common, ItemRarity::Rare, ItemRarity::Epic,
                                   ItemRarity::Legendary};
    for (const Case& c : cases) {
        CrateData crate;
        crate._numberOfRewards = c.draws;
        for (size_t i = 0; i < c.weights.size(); ++i)
            crate._contents.push_back(Row(c.weights[i], Card("row" + std::to_string(i), rarities[i])));
        CrateGachaUtilities::ApplyCrateDropRateCache(crate);
        const CrateDropRates published = CrateGachaUtilities::GetDropRatesFromCache(crate);

        // A fixed seed makes the frequencies the same on each run, so this test cannot fail by
        // chance now and then.
        Engine::Random::InitState(4242);
        std::map<std::string, double> seen;
        const int openings = 20000;
        // A row appears at most once in an opening, so the count divided by the openings is the
        // share of openings holding it, which is what the published chance means.
        for (int i = 0; i < openings; ++i)
            for (const auto& item : crate.GetCrateWeightedContents(false))
                seen[item->GetRewardName()] += 1;
        for (size_t i = 0; i < c.weights.size(); ++i) {
            const std::optional<ItemDropRate> line = published[rarities[i]];
            ASSERT_TRUE(line.has_value());
            // With 20000 openings the standard error is at most about 0.35 percentage points, at a
            // chance of 50. A tolerance of 1.0 leaves room for that noise while still catching a
            // wrong rule.
            EXPECT_NEAR(seen["row" + std::to_string(i)] / openings * 100, line->chance, 1.0)
                << "weights case with " << c.weights.size() << " rows, row " << i;
        }
    }
}

// The cache is written by hand with uneven chances, so the test sees how rows are grouped into
// lines without depending on how the chances are computed.
TEST(CrateDropRates, ALineHasTheChanceOfItsLikeliestRowAndTheSumOfAmounts) {
    CrateData crate;
    crate._numberOfRewards = 1;
    crate._numberOfGuaranteedRarityRewards = 1;
    crate._guaranteedRarity = ItemRarity::Legendary;
    // This maximum alone makes a cash line of chance 100 and amount 5000, in place of the 7 and 7
    // the cash row would have given.
    crate._maximumCashReward = EconomyEquation::Create("cash", "5000");
    crate._contents = {
        Row("1", Card("rare1", ItemRarity::Rare, 3)),
        Row("1", Card("rare2", ItemRarity::Rare, 4)),
        Row("1", std::make_shared<OddsItem>("coins", CrateContentType::ZoltCoins, ItemRarity::None, 10,
                                            UserDataCurrency::ZoltCoins)),
        Row("1", std::make_shared<OddsItem>("liquor", CrateContentType::Liquors, ItemRarity::None, 20,
                                            UserDataCurrency::Liquor)),
        Row("1", std::make_shared<OddsItem>("cash", CrateContentType::Cash, ItemRarity::None, 7,
                                            UserDataCurrency::Cash)),
        Row("1", Card("common", ItemRarity::Common, 2)),
    };
    // The first number is the chance in percent and the last is the index into _contents, so the
    // two rare cards have 30 and 20.
    crate.weightedItemDropOdds = {
        IntWeightedItemDropRate(30, IntWeightedDropItem(1, 0)),
        IntWeightedItemDropRate(20, IntWeightedDropItem(1, 1)),
        IntWeightedItemDropRate(5, IntWeightedDropItem(1, 2)),
        IntWeightedItemDropRate(6, IntWeightedDropItem(1, 3)),
        IntWeightedItemDropRate(7, IntWeightedDropItem(1, 4)),
        IntWeightedItemDropRate(8, IntWeightedDropItem(1, 5)),
    };
    const CrateDropRates table = CrateGachaUtilities::GetDropRatesFromCache(crate);

    // Lines come in rarity order, not row order: Common is the last row but the first line. The
    // currency rows have rarity None and make no item line.
    ASSERT_EQ(table.itemDropRates().size(), 3u);
    EXPECT_EQ(table.itemDropRates()[0].type, ItemRarity::Common);
    EXPECT_EQ(table.itemDropRates()[1].type, ItemRarity::Rare);
    EXPECT_EQ(table.itemDropRates()[1].chance, 30);  // the likeliest row, not the sum
    // The amounts are summed although the chances are not: 3 + 4.
    EXPECT_EQ(table.itemDropRates()[1].numberOfItems, 7);
    // The guaranteed rarity no row has still has a line.
    EXPECT_EQ(table.itemDropRates()[2].type, ItemRarity::Legendary);
    EXPECT_EQ(table.itemDropRates()[2].chance, 100);
    EXPECT_EQ(table.itemDropRates()[2].numberOfItems, 0);

    ASSERT_EQ(table.currencyDropRates().size(), 3u);
    EXPECT_EQ(table.currencyDropRates()[0].type, UserDataCurrency::Cash);
    EXPECT_EQ(table.currencyDropRates()[1].type, UserDataCurrency::Liquor);
    EXPECT_EQ(table.currencyDropRates()[2].type, UserDataCurrency::ZoltCoins);
    // The cash range replaces the cash rows.
    EXPECT_EQ(table.currencyDropRates()[0].chance, 100);
    EXPECT_EQ(table.currencyDropRates()[0].numberOfItems, 5000);
    // A rarity with neither a row nor a guarantee has no line, and the lookup gives an empty
    // optional rather than a line of zero.
    EXPECT_FALSE(table[ItemRarity::Epic].has_value());
}

// The odds show the cash bounds the opening draws between: a bound below zero
// shows as 0 (logged), one that is no finite number as 0, and a maximum below
// the minimum, which gives no cash, shows no cash line at all.
TEST(CrateDropRates, TheCashShownIsWhatTheOpeningCanGive) {
    struct Case {
        const char* minimum;
        const char* maximum;
        double shownMinimum, shownMaximum;
        bool logged;
    };
    // Formulas write no exponents: 10 ^ 308 is 1e308.
    const double e308 = std::pow(10.0, 308.0);
    // In the first case the raw bounds lie 2e308 apart, more than a double can hold, so the
    // minimum must become 0 before any range is formed. 10 ^ 400 is infinite and counts as 0, so
    // "5" to "10 ^ 400" turns into a maximum below its minimum and gives no cash, while "-(10 ^
    // 400)" to "10" becomes 0 to 10.
    const Case cases[] = {
        {"-(10 ^ 308)", "10 ^ 308", 0, e308, true},
        {"-5", "-1", 0, 0, true},
        {"20", "10", 0, 0, false},
        {"5", "10 ^ 400", 0, 0, false},
        {"-(10 ^ 400)", "10", 0, 10, false},
        {"10", "20", 10, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.minimum) + " to " + c.maximum);
        CrateData crate;
        crate._minimumCashReward = EconomyEquation::Create("minimum", c.minimum);
        crate._maximumCashReward = EconomyEquation::Create("maximum", c.maximum);
        // The capture starts after the equations are created, so a logged error found below comes
        // from reading the bounds.
        Engine::Testing::LogCapture log;
        EXPECT_EQ(crate.minimumCashRewardValue(), c.shownMinimum);
        EXPECT_EQ(crate.maximumCashRewardValue(), c.shownMaximum);
        EXPECT_EQ(log.Contains(Engine::LogType::Error, "below zero"), c.logged);
        const std::optional<CurrencyDropRate> cash =
            CrateGachaUtilities::GetDropRatesFromCache(crate)[UserDataCurrency::Cash];
        // A maximum of 0 means no line at all, not a line showing 0.
        ASSERT_EQ(cash.has_value(), c.shownMaximum > 0);
        if (cash) {
            EXPECT_EQ(cash->numberOfItems, c.shownMaximum);
        }
        // The amounts drawn must stay inside the shown bounds. Where both are 0, that forces each
        // of the 200 draws to be exactly 0.
        Engine::Random::InitState(77);
        for (int i = 0; i < 200; ++i) {
            const double amount = crate.GetCrateRewardCash();
            ASSERT_GE(amount, c.shownMinimum);
            ASSERT_LE(amount, c.shownMaximum);
        }
    }
}

TEST(CrateDropRates, ACacheThatDoesNotFitTheRowsIsPublishedAsFarAsItFits) {
    CrateData crate;
    crate._contents = {Row("1", Card("rare", ItemRarity::Rare, 3))};
    // The second entry points at row 1, which this crate does not have. It is skipped and logged,
    // while the 40 of row 0 is still published.
    crate.weightedItemDropOdds = {IntWeightedItemDropRate(40, IntWeightedDropItem(1, 0)),
                                  IntWeightedItemDropRate(60, IntWeightedDropItem(1, 1))};
    Engine::Testing::LogCapture log;
    const CrateDropRates table = CrateGachaUtilities::GetDropRatesFromCache(crate);
    ASSERT_EQ(table.itemDropRates().size(), 1u);
    EXPECT_EQ(table.itemDropRates()[0].chance, 40);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "holds 2 entries for 1 rows"));

    // With no cache there are no item lines. The rows alone are not enough, and nothing is
    // computed in their place.
    crate.weightedItemDropOdds.clear();
    EXPECT_TRUE(CrateGachaUtilities::GetDropRatesFromCache(crate).itemDropRates().empty());
}

TEST(CrateDropRates, OddsTextsFollowTheirRoundingRules) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Below 2 the text is cut to hundredths, so 1.999 gives 1.99; from 2 up it is rounded up to a
    // whole percent, so 2.5 gives 3, and it stops at 100. Anything under 0.01, NaN included, shows
    // as 0.01%. 40.000004 and 0.2899999 lie a few float steps from 40 and 0.29 and must not be
    // pushed to 41 or 0.28 by that noise.
    const std::vector<std::pair<float, std::string>> cases = {
        {0.004f, "0.01%"}, {0.001f, "0.01%"}, {0.456f, "0.45%"},   {1.5f, "1.5%"},
        {1.999f, "1.99%"}, {2.0f, "2%"},      {2.5f, "3%"},        {33.33f, "34%"},
        {99.2f, "100%"},   {100.5f, "100%"},  {40.000004f, "40%"}, {0.2899999f, "0.29%"},
        {10.0f, "10%"},    {0.0f, "0.01%"},   {-3.0f, "0.01%"},    {nan, "0.01%"},
    };
    for (const auto& [chance, text] : cases)
        EXPECT_EQ(CrateGachaUtilities::GetFormattedOdds(chance), text) << chance;
}

// The published odds are those of the opening this player makes: the rows the
// player cannot be given are left out as the opening leaves them out, the
// guaranteed draws, one unlock of a kind and the cash beside are walked as the
// opening walks them, and each line is the share of openings that hold one of
// its items.
TEST(PlayerDropRates, EachLineIsTheShareOfThePlayersOpeningsThatHoldIt) {
    using Slot = CrateItemDataBase::UnlockSlot;
    // Naming a currency also turns the item from a card into liquor, so one helper makes both
    // sorts of row.
    auto item = [](const std::string& name, ItemRarity rarity, bool givable = true, Slot slot = Slot::None,
                   UserDataCurrency currency = UserDataCurrency::None) {
        auto made = std::make_shared<OddsItem>(
            name, currency == UserDataCurrency::None ? CrateContentType::Card : CrateContentType::Liquors,
            rarity, 3, currency);
        made->givable = givable;
        made->slot = slot;
        return made;
    };
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::shared_ptr<OddsItem>>> rows;
        int32_t draws;
        ItemRarity guaranteed = ItemRarity::None;
        int32_t guaranteedDraws = 0;
        const char* maximumCash = nullptr;
    };
    // In the first case two rows remain for two draws once the brewer is left out, so both are
    // always given, with cash beside them. In the unlock case miller and baker share the Character
    // slot and cannot be in one opening together. In the last case the guarantee cannot be met, so
    // the odds must agree with openings that give nothing.
    const std::vector<Case> cases = {
        {"a character's cards the player cannot be given",
         {{"50", item("courier", ItemRarity::Common)},
          {"30", item("brewer", ItemRarity::Rare, false)},
          {"20", item("liquor", ItemRarity::None, true, Slot::None, UserDataCurrency::Liquor)}},
         2,
         ItemRarity::None,
         0,
         "1000"},
        {"a guaranteed rarity",
         {{"5", item("common", ItemRarity::Common)},
          {"3", item("rare", ItemRarity::Rare)},
          {"2", item("epic", ItemRarity::Epic)},
          {"1", item("legendary", ItemRarity::Legendary)}},
         3,
         ItemRarity::Rare,
         1},
        {"one unlock of a kind, a costume among them",
         {{"4", item("miller", ItemRarity::Epic, true, Slot::Character)},
          {"4", item("baker", ItemRarity::Rare, true, Slot::Character)},
          {"1", item("hat", ItemRarity::Costume, true, Slot::Costume)},
          {"2", item("cards", ItemRarity::Common)}},
         3},
        {"weights of nothing", {{"0", item("a", ItemRarity::Common)}, {"0", item("b", ItemRarity::Rare)}}, 1},
        {"a guaranteed rarity the player cannot be given: no opening",
         {{"1", item("common", ItemRarity::Common)}, {"1", item("epic", ItemRarity::Epic, false)}},
         1,
         ItemRarity::Epic,
         1},
    };
    for (const Case& c : cases) {
        CrateData crate;
        crate.name = c.what;
        crate._numberOfRewards = c.draws;
        crate._guaranteedRarity = c.guaranteed;
        crate._numberOfGuaranteedRarityRewards = c.guaranteedDraws;
        if (c.maximumCash != nullptr) {
            crate._minimumCashReward = EconomyEquation::Create("minimum", "400");
            crate._maximumCashReward = EconomyEquation::Create("maximum", c.maximumCash);
        }
        for (const auto& [weight, row] : c.rows)
            crate._contents.push_back(Row(weight, row));
        // The opening hands out its cash as an item made by this factory. The item only has to
        // carry the Cash currency to be matched with the cash line, so the arguments are ignored.
        CrateData::SetCashItemFactory([](auto, auto) {
            return std::make_shared<OddsItem>("cash", CrateContentType::Cash, ItemRarity::None, 0,
                                              UserDataCurrency::Cash);
        });
        // The factory is static and would leak into later tests. The destructor clears it at the
        // end of each pass, even if an exception leaves the loop body.
        struct Uninstall {
            ~Uninstall() { CrateData::SetCashItemFactory(nullptr); }
        } uninstall;
        Engine::Testing::LogCapture quiet;  // the failed openings log
        const CrateDropRates published = CrateGachaUtilities::GetPlayerDropRates(crate);

        // The openings are drawn while the factory is still installed, from the same crate the
        // odds were worked from.
        Testing::ExpectPublishedAsDrawn(published, Testing::DrawCrate(crate, 100000, 20270101, false),
                                        c.what);
    }
}

// The lines' figures, worked by hand: the brewer's cards this player cannot be
// given are neither shown nor counted, so the liquor is in every opening.
TEST(PlayerDropRates, ARowThePlayerCannotBeGivenIsNeitherShownNorCounted) {
    auto courier = std::make_shared<OddsItem>("courier", CrateContentType::Card, ItemRarity::Common, 4);
    auto brewer = std::make_shared<OddsItem>("brewer", CrateContentType::Card, ItemRarity::Rare, 4);
    brewer->givable = false;
    auto liquor = std::make_shared<OddsItem>("liquor", CrateContentType::Liquors, ItemRarity::None, 25,
                                             UserDataCurrency::Liquor);
    CrateData crate;
    crate._numberOfRewards = 2;
    // Two rows are left for two draws, so courier and liquor both reach 100 whatever their
    // weights.
    crate._contents = {Row("50", courier), Row("30", brewer), Row("20", liquor)};
    const CrateDropRates published = CrateGachaUtilities::GetPlayerDropRates(crate);
    ASSERT_EQ(published.itemDropRates().size(), 1u);
    EXPECT_EQ(published.itemDropRates()[0].type, ItemRarity::Common);
    EXPECT_FLOAT_EQ(published.itemDropRates()[0].chance, 100);
    EXPECT_EQ(published.itemDropRates()[0].numberOfItems, 4);
    ASSERT_TRUE(published[UserDataCurrency::Liquor].has_value());
    EXPECT_FLOAT_EQ(published[UserDataCurrency::Liquor]->chance, 100);
    EXPECT_EQ(published[UserDataCurrency::Liquor]->numberOfItems, 25);

    // Everything given: the brewer's cards are back, one draw in two rows of three.
    brewer->givable = true;
    // The crate shares the brewer pointer, so flipping givable is enough. The odds are worked anew
    // on each call and need no cache applied.
    const CrateDropRates all = CrateGachaUtilities::GetPlayerDropRates(crate);
    ASSERT_TRUE(all[ItemRarity::Rare].has_value());
    // Rare is among two draws unless the draws are courier then liquor or liquor then courier.
    const double neither = 0.5 * (0.2 / 0.5) + 0.2 * (0.5 / 0.8);
    // The two orders without the brewer are 0.5 * 0.4 = 0.2 and 0.2 * 0.625 = 0.125, so the chance
    // is 100 * (1 - 0.325) = 67.5, the same as the middle row of weights 5, 3, 2 in the cache
    // test.
    EXPECT_NEAR(all[ItemRarity::Rare]->chance, 100 * (1 - neither), 1e-3);
}

}  // namespace

}  // namespace crate_odds_test
