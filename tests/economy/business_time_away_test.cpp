#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "app/FeatureSettings.h"
#include "app/UnixTimerService.h"
#include "support/FakeAdBonus.h"
#include "support/FakeAdBonusData.h"
#include "support/FakeWelcomeBackService.h"
#include "tests/economy/BusinessFixture.h"

namespace business_time_away_test {

namespace {

using Engine::DateTime;
using Testing::BusinessFixture;
using Testing::FakeUserDataService;

// A one-minute auto-collecting diner whose running cycle started at `start`.
class BusinessTimeAwayTest : public BusinessFixture {
protected:
    void SetUp() override {
        BusinessFixture::SetUp();
        FeatureSettings::ResetInstance();
        Own(*business);
        business->PurchaseAutoCollect();
        start = business->productionStartingTime();
        ASSERT_EQ(start, Now());
    }
    void TearDown() override {
        FeatureSettings::ResetInstance();
        BusinessFixture::TearDown();
    }

    // The return-ad feature with its limits, in seconds.
    static void ReturnAd(bool enabled, int64_t minimum, int64_t maximum) {
        FeatureSettings& features = FeatureSettings::instance();
        features.ProcessFeatureSettingsData(
            {{"mainReturnAdEnabled", enabled},
             {"mainReturnAdSettings", {{"minimumTime", minimum}, {"maximumTime", maximum}}},
             {"eventReturnAdSettings", Engine::Json::object()}});
    }

    std::pair<double, double> Missed(double cyclesAway, bool ignoreMaxTime) {
        double withBonus = -1;
        double withoutBonus = -1;
        business->GetMissedCyclesInfos(start.AddSeconds(60 * cyclesAway), withBonus, withoutBonus,
                                       ignoreMaxTime);
        return {withBonus, withoutBonus};
    }

    DateTime start;
};

TEST_F(BusinessTimeAwayTest, TheReturnAdMaximumCapsTheCountWhenItHasAMinimum) {
    ReturnAd(true, 30, 3 * 60);
    EXPECT_EQ(Missed(10, false), std::make_pair(0.0, 3.0));
    EXPECT_EQ(Missed(10, true), std::make_pair(0.0, 10.0));
    ReturnAd(true, 0, 3 * 60);
    EXPECT_EQ(Missed(10, false), std::make_pair(0.0, 10.0));
    ReturnAd(false, 30, 3 * 60);
    EXPECT_EQ(Missed(10.5, false), std::make_pair(0.0, 10.0));
}

TEST_F(BusinessTimeAwayTest, CyclesAreSplitAtTheEndOfTheAdBonus) {
    struct Case {
        double bonusEndsAfterCycles;
        double withBonus;
        double withoutBonus;
    };
    for (const Case& c : {Case{4, 4, 6}, Case{-2, 0, 10}, Case{20, 10, 0}}) {
        user.adBonusEnd = start.AddSeconds(60 * c.bonusEndsAfterCycles).ToUniversalTime();
        EXPECT_EQ(Missed(10, false), std::make_pair(c.withBonus, c.withoutBonus)) << c.bonusEndsAfterCycles;
    }
    user.adBonusEnd = DateTime();  // never had one
    EXPECT_EQ(Missed(10, false), std::make_pair(0.0, 10.0));
}

TEST_F(BusinessTimeAwayTest, AFinishBeforeTheStartMissesNothing) {
    EXPECT_EQ(Missed(-3, true), std::make_pair(0.0, 0.0));
}

TEST_F(BusinessTimeAwayTest, ATimerFormulaThatFailsToZeroMeansNoProductionAtAll) {
    data.configuration.businessTimer = EconomyEquationField("businessTimer", "BaseTimerDuration / 0");
    business->GetTimerDuration(true);
    EXPECT_EQ(Missed(10, true), std::make_pair(0.0, 0.0));
    EXPECT_DOUBLE_EQ(business->GetCurrentCashPerSecond(), 0);
    EXPECT_DOUBLE_EQ(business->GetPotentialCashPerSecond(), 0);
    // Nothing is armed for it either.
    auto other = MakeBusiness(MakeData("Garage", 5, 0));
    Own(*other);
    EXPECT_FALSE(other->IsProducing());
    driver.Step(5);
}

TEST_F(BusinessTimeAwayTest, CycleCountsSaturateInsteadOfOverflowing) {
    // A cycle of a picosecond over a year is more cycles than 64 bits hold.
    data.configuration.businessTimer =
        EconomyEquationField("businessTimer", "BaseTimerDuration / 60000000000000");
    business->GetTimerDuration(true);
    user.adBonusEnd = start.AddDays(365).ToUniversalTime();
    double withBonus = 0;
    double withoutBonus = 0;
    business->GetMissedCyclesInfos(start.AddDays(365), withBonus, withoutBonus, true);
    EXPECT_EQ(withBonus, static_cast<double>(std::numeric_limits<int32_t>::max()));
    EXPECT_EQ(withoutBonus,
              static_cast<double>(std::numeric_limits<int64_t>::max()) - std::numeric_limits<int32_t>::max());
}

// The ad-bonus modifier doubles a payout variable while it is active.
class IdleCashTest : public BusinessTimeAwayTest {
protected:
    void SetUp() override {
        BusinessTimeAwayTest::SetUp();
        bonus = Aux("adBonus", 1);
        adBonus->adBonusModifier = Modifier(bonus, "adBonus * 2");
        UseEconomy();
        data.permanentAdBonusData = adBonus;
        installedBonus.data = adBonus;
        data.configuration.businessPayout =
            EconomyEquationField("businessPayout", "BasePayout * level * multiplier * adBonus");
        // Rebind the caches to the payout formula's new variable.
        business->DeactivateBusiness();
        business->Initialize();
        business->ActivateBusiness();
    }

