// A crate's design data as the content ships it: its rows, their items and
// their numbers, read defensively. Amounts that are not usable are refused or
// held with a logged error; a row the game cannot give is left out.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Fields.h"
#include "engine/Json.h"
#include "engine/testing/LogCapture.h"
#include "rewards/crates/CrateRowItems.h"
#include "rewards/crates/FixedCrateItems.h"
#include "rewards/crates/RandomCardCrateItem.h"
#include "rewards/records/CrateAssets.h"
#include "rewards/records/CrateData.h"

namespace crate_rows_test {

namespace {

using Engine::Json;

class CrateRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCrateAssetTypes();
        CrateRowItems::Install();
    }
    void TearDown() override { CrateData::SetRowItemReader(nullptr); }

    static Json Equation(const std::string& formula) { return Json{{"name", "e"}, {"formula", formula}}; }
    static Json Row(Json item, const std::string& weight = "1") {
        return Json{{"_weight", Equation(weight)}, {"_item", std::move(item)}};
    }
    std::unique_ptr<CrateData> Read(Json crate) {
        std::unique_ptr<Engine::Record> record = Engine::Fields::FromJson("CrateData", crate);
        return std::unique_ptr<CrateData>(dynamic_cast<CrateData*>(record.release()));
    }

    Engine::Testing::LogCapture log;
};

TEST_F(CrateRowsTest, EachKindOfItemIsMadeFromItsRow) {
    const auto crate = Read(
        {{"_numberOfRewards", 2},
         {"_contents",
          Json::array({Row({{"$type", "CashCrateItemData"}, {"_cashRewardMin", 10}, {"_cashRewardMax", 20}}),
                       Row({{"$type", "LiquorsCrateItemData"},
                            {"_rarity", 1},
                            {"_rewardQuantityMin", Equation("5")},
                            {"_rewardQuantityMax", Equation("5")}}),
                       Row({{"$type", "ZoltCoinsCrateItemData"}}),
                       Row({{"$type", "RandomCardCrateItemData"},
                            {"_rarity", 3},
                            {"_includeCharacterCards", true}})})}});
    ASSERT_NE(crate, nullptr);
    ASSERT_EQ(crate->contents().size(), 4u);
    const auto* cash = dynamic_cast<GameCashCrateItem*>(crate->contents()[0].item.get());
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->_cashRewardMin, 10);
    EXPECT_EQ(cash->_cashRewardMax, 20);
    auto* liquor = dynamic_cast<GameLiquorsCrateItem*>(crate->contents()[1].item.get());
    ASSERT_NE(liquor, nullptr);
    EXPECT_EQ(liquor->GetRarity(), ItemRarity::Rare);
    EXPECT_EQ(liquor->GetRewardItemQuantity(), 5);
    EXPECT_NE(dynamic_cast<GameZoltCoinsCrateItem*>(crate->contents()[2].item.get()), nullptr);
    const auto* random = dynamic_cast<GameRandomCardCrateItem*>(crate->contents()[3].item.get());
    ASSERT_NE(random, nullptr);
    EXPECT_EQ(random->GetRarity(), ItemRarity::Legendary);
    EXPECT_TRUE(random->_includeCharacterCards);
    EXPECT_FALSE(random->_includeBusinessCards);
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;
}

// A row whose item the game does not know is never drawn: it is left out,
// logged, and the rows around it stay.
TEST_F(CrateRowsTest, RowsTheGameCannotGiveAreLeftOut) {
    const Json rows = Json::array({Row({{"$type", "LiquorsCrateItemData"}}), Row({{"$type", "Engine::Node"}}),
                                   Row({{"_rarity", 1}}), Row("not an item"), Json("not a row"),
                                   Row({{"$type", 7}}), Row({{"$type", "CashCrateItemData"}})});
    const auto crate = Read({{"_contents", rows}});
    ASSERT_NE(crate, nullptr);
    ASSERT_EQ(crate->contents().size(), 2u);
    EXPECT_NE(dynamic_cast<GameLiquorsCrateItem*>(crate->contents()[0].item.get()), nullptr);
    EXPECT_NE(dynamic_cast<GameCashCrateItem*>(crate->contents()[1].item.get()), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "\"Engine::Node\" is not a kind of crate item"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "a row is an object"));

    Json many = Json::array();
    for (size_t i = 0; i < CrateData::kMaximumRows + 10; ++i)
        many.push_back(Row({{"$type", "LiquorsCrateItemData"}}));
    const auto big = Read({{"_contents", many}});
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->contents().size(), CrateData::kMaximumRows);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "the rest are left out"));
}

