/*
 * Checks the character upgrade and the single actions: free trunk, video, goal claim and trade.
 * Each action gets its view of the game through functions, so a test changes a local variable and
 * refreshes to see availability and costs follow. Between refreshes the action keeps what it last
 * found. Performing calls the function it was given or, for a character, writes the report line
 * and then upgrades.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/records/CostRecords.h"
#include "data/records/IProgressData.h"
#include "sim/ReportBuilder.h"
#include "sim/SingleActions.h"
#include "sim/characters/CharacterActions.h"
#include "support/FakeUserDataService.h"
#include "support/TempFolder.h"

namespace character_and_single_actions_test {

namespace {

using Moorfield::Simulator::ReportBuilder;
using Moorfield::Simulator::UpgradeCharacterAction;

// Cards, level and price are plain fields that a test sets. Upgrade only raises the level and
// takes no payment, so these tests say nothing about what an upgrade deducts.
class Character final : public IUpgradeable {
public:
    const IProgressData* GetDataAsset() const override { return nullptr; }
    ItemRarity GetRarity() const override { return ItemRarity::None; }
    UpgradeableType GetUpgradeableType() const override { return UpgradeableType::Character; }
    int32_t GetNumberOfOwnedCards() override { return cards; }
    std::shared_ptr<const IUpgradeCost> GetUpgradeCosts() override { return cost; }
    std::string GetDisplayName() override { return "Baker"; }
    int32_t GetUpgradeLevel() override { return level; }
    void Upgrade(bool isFree) override {
        // The action has to ask for a paid upgrade; a free one fails the test.
        EXPECT_FALSE(isFree);
        ++level;
    }
    int32_t cards = 0, level = 3;
    std::shared_ptr<const IUpgradeCost> cost;
};

// Shares the base of UpgradeCosts but holds no amounts, so the action must recognise by type that
// it cannot read a price from it.
class OtherCost final : public IUpgradeCost {};

TEST(CharacterActionTest, AvailableOnlyWhenOwnedPricedAndAffordable) {
    Testing::FakeUserDataService wallet;
    auto baker = std::make_shared<Character>();
    bool owned = true;
    // Ownership is looked up through this function, and null means not owned. The flag is captured
    // by reference, so each row's value is seen at the next refresh. No report is needed, as
    // nothing is performed.
    UpgradeCharacterAction action([&]() -> std::shared_ptr<IUpgradeable> { return owned ? baker : nullptr; },
                                  &wallet, nullptr);
    struct Case {
        const char* state;
        bool owned;
        int cards;
        double cash, liquor;
        bool available;
    };
    // The order is cards, liquor, cash, as the checks after the loop show.
    baker->cost = std::make_shared<UpgradeCosts>(5, 10.0, 100.0);
    // Holding exactly the price is enough. Each of the last three rows is short in one thing only,
    // and the first has plenty of everything, so ownership alone refuses it.
    const std::vector<Case> cases = {
        {"not owned", false, 9, 1e9, 1e9, false},  {"everything held", true, 5, 100, 10, true},
        {"a card short", true, 4, 100, 10, false}, {"liquor short", true, 5, 100, 9, false},
        {"cash short", true, 5, 99.5, 10, false},
    };
    for (const Case& c : cases) {
        owned = c.owned;
        baker->cards = c.cards;
        wallet.SetCash(c.cash);
        wallet.balances[{UserDataCurrency::Liquor, UserDataContent::Permanent}] = c.liquor;
        action.Refresh();
        EXPECT_EQ(action.available(), c.available) << c.state;
    }
    // The last row was short of cash, yet the costs are there: they are filled in whether or not
    // the upgrade can be paid.
    EXPECT_DOUBLE_EQ(action.costCash(), 100);
    EXPECT_DOUBLE_EQ(action.costLiquor(), 10);
    EXPECT_DOUBLE_EQ(action.costCards(), 5);
    // The last level (no price) or another kind of price: unavailable, the last costs kept.
    owned = true;
    baker->cards = 5;
    // Together with the 5 cards and the 10 liquor left from the last row, this covers the old
    // price, so only the missing or unknown price can refuse the upgrade.
    wallet.SetCash(1e9);
    for (const std::shared_ptr<const IUpgradeCost>& cost :
         std::vector<std::shared_ptr<const IUpgradeCost>>{nullptr, std::make_shared<OtherCost>()}) {
        baker->cost = cost;
        action.Refresh();
        EXPECT_FALSE(action.available());
        // Still the 100 of the earlier price, because neither case overwrites the costs.
        EXPECT_DOUBLE_EQ(action.costCash(), 100);
    }
}

TEST(CharacterActionTest, AnUpgradeIsReportedWithTheNextLevelThenMade) {
    Testing::TempFolder folder;
    ReportBuilder report({}, {}, [] { return Moorfield::Simulator::EconomySnapshot(); });
    ASSERT_TRUE(report.Open(folder.path, Engine::DateTime(2026, 1, 1)));
    report.Initialize();
    auto baker = std::make_shared<Character>();
    // No wallet is given, and the action is performed without a refresh: reporting and upgrading
    // need neither.
    UpgradeCharacterAction action([&]() -> std::shared_ptr<IUpgradeable> { return baker; }, nullptr, &report);
    action.Perform();
    EXPECT_EQ(baker->level, 4);
    report.PublishFile();
    std::ifstream in(report.runFolder() + "/Run_001.csv");
    std::string header, row;
    std::getline(in, header);
    std::getline(in, row);
    // The line names the level as 3 plus one. Written after the upgrade, the same sum would give
    // 5. The commas on both sides make sure the text fills its whole column.
    EXPECT_NE(row.find(",UPGRADE character Baker to 4,"), std::string::npos) << row;
}

TEST(SingleActionsTest, TheFreeTrunkWaitsForItsTimerAndKeepsItsStateWithoutATimerTrunk) {
    bool hasTrunk = true;
    double seconds = 30;
    int collected = 0;
    // The functions tell whether there is a timer trunk, how many seconds are left and what to do
    // on collecting.
    Moorfield::Simulator::CollectFreeTrunkAction trunk([&] { return hasTrunk; }, [&] { return seconds; },
                                                       [&] { ++collected; });
    trunk.Refresh();
    EXPECT_FALSE(trunk.available());
    seconds = 0;
    trunk.Refresh();
    EXPECT_TRUE(trunk.available());
    hasTrunk = false;
    // With a timer trunk, 30 s would make the action unavailable, so staying available shows that
    // the timer was not consulted.
    seconds = 30;
    trunk.Refresh();
    EXPECT_TRUE(trunk.available());  // unchanged without a timer trunk
    trunk.Perform();
    EXPECT_EQ(collected, 1);

    // The video action is refreshed as it is made; the claim follows its predicate.
    bool inactive = true;
    Moorfield::Simulator::VideoAdsAction video([&] { return inactive; }, [] {});
    EXPECT_TRUE(video.available());
    bool claimable = false;
    Moorfield::Simulator::ClaimGoalAction claim([&] { return claimable; }, [] {});
    // A change of the predicate's result shows only after a refresh, hence one before each check.
    claim.Refresh();
    EXPECT_FALSE(claim.available());
    claimable = true;
    claim.Refresh();
    EXPECT_TRUE(claim.available());
    EXPECT_EQ(claim.type(), uint32_t(Moorfield::Simulator::BaseInputAction::ExternalConstraint));
}

// The trade on offer: available while one is offered and the player can
// pay it; its costs are what it takes, in the currency it takes; it is filed
// in every currency's list.
TEST(SingleActionsTest, TheTradeIsAvailableWhileOfferedAndAffordableAtWhatItTakes) {
    using Moorfield::Simulator::BaseInputAction;
    using Moorfield::Simulator::TradeOffer;
    // Captured by reference, so assigning a new offer is enough for the next refresh to see it.
    TradeOffer offer;
    int traded = 0;
    Moorfield::Simulator::TradeAction trade([&] { return offer; }, [&] { ++traded; });
    // Both flags are needed: the second row is offered but not affordable, the fourth affordable
    // but not offered, and both are refused.
    const std::vector<std::pair<TradeOffer, bool>> cases = {
        {TradeOffer{}, false},
        {TradeOffer{.offered = true, .affordable = false, .cash = 250}, false},
        {TradeOffer{.offered = true, .affordable = true, .cash = 250}, true},
        {TradeOffer{.offered = false, .affordable = true, .cards = 3}, false},
        {TradeOffer{.offered = true, .affordable = true, .cards = 3}, true},
    };
    for (const auto& [given, available] : cases) {
        offer = given;
        trade.Refresh();
        EXPECT_EQ(trade.available(), available) << given.cash << " " << given.cards;
        // The costs follow the offer even when it is refused: the second row still shows 250.
        EXPECT_DOUBLE_EQ(trade.costCash(), given.cash);
        EXPECT_DOUBLE_EQ(trade.costCards(), given.cards);
    }
    trade.Perform();
    EXPECT_EQ(traded, 1);
    // The currency taken changes from one offer to the next, 250 cash in one row and 3 cards in
    // another, so a single flag would not do.
    for (const uint32_t flag : {BaseInputAction::CashCost, BaseInputAction::CardCost,
                                BaseInputAction::LiquorCost, BaseInputAction::ZoltCoinCost})
        EXPECT_NE(trade.type() & flag, 0u) << flag;
}

}  // namespace

}  // namespace character_and_single_actions_test
