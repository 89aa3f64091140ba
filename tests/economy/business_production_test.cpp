/*
 * Takes a business through production, collection, automation, ascension and teardown on a clock
 * that moves when a test steps the driver or advances the time. Owning a business arms a
 * production trigger. When the trigger fires, a manual business leaves its cash waiting for a
 * collection, while an automated one collects and runs on. Very short cycles add their cash to an
 * accumulator instead, which a second trigger books. The fake user service records each currency
 * call, so most tests check the order, size and flags of those calls along with the captured logs.
 * The wallet and the other ports are global instances, so whatever clears them has to put them
 * back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "economy/ports/CostTables.h"
#include "economy/ports/GoalCounters.h"
#include "economy/ports/PlayerBusinesses.h"
#include "economy/ports/PlayerCards.h"
#include "economy/ports/Wallet.h"
#include "player/ports/PlayerCollection.h"
#include "save/GenericStore.h"
#include "save/JSONParser.h"
#include "support/FakeAutomatedBusinessTraveller.h"
#include "tests/economy/BusinessFixture.h"

namespace business_production_test {

namespace {

using Engine::DateTime;
using Engine::LogType;
using Testing::BusinessFixture;
using Testing::FakeUserDataService;

// Keeps the fixture's default frame of one second, so Step(60) runs one full cycle of the diner,
// which pays 10.
class BusinessProductionTest : public BusinessFixture {};

TEST_F(BusinessProductionTest, AManualCycleEndsWithCashWaitingUntilCollected) {
    Own(*business);
    ASSERT_TRUE(business->IsProducing());
    EXPECT_EQ(business->productionTrigger()->id, "PRODUCT COMPLETE:" + business->GetDisplayName());
    int completed = 0;
    auto sub = business->onProductionCompleted.Subscribe([&](Business&) { ++completed; });

    // The cycle lasts 60 steps. Checking at 59 and again at 60 pins the frame of completion, not
    // just that cash turns up at some point.
    driver.Step(59);
    EXPECT_FALSE(business->IsCashWaiting());
    driver.Step(1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(business->IsCashWaiting());
    // Completion clears the start: a default DateTime means that no cycle is running.
    EXPECT_EQ(business->productionStartingTime(), DateTime());
    EXPECT_FALSE(business->IsProducing());
    // A start is ignored while cash waits, so the finished cycle has to be collected before the
    // next one can begin.
    business->StartProduction();
    EXPECT_FALSE(business->IsProducing());

    // The map panel collects without booking and books the payout itself.
    double collected = 0;
    auto collect = business->onCollected.Subscribe([&](Business&, double amount) { collected = amount; });
    business->CollectProduction(false);
    EXPECT_DOUBLE_EQ(collected, 10);
    // The collection is counted even though nothing was booked: the count follows the collection,
    // not the wallet.
    EXPECT_EQ(business->numberOfCollect(), 1);
    EXPECT_TRUE(user.CashAdded().empty());
    business->StartProduction();
    EXPECT_TRUE(business->IsProducing());
    EXPECT_EQ(business->productionStartingTime(), Now());
}

// The map reads a business's production keys every frame and each record
// keeps where its bag holds them. A record whose bag is replaced (its saved
// state put back in another order) reads the new state, not what sat at the
// old places.
TEST_F(BusinessProductionTest, TheKeysReadEveryFrameFollowABagReplacedInAnotherOrder) {
    Own(*business);
    business->SetLevel(4);
    // These reads come before the replacement on purpose: they give the record the chance to
    // remember where each key sits in the old bag.
    ASSERT_TRUE(business->isBuilt());
    ASSERT_TRUE(business->purchased());
    ASSERT_EQ(business->level(), 4);
    ASSERT_FALSE(business->IsCashWaiting());
    ASSERT_FALSE(business->hasAutoCollect());
    ASSERT_NE(business->productionStartingTime(), DateTime());

    // Reversed, with every read key changed.
    std::vector<std::pair<std::string, Moorfield::GenericStore::PropertyValue>> pairs(
        business->data().begin(), business->data().end());
    Moorfield::GenericStore::GSObject::Bag reversed;
    for (auto at = pairs.rbegin(); at != pairs.rend(); ++at)
        reversed.Set(at->first, at->second);
    reversed.Set("isBuilt", Moorfield::GenericStore::PropertyValue(false));
    // The new level 9 differs from the old 4, as the other values here differ from theirs, so a
    // read from a stale place cannot pass by luck.
    reversed.Set("level", Moorfield::GenericStore::PropertyValue(int32_t(9)));
    reversed.Set("isCashWaiting", Moorfield::GenericStore::PropertyValue(true));
    reversed.Set("hasAutoCollect", Moorfield::GenericStore::PropertyValue(true));
    // Removed rather than changed: the lookup of an absent key has to give the default and not
    // whatever now sits at the old place.
    reversed.Remove("productionStartingTime");
    business->SetData(std::move(reversed));

    EXPECT_FALSE(business->isBuilt());
    EXPECT_EQ(business->level(), 9);
    EXPECT_TRUE(business->hasAutoCollect());
    EXPECT_FALSE(business->IsCashWaiting()) << "waiting cash counts only at a built business";
    EXPECT_EQ(business->productionStartingTime(), DateTime()) << "a missing start reads as none";
    // Setters must find their key in the new bag too. A write to a stale place would change
    // another key and leave purchased() true.
    business->SetPurchased(false);
    EXPECT_FALSE(business->purchased());
    // Written straight into the bag, past the business's own setters. The waiting flag has been
    // stored as true since the replacement and was only masked, so it counts again once the
    // business is both built and purchased.
    business->data().Set("isBuilt", Moorfield::GenericStore::PropertyValue(true));
    business->SetPurchased(true);
    EXPECT_TRUE(business->IsCashWaiting());
}

TEST_F(BusinessProductionTest, ACollectionWithoutTheWalletLogsOnceAndRaisesNoCollection) {
    Own(*business);
    int collected = 0;
    auto sub = business->onCollected.Subscribe([&](Business&, double) { ++collected; });
    // A site that logs once stays silent after its first message, so one already used earlier in
    // the process would leave the count below at 0.
    Moorfield::Core::LogOnceSite::RearmAll();
    // No player service: every port the businesses ask is empty.
    Wallet::SetInstance(nullptr);
    PlayerCards::SetInstance(nullptr);
    GoalCounters::SetInstance(nullptr);
    PlayerBusinesses::SetInstance(nullptr);
    CostTables::SetInstance(nullptr);
    PlayerCollection::SetInstance(nullptr);
    // Two cycles, because a single one could not tell a message logged once from a message logged
    // at every failed collection.
    for (int cycle = 0; cycle < 2; ++cycle) {
        driver.Step(60);
        ASSERT_TRUE(business->IsCashWaiting()) << cycle;
        business->CollectProduction(true);
        business->StartProduction();
    }
    // The last cycle below needs the ports again, and they are global, so they would otherwise
    // stay empty beyond this test.
    Wallet::SetInstance(&user);
    PlayerCards::SetInstance(&user);
    GoalCounters::SetInstance(&user);
    PlayerBusinesses::SetInstance(&user);
    CostTables::SetInstance(&user);
    PlayerCollection::SetInstance(&user);
    EXPECT_EQ(collected, 0);
    size_t errors = 0;
    for (const Engine::LogEntry& entry : logs.entries(LogType::Error))
        errors += entry.message == "#Business# no player service: a collection's cash is not booked";
    EXPECT_EQ(errors, 1u);

    // With the wallet back the next cycle is booked and heard.
    driver.Step(60);
    business->CollectProduction(true);
    EXPECT_EQ(collected, 1);
    // One booking of 10, not three: the two cycles collected without a wallet are not made up for
    // later.
    ASSERT_EQ(user.CashAdded().size(), 1u);
    EXPECT_DOUBLE_EQ(user.CashAdded()[0].amount, 10);
}

TEST_F(BusinessProductionTest, BuildPaysTheBuyingCostUnlessTheDeveloperToolsBuildIt) {
    business->SetPurchased(true);
    // The building costs 100, so 99 is one short. The refusal must come before any currency call.
    user.SetCash(99);
    business->Build(true, false);
    EXPECT_FALSE(business->isBuilt());
    EXPECT_TRUE(user.currencyCalls.empty());

    int built = 0;
    auto sub = business->onBusinessBuilt.Subscribe([&](Business&) { ++built; });
    // The second argument is the developer tools' switch. The cash is still 99, yet the business
    // gets built, nothing is charged and the built event is raised as usual.
    business->Build(true, true);
    EXPECT_TRUE(business->isBuilt());
    EXPECT_TRUE(user.currencyCalls.empty());
    EXPECT_EQ(built, 1);

    // The diner is already built by now, so the paid path needs a business of its own: 150 cash
    // less the cost of 100 leaves 50.
    auto garage = MakeBusiness(MakeData("Garage", 1, 10));
    garage->SetPurchased(true);
    user.SetCash(150);
    garage->Build(true, false);
    EXPECT_TRUE(garage->isBuilt());
    ASSERT_EQ(user.currencyCalls.size(), 1u);
    EXPECT_EQ(user.currencyCalls[0].source, "Build Business");
    EXPECT_EQ(user.currencyCalls[0].subSource, "Garage");
    EXPECT_TRUE(user.currencyCalls[0].sendTelvarEvent);
    EXPECT_DOUBLE_EQ(user.cash(), 50);
}

TEST_F(BusinessProductionTest, AnAutoCollectingBusinessBooksEachCycleIntoItsCollectionWorld) {
    Own(*business);
    business->PurchaseAutoCollect();
    // The repetitive trigger is what carries the business from cycle to cycle without a call to
    // StartProduction.
    ASSERT_TRUE(business->productionTrigger()->isRepetitive());
    user.content =
        UserDataContent::TimeLimitedEvent;  // the permanent business still books into its own world
    // 180 steps are three cycles of 60, hence three bookings of 10 and a balance of 30.
    driver.Step(180);
    const auto added = user.CashAdded();
    ASSERT_EQ(added.size(), 3u);
    for (const FakeUserDataService::CurrencyCall& call : added) {
        EXPECT_DOUBLE_EQ(call.amount, 10);
        // Automatic collections are booked with this flag off, unlike paying for a building or an
        // automation, which sets it.
        EXPECT_FALSE(call.sendTelvarEvent);
        EXPECT_EQ(call.forceContentType, UserDataContent::Permanent);
    }
    EXPECT_DOUBLE_EQ(user.Balance(UserDataCurrency::Cash, UserDataContent::Permanent), 30);
    EXPECT_FALSE(business->IsCashWaiting());
    EXPECT_TRUE(business->IsProducing());
}

TEST_F(BusinessProductionTest, PurchasingAutoCollectPaysTheSeasonPriceAndCollectsTheWaitingCash) {
    Testing::FakeAutomatedBusinessTraveller traveller;
    seasons.season->EntryFor(*diner).autoCollectCost = EconomyEquationField("autoCollectCost", "250");
    Own(*business);
    // Runs one manual cycle to its end first, so that the purchase finds cash it has to collect.
    driver.Step(60);
    ASSERT_TRUE(business->IsCashWaiting());
    user.SetCash(250);
    int purchased = 0;
    auto sub = business->onAutoCollectPurchased.Subscribe([&](Business&) { ++purchased; });
    // Drops earlier messages, so the error looked for below can only come from the purchase.
    logs.Clear();

    EXPECT_TRUE(business->PurchaseAutoCollect());

    // The order counts: the charge of 250 is the first call and the waiting cash is booked after
    // it, so that cash cannot help to pay the price.
    ASSERT_GE(user.currencyCalls.size(), 2u);
    EXPECT_FALSE(user.currencyCalls[0].add);
    EXPECT_DOUBLE_EQ(user.currencyCalls[0].amount, 250);
    EXPECT_EQ(user.currencyCalls[0].source, "Auto Collect");
    EXPECT_EQ(user.currencyCalls[0].subSource, diner->assetName());
    EXPECT_TRUE(user.currencyCalls[0].add == false && user.currencyCalls[0].sendTelvarEvent);
    ASSERT_EQ(user.CashAdded().size(), 1u);  // the waiting cycle, booked by the purchase
    EXPECT_FALSE(business->IsCashWaiting());
    EXPECT_TRUE(business->hasAutoCollect());
    EXPECT_EQ(traveller.automated, (std::vector<const BusinessData*>{diner.get()}));
    ASSERT_TRUE(business->IsProducing());
    EXPECT_TRUE(business->productionTrigger()->isRepetitive());
    // This error is expected, as the generic store is not initialized in this test. The purchase
    // must still go through to the end and raise its event.
    EXPECT_TRUE(
        logs.Contains(LogType::Error, Moorfield::GenericStore::GenericStore::NOT_INITIALIZED_MESSAGE));
    EXPECT_EQ(purchased, 1);
}

// The saved keys carry a cycle across a restart (through the save's text
// form); the triggers do not.
class BusinessRestartTest : public BusinessFixture {
protected:
    // Sends a record through the save's text form and returns the loaded one, initialized and
    // activated but not yet producing. The caller starts production itself and can look at the
    // stored start before that.
    std::shared_ptr<Business> Restart(double cyclesBack, bool autoCollect) {
        auto saved = std::make_shared<Business>();
        saved->SetDataName("Diner");
        saved->SetPurchased(true);
        saved->SetProperty(true, "isBuilt");
        saved->SetProperty(autoCollect, "hasAutoCollect");
        // The start lies a number of one-minute cycles back: 3.5 cycles put it 210 seconds before
        // now.
        saved->SetProductionStartingTime(Now().AddSeconds(-60 * cyclesBack));
        Moorfield::GenericStore::JSONParser parser;
        auto loaded =
            std::dynamic_pointer_cast<Business>(parser.RootDeserialize(parser.RootSerialize(*saved)));
        EXPECT_NE(loaded, nullptr);
        // The expectation above does not stop the helper, so a failed load returns the unsaved
        // record and the caller never dereferences null.
        if (!loaded)
            return saved;
        loaded->Initialize();
        loaded->ActivateBusiness();
        return loaded;
    }
};

// The price is checked by the business itself, whoever asks: never bought on
// credit, at a broken price, or twice.
TEST_F(BusinessProductionTest, AnAutomationTheCashDoesNotCoverOrWithABrokenPriceIsRefusedAndChargesNothing) {
    struct Case {
        // The text of an equation, not a number: "0 - 5" evaluates to -5, which is refused as a
        // price however much cash there is.
        const char* price;
        double cash;
        const char* logged;
    };
    // Two rows fall short by a fraction, 249.99 against 250 and 1999999.5 against 2000000, so a
    // check that rounds to whole cash would let them through.
    const Case cases[] = {
        {"250", 249.99, "not enough cash to automate"},
        {"250", 0, "not enough cash to automate"},
        {"0 - 5", 1000, "has no valid price"},
        {"2000000", 1999999.5, "not enough cash to automate"},
    };
    Own(*business);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        seasons.season->EntryFor(*diner).autoCollectCost = EconomyEquationField("autoCollectCost", c.price);
        user.SetCash(c.cash);
        user.currencyCalls.clear();
        logs.Clear();
        int purchased = 0;
        auto sub = business->onAutoCollectPurchased.Subscribe([&](Business&) { ++purchased; });

        EXPECT_FALSE(business->PurchaseAutoCollect());

        EXPECT_FALSE(business->hasAutoCollect());
        EXPECT_TRUE(user.currencyCalls.empty());
        EXPECT_DOUBLE_EQ(user.GetCurrencyQuantity(UserDataCurrency::Cash), c.cash);
        EXPECT_TRUE(logs.Contains(LogType::Error, c.logged));
        EXPECT_EQ(purchased, 0);
    }

    // Bought once at exactly its price; a second purchase charges nothing.
    seasons.season->EntryFor(*diner).autoCollectCost = EconomyEquationField("autoCollectCost", "250");
    // Cash equal to the price is enough: 250 against 250 buys and leaves exactly 0.
    user.SetCash(250);
    EXPECT_TRUE(business->PurchaseAutoCollect());
    EXPECT_FALSE(business->PurchaseAutoCollect());
    EXPECT_DOUBLE_EQ(user.GetCurrencyQuantity(UserDataCurrency::Cash), 0);
}

TEST_F(BusinessRestartTest, AnAutoCollectingBusinessFarBehindStartsItsNextCycleNowAndPaysNothing) {
    // The stored cycle began 210 seconds ago. An automated business gives that start up and begins
    // afresh, so its next finish is a full 60 seconds away.
    auto restarted = Restart(3.5, true);
    restarted->StartProduction();
    EXPECT_EQ(restarted->productionStartingTime(), Now());
    EXPECT_EQ(restarted->productionTrigger()->scheduledTime(), Now().AddSeconds(60));
    EXPECT_TRUE(user.CashAdded().empty());
    // One more frame shows that no overdue trigger was left armed; one counted from the old start
    // would fire here and pay.
    driver.Step(1);
    EXPECT_TRUE(user.CashAdded().empty());
}

TEST_F(BusinessRestartTest, AManualBusinessWhoseCycleEndedMeanwhileCompletesAtTheNextUpdate) {
    // The stored cycle began 90 seconds ago and so ended 30 seconds ago. Unlike an automated
    // business, a manual one keeps its stored start.
    auto restarted = Restart(1.5, false);
    const DateTime stored = restarted->productionStartingTime();
    restarted->StartProduction();
    EXPECT_EQ(restarted->productionStartingTime(), stored);
    // Completion comes from the trigger in the next update, not from within StartProduction.
    EXPECT_FALSE(restarted->IsCashWaiting());
    driver.Step(1);
    EXPECT_TRUE(restarted->IsCashWaiting());
}

TEST_F(BusinessProductionTest, ResetProductionStartTimeIgnoresOffsetsBeyondACycle) {
    Own(*business);
    driver.Step(20);
    // The offset counts from now, not from the old start 20 seconds ago: the cycle now began 30
    // seconds back and has 60 - 30 = 30 seconds left.
    business->ResetProductionStartTime(-30);
    EXPECT_EQ(business->productionStartingTime(), Now().AddSeconds(-30));
    EXPECT_EQ(business->productionTrigger()->scheduledTime(), Now().AddSeconds(30));
    // 90 seconds is longer than the cycle of 60, so the offset is dropped and the cycle starts
    // now.
    business->ResetProductionStartTime(90);  // 1.5 cycles
    EXPECT_EQ(business->productionStartingTime(), Now());
}

TEST_F(BusinessProductionTest, SpeedUpCompletesTheRunningCycleAtTheNextUpdate) {
    Own(*business);
    ASSERT_EQ(business->RemainingTimeBeforeCompletion(), Engine::TimeSpan::FromSeconds(60));
    // Only brings the finish forward. The cash appears when the next update fires the trigger, so
    // callers must not expect it on return.
    business->SpeedUp();
    EXPECT_FALSE(business->IsCashWaiting());
    driver.Step(1);
    EXPECT_TRUE(business->IsCashWaiting());
}

TEST_F(BusinessProductionTest, ACycleLengthChangeWhoseFinishHasPassedCompletesAndRestarts) {
    Own(*business);
    business->PurchaseAutoCollect();
    driver.Step(40);
    diner->_baseTimerDuration = 30;  // the cycle that began 40 s ago is over
    // Evaluates the length again, so that the recalculation below works with 30 seconds and not
    // with the earlier 60.
    business->GetTimerDuration(true);
    business->RecalculateProductionStartTime();
    // 40 seconds have run against a length of 30, so one cycle is paid. The 10 seconds left over
    // are not carried into the next cycle, which starts now.
    EXPECT_EQ(user.CashAdded().size(), 1u);
    EXPECT_EQ(business->productionStartingTime(), Now());
    EXPECT_EQ(business->productionTrigger()->scheduledTime(), Now().AddSeconds(30));
}

TEST_F(BusinessProductionTest, AnAutoCollectingBusinessThatLostItsTriggerRestarts) {
    Own(*business);
    business->PurchaseAutoCollect();
    // Leaves the business marked as automated with nothing to end its cycles. The completion
    // handler, called by hand below, has to notice this and arm a new trigger.
    business->UnRegisterTriggers();
    business->HandleProductionComplete();
    EXPECT_TRUE(
        logs.Contains(LogType::Warning, "Lost timer for auto-collecting business. Restarting production."));
    EXPECT_TRUE(business->IsProducing());
}

TEST_F(BusinessProductionTest, AscensionUnbuildsTheBusinessAndBuildingCostsAgain) {
    Own(*business);
    business->PurchaseAutoCollect();
    business->SetCardUpgradeLevel(2);
    business->SetLevel(9);
    business->ResetOnAscension();
    // Ascension keeps the purchase and the card upgrade level. The building, the automation, the
    // level and the collection count start over.
    EXPECT_TRUE(business->purchased());
    EXPECT_FALSE(business->isBuilt());
    EXPECT_FALSE(business->hasAutoCollect());
    EXPECT_EQ(business->cardUpgradeLevel(), 2);
    EXPECT_EQ(business->level(), 1);
    EXPECT_EQ(business->numberOfCollect(), 0);
    EXPECT_FALSE(business->IsProducing());
    // No trigger may survive, or an unbuilt business would go on completing cycles.
    EXPECT_EQ(business->productionTrigger(), nullptr);

    // Drops the calls made before the ascension, so the single call counted below is the price of
    // building.
    user.currencyCalls.clear();
    user.SetCash(100);
    business->Build(true, false);
    ASSERT_EQ(user.currencyCalls.size(), 1u);
    EXPECT_DOUBLE_EQ(user.currencyCalls[0].amount, 100);
    // Building is enough to set production going; no separate start is needed.
    EXPECT_TRUE(business->IsProducing());
}

// Two auto-collecting businesses whose cycles end at the same tick: the
// diner's collection handler takes the garage down in the same pass.
TEST_F(BusinessProductionTest, ACollectionHandlerThatDestroysABusinessDueInTheSamePass) {
    // Pays 7 over the same 60 seconds as the diner, so both triggers fall due together and the
    // amount booked tells which business paid.
    auto garage = MakeBusiness(MakeData("Garage", 7, 60));
    Own(*business);
    Own(*garage);
    business->PurchaseAutoCollect();
    garage->PurchaseAutoCollect();
    // Runs inside the clock's pass, while the garage's own trigger is due in that pass. The diner
    // is owned and automated first, and its collection must come first for the single booking of
    // 10 to hold.
    auto sub = business->onCollected.Subscribe([&](Business&, double) { garage.reset(); });
    driver.Step(60);
    EXPECT_EQ(garage, nullptr);
    ASSERT_EQ(user.CashAdded().size(), 1u);
    EXPECT_DOUBLE_EQ(user.CashAdded()[0].amount, 10);
}

TEST_F(BusinessProductionTest, ACollectionHandlerThatDeactivatesABusinessDueInTheSamePassStopsIt) {
    auto garage = MakeBusiness(MakeData("Garage", 7, 60));
    Own(*business);
    Own(*garage);
    business->PurchaseAutoCollect();
    garage->PurchaseAutoCollect();
    bool deactivated = false;
    auto sub = business->onCollected.Subscribe([&](Business&, double) {
        // The handler runs at each of the diner's collections; the exchange lets only the first
        // one deactivate the garage.
        if (!std::exchange(deactivated, true))
            garage->DeactivateBusiness();
    });
    // Four cycles of 60 seconds: the diner books 10 four times, and the garage stays silent from
    // the first shared tick on.
    driver.Step(240);
    EXPECT_EQ(garage->productionTrigger(), nullptr);
    for (const FakeUserDataService::CurrencyCall& call : user.CashAdded())
        EXPECT_DOUBLE_EQ(call.amount, 10);  // the diner's; none of the garage's 7
    EXPECT_EQ(user.CashAdded().size(), 4u);
}

// A handle to a trigger kept past its business (the clock's pass list, a
// copied callback) calls into nothing.
TEST_F(BusinessProductionTest, ATriggerOutlivingItsBusinessCallsIntoNothing) {
    Own(*business);
    business->PurchaseAutoCollect();
    // A handle of its own keeps the trigger alive after the business is gone.
    const Business::TriggerPtr production = business->productionTrigger();
    ASSERT_NE(production, nullptr);
    business.reset();
    // Called by hand as the clock would do it. The callback has to find out that its business no
    // longer exists before it touches any of its state.
    production->callback()();
    EXPECT_TRUE(user.CashAdded().empty());
}

// Cycles of half a second and a little more, on frames of a tenth of a second.
class FastBusinessTest : public BusinessFixture {
protected:
    // With frames of 0.1 seconds, a cycle of half a second takes five frames.
    FastBusinessTest() : BusinessFixture(0.1) {}
    void SetUp() override {
        // Has to run first: the lines below change the diner and the business that the base sets
        // up.
        BusinessFixture::SetUp();
        // cycle = BaseTimerDuration ÷ multiplier: a timer reduction of 2 halves 1 s.
        diner->_baseTimerDuration = 1;
        diner->_upgradeBonuses = {UpgradePerk(1, 2.0f, 1, 1)};
        // Makes the business take up the changed perks; the tests rely on the shorter cycle from
        // here on.
        business->UpdateUpgradeMultipliers();
    }
};

TEST_F(FastBusinessTest, ACycleOfExactlyHalfASecondAccumulatesAndIsPaidByTheCollectionTrigger) {
    // Half a second still gets a collection trigger, while the 0.51 seconds of the next test do
    // not, so the exact value matters here.
    ASSERT_DOUBLE_EQ(business->GetTimerDuration(), 0.5);
    Own(*business);
    business->PurchaseAutoCollect();
    ASSERT_NE(business->collectionTrigger(), nullptr);
    EXPECT_EQ(business->collectionTrigger()->id, "ON COLLECTED " + business->GetDisplayName());
    std::vector<double> paid;
    auto sub = business->onCollected.Subscribe([&](Business&, double amount) { paid.push_back(amount); });
    driver.Step(50);  // five seconds
    ASSERT_FALSE(paid.empty());
    double total = 0;
    for (const FakeUserDataService::CurrencyCall& call : user.CashAdded())
        total += call.amount;
    // 20 cash a second (10 a cycle of half a second), give or take the part
    // still accumulating.
    EXPECT_NEAR(total + business->cachedOnCollectedAmount(), 100, 20.0 + 1e-9);
    // Sets a floor for what was booked. The sum above would also hold if the cash just sat in the
    // accumulator and the trigger never paid it out.
    EXPECT_GT(total, 60);
}

TEST_F(FastBusinessTest, ACycleJustAboveHalfASecondPaysEachCycleAtCompletion) {
    // The reduction is the inverse of the wanted length: 1 s ÷ (1 / 0.51) = 0.51 s. The perk takes
    // a float, hence the tolerance in the check below.
    diner->_upgradeBonuses = {UpgradePerk(1, 1.0f / 0.51f, 1, 1)};
    business->UpdateUpgradeMultipliers();
    ASSERT_NEAR(business->GetTimerDuration(), 0.51, 1e-6);
    Own(*business);
    business->PurchaseAutoCollect();
    // Having no collection trigger means that the accumulator is not in use: each completion books
    // its own 10.
    EXPECT_EQ(business->collectionTrigger(), nullptr);
    driver.Step(10);
    const auto added = user.CashAdded();
    ASSERT_FALSE(added.empty());
    for (const FakeUserDataService::CurrencyCall& call : added)
        EXPECT_DOUBLE_EQ(call.amount, 10);
}

TEST_F(FastBusinessTest, TheFirstAccumulationAddsOneCycleAndLaterOnesTheTimeSinceTheLast) {
    Own(*business);
    // Sets the saved key directly instead of buying the automation, so the first accumulation is
    // the call made below.
    business->SetProperty(true, "hasAutoCollect");
    const double rate = business->GetCurrentCashPerSecond();
    ASSERT_DOUBLE_EQ(rate, 20);
    // There is no earlier accumulation to measure from, so this one adds a single cycle, 20 × 0.5
    // = 10, and arms the collection trigger.
    business->CollectProduction(false);
    ASSERT_NE(business->collectionTrigger(), nullptr);
    EXPECT_DOUBLE_EQ(business->cachedOnCollectedAmount(), rate * 0.5);
    // Moves the time without running a frame, so no trigger can fire in between. The second call
    // then adds 20 × 0.3 = 6, which makes 16.
    driver.clock().Advance(std::chrono::milliseconds(300));
    clock->ForceUpdateNow();
    business->CollectProduction(false);
    EXPECT_NEAR(business->cachedOnCollectedAmount(), rate * 0.5 + rate * 0.3, 1e-9);
    EXPECT_TRUE(user.CashAdded().empty());
}

// Cash a second times the time since the last accumulation, or the sum of
// the two, can pass the largest double: the accumulator then holds the
// largest finite amount (logged), which the collection trigger books, never
// an infinite amount and never nothing. A negative rate accrues nothing.
TEST_F(FastBusinessTest, CashPastTheLargestAmountAccumulatesTheLargestFiniteOne) {
    constexpr double kLargest = std::numeric_limits<double>::max();
    struct Case {
        const char* what;
        double basePayout;    // a cycle of half a second: the rate is twice this
        double laterSeconds;  // the second accumulation comes that long after the first
        double held;          // what the accumulator then holds
        bool logged;
    };
    // With the largest double as M, about 1.8e308: the first rate is 2e308 and already past M. The
    // second is M/2, and 3 seconds of it make 1.5 M. The third adds 0.8 M × 0.9 = 0.72 M to the
    // 0.4 M of the first cycle, 1.12 M in all. The fourth fits at 1.6e300, so it alone logs
    // nothing. The last holds 0 and is logged.
    const Case cases[] = {
        {"a rate past the largest double", 1e308, 0.3, kLargest, true},
        {"a finite rate over a span that passes it", kLargest / 4, 3, kLargest, true},
        {"two finite amounts whose sum passes it", 0.4 * kLargest, 0.9, kLargest, true},
        {"amounts that fit", 1e300, 0.3, 1e300 + 2e300 * 0.3, false},
        {"a negative payout", -10, 0.3, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        diner->_basePayout = c.basePayout;
        // A new business for each row, so that no accumulated cash or time of the last
        // accumulation carries over from the row before.
        business = MakeBusiness(diner);
        business->UpdateUpgradeMultipliers();
        Own(*business);
        business->SetProperty(true, "hasAutoCollect");
        user.currencyCalls.clear();
        logs.Clear();
        business->CollectProduction(false);
        driver.clock().Advance(std::chrono::milliseconds(int64_t(c.laterSeconds * 1000)));
        clock->ForceUpdateNow();
        business->CollectProduction(false);
        // (Expected-double equality takes infinity for the largest double.)
        EXPECT_TRUE(std::isfinite(business->cachedOnCollectedAmount()));
        EXPECT_DOUBLE_EQ(business->cachedOnCollectedAmount(), c.held);
        EXPECT_EQ(!logs.entries(LogType::Error).empty(), c.logged);

        // Stands in for the collection trigger, which cannot fire as no frame runs. What it books
        // has to match what the accumulator held.
        business->OnCollectionTriggerComplete();
        double booked = 0;
        for (const FakeUserDataService::CurrencyCall& call : user.CashAdded()) {
            EXPECT_TRUE(std::isfinite(call.amount)) << call.amount;
            booked += call.amount;
        }
        EXPECT_DOUBLE_EQ(booked, c.held);
    }
}

TEST_F(FastBusinessTest, RebuildingADayAfterAnAscensionPaysNoBackPay) {
    Own(*business);
    business->PurchaseAutoCollect();
    // One second of production gives the accumulator a time of last accumulation, which the
    // ascension then has to forget.
    driver.Step(10);
    business->ResetOnAscension();
    user.currencyCalls.clear();
    // Counted from before the ascension, this day would add 86400 × 20 = 1728000 cash, far outside
    // the tolerance at the end.
    driver.clock().Advance(std::chrono::hours(24));
    driver.Step(1);
    Own(*business);
    business->PurchaseAutoCollect();
    driver.Step(20);  // two seconds at 20 cash a second
    double total = business->cachedOnCollectedAmount();
    for (const FakeUserDataService::CurrencyCall& call : user.CashAdded())
        total += call.amount;
    EXPECT_NEAR(total, 40, 20.0);
}

// The fast mode's collection trigger refreshes the clock from the device; a
// simulated clock must keep jumping from due time to due time.
TEST_F(FastBusinessTest, AFastBusinessDoesNotPinSimulatedTimeToTheDevice) {
    // The mode is set before the clock is initialized, and the simulation starts after that.
    clock->mode = TimerService::TimerServiceMode::SimulatedTime;
    clock->Initialize();
    clock->StartSimulation();
    const DateTime began = Now();
    bool hourPassed = false;
    // Serves as a witness: the hour passes within 40 seconds of device time only if the clock
    // keeps jumping. Pulled back to the device's time, it would never reach this trigger.
    clock->CreateTrigger(began, began.AddHours(1), [&] { hourPassed = true; });
    Own(*business);
    business->PurchaseAutoCollect();
    ASSERT_NE(business->collectionTrigger(), nullptr);
    driver.Step(400);  // 40 s of device time
    EXPECT_TRUE(hourPassed);
    EXPECT_GE(Now(), began.AddHours(1));
}

// The resume pays the hour away as idle cash; the accumulator then counts
// from the cycle that runs, not from before the pause.
TEST_F(FastBusinessTest, AnHourPausedIsPaidOnceOnResume) {
    Own(*business);
    business->PurchaseAutoCollect();
    driver.Step(10);
    controller.InvokeOnApplicationPause(true);
    // The second before the pause, the hour and the second after it make 3602 × 20 = 72040. An
    // hour paid both as idle cash and by the accumulator would come to about twice that.
    driver.clock().Advance(std::chrono::hours(1));  // paused: no frames ran
    controller.InvokeOnApplicationPause(false);
    driver.Step(10);
    double total = business->cachedOnCollectedAmount();
    for (const FakeUserDataService::CurrencyCall& call : user.CashAdded())
        total += call.amount;
    // An hour and two seconds at 20 cash a second, give or take the half
    // second still accumulating.
    EXPECT_NEAR(total, 72040, 20.0);
}

// An hour in another world is the idle earnings' to pay; the accumulator
// starts afresh when the world is back.
TEST_F(FastBusinessTest, AnHourDeactivatedIsNotAccumulatedOnReturn) {
    Own(*business);
    business->PurchaseAutoCollect();
    driver.Step(10);
    business->DeactivateBusiness();
    // Drops the bookings of the first second, so that what is booked from here on belongs to the
    // time after it.
    user.currencyCalls.clear();
    driver.clock().Advance(std::chrono::hours(1));
    driver.Step(1);
    business->ActivateBusiness();
    business->StartProduction();
    // Two seconds at 20 make 40. An accumulator still counting from before the deactivation would
    // add some 72000 for the hour.
    driver.Step(20);
    double total = business->cachedOnCollectedAmount();
    for (const FakeUserDataService::CurrencyCall& call : user.CashAdded())
        total += call.amount;
    EXPECT_NEAR(total, 40, 20.0);
}

}  // namespace

}  // namespace business_production_test