    std::shared_ptr<EconomyVariable> bonus;
    std::shared_ptr<Testing::FakeAdBonusData> adBonus = std::make_shared<Testing::FakeAdBonusData>();
    Testing::FakeAdBonus installedBonus;
};

TEST_F(IdleCashTest, IdleCashBooksTheBonusCyclesThenTheOthersAndLeavesTheModifierAsItWas) {
    for (const bool activeBefore : {false, true}) {
        user.currencyCalls.clear();
        user.cashWhileAway = 0;
        if (activeBefore)
            adBonus->adBonusModifier->Activate();
        business->AwardIdleCash(3, 2);
        const auto added = user.CashAdded();
        ASSERT_EQ(added.size(), 2u);
        EXPECT_EQ(added[0].source, "Return To Game");
        EXPECT_EQ(added[0].subSource, "With Bonus");
        EXPECT_DOUBLE_EQ(added[0].amount, 60);
        EXPECT_TRUE(added[0].sendTelvarEvent);
        EXPECT_EQ(added[0].forceContentType, UserDataContent::Permanent);
        EXPECT_EQ(added[1].subSource, "Without Bonus");
        EXPECT_DOUBLE_EQ(added[1].amount, 20);
        EXPECT_DOUBLE_EQ(user.cashWhileAway, 80);
        EXPECT_EQ(adBonus->adBonusModifier->isActive(), activeBefore) << activeBefore;
        adBonus->adBonusModifier->Deactivate();
    }
}

TEST_F(BusinessTimeAwayTest, ResumingAfterTwoAndAHalfCyclesPaysTwoAndRearmsForTheRest) {
    driver.clock().Advance(std::chrono::seconds(150));  // the game was paused: no frames ran
    controller.InvokeOnApplicationPause(false);
    driver.Step(1);
    // Two cycles paid, the third runs from the start plus two cycles.
    const auto added = user.CashAdded();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].subSource, "Without Bonus");
    EXPECT_DOUBLE_EQ(added[0].amount, 20);
    EXPECT_EQ(business->numberOfCollect(), 2);
    EXPECT_EQ(business->productionStartingTime(), start.AddSeconds(120));
    ASSERT_NE(business->productionTrigger(), nullptr);
    EXPECT_TRUE(business->productionTrigger()->isRepetitive());
    EXPECT_EQ(business->productionTrigger()->scheduledTime(), start.AddSeconds(180));
}

TEST_F(BusinessTimeAwayTest, ACollectionCountedAfterCachingIsNotPaidAgainOnResume) {
    Testing::FakeWelcomeBackService welcomeBack;
    business->CacheProductionStartingTime();
    driver.Step(60);  // one cycle paid by production while the start is cached
    ASSERT_EQ(user.CashAdded().size(), 1u);
    driver.clock().Advance(std::chrono::seconds(90));  // 2.5 cycles after the cached start
    controller.InvokeOnApplicationPause(false);
    driver.Step(3);
    EXPECT_EQ(user.CashAdded().size(), 1u);  // waits for the welcome-back calculation
    welcomeBack.calculated = true;
    driver.Step(1);
    const auto added = user.CashAdded();
    ASSERT_EQ(added.size(), 2u);
    EXPECT_DOUBLE_EQ(added[1].amount, 10);
}