// Amounts at the edges: what is not a usable amount counts as nothing, so it
// can never make currency; a huge but finite amount stays as the data says.
TEST_F(CrateRowsTest, UnusableAmountsCountAsNothing) {
    struct Case {
        Json value;
        double cash;
        bool logged;
    };
    const std::vector<Case> cases = {
        {-5, 0, true},         {Json("ten"), 0, true}, {true, 0, true},
        {1e308, 1e308, false}, {0, 0, false},          {12.5, 12.5, false},
    };
    for (const Case& c : cases) {
        Engine::Testing::LogCapture seen;
        const auto crate =
            Read({{"_contents",
                   Json::array({Row({{"$type", "CashCrateItemData"}, {"_cashRewardMax", c.value}})})}});
        ASSERT_NE(crate, nullptr);
        ASSERT_EQ(crate->contents().size(), 1u);
        const auto* cash = dynamic_cast<GameCashCrateItem*>(crate->contents()[0].item.get());
        ASSERT_NE(cash, nullptr);
        EXPECT_EQ(cash->_cashRewardMax, c.cash) << c.value.dump();
        EXPECT_EQ(seen.Contains(Engine::LogType::Error, "_cashRewardMax"), c.logged) << c.value.dump();
    }
    // A rarity must be one of the rarities, a whole number.
    for (const Json& rarity : {Json(2.5), Json(99), Json(-7), Json("rare")}) {
        const auto crate = Read(
            {{"_contents", Json::array({Row({{"$type", "LiquorsCrateItemData"}, {"_rarity", rarity}})})}});
        ASSERT_EQ(crate->contents().size(), 1u);
        EXPECT_EQ(crate->contents()[0].item->GetRarity(), ItemRarity::None) << rarity.dump();
    }
    // A quantity bound or weight whose formula does not compile is left out:
    // the item gives nothing, the row is never drawn.
    const auto broken = Read(
        {{"_numberOfRewards", 1},
         {"_contents",
          Json::array({Row({{"$type", "LiquorsCrateItemData"}, {"_rewardQuantityMax", Equation("5 +* 2")}}),
                       Row({{"$type", "LiquorsCrateItemData"}}, "((")})}});
    ASSERT_EQ(broken->contents().size(), 2u);
    auto* liquor = dynamic_cast<GameLiquorsCrateItem*>(broken->contents()[0].item.get());
    ASSERT_NE(liquor, nullptr);
    EXPECT_EQ(liquor->GetMaxRewardQuantity(), 0);
    EXPECT_EQ(broken->contents()[1].weight, nullptr);
    // The published odds' numbers: negative, huge or not numbers count as 0.
    const auto odds =
        Read({{"weightedItemDropOdds", Json::array({Json{{"chance", -3}, {"weight", 1}, {"item", 0}},
                                                    Json{{"chance", 1e12}, {"weight", "x"}, {"item", 1}},
                                                    Json{{"chance", 40}, {"weight", 2}, {"item", 2}}})}});
    ASSERT_EQ(odds->WeightedItemDropOdds().size(), 3u);
    EXPECT_EQ(odds->WeightedItemDropOdds()[0].chance(), 0);
    EXPECT_EQ(odds->WeightedItemDropOdds()[1].chance(), 0);
    EXPECT_EQ(odds->WeightedItemDropOdds()[1].weightedDropItem().weight(), 0);
    EXPECT_EQ(odds->WeightedItemDropOdds()[2].chance(), 40);
    // The crate's cash bounds, as equations, the same.
    const auto cashless =
        Read({{"_minimumCashReward", Equation("-50")}, {"_maximumCashReward", Equation("nope(")}});
    EXPECT_EQ(cashless->maximumCashReward(), nullptr);
    EXPECT_EQ(cashless->GetCrateRewardCash(), 0);
}

}  // namespace

}  // namespace crate_rows_test
