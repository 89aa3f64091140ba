/*
 * Runs a timer component on a test clock, mostly in frames of one second, and checks its schedule,
 * its simulated mode, its correction by the server's time and its judgement of long pauses.
 * Triggers are created relative to a common start, and their callbacks record the order of firing
 * or alter the schedule during a pass. Server times go in as text, either straight to the handler
 * or through the fake backend, and move an offset that the clock keeps. Pauses come from an event
 * owned by the fixture. Some tests move the device clock without a frame to separate the clock's
 * own reading from the last pass.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ApplicationPause.h"
#include "app/ResetQueue.h"
#include "app/TimerService.h"
#include "app/UnixTimerService.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/FakeBackendServiceCallManager.h"

namespace timer_service_test {

namespace {

using Engine::DateTime;
using Engine::TimeSpan;
using Engine::Testing::FrameDriver;

// Members are built in the order declared and destroyed in reverse: the start time is read after
// the driver exists, and the backend and the pause event outlive the driver.
class TimerServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        // The application's pause as the boot would connect it, to an event of the test's own.
        ApplicationPause::SetSubscriber(
            [this](ApplicationPause::Handler handler) { return pause.Subscribe(std::move(handler)); });
        // Created only after the pause subscriber is in place, so that the component finds
        // something to subscribe to.
        clock = Engine::Node::Create("Loading")->AddComponent<TimerService>();
        clock->Initialize();
    }
    // The subscriber captures this fixture, so it is taken out before the fixture goes away.
    void TearDown() override {
        ApplicationPause::SetSubscriber(nullptr);
        ResetQueue::RunResetSteps();
    }
    DateTime At(double seconds) const { return start.AddSeconds(seconds); }

    Testing::FakeBackendServiceCallManager backend;
    Engine::Event<bool> pause;
    FrameDriver driver{Engine::Testing::FrameDriverOptions{"", 1.0, Engine::Testing::DefaultTestTime()}};
    TimerService* clock = nullptr;
    DateTime start = DateTime::Now();
};

TEST_F(TimerServiceTest, FiresInTickOrderAcrossKindsAndInsertionOrderAtOneTick) {
    std::vector<std::string> fired;
    const DateTime due = At(2);
    clock->CreateTrigger(start, At(3), [&] { fired.push_back("local 3"); });
    // SpecifyKind changes the kind and keeps the ticks, so this is due at the same tick as the two
    // local ones below. It was created before them and therefore fires before them, while the 3 s
    // trigger, created first of all, comes last.
    clock->CreateTrigger(
        start, DateTime::SpecifyKind(due, Engine::DateTimeKind::Utc), [&] { fired.push_back("utc 2"); },
        false, {}, true);
    clock->CreateTrigger(start, due, [&] { fired.push_back("local 2 first"); });
    clock->CreateTrigger(start, due, [&] { fired.push_back("local 2 second"); });
    driver.Step(4);
    EXPECT_EQ(fired, (std::vector<std::string>{"utc 2", "local 2 first", "local 2 second", "local 3"}));
}

TEST_F(TimerServiceTest, RepeatingTriggerReArmsFromProcessingTimeAndOneShotIsRemovedBeforeItsCallback) {
    // Already 100 s overdue, with a period of 10 s given as the last argument. After one frame the
    // clock is at +1, so the next due time is +11 and not -90.
    auto repeating = clock->CreateTrigger(start, At(-100), nullptr, true, {}, false, false, 10.0);
    TimerService::TimerEventRequestPtr once;
    // Starts as true, so the check further down fails if the callback never ran.
    bool scheduledDuringCallback = true;
    // The pointer is captured by reference, as it has no value until CreateTrigger returns.
    once = clock->CreateTrigger(start, At(0.5), [&] {
        const auto all = clock->GetAllTimerEventRequests();
        scheduledDuringCallback = std::find(all.begin(), all.end(), once) != all.end();
    });
    driver.Step();
    // Missed periods are not replayed: the next due time counts from the pass.
    EXPECT_EQ(repeating->scheduledTime(), clock->now().AddSeconds(10));
    EXPECT_FALSE(scheduledDuringCallback);
    EXPECT_TRUE(once->eventReady());
    // Only the repeating trigger remains; the one-shot is gone but still reports that it is ready.
    EXPECT_EQ(clock->ScheduledCount(), 1u);
}

TEST_F(TimerServiceTest, CancelAndAmendDuringAPass) {
    std::vector<std::string> fired;
    // Declared ahead of the first trigger so that its callback can refer to them; they are filled
    // in before the pass runs.
    TimerService::TimerEventRequestPtr second, third, fourth;
    auto first = clock->CreateTrigger(start, At(0.5), [&] {
        fired.push_back("first");
        clock->CancelTrigger(second);
        clock->DeleteEventRequest(fourth);
        // The amended trigger still fires in this same pass, with its new callback, although its
        // new due time is +100. The amended span also becomes its period.
        clock->AmendTrigger(
            third, start, At(100), [&] { fired.push_back("third moved"); }, true);
    });
    second = clock->CreateTrigger(
        start, At(0.5), [&] { fired.push_back("second"); }, true);
    third = clock->CreateTrigger(
        start, At(0.5), [&] { fired.push_back("third"); }, true);
    fourth = clock->CreateTrigger(start, At(0.5), [&] { fired.push_back("fourth"); });
    driver.Step();
    // Taken out by an earlier callback of the pass, repeating or not: skipped.
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "third moved"}));
    const auto all = clock->GetAllTimerEventRequests();
    EXPECT_EQ(std::find(all.begin(), all.end(), second), all.end());
    EXPECT_EQ(std::find(all.begin(), all.end(), fourth), all.end());
    // third was moved by the callback, then re-armed from the processing time.
    EXPECT_EQ(third->scheduledTime(), clock->now().AddSeconds(100));
    // Cancelling takes the trigger off the schedule but leaves the caller's pointer set.
    EXPECT_NE(second, nullptr);
}

// The owner of a trigger due in the same pass is destroyed by an earlier
// callback; its destructor deletes the trigger, so nothing calls into it.
TEST_F(TimerServiceTest, AnOwnerDestroyedByAnEarlierCallbackOfThePassIsNotCalled) {
    // The destructor is what ties the trigger's life to its owner's.
    struct Owner {
        TimerService* clock;
        TimerService::TimerEventRequestPtr trigger;
        int fired = 0;
        ~Owner() { clock->DeleteEventRequest(trigger); }
    };
    // The temporary Owner is destroyed at the end of this statement and its destructor runs as
    // well. The trigger is null at that point and is assigned afterwards, so the real one is not
    // deleted with it.
    auto owner = std::make_unique<Owner>(Owner{clock, nullptr});
    clock->CreateTrigger(start, At(0.5), [&] { owner.reset(); });
    // The callback holds a raw pointer to the owner. Had it run after the reset above it, it would
    // have written to freed memory.
    owner->trigger = clock->CreateTrigger(
        start, At(0.5), [o = owner.get()] { ++o->fired; }, true);
    driver.Step();
    EXPECT_EQ(owner, nullptr);
    // The deleted trigger is not re-armed either, although it was repeating.
    EXPECT_EQ(clock->ScheduledCount(), 0u);
}

TEST_F(TimerServiceTest, SimulatedTimeIsNotPulledBackByForceUpdateNow) {
    auto* sim = Engine::Node::Create("Sim")->AddComponent<TimerService>();
    sim->mode = TimerService::TimerServiceMode::SimulatedTime;
    sim->Initialize();
    sim->CreateTrigger(start, At(3600), nullptr);
    sim->StartSimulation();
    // One frame takes the simulated clock straight to the due time, an hour on, while the device
    // clock moves by one second. Reading the device clock would therefore put it back to about +1.
    driver.Step();
    ASSERT_EQ(sim->now(), At(3600));
    sim->ForceUpdateNow();
    EXPECT_EQ(sim->now(), At(3600));
}

TEST_F(TimerServiceTest, ThrowingCallbackEndsThePassAndTheRestFireNextFrame) {
    std::vector<std::string> fired;
    clock->CreateTrigger(start, At(0.5), [&] { throw std::runtime_error("boom"); });
    clock->CreateTrigger(start, At(0.5), [&] { fired.push_back("after"); });
    int ticks = 0;
    auto sub = clock->onTick.Subscribe([&] { ++ticks; });
    // The clock is moved without a frame and Tick is called directly, so that the exception
    // reaches the test.
    driver.clock().Advance(std::chrono::seconds(1));
    EXPECT_THROW(clock->Tick(), std::runtime_error);
    EXPECT_TRUE(fired.empty());
    // The tick event comes after the callbacks, so a pass that throws does not raise it.
    EXPECT_EQ(ticks, 0);
    // The clock has not moved. The throwing one-shot had left the schedule before its callback, so
    // this pass gets through to the second trigger.
    clock->Tick();
    EXPECT_EQ(fired, (std::vector<std::string>{"after"}));
    EXPECT_EQ(ticks, 1);
}

TEST_F(TimerServiceTest, RemainingTimeAndProgressReadFreshWithoutVisitingTheSchedule) {
    auto trigger = clock->CreateTrigger(start, At(10), nullptr);
    // Read before any pass has run, so the values cannot depend on one.
    EXPECT_EQ(trigger->remainingTime(), TimeSpan::FromSeconds(10));
    EXPECT_FLOAT_EQ(trigger->progressionPercent(), 0);
    driver.Step(4);  // clock at +4 s, last pass at +4 s
    EXPECT_EQ(trigger->remainingTime(), TimeSpan::FromSeconds(6));
    EXPECT_NEAR(trigger->progressionPercent(), 0.4f, 1e-6);
    // The clock is at +4, so the new span from +4 to +24 has 20 s left and its progress starts
    // again at 0.
    clock->AmendTrigger(trigger, At(4), At(24), nullptr, false);
    EXPECT_EQ(trigger->remainingTime(), TimeSpan::FromSeconds(20));
    EXPECT_FLOAT_EQ(trigger->progressionPercent(), 0);
    driver.Step();
    EXPECT_EQ(trigger->remainingTime(), TimeSpan::FromSeconds(19));
    // Cancelled at +5 with 19 s left. Three more frames would bring a live trigger down to 16 s.
    clock->CancelTrigger(trigger);
    driver.Step(3);
    // Out of the schedule: the values it last had.
    EXPECT_EQ(trigger->remainingTime(), TimeSpan::FromSeconds(19));
}

TEST_F(TimerServiceTest, SimulationRunsAtMostFiftyPassesAFrame) {
    auto* sim = Engine::Node::Create("Sim")->AddComponent<TimerService>();
    sim->mode = TimerService::TimerServiceMode::SimulatedTime;
    sim->Initialize();
    int fired = 0;
    // The due times are one second apart, so each trigger needs a pass of its own: 50, 50 and then
    // the last 20.
    for (int i = 0; i < 120; ++i)
        sim->CreateTrigger(start, At(1000 + i), [&] { ++fired; });
    sim->StartSimulation();
    driver.Step();
    EXPECT_EQ(fired, 50);
    driver.Step();
    EXPECT_EQ(fired, 100);
    driver.Step();
    EXPECT_EQ(fired, 120);
    // The simulated clock stops at the last due time, 1000 + 119, even though the third frame had
    // passes to spare.
    EXPECT_EQ(sim->now(), At(1119));
}

// A difference of up to 30 s either way is ignored, the limit included. Beyond it the offset is
// the difference plus 30 s: 31 gives 61 and -31 gives -1.
TEST_F(TimerServiceTest, ServerTimeCorrectionTable) {
    struct Case {
        double serverAheadSeconds;
        bool changes;
    };
    for (const Case c : {Case{30, false}, Case{-30, false}, Case{31, true}, Case{-31, true}}) {
        SCOPED_TRACE(c.serverAheadSeconds);
        // Each case takes a new component, since an offset stays with its clock.
        auto* fresh = Engine::Node::Create("Clock")->AddComponent<TimerService>();
        int adjustments = 0;
        TimeSpan seen;
        // The trigger's adjustment callback receives the amount of the correction, and is not
        // called when the difference is ignored.
        fresh->CreateTrigger(start, At(50), nullptr, false,
                             [&](TimerService::TimerEventRequest&, TimeSpan by) {
                                 ++adjustments;
                                 seen = by;
                             });
        const DateTime server = DateTime::UtcNow().AddSeconds(c.serverAheadSeconds);
        fresh->HandleTimeFromServer(Engine::Json(server.ToString("dd/MM/yyyy HH:mm:ss")));
        if (c.changes) {
            EXPECT_EQ(fresh->serverOffset(), TimeSpan::FromSeconds(c.serverAheadSeconds + 30));
            EXPECT_EQ(adjustments, 1);
            EXPECT_EQ(seen, TimeSpan::FromSeconds(c.serverAheadSeconds + 30));
        } else {
            EXPECT_EQ(fresh->serverOffset(), TimeSpan::Zero());
            EXPECT_EQ(adjustments, 0);
        }
        Engine::Node::Destroy(fresh->node());
        driver.Step();
    }
}

// A server time at an end of the date range, or a device clock at an end of
// what it can hold, moves the offset without throwing out of the reply
// handler, and the corrected time stays a date.
TEST_F(TimerServiceTest, ServerTimesAtTheEndsOfTheRangeKeepTheClockReadable) {
    struct Case {
        const char* what;
        // The extreme device times are 30 hours inside the limits of the type, which leaves room
        // for the frame stepped below.
        Engine::SystemTime device;
        const char* server;
    };
    const Case cases[] = {
        {"server at the last second", Engine::Testing::DefaultTestTime(), "31/12/9999 23:59:59"},
        {"server at the first second", Engine::Testing::DefaultTestTime(), "01/01/0001 00:00:05"},
        {"device far behind, server at the end", Engine::SystemTime::min() + std::chrono::hours(30),
         "31/12/9999 23:59:59"},
        {"device far ahead, server at the start", Engine::SystemTime::max() - std::chrono::hours(30),
         "01/01/0001 00:00:01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the component exists, so it initializes from the extreme clock.
        driver.clock().SetNow(c.device);
        auto* fresh = Engine::Node::Create("Loading")->AddComponent<TimerService>();
        fresh->Initialize();
        EXPECT_NO_THROW(fresh->HandleTimeFromServer(Engine::Json(c.server)));
        // Only the fact of a correction is checked here, not its size.
        EXPECT_NE(fresh->serverOffset(), TimeSpan::Zero());
        EXPECT_NO_THROW((void)fresh->now());
        EXPECT_NO_THROW((void)fresh->utcNow());
        // A full frame is run as well, because a pass has to work with the new offset too.
        EXPECT_NO_THROW(driver.Step());
        Engine::Node::Destroy(fresh->node());
        driver.Step();
    }
}

TEST_F(TimerServiceTest, ServerTimeArrivesThroughTheBackendsAuxiliaryHandler) {
    const DateTime server = DateTime::UtcNow().AddHours(1);
    backend.DeliverAuxiliary(Engine::Json{{"serverTime", server.ToString("dd/MM/yyyy HH:mm:ss")}});
    // The hour of difference plus the 30 s that a correction adds. The clock from the set-up
    // receives it without a direct call.
    EXPECT_EQ(clock->serverOffset(), TimeSpan::FromSeconds(3600 + 30));
}

TEST_F(TimerServiceTest, PauseTrackingAndLongPauseWithTheDeviceTwoDaysAhead) {
    // The maximum is 300 s: the first pause lasts 60 s and the second 301 s.
    clock->SetMaxPauseSeconds(300);
    // The device clock is two days ahead of the server.
    const DateTime server = DateTime::UtcNow().AddDays(-2);
    clock->HandleTimeFromServer(Engine::Json(server.ToString("dd/MM/yyyy HH:mm:ss")));
    // One frame lets the clock take up the offset of nearly two days. From here the start and the
    // end of a pause must be read on the same clock, or the two days would count as part of the
    // pause.
    driver.Step();

    pause.Invoke(true);
    driver.clock().Advance(std::chrono::minutes(1));
    // Resume handled before the frame's clock update.
    EXPECT_FALSE(clock->ExtendedPauseDuration());
    pause.Invoke(false);
    EXPECT_FALSE(clock->ExtendedPauseDuration());

    pause.Invoke(true);
    driver.clock().Advance(std::chrono::seconds(301));
    // Asked while the pause is still on, without waiting for the resume.
    EXPECT_TRUE(clock->ExtendedPauseDuration());
}

TEST_F(TimerServiceTest, NoPauseIsTooLongUntilTheClockIsGivenItsMaximum) {
    pause.Invoke(true);
    driver.clock().Advance(std::chrono::hours(48));
    EXPECT_EQ(clock->maxPauseSeconds(), std::nullopt);
    EXPECT_FALSE(clock->ExtendedPauseDuration());
    // The maximum is set in the middle of the pause and applies to it at once: 48 hours exceed one
    // hour but not the three days given next.
    clock->SetMaxPauseSeconds(3600);
    EXPECT_TRUE(clock->ExtendedPauseDuration()) << "the maximum given is the one used";
    clock->SetMaxPauseSeconds(3 * 86400);
    EXPECT_FALSE(clock->ExtendedPauseDuration());
}

// A maximum from the design data that a date cannot be moved by (NaN, an
// infinity, a huge value) once threw out of the resume; a negative one counts as 0.
TEST_F(TimerServiceTest, AMaximumPauseOfAnyValueAnswersWithoutThrowing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double maximum;
        std::optional<double> kept;  // after a first maximum of 60 s
        bool extended;               // after a pause of 120 s
        bool logged;
    };
    // NaN is refused and the earlier 60 s stay, so 120 s are too long. Negative values become 0,
    // which any real pause exceeds. Infinity and 1e300 are kept as given and are never reached.
    // 119.5 and 121 lie on either side of the pause.
    const Case cases[] = {
        {nan, 60.0, true, true},      {-5, 0.0, true, true},        {infinity, infinity, false, false},
        {1e300, 1e300, false, false}, {-infinity, 0.0, true, true}, {119.5, 119.5, true, false},
        {121, 121.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        clock->SetMaxPauseSeconds(60);
        // Ends the pause of the case before, so that each case measures a new one of exactly 120
        // s.
        pause.Invoke(false);
        driver.Step();
        pause.Invoke(true);
        driver.clock().Advance(std::chrono::seconds(120));
        // Opened after the first maximum is set, so only the value under test can add to the
        // count.
        Engine::Testing::LogCapture log;
        clock->SetMaxPauseSeconds(c.maximum);
        EXPECT_EQ(clock->maxPauseSeconds(), c.kept);
        EXPECT_EQ(log.Count(Engine::LogType::Error), c.logged ? 1u : 0u);
        bool extended = false;
        EXPECT_NO_THROW(extended = clock->ExtendedPauseDuration());
        EXPECT_EQ(extended, c.extended);
    }
}

TEST_F(TimerServiceTest, ResetForgetsTheInstance) {
    EXPECT_EQ(TimerService::instance(), clock);
    ResetQueue::RunResetSteps();
    // The reset steps come first, and the node is destroyed after them. The fixture's pointer must
    // not be used from here on.
    Engine::Node::Destroy(clock->node());
    driver.Step();
    EXPECT_EQ(TimerService::instance(), nullptr);
}

}  // namespace

namespace {

// Many removals at one due time make the list compact itself; the triggers
// left, and those added after, still fire once each in insertion order.
TEST_F(TimerServiceTest, ManyRemovalsAtOneTickKeepTheOrder) {
    std::vector<int> fired;
    std::vector<TimerService::TimerEventRequestPtr> triggers;
    const DateTime due = At(2);
    // The index is captured by value, so each callback records its own number.
    for (int i = 0; i < 200; ++i)
        triggers.push_back(clock->CreateTrigger(start, due, [&fired, i] { fired.push_back(i); }));
    std::vector<int> expected;
    for (int i = 0; i < 200; ++i) {
        // Every fourth trigger stays, which leaves 50 of the 200: 0, 4, 8 and so on up to 196.
        if (i % 4 == 0)
            expected.push_back(i);
        else
            clock->CancelTrigger(triggers[size_t(i)]);
    }
    // Added at the same due time after the removals, so these must come behind the survivors: 50 +
    // 10 makes the 60 expected below.
    for (int i = 200; i < 210; ++i) {
        clock->CreateTrigger(start, due, [&fired, i] { fired.push_back(i); });
        expected.push_back(i);
    }
    EXPECT_EQ(clock->ScheduledCount(), 60u);
    driver.Step(4);
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(clock->ScheduledCount(), 0u);
}

}  // namespace

}  // namespace timer_service_test