TEST_F(BusinessTimeAwayTest, ASkipKeepsTheRunningCyclesPhase) {
    data.configuration.businessTimer =
        EconomyEquationField("businessTimer", "BaseTimerDuration * 60");  // an hour
    business->GetTimerDuration(true);
    business->ResetProductionStartTime(-20 * 60);  // started 20 minutes ago
    business->SkipTime(3);
    EXPECT_EQ(business->productionStartingTime(), Now().AddMinutes(-20));
    EXPECT_EQ(business->productionTrigger()->scheduledTime(), Now().AddMinutes(40));
}

TEST_F(BusinessTimeAwayTest, AManualBusinessSkipsItsStartBackAndLeavesWaitingCashAlone) {
    auto garage = MakeBusiness(MakeData("Garage", 5, 3600));
    Own(*garage);
    garage->ResetProductionStartTime(-20 * 60);
    garage->SkipTime(3);
    EXPECT_EQ(garage->productionStartingTime(), Now().AddMinutes(-200));
    driver.Step(1);
    ASSERT_TRUE(garage->IsCashWaiting());
    garage->SkipTime(3);
    EXPECT_EQ(garage->productionStartingTime(), DateTime());
    EXPECT_TRUE(garage->IsCashWaiting());
}

TEST_F(BusinessTimeAwayTest, ASkipBeyondTheCalendarIsCutOrRefusedWithoutThrowing) {
    struct Case {
        double hours;
        bool moves;
    };
    const Case cases[] = {{std::numeric_limits<double>::quiet_NaN(), false},
                          {std::numeric_limits<double>::infinity(), true},
                          {-std::numeric_limits<double>::infinity(), true},
                          {1e300, true},
                          {-1e300, true},
                          {1e9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hours);
        auto garage = MakeBusiness(MakeData("Garage", 5, 3600));
        Own(*garage);
        garage->ResetProductionStartTime(-20 * 60);
        const DateTime before = garage->productionStartingTime();
        logs.Clear();
        EXPECT_NO_THROW(garage->SkipTime(c.hours));
        EXPECT_EQ(garage->productionStartingTime() != before, c.moves);
        EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "time skip"));
        EXPECT_NO_THROW(business->SkipTime(c.hours));  // the automated one keeps its phase
    }
}

// A start after now means the clock reads before a time the business has
// already seen: the cycle waits for the clock, and no repair moves the start
// back to now (the span between them would be paid again once the clock is right).
TEST_F(BusinessTimeAwayTest, AStartInTheFutureWaitsForTheClockAndNoRepairMovesItBack) {
    auto garage = MakeBusiness(MakeData("Garage", 5, 60));
    Own(*garage);
    const DateTime later = Now().AddHours(2);
    garage->SetProductionStartingTime(later);  // the clock was set back
    garage->RecalculateProductionStartTime();
    ASSERT_EQ(garage->productionTrigger()->scheduledTime(), later.AddSeconds(60));
    EXPECT_FALSE(garage->HasNonAutomatedBusinessStall());
    garage->UnStallNonAutomatedBusiness();
    EXPECT_EQ(garage->productionStartingTime(), later);

    business->SetProductionStartingTime(later);
    business->SimulateIdlePeriod();  // the resume drops the trigger before it rearms
    business->RearmAutomatedProductionTimer(60);
    EXPECT_EQ(business->productionStartingTime(), later);
    EXPECT_EQ(business->productionTrigger()->scheduledTime(), later.AddSeconds(60));
    EXPECT_FALSE(business->HasAutomatedBusinessStall());
    EXPECT_TRUE(business->HasAutomatedBusinessTimeTravelled(Now().AddSeconds(30)));
    business->UnStallAutomatedBusiness();
    EXPECT_EQ(business->productionStartingTime(), later);
    EXPECT_FALSE(business->HasAutomatedBusinessTimeTravelled(Now()));
    driver.Step(120);
    EXPECT_TRUE(user.CashAdded().empty()) << "nothing is paid while the clock is behind";
}

// A trigger longer than the cycle from a start that is not in the future (the
// cycle got shorter) is still a stall, which the repair restarts now.
TEST_F(BusinessTimeAwayTest, ATriggerLongerThanTheCycleIsAStallThatTheRepairRestarts) {
    business->SetProductionStartingTime(Now().AddSeconds(-10));
    business->SimulateIdlePeriod();
    business->RearmAutomatedProductionTimer(600);
    ASSERT_TRUE(business->HasAutomatedBusinessStall());
    business->UnStallAutomatedBusiness();
    EXPECT_EQ(business->productionStartingTime(), Now());
    EXPECT_EQ(business->productionTrigger()->scheduledTime(), Now().AddSeconds(60));
    EXPECT_FALSE(business->HasAutomatedBusinessStall());
}

