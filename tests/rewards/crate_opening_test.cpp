/*
 * Opens crates through RewardCrate against a fake player and compares the cash it reports with the
 * change in the player's balance. The fixture points the shared crate item services at that player
 * and clears them again, so the items pay into a wallet the test can read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/records/EconomyEquation.h"
#include "engine/testing/LogCapture.h"
#include "rewards/crates/CrateItemServices.h"
#include "rewards/crates/FixedCrateItems.h"
#include "rewards/crates/dialogs/CrateOpening.h"
#include "rewards/records/CrateData.h"
#include "support/FakeUserDataService.h"

namespace crate_opening_test {

namespace {

using Features::Crates::Dialog::CrateOpening;
using Features::Crates::Dialog::RewardCrate;

class CrateOpeningTest : public ::testing::Test {
protected:
    // The services hold lambdas that capture this fixture, so they are valid only while it lives.
    CrateOpeningTest() {
        CrateItemServices& services = CrateItemServices::services();
        services.wallet = [this]() -> Wallet* { return &player; };
        services.cards = [this]() -> PlayerCards* { return &player; };
        services.owned = [this]() -> const OwnedItems* { return &player; };
        GameCashCrateItem::InstallAsCrateCash();
    }
    // This body runs before player is destroyed, so the shared services never point at a dead
    // object.
    ~CrateOpeningTest() override {
        CrateItemServices::services() = {};
        CrateData::SetCashItemFactory(nullptr);
    }

    Engine::Testing::LogCapture logs;
    Testing::FakeUserDataService player;
};

// The opening reports the cash it gave, not a second draw: what the report
// carries is what the balance rose by.
TEST_F(CrateOpeningTest, TheReportedCashIsTheCashGiven) {
    struct Case {
        const char* what;
        const char* minimum;
        const char* maximum;
        double given;
    };
    // Equal bounds leave the random draw a single result, 200, so it can be compared exactly.
    const Case cases[] = {
        {"fixed bounds", "200", "200", 200},
        {"no cash equations", nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CrateData crate;
        crate._numberOfRewards = 1;
        if (c.minimum != nullptr) {
            crate._minimumCashReward = EconomyEquation::Create("minimum", c.minimum);
            crate._maximumCashReward = EconomyEquation::Create("maximum", c.maximum);
        }
        auto liquor = std::make_shared<GameLiquorsCrateItem>();
        liquor->SetRewardQuantityEquations(5, 5);
        crate._contents.emplace_back(EconomyEquation::Create("weight", "1"), liquor);
        // The player is kept across the cases, so only the differences in balance say what one
        // opening gave.
        const double cashBefore = player.GetCurrencyQuantity(UserDataCurrency::Cash);
        const double liquorBefore = player.GetCurrencyQuantity(UserDataCurrency::Liquor);
        // Starting at -1 shows that RewardCrate writes the report even when the cash is 0.
        double reported = -1;
        CrateOpening opening;
        opening.source = "Bakery";
        opening.rewardSource = "Crate Reward";
        const auto given = RewardCrate(crate, opening, &reported);
        EXPECT_EQ(reported, c.given);
        EXPECT_EQ(player.GetCurrencyQuantity(UserDataCurrency::Cash) - cashBefore, c.given);
        EXPECT_EQ(player.GetCurrencyQuantity(UserDataCurrency::Liquor) - liquorBefore, 5);
        // The only row is always drawn; cash adds a second item only when there is some.
        EXPECT_EQ(given.size(), c.given > 0 ? 2u : 1u);
    }
}

}  // namespace

}  // namespace crate_opening_test
