/*
 * Drives a player's business through buying customers and checks what a change of level sets off:
 * cash spent, breakpoints reached or lost, payout and cycle length. AddCustomers either refuses a
 * purchase or pays, raises the level and tells its subscribers. Tests that place the level with
 * SetLevel instead call UpdateBreakpoints before they look at breakpoints. The fixture's diner,
 * business, season, user and configuration are shared state that a test alters before it acts.
 * Some multipliers and the cycle length are cached, so a test that edits the bonuses calls
 * UpdateUpgradeMultipliers before it reads a cached value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "economy/records/CharacterData.h"
#include "support/FakeCharacter.h"
#include "support/FakeUnlockAction.h"
#include "tests/economy/BusinessFixture.h"

namespace business_customers_test {

namespace {

using Testing::BusinessFixture;
using Testing::FakeCharacter;
using Testing::FakeUnlockAction;
using Breakpoint = BusinessData::Breakpoint;

// Breakpoints belong to the season's entry for a business, not to the business data, so a test
// that wants them must add them.
class BusinessCustomersTest : public BusinessFixture {
protected:
    // A breakpoint of the season's entry for the diner.
    Breakpoint& AddBreakpoint(const std::string& id, int32_t level,
                              std::vector<std::shared_ptr<UnlockAction>> actions = {}) {
        Breakpoint breakpoint;
        breakpoint._id = id;
        breakpoint.level = level;
        breakpoint._unlockActions = std::move(actions);
        auto& list = seasons.season->EntryFor(*diner).breakpoints;
        list.push_back(std::move(breakpoint));
        // The reference is to the element in the season's list; the local breakpoint has been
        // moved from.
        return list.back();
    }
};

// What counts is the cash on display, 1000 − 300 = 700, so a price of 800 is refused although the
// balance itself would cover it. The refusal leaves no trace: the level stays 1, no currency call
// is made and no subscriber hears of it.
TEST_F(BusinessCustomersTest, CustomersCostMoreThanTheShownCashAreNotBought) {
    user.SetCash(1000);
    user.cashOffset = -300;  // a reward still flying to the HUD
    int added = 0;
    auto sub = business->onCustomersAdded.Subscribe([&](Business&, int32_t) { ++added; });
    business->AddCustomers(5, 800);
    EXPECT_EQ(business->level(), 1);
    EXPECT_TRUE(user.currencyCalls.empty());
    EXPECT_EQ(added, 0);
}

// A purchase that would pay the player, or push the level past its range,
// is refused: no cash moves and the level stays.
TEST_F(BusinessCustomersTest, PurchasesThatWouldCreateCashOrWrapTheLevelAreRefused) {
    constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* name;
        int32_t level;
        int32_t quantity;
        double cost;
    };
    // In the last two cases kTop + 1 and 2 + kTop do not fit an int32_t, and signed overflow is
    // undefined, so the range must be checked without forming that sum in 32 bits. The far case
    // costs 0, which leaves the level range as the ground for refusal. A NaN price compares false
    // with any number, so a check like cost < 0 would not catch it.
    for (const Case& c : {Case{"negative quantity and price", 1, -5, -1000}, Case{"negative price", 1, 5, -1},
                          Case{"no customers", 1, 0, 0}, Case{"price not a number", 1, 5, std::nan("")},
                          Case{"one past the top", kTop, 1, 10}, Case{"far past the top", 2, kTop, 0}}) {
        SCOPED_TRACE(c.name);
        user.SetCash(0);
        user.currencyCalls.clear();
        business->SetLevel(c.level);
        // Cleared after SetLevel, so that the one error counted below comes from AddCustomers.
        logs.Clear();
        business->AddCustomers(c.quantity, c.cost);
        EXPECT_EQ(business->level(), c.level);
        EXPECT_TRUE(user.currencyCalls.empty());
        EXPECT_DOUBLE_EQ(user.cash(), 0);
        EXPECT_EQ(logs.entries(Engine::LogType::Error).size(), 1u);
    }
}

TEST_F(BusinessCustomersTest, BuyingCustomersPaysRaisesTheLevelAndCountsInTheGoals) {
    user.SetCash(1000);
    std::vector<int32_t> added;
    auto sub =
        business->onCustomersAdded.Subscribe([&](Business&, int32_t quantity) { added.push_back(quantity); });
    // Level 1 + 5 gives 6 and 1000 − 600 leaves 400: the 600 is the price of the whole purchase,
    // not of one customer. It is paid in a single currency call that carries the count of 5.
    business->AddCustomers(5, 600);
    EXPECT_EQ(business->level(), 6);
    EXPECT_DOUBLE_EQ(user.cash(), 400);
    ASSERT_EQ(user.currencyCalls.size(), 1u);
    EXPECT_FALSE(user.currencyCalls[0].sendTelvarEvent);
    EXPECT_EQ(user.currencyCalls[0].source, "Add Customers");
    EXPECT_EQ(user.currencyCalls[0].subSource, "Diner");
    EXPECT_EQ(user.currencyCalls[0].numPurchases, 0);
    EXPECT_EQ(user.currencyCalls[0].itemCountPerPurchase, 5);
    // The goal counters grow by the customers bought, not by the number of purchases, which would
    // give 1.
    for (int32_t counter : user.goalCustomersPurchased)
        EXPECT_EQ(counter, 5);
    EXPECT_EQ(added, (std::vector<int32_t>{5}));
}

TEST_F(BusinessCustomersTest, ABreakpointIsReachedAtItsLevelExactlyAndLostBelowIt) {
    auto action = std::make_shared<FakeUnlockAction>();
    AddBreakpoint("bp-10", 10, {action});
    user.SetCash(1e9);
    std::vector<std::string> reached;
    auto sub =
        business->onBreakpointReached.Subscribe([&](const Breakpoint& b) { reached.push_back(b.id()); });

    business->AddCustomers(8, 1);  // level 9
    EXPECT_TRUE(reached.empty());
    EXPECT_EQ(action->performed, 0);
    business->AddCustomers(1, 1);  // level 10
    EXPECT_EQ(reached, (std::vector<std::string>{"bp-10"}));
    EXPECT_EQ(action->performed, 1);
    ASSERT_EQ(business->unlockedBreakpoints().size(), 1u);
    // The unlocked breakpoints are also held as a list property of their ids, which has to stay in
    // step with unlockedBreakpoints.
    EXPECT_EQ(business->GetListProperty<std::string>("unlockedBreakpointIDs"),
              (std::vector<std::string>{"bp-10"}));
    // Level 13 is still above the breakpoint, but it is already unlocked, so it is not reported a
    // second time.
    business->AddCustomers(3, 1);
    EXPECT_EQ(reached.size(), 1u);

    // Falling below level 10 takes the unlock back: its action is undone once and the id leaves
    // the list property too.
    business->ResetOnAscension();  // level 1
    EXPECT_EQ(action->undone, 1);
    EXPECT_TRUE(business->unlockedBreakpoints().empty());
    EXPECT_TRUE(business->GetListProperty<std::string>("unlockedBreakpointIDs").empty());
}

TEST_F(BusinessCustomersTest, NextAndPreviousLevelsGiveTheProgressRatio) {
    AddBreakpoint("a", 10);
    AddBreakpoint("b", 25);
    AddBreakpoint("c", 50);
    // Level 30 lies between 25 and 50, so the ratio is (30 − 25) / (50 − 25) = 0.2, measured from
    // the previous breakpoint and not from zero. Those at 10 and 25 count as completed.
    business->SetLevel(30);
    business->UpdateBreakpoints();
    EXPECT_EQ(business->previousBreakpointLevel(), 25);
    EXPECT_EQ(business->nextBreakpointLevel(), 50);
    EXPECT_FLOAT_EQ(business->NextBreakpointProgressRatio(), 0.2f);
    EXPECT_EQ(business->GetNumberOfCompletedBreakpoints(30), 2);
    Breakpoint next;
    ASSERT_TRUE(business->GetNextBreakpoint(next));
    EXPECT_EQ(next.id(), "c");

    // Standing on the last breakpoint counts as having reached it. With none ahead the next level
    // is 0, which means "no breakpoint" and must not be used as a level, and the ratio is full.
    business->SetLevel(50);
    business->UpdateBreakpoints();
    EXPECT_EQ(business->nextBreakpointLevel(), 0);
    EXPECT_FLOAT_EQ(business->NextBreakpointProgressRatio(), 1.0f);
    EXPECT_FALSE(business->GetNextBreakpoint(next));
}

TEST_F(BusinessCustomersTest, ASeasonWithoutAnEntryHasNoBreakpoints) {
    // No AddBreakpoint call here, as that would give the season its entry for the diner. Both
    // neighbours are then 0 and the progress counts as complete.
    business->SetLevel(30);
    business->UpdateBreakpoints();
    EXPECT_TRUE(business->currentBreakpoints().empty());
    EXPECT_EQ(business->nextBreakpointLevel(), 0);
    EXPECT_EQ(business->previousBreakpointLevel(), 0);
    EXPECT_FLOAT_EQ(business->NextBreakpointProgressRatio(), 1.0f);
    Own(*business);
    EXPECT_FLOAT_EQ(business->NextBreakpointProgressRatioWithAddedCustomers(5), 1.0f);
}

// The breakpoint modifier: the factor by which reaching a breakpoint changed
// the value its modifier acts on.
class BreakpointModifierTest : public BusinessCustomersTest {
protected:
    // The fixture is set up first, since what follows builds on it. boost starts at 2 and triple
    // would make it 6, a factor of 6 / 2 = 3. Applying triple is left to the unlock action that a
    // breakpoint carries.
    void SetUp() override {
        BusinessCustomersTest::SetUp();
        boost = Aux("boost", 2);
        triple = Modifier(boost, "boost * 3");
        UseEconomy();
        give = std::make_shared<GiveModifierUnlockAction>();
        give->modifier = triple;
    }

    std::shared_ptr<EconomyVariable> boost;
    std::shared_ptr<EconomyModifier> triple;
    std::shared_ptr<GiveModifierUnlockAction> give;
};

TEST_F(BreakpointModifierTest, ReachingABreakpointWithAModifierSetsTheFactorOfItsChange) {
    AddBreakpoint("bp", 5, {give});
    business->SetLevel(5);
    business->UpdateBreakpoints();
    EXPECT_TRUE(triple->isActive());
    EXPECT_DOUBLE_EQ(business->breakpointModifier(), 3.0);
    // The same UpdateBreakpoints call that gave the modifier takes it away once the level is below
    // 5.
    business->SetLevel(1);
    business->UpdateBreakpoints();
    EXPECT_FALSE(triple->isActive());
}

TEST_F(BreakpointModifierTest, PassingABreakpointWithoutLandingOnItKeepsTheFactor) {
    AddBreakpoint("bp", 5, {give});
    business->SetLevel(7);  // beyond the breakpoint: reached, but its level is not the customer level
    business->UpdateBreakpoints();
    EXPECT_TRUE(triple->isActive());
    // A 0 means that no factor has been recorded, not that a value was multiplied by zero.
    EXPECT_DOUBLE_EQ(business->breakpointModifier(), 0.0);
}

TEST_F(BreakpointModifierTest, AModifierOnTheBusinessReductionRetimesTheRunningCycle) {
    diner->_baseTimerReduction = Aux("reduction", 1);
    auto halve = Modifier(diner->_baseTimerReduction, "reduction * 2");
    // Called again, as in SetUp, because a variable and a modifier have been added since.
    UseEconomy();
    data.configuration.businessTimer =
        EconomyEquationField("businessTimer", "BaseTimerDuration / (multiplier * BaseTimerReduction)");
    auto speed = std::make_shared<GiveModifierUnlockAction>();
    speed->modifier = halve;
    AddBreakpoint("speed", 2, {speed});
    // The restart comes after the variable, the formula and the breakpoint are in place, so that
    // Initialize and ActivateBusiness run with them.
    business->DeactivateBusiness();
    business->Initialize();
    business->ActivateBusiness();
    Own(*business);
    ASSERT_DOUBLE_EQ(business->GetTimerDuration(), 60);
    user.SetCash(100);
    // Level 2 reaches the breakpoint, which raises the reduction from 1 to 2. The cycle goes from
    // 60 / (1 * 1) = 60 to 60 / (1 * 2) = 30.
    business->AddCustomers(1, 5);
    EXPECT_DOUBLE_EQ(business->GetTimerDuration(), 30);
    // The new length is counted from the start of the running cycle, not from the moment of
    // purchase, so progress already made is kept.
    EXPECT_EQ(business->productionTrigger()->scheduledTime(),
              business->productionStartingTime().AddSeconds(30));
}

TEST_F(BusinessCustomersTest, RenovationBonusesApplyFromLevelOneAndStopAtTheList) {
    // A level multiplies the bonuses up to its own: level 1 gives 2, level 2 gives 2 * 3 = 6.
    // Level 9 lies past the two entries and stays at 6. The timer factors are 1 in both, so the
    // timer multiplier stays 1.
    diner->_upgradeBonuses = {UpgradePerk(2.0f, 1, 1, 1), UpgradePerk(3.0f, 1, 1, 1)};
    EXPECT_DOUBLE_EQ(business->GetPayoutMultiplier(1), 2.0);
    EXPECT_DOUBLE_EQ(business->GetPayoutMultiplier(2), 6.0);
    EXPECT_DOUBLE_EQ(business->GetPayoutMultiplier(9), 6.0);
    EXPECT_DOUBLE_EQ(business->GetBusinessPayoutMultiplier(9), 6.0);
    EXPECT_DOUBLE_EQ(business->GetTimerReductionMultiplier(9), 1.0);
}

TEST_F(BusinessCustomersTest, CharactersOfTheBusinessOrOfAllBusinessesAndCostumesMultiply) {
    auto other = MakeData("Garage", 1, 10);
    struct Upgrades : CharacterData {
        const BusinessData* business = nullptr;
        const BusinessData* upgradeBusinessData() const override { return business; }
    };
    auto ownData = std::make_shared<Upgrades>();
    ownData->business = diner.get();
    auto allData = std::make_shared<Upgrades>();
    allData->businessInfluence = BusinessInfluence::All;
    auto otherData = std::make_shared<Upgrades>();
    otherData->business = other.get();
    const auto character = [&](const CharacterData* of, double payout) {
        auto made = std::make_shared<FakeCharacter>();
        made->data = of;
        made->payout = payout;
        return made;
    };
    user.ownedCharacters = {character(ownData.get(), 2), character(allData.get(), 3),
                            character(otherData.get(), 5)};
    // 2 from the diner's own character times 3 from the one for all businesses; the Garage's 5
    // does not count.
    EXPECT_DOUBLE_EQ(business->GetPayoutMultiplier(1), 6.0);

    // Costume perks add up (multiplier − 1 each) over every owned character, and
    // their sum is a bonus on top: x(1 + sum), so a costume never lowers a payout.
    auto& costumes = static_cast<FakeCharacter&>(*user.ownedCharacters[2]).costumePayout;
    // This costume is on the Garage's character, whose own payout is left out here, yet its perk
    // for the diner counts: 6 * (1 + 1.5) = 15. With 0.25 it is 6 * (1 + 0.25) = 7.5.
    costumes[diner.get()] = 1.5f;
    EXPECT_DOUBLE_EQ(business->GetPayoutMultiplier(1), 15.0);
    costumes[diner.get()] = 0.25f;
    EXPECT_DOUBLE_EQ(business->GetPayoutMultiplier(1), 7.5);

    // The multipliers follow a character joining the player.
    const std::shared_ptr<ICharacter> third = user.ownedCharacters.back();
    // The copy in third keeps the character alive. Editing the list raises no event, so the cached
    // payoutMultiplier is refreshed by hand here; when the character returns, the added event does
    // it.
    user.ownedCharacters.pop_back();
    business->UpdateUpgradeMultipliers();
    EXPECT_DOUBLE_EQ(business->payoutMultiplier(), 6.0);
    user.ownedCharacters.push_back(third);
    user.onCharacterAdded().Invoke();
    EXPECT_DOUBLE_EQ(business->payoutMultiplier(), 7.5);
}

TEST_F(BusinessCustomersTest, SmallMultiplierDriftsKeepTheCachedCycleLength) {
    diner->_upgradeBonuses = {UpgradePerk(1, 2.0f, 1, 1)};
    business->UpdateUpgradeMultipliers();
    ASSERT_DOUBLE_EQ(business->GetTimerDuration(), 30);
    diner->_baseTimerDuration = 120;  // seen only when the cache is recomputed
    // A drift of 0.005 is too small to recompute. A fresh length would be 120 / 2.005, about
    // 59.85, so the 30 below shows that the cached one was kept.
    diner->_upgradeBonuses = {UpgradePerk(1, 2.005f, 1, 1)};
    business->UpdateUpgradeMultipliers();
    EXPECT_DOUBLE_EQ(business->GetTimerDuration(), 30);
    // A drift of 0.02 is enough, and the new base of 120 is read at last. The bonus is a float, so
    // 2.02 is not exact and the result needs a margin.
    diner->_upgradeBonuses = {UpgradePerk(1, 2.02f, 1, 1)};
    business->UpdateUpgradeMultipliers();
    EXPECT_NEAR(business->GetTimerDuration(), 120 / 2.02, 1e-4);
}

TEST_F(BusinessCustomersTest, ThePayoutFollowsTheLevelAndTheMultiplier) {
    EXPECT_DOUBLE_EQ(business->GetCurrentPayout(), 10);
    // The payout is 10 per level and follows SetLevel without a refresh of the multipliers.
    business->SetLevel(3);
    EXPECT_DOUBLE_EQ(business->GetCurrentPayout(), 30);
    diner->_upgradeBonuses = {UpgradePerk(2.0f, 1, 1, 1), UpgradePerk(1.5f, 1, 1, 1)};
    business->SetCardUpgradeLevel(2);
    business->UpdateUpgradeMultipliers();
    // Card level 2 multiplies both bonuses, 2 * 1.5 = 3, so 30 becomes 90. The card level before
    // it has the first bonus alone, 30 * 2 = 60, at the same customer level.
    EXPECT_DOUBLE_EQ(business->GetCurrentPayout(), 90);
    EXPECT_DOUBLE_EQ(business->GetPreviousCardUpgradeLevelPayout(), 60);
    EXPECT_DOUBLE_EQ(business->GetLevelUpgradeCost(4, 1), 20);
}

}  // namespace

}  // namespace business_customers_test
