/*
 * Drives repeater timers on a simulated clock and checks what RepeaterUtilities answers, which
 * events it raises and what a collection pays out. A typical test builds data with MakeData, hands
 * it to the player with Own, sets or starts the timer, moves time with driver.Advance and compares
 * the answers with durations worked out by hand. The fixture writes four events into one list of
 * strings, so their order is checked along with their content. Collections go either straight
 * through ForceCollectFromRepeater or through TryCollectFromRepeater, which first asks the fake
 * backend for the server's time. The last two tests cover the collect button and the countdown
 * display.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/text/FormattingUtilities.h"
#include "economy/RepeaterFixture.h"
#include "economy/records/BreakpointSequenceData.h"
#include "engine/testing/LogCapture.h"
#include "map/CollectButton.h"
#include "map/RepeaterTimerDisplay.h"
#include "support/FakeLootService.h"
#include "support/FakeMapScreen.h"
#include "support/FakeScreens.h"

namespace repeater_timer_test {

namespace {

using Engine::DateTime;
using Engine::TimeSpan;
using Result = RepeaterUtilities::RepeaterCollectResult;
using Testing::FakeBackendServiceCallManager;

// Adds an event journal to the shared fixture. Tests compare the whole of events, so an extra,
// absent or misplaced event fails them just as a wrong value does.
class RepeaterTimerTest : public Testing::RepeaterFixture {
protected:
    void SetUp() override {
        RepeaterFixture::SetUp();
        // The handlers capture this, while the events belong to RepeaterUtilities and not to the
        // test. The subscriptions are therefore kept in a member that TearDown can drop before the
        // fixture goes.
        journal.push_back(
            RepeaterUtilities::onRepeatedCollectAttempt.Subscribe([this](const RepeaterData&, Result result) {
                // The result is logged as its number. The tests below tie 0 to a collection that
                // goes ahead, 1 to a clock out of step with the server, 2 to a server that cannot
                // be reached and 3 to a timer still running.
                events.push_back("attempt " + std::to_string(int(result)));
            }));
        journal.push_back(
            RepeaterUtilities::onRepeaterCollected.Subscribe([this](const RepeaterData&, double amount) {
                // The cast cuts off any fraction, so an amount of 2.9 would read "collected 2";
                // the tests use whole amounts.
                events.push_back("collected " + std::to_string(int(amount)));
            }));
        journal.push_back(RepeaterUtilities::onRepeaterStarted.Subscribe(
            [this](const RepeaterData&) { events.push_back("started"); }));
        journal.push_back(RepeaterUtilities::onRepeaterTimeUpdated.Subscribe(
            [this](const RepeaterData&) { events.push_back("moved"); }));
    }
    // Both flags are shared state that some tests change, so they are put back here or they would
    // carry over into the next test of the same process. The journal is dropped before the base
    // fixture is torn down, so nothing raised during that can reach events.
    void TearDown() override {
        RepeaterUtilities::forceCollectFromRepeaterIfConnectionErrors = false;
        RepeaterUtilities::showCollectFromRepeaterErrors = true;
        journal.clear();
        RepeaterFixture::TearDown();
    }
    // Builds the backend's reply. The format stops at whole seconds, so the time sent can lie up
    // to a second behind the one passed in; the check must tolerate that for UtcNow() to count as
    // in sync.
    static Engine::Json ServerTime(DateTime time) {
        return Engine::Json{{"serverTime", time.ToString("dd/MM/yyyy HH:mm:ss")}};
    }
    bool Ready(const RepeaterData& repeater) {
        return RepeaterUtilities::IsRepeaterReadyToCollect(repeater, UserDataContent::Permanent);
    }
    // Reads only the first of the three counters kept for a content; the test of the collection
    // order compares all three.
    int Collected(UserDataContent content = UserDataContent::Permanent) {
        return int(player.goalRepeatersCollected[content][0]);
    }

    std::vector<Engine::Subscription> journal;
    std::vector<std::string> events;
};

// Level 2 takes the second multiplier, so the cycle lasts 3600 / 2 = 1800 s, or 30 minutes.
TEST_F(RepeaterTimerTest, TheTimerRunsForTheBaseTimeDividedByTheLevelsSpeedUp) {
    const auto repeater = MakeData(3600, {1.0f, 2.0f});
    const auto owned = Own(repeater, 2);
    const auto mode = UserDataContent::Permanent;
    EXPECT_EQ(RepeaterUtilities::GetRepeaterTotalTime(*repeater, mode), TimeSpan::FromMinutes(30));

    RepeaterUtilities::StartRepeater(*owned);
    const DateTime start = owned->startTimeUtc();
    EXPECT_EQ(start, Now());
    driver.Advance(600);
    EXPECT_EQ(RepeaterUtilities::GetRepeaterRemainingTime(*repeater, mode), TimeSpan::FromMinutes(20));
    // 600 of 1800 s have run, which leaves 20 minutes and makes one third complete.
    EXPECT_NEAR(RepeaterUtilities::GetRepeaterCompletePercent(*repeater, mode), 1.0 / 3.0, 1e-12);
    EXPECT_EQ(RepeaterUtilities::GetRepeaterCompleteTimeUtc(*repeater, mode), start.AddMinutes(30));
    EXPECT_FALSE(Ready(*repeater));
    // This brings the elapsed time to 1799 s, one second short. The next second reaches 1800
    // exactly, and the repeater is ready at that point, not just after it.
    driver.Advance(1199);
    EXPECT_FALSE(Ready(*repeater));
    driver.Advance(1);
    EXPECT_TRUE(Ready(*repeater));

    // An upgrade shortens the running cycle at once.
    owned->SetLevel(1);
    // At level 1 the divisor is 1 and the total is an hour again. Only 30 of its 60 minutes have
    // run, so a repeater that was ready a moment ago no longer is: readiness is worked out from
    // the start time and the present level, not stored.
    EXPECT_EQ(RepeaterUtilities::GetRepeaterTotalTime(*repeater, mode), TimeSpan::FromHours(1));
    EXPECT_FALSE(Ready(*repeater));
}

// Own is called once per content, so the same repeater has level 2 in the permanent game and level
// 1 in the event. The queries about the event then mix the two levels, and each expected value
// shows which one it rests on.
TEST_F(RepeaterTimerTest, TheTimeLeftInAnotherModeRunsAtTheLevelOfTheCurrentOne) {
    const auto repeater = MakeData(3600, {1.0f, 2.0f});
    Own(repeater, 2);
    const auto inEvent = Own(repeater, 1, UserDataContent::TimeLimitedEvent);
    const auto event = UserDataContent::TimeLimitedEvent;
    RepeaterUtilities::StartRepeater(*inEvent);
    driver.Advance(600);
    // The permanent game is current: its level 2 sets the cycle's length, the
    // event's level 1 the total.
    EXPECT_EQ(RepeaterUtilities::GetRepeaterRemainingTime(*repeater, event), TimeSpan::FromMinutes(20));
    EXPECT_EQ(RepeaterUtilities::GetRepeaterTotalTime(*repeater, event), TimeSpan::FromHours(1));
    // The share done divides that time left by the event's own total: 1 - 1200 / 3600 = 2/3,
    // although only 600 s have passed. The completion time, by contrast, is the start plus the
    // full hour.
    EXPECT_NEAR(RepeaterUtilities::GetRepeaterCompletePercent(*repeater, event), 2.0 / 3.0, 1e-12);
    EXPECT_EQ(RepeaterUtilities::GetRepeaterCompleteTimeUtc(*repeater, event),
              inEvent->startTimeUtc().AddHours(1));
    EXPECT_FALSE(RepeaterUtilities::IsRepeaterReadyToCollect(*repeater, event));
    // 1800 s have now passed, so nothing is left by the level 2 cycle and the repeater is ready,
    // half an hour before the completion time reported above.
    driver.Advance(1200);
    EXPECT_TRUE(RepeaterUtilities::IsRepeaterReadyToCollect(*repeater, event));

    // With the event as the current content its level 1 sets the cycle: 3600 - 1800 = 1800 s are
    // left, and the readiness is withdrawn without any time passing.
    player.content = event;
    EXPECT_EQ(RepeaterUtilities::GetRepeaterRemainingTime(*repeater, event), TimeSpan::FromMinutes(30));
    EXPECT_FALSE(RepeaterUtilities::IsRepeaterReadyToCollect(*repeater, event));
}

TEST_F(RepeaterTimerTest, ANeverStartedOrUnownedRepeaterIsNotReady) {
    const auto repeater = MakeData(3600, {1.0f});
    EXPECT_EQ(RepeaterUtilities::GetRepeaterStartTimeUtc(*repeater, UserDataContent::Permanent),
              DateTime::MinValue());
    Own(repeater);
    // DateTime::MinValue() marks a timer that was never started, and the time left is then
    // TimeSpan::MinValue(). That is a marker too and not a time that has run out, so readiness
    // must not be read from a value below zero alone.
    EXPECT_EQ(RepeaterUtilities::GetRepeaterRemainingTime(*repeater, UserDataContent::Permanent),
              TimeSpan::MinValue());
    EXPECT_FALSE(RepeaterUtilities::IsRepeaterStarted(*repeater, UserDataContent::Permanent));
    EXPECT_FALSE(Ready(*repeater));
    // The event's progress holds no such repeater.
    EXPECT_FALSE(RepeaterUtilities::IsRepeaterStarted(*repeater, UserDataContent::TimeLimitedEvent));
    EXPECT_EQ(RepeaterUtilities::GetRepeaterTotalTime(*repeater, 0), TimeSpan::FromHours(1));
}

// Forcing sets the start back by the total time, here 3600 / 1.5 = 2400 s, so that the timer has
// just run out. It raises "started" and then "moved".
TEST_F(RepeaterTimerTest, ForcingReadyMovesOnlyARunningTimer) {
    const auto repeater = MakeData(3600, {1.5f});
    const auto owned = Own(repeater);
    RepeaterUtilities::StartRepeater(*owned);
    // StartRepeater has already logged a "started" of its own, which would blur the comparison
    // below.
    events.clear();

    RepeaterUtilities::ForceRepeaterReadyToCollect(*repeater, UserDataContent::Permanent);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "moved"}));
    EXPECT_TRUE(Ready(*repeater));
    // 2400 s of total time, moved back in whole seconds.
    EXPECT_EQ(owned->startTimeUtc(), Now().AddSeconds(-2400));

    const DateTime before = owned->startTimeUtc();
    events.clear();
    // The timer has already run out, so a second call leaves the start alone and raises nothing.
    // The call after it does the same for a repeater the player doesn't own.
    RepeaterUtilities::ForceRepeaterReadyToCollect(*repeater, UserDataContent::Permanent);
    EXPECT_EQ(owned->startTimeUtc(), before);
    EXPECT_TRUE(events.empty());
    RepeaterUtilities::ForceRepeaterReadyToCollect(*MakeData(60, {}), UserDataContent::Permanent);
    EXPECT_TRUE(events.empty());
}

// The new start is counted from now and not from the old one: 600 s give now - 600 s, where adding
// to the hour already run would give now - 4200 s. The event list also shows that SetStartTimeUtc
// itself raises neither event.
TEST_F(RepeaterTimerTest, GivenBackProgressRestartsTheTimerThatFarBack) {
    const auto repeater = MakeData(3600, {1.0f});
    const auto owned = Own(repeater);
    owned->SetStartTimeUtc(Now().AddHours(-1));
    RepeaterUtilities::AddTimeToRepeaterCollectProgress(*repeater, UserDataContent::Permanent, 600);
    EXPECT_EQ(owned->startTimeUtc(), Now().AddSeconds(-600));
    EXPECT_EQ(events, (std::vector<std::string>{"started", "moved"}));
}

// Dividing 3600 s by these multipliers would give an infinite, negative, undefined or zero
// duration, and a zero one would make the repeater ready at once. Each is treated as 1, so the
// full hour remains.
TEST_F(RepeaterTimerTest, TheTimerQueriesAnswerWhateverTheSpeedMultiplier) {
    const auto mode = UserDataContent::Permanent;
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // A multiplier that is not a positive number counts as none.
    for (const float bad : {0.0f, -1.0f, kNaN, kInfinity}) {
        const auto repeater = MakeData(3600, {bad});
        RepeaterUtilities::StartRepeater(*Own(repeater));
        EXPECT_EQ(RepeaterUtilities::GetRepeaterTotalTime(*repeater, 1), TimeSpan::FromHours(1)) << bad;
        EXPECT_EQ(RepeaterUtilities::GetRepeaterTotalTime(*repeater, mode), TimeSpan::FromHours(1)) << bad;
        EXPECT_EQ(RepeaterUtilities::GetRepeaterRemainingTime(*repeater, mode), TimeSpan::FromHours(1))
            << bad;
        EXPECT_DOUBLE_EQ(RepeaterUtilities::GetRepeaterCompletePercent(*repeater, mode), 0) << bad;
        EXPECT_FALSE(Ready(*repeater)) << bad;
        // Empties the player's repeaters so that the next round starts with its own one only.
        player.repeaters.clear();
    }
    // A speed-up so small that the timer outlasts any time span: the longest one.
    const auto slow = MakeData(3600, {1e-38f});
    const auto owned = Own(slow);
    RepeaterUtilities::StartRepeater(*owned);
    EXPECT_EQ(RepeaterUtilities::GetRepeaterTotalTime(*slow, mode), TimeSpan::MaxValue());
    EXPECT_EQ(RepeaterUtilities::GetRepeaterCompleteTimeUtc(*slow, mode), DateTime::MaxValue());
    // The completion time is held at the last date, so the time left is the distance from now to
    // that date and not TimeSpan::MaxValue().
    EXPECT_EQ(RepeaterUtilities::GetRepeaterRemainingTime(*slow, mode), DateTime::MaxValue() - Now());
    EXPECT_FALSE(Ready(*slow));
    // A start saved at the end of the calendar.
    const auto late = MakeData(3600, {1.0f}, "Data/Repeaters/Late");
    // Even one hour added to this start would pass the last date. The completion time stays there,
    // which leaves the same time as for the slow repeater.
    Own(late)->SetStartTimeUtc(DateTime::MaxValue());
    EXPECT_EQ(RepeaterUtilities::GetRepeaterRemainingTime(*late, mode), DateTime::MaxValue() - Now());
    EXPECT_FALSE(Ready(*late));
}

// Positive seconds push the start into the past and make the repeater ready; negative ones push it
// into the future. Amounts too large for a date stop at either end, and an error is logged.
TEST_F(RepeaterTimerTest, GivenBackProgressBeyondTheCalendarStopsAtItsEnds) {
    // The flag serves twice: it is the expected readiness and also picks the end of the calendar
    // where the start must stop.
    struct Case {
        double seconds;
        bool ready;
    };
    const double kInfinity = std::numeric_limits<double>::infinity();
    for (const Case& c :
         {Case{1e15, true}, Case{kInfinity, true}, Case{-1e15, false}, Case{-kInfinity, false}}) {
        const auto repeater = MakeData(3600, {1.0f});
        const auto owned = Own(repeater);
        Engine::Testing::LogCapture logs;
        RepeaterUtilities::AddTimeToRepeaterCollectProgress(*repeater, UserDataContent::Permanent, c.seconds);
        EXPECT_TRUE(RepeaterUtilities::IsRepeaterStarted(*repeater, UserDataContent::Permanent)) << c.seconds;
        EXPECT_EQ(Ready(*repeater), c.ready) << c.seconds;
        // The early end is one tick after MinValue, because MinValue itself stands for never
        // started and would make a repeater with endless progress look idle.
        EXPECT_EQ(owned->startTimeUtc(), c.ready ? DateTime::MinValue().AddTicks(1) : DateTime::MaxValue())
            << c.seconds;
        EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "calendar")) << c.seconds;
        player.repeaters.clear();
    }
    // Not a number gives nothing back: the timer restarts now.
    const auto repeater = MakeData(3600, {1.0f});
    const auto owned = Own(repeater);
    owned->SetStartTimeUtc(Now().AddHours(-2));
    Engine::Testing::LogCapture logs;
    RepeaterUtilities::AddTimeToRepeaterCollectProgress(*repeater, UserDataContent::Permanent,
                                                        std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(owned->startTimeUtc(), Now());
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "not a number"));
    // Simulated time moves the start the same way.
    RepeaterUtilities::SimulateTime(1e15);
    EXPECT_EQ(owned->startTimeUtc(), DateTime::MinValue().AddTicks(1));
    EXPECT_TRUE(Ready(*repeater));
}

// Three owned entries separate the conditions: one started in the current content, one never
// started, and one started in another content. Only the first may move.
TEST_F(RepeaterTimerTest, SimulatedTimeMovesTheStartedRepeatersOfTheCurrentProgress) {
    const auto started = MakeData(3600, {1.0f}, "Data/Repeaters/Started");
    const auto idle = MakeData(3600, {1.0f}, "Data/Repeaters/Idle");
    const auto owned = Own(started);
    const auto waiting = Own(idle);
    const auto elsewhere = Own(started, 1, UserDataContent::TimeLimitedEvent);
    RepeaterUtilities::StartRepeater(*owned);
    RepeaterUtilities::StartRepeater(*elsewhere);
    const DateTime start = owned->startTimeUtc();
    events.clear();

    RepeaterUtilities::SimulateTime(90);
    EXPECT_EQ(owned->startTimeUtc(), start.AddSeconds(-90));
    EXPECT_EQ(elsewhere->startTimeUtc(), start);
    // Staying at MinValue keeps the idle repeater marked as never started.
    EXPECT_EQ(waiting->startTimeUtc(), DateTime::MinValue());
    // One "moved" for the one repeater changed, and no "started": unlike giving back progress,
    // this shifts a timer without restarting it.
    EXPECT_EQ(events, (std::vector<std::string>{"moved"}));
}

// Level 2 pays the reward at index 1, hence the 25 set there. The names in the grant are the last
// part of the data's path: "Data/Repeaters/Still" gives "Still".
TEST_F(RepeaterTimerTest, ACollectionGrantsReportsCountsAndRestartsInThatOrder) {
    const auto repeater = MakeData(60, {1.0f, 1.0f}, "Data/Repeaters/Still");
    RewardOf(*repeater, 1).quantity = 25;
    const auto owned = Own(repeater, 2);
    owned->SetStartTimeUtc(Now().AddHours(-1));

    RepeaterUtilities::ForceCollectFromRepeater(*repeater, UserDataContent::Permanent, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"attempt 0", "collected 25", "started"}));
    ASSERT_EQ(RewardOf(*repeater, 1).granted.size(), 1u);
    const auto& grant = RewardOf(*repeater, 1).granted[0];
    EXPECT_EQ(grant.quantity, 25);
    EXPECT_EQ(grant.source, "Repeater");
    EXPECT_EQ(grant.subSource, "Still");
    EXPECT_EQ(grant.itemType, "repeater");
    EXPECT_EQ(grant.itemName, "Still");
    EXPECT_EQ(grant.itemAmount, 1);
    // A single collection raises each of the three counters by one.
    EXPECT_EQ(player.goalRepeatersCollected[UserDataContent::Permanent], (std::array<double, 3>{1, 1, 1}));
    // The start jumps from an hour ago to now, so the 60 s timer has to run again before the next
    // collection.
    EXPECT_EQ(owned->startTimeUtc(), Now());
    EXPECT_FALSE(Ready(*repeater));
}

// With an owner the collection generates the reward and passes it to the loot service with the
// button, and grants nothing itself. Without one it grants directly, as in the test before.
TEST_F(RepeaterTimerTest, WithAnOwnerTheGeneratedRewardGoesToThePresentation) {
    Testing::FakeLootService loot;
    const auto repeater = MakeData(60, {1.0f});
    auto card = Reward(3);
    RewardOf(*repeater, 0).generated = card;
    Own(repeater);
    CollectButton* button = Engine::Node::Create("Collect")->AddComponent<CollectButton>();

    RepeaterUtilities::ForceCollectFromRepeater(*repeater, UserDataContent::Permanent, button);
    ASSERT_EQ(loot.played.size(), 1u);
    EXPECT_EQ(loot.played[0].owner, button);
    ASSERT_EQ(loot.played[0].items.size(), 1u);
    EXPECT_EQ(loot.played[0].items[0].item, card);
    EXPECT_EQ(loot.played[0].items[0].quantity, 3) << "the loot is handed the draw the collection reports";
    // Neither the generated card nor the reward it came from has been granted by the collection,
    // yet the events are the same as for a direct grant.
    EXPECT_TRUE(card->granted.empty());
    EXPECT_TRUE(RewardOf(*repeater, 0).granted.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"attempt 0", "collected 3", "started"}));
}

TEST_F(RepeaterTimerTest, AFailingSubscriberSkipsTheCollectedEventButNotTheRestart) {
    const auto repeater = MakeData(60, {1.0f});
    // The timer is never started here, and the collection still goes through: the forced path
    // doesn't ask whether the repeater is ready.
    const auto owned = Own(repeater);
    auto failing = RepeaterUtilities::onRepeatedCollectAttempt.Subscribe(
        [](const RepeaterData&, Result) { throw std::runtime_error("listener broke"); });
    Engine::Testing::LogCapture log;
    RepeaterUtilities::ForceCollectFromRepeater(*repeater, UserDataContent::Permanent, nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "listener broke"));
    // The journal subscribed in SetUp, before the failing listener, so it still hears the attempt.
    // The exception is logged and costs the "collected" event, but the restart must happen
    // regardless: the reward is already granted, and a timer left as it was could pay it again.
    EXPECT_EQ(events, (std::vector<std::string>{"attempt 0", "started"}));
    EXPECT_EQ(owned->startTimeUtc(), Now());
    EXPECT_EQ(RewardOf(*repeater, 0).granted.size(), 1u);
}

// Goes through the four results in turn. Scripted replies are answered within the call, so the
// events can be compared straight after it.
TEST_F(RepeaterTimerTest, TheServerCheckGatesTheCollection) {
    const auto repeater = MakeData(3600, {1.0f});
    const auto owned = Own(repeater);
    RepeaterUtilities::StartRepeater(*owned);
    events.clear();

    // In sync but still running: a cooldown.
    backend.Script("serverTime", ServerTime(DateTime::UtcNow()));
    RepeaterUtilities::TryCollectFromRepeater(repeater, UserDataContent::Permanent, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"attempt 3"}));

    // Ready, but the clock is an hour off or the server cannot be reached: nothing granted.
    owned->SetStartTimeUtc(Now().AddHours(-2));
    events.clear();
    RepeaterUtilities::showCollectFromRepeaterErrors = false;
    backend.Script("serverTime", ServerTime(DateTime::UtcNow().AddHours(1)));
    RepeaterUtilities::TryCollectFromRepeater(repeater, UserDataContent::Permanent, nullptr);
    backend.Script("serverTime", FakeBackendServiceCallManager::Error("offline"));
    RepeaterUtilities::TryCollectFromRepeater(repeater, UserDataContent::Permanent, nullptr);
    // Each failed check reports its attempt and stops there, with no "started", so the timer keeps
    // its progress and the later try can still collect.
    EXPECT_EQ(events, (std::vector<std::string>{"attempt 1", "attempt 2"}));
    EXPECT_TRUE(RewardOf(*repeater, 0).granted.empty());

    // In sync and ready: collected.
    events.clear();
    backend.Script("serverTime", ServerTime(DateTime::UtcNow()));
    RepeaterUtilities::TryCollectFromRepeater(repeater, UserDataContent::Permanent, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"attempt 0", "collected 1", "started"}));
    EXPECT_EQ(Collected(), 1);
}

// The timer has only just started, so neither the clock nor the readiness would allow a
// collection. The flag passes over both, and the journal shows the failed attempt first and the
// successful one after it.
TEST_F(RepeaterTimerTest, TheForceFlagCollectsDespiteAClockErrorEvenBeforeTheTimerRunsOut) {
    const auto repeater = MakeData(3600, {1.0f});
    const auto owned = Own(repeater);
    RepeaterUtilities::StartRepeater(*owned);
    events.clear();
    RepeaterUtilities::forceCollectFromRepeaterIfConnectionErrors = true;
    RepeaterUtilities::showCollectFromRepeaterErrors = false;
    backend.Script("serverTime", ServerTime(DateTime::UtcNow().AddHours(1)));
    RepeaterUtilities::TryCollectFromRepeater(repeater, UserDataContent::Permanent, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"attempt 1", "attempt 0", "collected 1", "started"}));
    EXPECT_EQ(RewardOf(*repeater, 0).granted.size(), 1u);
}

// No reply is scripted, so the request waits in backend.pending while the button is destroyed, and
// the test then delivers the answer by hand. The collection has to notice that its owner is gone
// and grant the reward as if none had been given.
TEST_F(RepeaterTimerTest, AnOwnerGoneBeforeTheServerAnswersLeavesTheRewardToBeGrantedAtOnce) {
    Testing::FakeLootService loot;
    const auto repeater = MakeData(60, {1.0f});
    Own(repeater)->SetStartTimeUtc(Now().AddHours(-1));
    Engine::Node* node = Engine::Node::Create("Slot");
    CollectButton* button = node->AddComponent<CollectButton>();
    RepeaterUtilities::TryCollectFromRepeater(repeater, UserDataContent::Permanent, button);
    Engine::Node::Destroy(node);
    // The step comes before the reply, so the removal of the node has had a frame to take effect.
    driver.Step();

    ASSERT_EQ(backend.pending["serverTime"].size(), 1u);
    backend.pending["serverTime"][0].onReply(ServerTime(DateTime::UtcNow()));
    EXPECT_TRUE(loot.played.empty());
    EXPECT_EQ(RewardOf(*repeater, 0).granted.size(), 1u);
}

// The finish signal comes somewhere between 1 and 3 seconds after PlayLootSequence: not yet after
// the first advance, but after the second.
TEST_F(RepeaterTimerTest, TheCollectButtonSignalsThePresentationAfterItsWaitUnlessInterrupted) {
    Testing::FakeScreenManager screens;
    Testing::FakeMapScreen* map = Engine::Node::Create("Map")->AddComponent<Testing::FakeMapScreen>();
    screens.screens[ScreenID::Map] = map;
    Engine::Node* parent = Engine::Node::Create("Panel");
    Engine::Node* child = Engine::Node::Create("Button");
    child->SetParent(parent);
    CollectButton* button = child->AddComponent<CollectButton>();
    button->Setup(MakeData(60, {}, "Data/Repeaters/Pot"));
    EXPECT_EQ(button->GetSubSourceForTelvarEvent(), "Pot");
    EXPECT_EQ(button->GetItemTypeForTelvarEvent(), "repeater");
    EXPECT_EQ(button->GetLootRewardParent(), parent);

    int finished = 0;
    auto sequence = std::make_shared<BreakpointSequenceData>();
    sequence->onFinished = [&] { ++finished; };
    button->PlayLootSequence(sequence);
    EXPECT_EQ(screens.screenRequests, (std::vector<ScreenID>{ScreenID::Map}));
    ASSERT_EQ(map->rewards.size(), 1u);
    driver.Advance(1);
    EXPECT_EQ(finished, 0);
    driver.Advance(2);
    EXPECT_EQ(finished, 1);

    button->PlayLootSequence(sequence);
    driver.Advance(1);
    // Interrupted after 1 s, while the wait is still running. Five more seconds would be ample for
    // it to end, so a count still at 1 shows the signal was cancelled and not just late.
    button->InterruptBreakpointSequence();
    driver.Advance(5);
    EXPECT_EQ(finished, 1);
}

TEST_F(RepeaterTimerTest, TheCountdownShowsTheTimeLeftThenTheReadyTextAndCallsBackOnce) {
    const auto repeater = MakeData(120, {1.0f});
    RepeaterUtilities::StartRepeater(*Own(repeater));
    auto* display = Engine::Node::Create("Countdown")->AddComponent<RepeaterTimerDisplay>();
    display->_displayType = RepeaterTimerDisplay::DisplayType::RemainingTime;
    int completed = 0;
    display->Setup(repeater, [&] { ++completed; });
    // A second Setup doesn't add its callback. The final count of 1 shows that the first one was
    // kept, since the second would add 100.
    display->Setup(repeater, [&] { completed += 100; });
    EXPECT_EQ(display->onTimerComplete.size(), 1u);
    EXPECT_EQ(display->text, FormattingUtilities::GetFormattedFriendlyTimeWithSpacesAndLeadingZeros(
                                 TimeSpan::FromMinutes(2)));
    driver.Advance(120);
    display->UpdateTimerText();
    EXPECT_EQ(display->text, "Ready!");
    // The timer is still run out at this call, but the callback has had its turn and isn't called
    // again.
    display->UpdateTimerText();
    EXPECT_EQ(completed, 1);

    // The display type is left at its default, which shows the total time: still 2 minutes, though
    // this timer has run out. A null callback is accepted.
    auto* total = Engine::Node::Create("Total")->AddComponent<RepeaterTimerDisplay>();
    total->Setup(repeater, nullptr);
    EXPECT_EQ(total->text, FormattingUtilities::GetFormattedFriendlyTime(TimeSpan::FromMinutes(2)));
}

}  // namespace

}  // namespace repeater_timer_test