// While the clock reads before the latest time the world was seen at, a new
// cycle starts at that time, not at the set-back now.
TEST_F(BusinessTimeAwayTest, ACycleStartedWhileTheClockIsBehindStartsAtTheLatestTimeSeen) {
    const DateTime seen = Now().AddDays(365.0 * 60).ToUniversalTime();
    user.lastActive = seen;
    auto garage = MakeBusiness(MakeData("Garage", 5, 60));
    Own(*garage);
    EXPECT_EQ(garage->productionStartingTime(), UnixTimerService::ConvertTime(seen));
    business->ResetProductionStartTime(0);
    EXPECT_EQ(business->productionStartingTime(), UnixTimerService::ConvertTime(seen));
    driver.Step(600);
    EXPECT_TRUE(user.CashAdded().empty());
    // Seen in the past, it changes nothing.
    user.lastActive = Now().AddHours(-1).ToUniversalTime();
    business->ResetProductionStartTime(0);
    EXPECT_EQ(business->productionStartingTime(), Now());
}

// The last-active time is stamped in UTC and a save keeps its ticks without
// their kind: read back west of UTC, the time just stamped is not hours ahead.
TEST_F(BusinessTimeAwayTest, ALastActiveTimeReadBackFromASaveIsUtcInEveryZone) {
    for (const char* zone : {"EST5", "JST-9"}) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        tzset();
        driver.Step(1);
        user.lastActive = DateTime(Now().ToUniversalTime().Ticks());  // as a save reads it back
        business->ResetProductionStartTime(0);
        EXPECT_EQ(business->productionStartingTime(), Now());
    }
    setenv("TZ", "UTC", 1);
    tzset();
}

TEST_F(BusinessTimeAwayTest, AnAscensionWhileTheResumeWaitsStopsIt) {
    Testing::FakeWelcomeBackService welcomeBack;
    driver.clock().Advance(std::chrono::minutes(10));
    controller.InvokeOnApplicationPause(false);
    driver.Step(2);  // waiting for the welcome-back calculation
    business->ResetOnAscension();
    welcomeBack.calculated = true;
    driver.Step(2);
    EXPECT_TRUE(user.CashAdded().empty());
    EXPECT_EQ(business->productionTrigger(), nullptr);
    EXPECT_FALSE(business->IsProducing());
    EXPECT_EQ(business->productionStartingTime(), DateTime());
}

// Idle cash past the largest double pays the most whole cycles whose cash is
// finite (logged) rather than nothing; a negative payout books nothing.
TEST_F(BusinessTimeAwayTest, IdleCashBeyondTheLargestAmountPaysTheCyclesThatFit) {
    constexpr double kLargest = std::numeric_limits<double>::max();
    struct Case {
        double basePayout;
        double withBonus;
        double withoutBonus;
        double paid;  // -1: nothing booked
    };
    for (const Case& c : {Case{1e308, 0, 5, 1e308}, Case{1e308, 5, 0, 1e308},
                          Case{1e300, 0, 1e10, 1e300 * std::floor(kLargest / 1e300)},
                          Case{kLargest, 3, 0, kLargest}, Case{-10, 2, 3, -1}}) {
        SCOPED_TRACE(c.basePayout);
        diner->_basePayout = c.basePayout;
        user.currencyCalls.clear();
        user.cashWhileAway = 0;
        logs.Clear();
        business->AwardIdleCash(c.withBonus, c.withoutBonus);
        EXPECT_FALSE(logs.entries(Engine::LogType::Error).empty());
        const auto added = user.CashAdded();
        if (c.paid < 0) {
            EXPECT_TRUE(added.empty());
            EXPECT_DOUBLE_EQ(user.cashWhileAway, 0);
            continue;
        }
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0].subSource, c.withBonus > 0 ? "With Bonus" : "Without Bonus");
        EXPECT_EQ(added[0].amount, c.paid);
        EXPECT_TRUE(std::isfinite(added[0].amount));
        EXPECT_EQ(user.cashWhileAway, c.paid);
    }
}

TEST_F(BusinessTimeAwayTest, ACycleOfNegativeCashIsNotBooked) {
    diner->_basePayout = -10;
    logs.Clear();
    driver.Step(60);
    EXPECT_TRUE(user.CashAdded().empty());
    EXPECT_FALSE(logs.entries(Engine::LogType::Error).empty());
}

}  // namespace

}  // namespace business_time_away_test
