/*
 * Checks when each business action may be taken, and what the operations do to cash, business and
 * report. Action objects are refreshed and read for availability and cost, while the operations
 * are called directly and the report file is read back for their lines. Both sides share the
 * fixture's wallet, multi-buy service and report. State and cash have to be set before a refresh,
 * because the tests read what the last refresh found.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "economy/repeaters/MultiBuyService.h"
#include "sim/ReportBuilder.h"
#include "sim/business/BusinessActions.h"
#include "sim/business/SimulatedBusiness.h"
#include "support/TempFolder.h"
#include "tests/economy/BusinessFixture.h"

namespace business_operations_test {

namespace {

using Moorfield::Simulator::AddCustomersBusinessAction;
using Moorfield::Simulator::AutomateBusinessAction;
using Moorfield::Simulator::BaseInputAction;
using Moorfield::Simulator::BuildBusinessAction;
using Moorfield::Simulator::PurchaseBusinessAction;
using Moorfield::Simulator::ReportBuilder;
using Moorfield::Simulator::SimulatedBusiness;
using Moorfield::Simulator::UpgradeBusinessAction;

class BusinessOperationsTest : public Testing::BusinessFixture {
protected:
    void SetUp() override {
        BusinessFixture::SetUp();
        // Keeps customer levels cheap, so that 100 cash pays for one in the table of states below.
        diner->_baseUpgradeCost = 1;
        multiBuy = Engine::Node::Create("Services")->AddComponent<MultiBuyService>();
        // The price cache is cleared here and again in TearDown, so that a price worked out in one
        // test is not carried into the next.
        multiBuy->ClearCachedLevelUpPrices();
        // The breakpoint test relies on this setting: its first purchase must end exactly at level
        // 2.
        multiBuy->SetMultiBuyState(MultiBuyState::x1);
        // If this fails, SetUp ends here and the test body is skipped, so nothing uses the
        // operations that were not made. TearDown still runs, and it needs only the multi-buy
        // service set above.
        ASSERT_TRUE(report.Open(folder.path, Engine::DateTime(2026, 1, 1)));
        report.Initialize();
        // Opening a crate only adds to a counter, which is how the tests see that a breakpoint was
        // rewarded.
        operations = std::make_unique<SimulatedBusiness>(
            Moorfield::Simulator::BusinessOperations{multiBuy, &report, [this](Business&) { ++crates; }});
        services.wallet = &user;
        services.multiBuy = multiBuy;
        services.operations = operations.get();
        // Reads the flag at each call, so a test can make the offer after the action has been
        // built.
        services.canPurchaseAutoCollect = [this](Business&) { return automationOffered; };
    }
    void TearDown() override {
        multiBuy->ClearCachedLevelUpPrices();
        BusinessFixture::TearDown();
    }
    // The report's action lines so far.
    std::vector<std::string> Lines() {
        // The lines are read from disk, so the file has to be published first.
        report.PublishFile();
        std::ifstream in(report.runFolder() + "/Run_001.csv");
        std::vector<std::string> actions;
        std::string line;
        std::getline(in, line);  // the header
        while (std::getline(in, line)) {
            // Steps over four commas to the fifth column: in "a,b,c,d,ACT,x" the position ends at
            // 8 and the text up to the next comma is "ACT". A row needs at least four commas,
            // since a failed find plus one wraps round to 0. An action text with a comma in it
            // would be cut there.
            size_t at = 0;
            for (int column = 0; column < 4; ++column)
                at = line.find(',', at) + 1;
            actions.push_back(line.substr(at, line.find(',', at) - at));
        }
        return actions;
    }

    Testing::TempFolder folder;
    // A default snapshot fills the economy columns, as these tests compare only the action text.
    ReportBuilder report{{}, {}, [] { return Moorfield::Simulator::EconomySnapshot(); }};
    MultiBuyService* multiBuy = nullptr;
    std::unique_ptr<SimulatedBusiness> operations;
    Moorfield::Simulator::BusinessActionServices services;
    int crates = 0;
    bool automationOffered = false;
};

TEST_F(BusinessOperationsTest, EachActionIsAvailableInItsOwnStateOnly) {
    PurchaseBusinessAction purchase(business, services);
    BuildBusinessAction build(business, services);
    AddCustomersBusinessAction customers(business, services);
    UpgradeBusinessAction upgrade(business, services);
    struct Case {
        const char* state;
        bool purchased, built;
        double cash;
        bool purchase, build, customers;
    };
    // The buying cost is 100; a customer level costs a few coins.
    const std::vector<Case> cases = {
        {"new, short of cash", false, false, 99, false, false, false},
        {"new, cash for it", false, false, 100, true, false, false},
        {"bought, short of cash", true, false, 99, false, false, false},
        {"bought, cash to build", true, false, 100, false, true, false},
        {"built, no cash", true, true, 0, false, false, false},
        {"built, cash for customers", true, true, 100, false, false, true},
    };
    for (const Case& c : cases) {
        // Both states are set directly and nothing is paid for them, so the cash is exactly the
        // row's amount. Each row sets everything it depends on and does not lean on the one
        // before.
        business->SetPurchased(c.purchased);
        business->SetProperty(c.built, "isBuilt");
        user.SetCash(c.cash);
        // Makes the customer price be worked out again for the state just set.
        multiBuy->ClearCachedLevelUpPrices();
        for (BaseInputAction* action : std::initializer_list<BaseInputAction*>{&purchase, &build, &customers})
            action->Refresh();
        EXPECT_EQ(purchase.available(), c.purchase) << c.state;
        EXPECT_EQ(build.available(), c.build) << c.state;
        EXPECT_EQ(customers.available(), c.customers) << c.state;
        // The cost is expected in every row, also where the action is unavailable: a refresh fills
        // it in whatever the state.
        EXPECT_DOUBLE_EQ(purchase.costCash(), 100) << c.state;
        EXPECT_DOUBLE_EQ(build.costCash(), 100) << c.state;
    }
    // Automation costs nothing and waits for the season's offer.
    AutomateBusinessAction automate(business, services);
    automate.Refresh();
    EXPECT_FALSE(automate.available());
    automationOffered = true;
    automate.Refresh();
    EXPECT_TRUE(automate.available());
    EXPECT_EQ(automate.costCash() + automate.costCards() + automate.costLiquor() + automate.costZolt(), 0);
    // This flag is what puts an action in the manager's list of character requirements.
    EXPECT_TRUE(automate.type() & BaseInputAction::CharacterRequirement);
}

TEST_F(BusinessOperationsTest, TheOperationsPayChangeTheBusinessAndReportTheirLines) {
    const std::string name = business->GetDisplayName();
    const auto mill = MakeBusiness(MakeData("Mill", 10, 60));
    const std::string millName = mill->GetDisplayName();
    // The mill takes 100 and leaves 1000; building the other business takes 100 more and leaves
    // 900 for the customers.
    user.SetCash(1100);
    // A purchase pays the buying cost and builds.
    operations->Purchase(*mill);
    EXPECT_TRUE(mill->purchased());
    EXPECT_TRUE(mill->isBuilt());
    EXPECT_DOUBLE_EQ(user.GetCurrencyQuantity(UserDataCurrency::Cash), 1000);
    // A business bought but not built (a gift) pays it when built.
    business->SetPurchased(true);
    operations->Build(*business);
    EXPECT_TRUE(business->isBuilt());
    EXPECT_DOUBLE_EQ(user.GetCurrencyQuantity(UserDataCurrency::Cash), 900);
    int32_t quantity = 0;
    // Asked before the purchase, because buying raises the level the price depends on. The call
    // also fills in the quantity, which the level check and the report line use.
    const double price = multiBuy->GetCost(*business, false, quantity);
    const int32_t level = business->level();
    operations->BuyCustomers(*business);
    EXPECT_EQ(business->level(), level + quantity);
    EXPECT_DOUBLE_EQ(user.GetCurrencyQuantity(UserDataCurrency::Cash), 900 - price);
    // The levels bought here reach no breakpoint.
    EXPECT_EQ(crates, 0);
    // Nothing waits yet: no collection and no line.
    operations->CollectProduction(*business);
    while (!business->IsCashWaiting())
        driver.Step();
    // Taken just before collecting, so the increase can only come from the collection.
    const double cash = user.GetCurrencyQuantity(UserDataCurrency::Cash);
    operations->CollectProduction(*business);
    EXPECT_GT(user.GetCurrencyQuantity(UserDataCurrency::Cash), cash);
    // Collecting also starts the next cycle.
    EXPECT_TRUE(business->IsProducing());
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"PURCHASED business " + name, "BUILT business " + name,
                                        std::to_string(quantity) + " CUSTOMERS bought for " + name,
                                        "COLLECTED " + Engine::Format("{0}", business->GetCurrentPayout()) +
                                            " cash manually from " + name}));
}

TEST_F(BusinessOperationsTest, ACustomerPurchaseReachingABreakpointOpensOneCrate) {
    BusinessData::Breakpoint breakpoint;
    breakpoint._id = "bp";
    breakpoint.level = 2;
    // The breakpoint goes into the season's entry for this business's data, and UpdateBreakpoints
    // below lets the business take it up before anything is bought.
    seasons.season->EntryFor(*diner).breakpoints.push_back(breakpoint);
    Own(*business);
    business->UpdateBreakpoints();
    // Enough for both purchases, so the second one is not stopped by a lack of cash.
    user.SetCash(1000);
    operations->BuyCustomers(*business);
    ASSERT_EQ(business->level(), 2);
    EXPECT_EQ(crates, 1);
    operations->BuyCustomers(*business);
    // The second purchase goes beyond level 2 and the count stays at 1: the crate belongs to
    // reaching the breakpoint, not to each purchase.
    EXPECT_EQ(crates, 1);
}

TEST_F(BusinessOperationsTest, ABusinessWithoutANextRenovationPriceCannotBeRenovated) {
    Own(*business);
    // So much cash rules out the price as the reason for refusing.
    user.SetCash(1e12);
    UpgradeBusinessAction upgrade(business, services);
    ASSERT_FALSE(business->GetUpgradeCostsRecord().has_value());  // the fixture's data has no price table
    upgrade.Refresh();
    EXPECT_FALSE(upgrade.available());
    // With no price to read, the cost stays at 0.
    EXPECT_EQ(upgrade.costCash(), 0);
}

}  // namespace

}  // namespace business_operations_test
