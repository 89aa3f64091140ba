/*
 * Drives a boss fight's countdown on a stepped game clock and checks the seconds left, the bought
 * time and the end callback after each step. The fixture holds one record and counts fight ends in
 * fightsEnded. Start sets the duration and hands the record a trigger queue and the callback, and
 * the tests then step the driver, pause, resume, reset or drop the record. The last tests send the
 * record through a save, once intact and once with a damaged countdown.
 */
#include "player/records/FinaleBossState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "player/PlayerRecordTesting.h"
#include "player/StoreTesting.h"

namespace finale_boss_state_test {

namespace {

class FinaleBossStateTest : public Testing::GameClockTest {
protected:
    // The record is reset and released before the base fixture goes, since a fight still running
    // has a trigger in the base's queue. There is no null check here, so a test that drops the
    // record has to put a new one back before it ends.
    void TearDown() override {
        state->Reset();
        state.reset();
        GameClockTest::TearDown();
    }

    // The duration is set before the timer starts, because StartBossTimer takes no duration of its
    // own. Each call of the callback adds one, so a fight that ended twice would show as 2.
    void Start() {
        state->InitializeBossFight(60);
        state->StartBossTimer(*triggers, [this] { ++fightsEnded; });
    }

    std::shared_ptr<FinaleBossState> state = std::make_shared<FinaleBossState>();
    int fightsEnded = 0;
};

TEST_F(FinaleBossStateTest, ANewFightStartsAtTheSeasonsDuration) {
    // These leftovers of an earlier fight make the zeros below prove that InitializeBossFight
    // clears them, as a fresh record would read zero anyway.
    state->SetBarIndex(3);
    state->SetDamageInflicted(99);
    state->SetAddTimeCount(2);
    state->InitializeBossFight(60);
    EXPECT_EQ(state->secondsRemaining(), 60);
    EXPECT_EQ(state->barIndex(), 0);
    EXPECT_EQ(state->damageInflicted(), 0);
    EXPECT_EQ(state->addTimeCount(), 0);
    EXPECT_TRUE(state->IsSecondsRemaining());
}

TEST_F(FinaleBossStateTest, TheCountdownTakesASecondPerSecondAndStopsAtZero) {
    Start();
    ASSERT_NE(state->bossFightTimer(), nullptr);
    EXPECT_EQ(state->bossFightTimer()->id(), "BOSS FIGHT");
    EXPECT_EQ(state->bossFightTimer()->scheduledTime(), clock->now() + Engine::TimeSpan::FromSeconds(60));
    driver.Step(10);
    // Half a second more must not take another second: 60 - 10 stays 50.
    driver.StepFrame(0.5);
    EXPECT_EQ(state->secondsRemaining(), 50);
    // Steps past the 50 seconds left, so the count has to stop at 0 and not run to -10, and the
    // callback has to come once.
    driver.Step(60);
    EXPECT_EQ(state->secondsRemaining(), 0);
    EXPECT_FALSE(state->IsSecondsRemaining());
    EXPECT_EQ(fightsEnded, 1);
}

TEST_F(FinaleBossStateTest, APauseHoldsTheClockAndAResumeFinishesTheSecondsLeftFromNow) {
    Start();
    driver.Step(18);
    ASSERT_EQ(state->secondsRemaining(), 42);
    state->PauseBossTimer();
    // Longer than the 42 seconds left, so a countdown or trigger that survived the pause would
    // show in both checks below.
    driver.Step(100);
    EXPECT_EQ(state->secondsRemaining(), 42);
    EXPECT_EQ(fightsEnded, 0) << "a cancelled trigger does not end the fight";

    state->ResumeBossTimer(*triggers, [this] { ++fightsEnded; });
    // The trigger ends 42 seconds from now but keeps the full 60 second span, so its start is
    // placed 18 seconds in the past. Progress measured from initialTime then continues at 18 of 60
    // and does not begin again at zero.
    const Engine::DateTime finish = clock->now() + Engine::TimeSpan::FromSeconds(42);
    EXPECT_EQ(state->bossFightTimer()->scheduledTime(), finish);
    EXPECT_EQ(state->bossFightTimer()->initialTime(), finish - Engine::TimeSpan::FromSeconds(60));
    driver.Step(43);
    EXPECT_EQ(state->secondsRemaining(), 0);
    EXPECT_EQ(fightsEnded, 1);
}

TEST_F(FinaleBossStateTest, AFightLeftByARestartResumesWithoutAHeldTrigger) {
    // Only the seconds are set and no timer was started, as with a record read from a save.
    // ResumeBossTimer therefore has to make a trigger from the seconds alone.
    state->SetSecondsRemaining(30);
    ASSERT_TRUE(state->IsSecondsRemaining());
    state->ResumeBossTimer(*triggers, [this] { ++fightsEnded; });
    ASSERT_NE(state->bossFightTimer(), nullptr);
    driver.Step(31);
    EXPECT_EQ(state->secondsRemaining(), 0);
    EXPECT_EQ(fightsEnded, 1);
}

TEST_F(FinaleBossStateTest, TimePurchasesPayEachListedCostOnceAndAddTheirSeconds) {
    state->InitializeBossFight(60);
    std::vector<double> paid;
    const auto pay = [&](double cost) {
        paid.push_back(cost);
        return true;
    };
    // addTimeCount picks the next cost: the first call pays 10, the second 20. Each adds 15
    // seconds, so 60 becomes 90.
    const std::vector<double> costs = {10, 20};
    EXPECT_TRUE(state->AddTime(costs, 15, pay));
    EXPECT_TRUE(state->AddTime(costs, 15, pay));
    EXPECT_EQ(paid, (std::vector<double>{10, 20}));
    EXPECT_EQ(state->secondsRemaining(), 90);
    EXPECT_EQ(state->addTimeCount(), 2);

    Engine::Testing::LogCapture log;
    // With two purchases made there is no third cost, so the call fails before pay is asked and
    // paid keeps its two entries.
    EXPECT_FALSE(state->AddTime(costs, 15, pay)) << "every listed purchase was made";
    EXPECT_EQ(paid.size(), 2u);
    EXPECT_EQ(state->secondsRemaining(), 90);
    EXPECT_GT(log.Count(Engine::LogType::Error), 0u);
}

TEST_F(FinaleBossStateTest, APurchaseThatCannotBePaidOrPricedGivesNoTime) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // paymentAsked tells the two kinds of failure apart. A bad cost, bad seconds or an empty list
    // must be refused before the player is charged, while a refused payment is the one case that
    // gets as far as pay.
    struct Case {
        const char* name;
        std::vector<double> costs;
        float seconds;
        bool paymentSucceeds;
        bool paymentAsked;
    };
    const Case cases[] = {
        {"payment refused", {10}, 15, false, true},   {"NaN cost", {nan}, 15, true, false},
        {"negative cost", {-10}, 15, true, false},    {"infinite seconds", {10}, infinity, true, false},
        {"negative seconds", {10}, -15, true, false}, {"no costs", {}, 15, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::LogCapture log;
        // Each case begins again at 60 seconds and no purchases, so a change made by one cannot
        // hide in the next.
        state->InitializeBossFight(60);
        bool asked = false;
        EXPECT_FALSE(state->AddTime(c.costs, c.seconds, [&](double) {
            asked = true;
            return c.paymentSucceeds;
        }));
        EXPECT_EQ(asked, c.paymentAsked);
        EXPECT_EQ(state->secondsRemaining(), 60);
        EXPECT_EQ(state->addTimeCount(), 0);
    }
}

TEST_F(FinaleBossStateTest, AResetDuringAFightStopsTheCountdownAndCancelsTheTrigger) {
    Start();
    driver.Step(5);
    state->Reset();
    EXPECT_EQ(state->bossFightTimer(), nullptr);
    EXPECT_EQ(state->secondsRemaining(), 0);
    // Gives a leftover countdown something to take from. The 70 seconds stepped next also pass the
    // 55 the fight had left, so an uncancelled trigger would end it.
    state->SetSecondsRemaining(20);
    driver.Step(70);
    EXPECT_EQ(state->secondsRemaining(), 20) << "no countdown runs after the reset";
    EXPECT_EQ(fightsEnded, 0);
}

TEST_F(FinaleBossStateTest, APauseAfterTheGameClockIsGoneDoesNothing) {
    // At a quit the scene, the clock among it, goes before a fight's dialog,
    // which pauses the fight as it is destroyed.
    Start();
    driver.Step(5);
    Engine::Node::Destroy(clock->node());
    driver.Step(1);
    state->PauseBossTimer();
    EXPECT_EQ(fightsEnded, 0);
}

TEST_F(FinaleBossStateTest, ADroppedRecordIsLeftAloneByItsCountdown) {
    Start();
    // The fixture's pointer is let go in the middle of a countdown, which must neither touch the
    // dead record nor keep the trigger from firing.
    state.reset();
    driver.Step(70);
    EXPECT_EQ(fightsEnded, 1) << "the trigger belongs to the fight's dialog, which still ends it";
    // TearDown dereferences state, so it needs a record again.
    state = std::make_shared<FinaleBossState>();
}

TEST_F(FinaleBossStateTest, AListenerMayDropTheRecordWhenTheCountdownReachesZero) {
    state->InitializeBossFight(2);
    state->StartBossTimer(*triggers, [this] { ++fightsEnded; });
    auto subscription = state->PropertyChanged.Subscribe([this](const std::string&) {
        // The listener drops the record from inside the record's own notification, once zero is
        // reached. The null check covers later notifications after the drop. Code that raises the
        // event must not rely on the listener leaving the record alive, and the fight still has to
        // end once.
        if (state && !state->IsSecondsRemaining())
            state.reset();
    });
    driver.Step(5);
    EXPECT_EQ(state, nullptr);
    EXPECT_EQ(fightsEnded, 1);
    state = std::make_shared<FinaleBossState>();
}

TEST_F(FinaleBossStateTest, SettersRaisePropertyChangedForChangesAndRefuseBadValues) {
    std::vector<std::string> changed;
    auto subscription =
        state->PropertyChanged.Subscribe([&](const std::string& key) { changed.push_back(key); });
    Engine::Testing::LogCapture log;
    // A fresh record already reads 0, so this raises nothing. Of the other calls, 5, 2.5, 1 and 1
    // are changes and raise one event each, while NaN, infinity and the two -1 values are refused
    // with one error each and leave the earlier value.
    state->SetSecondsRemaining(0);
    state->SetSecondsRemaining(5);
    state->SetSecondsRemaining(std::nanf(""));
    state->SetDamageInflicted(2.5);
    state->SetDamageInflicted(std::numeric_limits<double>::infinity());
    state->SetDamageInflicted(-1);
    state->SetBarIndex(1);
    state->SetBarIndex(-1);
    state->SetAddTimeCount(1);
    EXPECT_EQ(changed,
              (std::vector<std::string>{"secondsRemaining", "damageInflicted", "barIndex", "addTimeCount"}));
    EXPECT_EQ(state->secondsRemaining(), 5);
    EXPECT_EQ(state->damageInflicted(), 2.5);
    EXPECT_EQ(state->barIndex(), 1);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 4u);
}

using FinaleBossStateStoreTest = Testing::PlayerRecordStoreTest;

TEST_F(FinaleBossStateStoreTest, AnUnfinishedFightComesBackFromTheSave) {
    auto state = std::make_shared<FinaleBossState>();
    // A fraction shows that the countdown is not rounded to whole seconds by the save.
    state->SetSecondsRemaining(41.5f);
    state->SetBarIndex(2);
    state->SetDamageInflicted(1e12);
    state->SetAddTimeCount(1);
    const auto loaded = SaveAndReload(state, "finaleBossState");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->secondsRemaining(), 41.5f);
    EXPECT_EQ(loaded->barIndex(), 2);
    EXPECT_EQ(loaded->damageInflicted(), 1e12);
    EXPECT_EQ(loaded->addTimeCount(), 1);
    EXPECT_TRUE(loaded->IsSecondsRemaining());
}

}  // namespace

namespace {

TEST_F(FinaleBossStateStoreTest, ABrokenSavedFightIsNoFightToResume) {
    auto state = std::make_shared<FinaleBossState>();
    state->SetSecondsRemaining(30);
    const std::string text = SaveText(state, "finaleBossState");
    ASSERT_FALSE(text.empty());
    // Each value replaces the good 30 in the saved text: not finite, negative, too large for a
    // float, or no number at all. The record must still load, with no seconds left to resume.
    for (const Engine::Json& stored : {Engine::Json("Infinity"), Engine::Json("NaN"), Engine::Json(-30.0),
                                       Engine::Json(1e300), Engine::Json("soon")}) {
        SCOPED_TRACE(Engine::WriteJson(stored));
        const auto loaded = Reload<FinaleBossState>(
            WithSavedValue(text, "finaleBossState", "secondsRemaining", stored), "finaleBossState");
        ASSERT_NE(loaded, nullptr);
        EXPECT_FALSE(loaded->IsSecondsRemaining());
    }
}

}  // namespace

}  // namespace finale_boss_state_test
