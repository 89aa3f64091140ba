/*
 * Drives the process-wide time service with a stepped frame loop and checks when its timers fire
 * and what time it reports. Timers are placed in seconds relative to one start time read in the
 * set-up, so expected due times can be written as plain offsets. Callbacks note what fired, and
 * several of them change the schedule in the middle of a pass. Since the service is shared, each
 * test leaves it in real time with an empty schedule, which the teardown verifies.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/TimeService.h"
#include "engine/Log.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"

namespace time_service_test {

namespace {

using Engine::DateTime;
using Engine::TimeSpan;
using Engine::Testing::FrameDriver;
using Moorfield::Services::Time::Timer;
using Moorfield::Services::Time::TimeService;

// The service lives for the whole process: each test starts it in real time on
// a fresh frame loop and takes its own timers out again.
class TimeServiceTest : public ::testing::Test {
protected:
    // The zone is fixed before the service reads the time, so local times do not depend on the
    // machine. The start is read after Initialize, because every offset in the tests counts from
    // the service's own now.
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        service = TimeService::instance();
        service->Initialize();
        start = service->now();
    }
    // Real time is restored before the timers are taken out. Timers that have already fired are
    // cancelled too, as the list keeps every one made. A default DateTime is the answer for an
    // empty schedule, so the last check catches a timer created past Make.
    void TearDown() override {
        service->StopSimulation();
        service->Initialize();
        for (const auto& timer : made)
            service->CancelTrigger(timer);
        EXPECT_EQ(service->GetNextScheduledEventDateTime(), DateTime()) << "a timer of the test was left";
    }

    // Negative offsets lie in the past. For a repeating timer the distance between the two times
    // is its period: -45 and -35 give 10 s.
    TimeService::TimerPtr Make(double fromSeconds, double dueSeconds, Timer::Callback callback,
                               bool repetitive = false) {
        made.push_back(service->CreateTrigger(start.AddSeconds(fromSeconds), start.AddSeconds(dueSeconds),
                                              std::move(callback), repetitive));
        return made.back();
    }

    FrameDriver driver;  // frames of 1/60 s
    TimeService* service = nullptr;
    DateTime start;
    std::vector<TimeService::TimerPtr> made;
};

TEST_F(TimeServiceTest, NowIsTheDevicesLocalTimeFromTheFirstReadAndFollowsTheFrames) {
    EXPECT_EQ(service->now(), DateTime::Now());
    EXPECT_EQ(service->now().Kind(), Engine::DateTimeKind::Local);
    driver.Advance(2.0);
    EXPECT_EQ(service->now(), DateTime::Now()) << "stepped with the frame";
    // Slightly less than the 2 s advanced, to leave room for the rounding of the frame steps.
    EXPECT_GT(service->now() - start, TimeSpan::FromSeconds(1.9));
}

TEST_F(TimeServiceTest, AMissedRepeatingTimerFiresOncePerFrameUntilItHasCaughtUp) {
    std::vector<DateTime> dueTimes;
    TimeService::TimerPtr timer;
    // The timer is captured by reference because it is assigned only after Make returns. The
    // callback sees the time already re-armed, so the first one noted is -25, not -35.
    timer = Make(
        -45, -35, [&] { dueTimes.push_back(timer->scheduledTime()); }, true);
    // Due at -35, -25, -15 and -5, it fires in four of the six frames; the next due time, +5, is
    // still ahead.
    driver.Step(6);
    // Each re-arm counts 10 s on from the last due time, not from now.
    ASSERT_EQ(dueTimes.size(), 4u);
    for (size_t i = 0; i < dueTimes.size(); ++i)
        EXPECT_EQ(dueTimes[i], start.AddSeconds(-25 + 10 * double(i))) << i;
    EXPECT_EQ(timer->scheduledTime(), start.AddSeconds(5));
    EXPECT_FALSE(timer->eventReady());
    // The clock stood at about 0.1 s, so this passes +5 once and stops well before +15.
    driver.Advance(5.0);
    EXPECT_EQ(dueTimes.size(), 5u);
}

TEST_F(TimeServiceTest, TimersDueAtOneTickFireInInsertionOrderAndOneShotsLeave) {
    std::vector<std::string> fired;
    Make(0, 0.5, [&] { fired.push_back("second due"); });
    Make(0, 0.25, [&] { fired.push_back("first"); });
    Make(0, 0.5, [&] { fired.push_back("second due, later"); });
    // A timer without a callback is allowed and must leave the schedule like the others, or the
    // last check would find it.
    Make(0, 0.5, nullptr);
    driver.Advance(1.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "second due", "second due, later"}));
    EXPECT_EQ(service->GetNextScheduledEventDateTime(), DateTime());
}

TEST_F(TimeServiceTest, ARefreshGivesRemainingTimeAndProgress) {
    Timer timer(start, start.AddSeconds(10), nullptr, false);
    timer.Update(start.AddSeconds(4));
    EXPECT_EQ(timer.remainingTime(), TimeSpan::FromSeconds(6));
    EXPECT_FLOAT_EQ(timer.progressionPercent(), 0.4f);
    EXPECT_FALSE(timer.eventReady());
    // One second past due: the remaining time stops at zero instead of going to -1 s, and the
    // progress stops at 1.
    timer.Update(start.AddSeconds(11));
    EXPECT_TRUE(timer.eventReady());
    EXPECT_EQ(timer.remainingTime(), TimeSpan::Zero());
    EXPECT_EQ(timer.progressionPercent(), 1.0f);
    // Start and due time are equal, so a plain division by the span would be by zero.
    Timer instant(start, start, nullptr, false);
    instant.Update(start.AddSeconds(-1));
    EXPECT_EQ(instant.progressionPercent(), 0.0f) << "a zero span has no progress";
}

// A callback may cancel or move another timer that is due in the same pass:
// the cancelled one does not fire (its owner may be gone), the moved one waits
// for its new time.
TEST_F(TimeServiceTest, ACallbackCancellingOrMovingAnotherDueTimerIsHonoured) {
    std::vector<std::string> fired;
    TimeService::TimerPtr cancelled, moved, repeating;
    // Inserted first, so it runs before the three others due at the same tick. It captures their
    // pointers by reference, as they are assigned further down.
    Make(0, 0.1, [&] {
        fired.push_back("first");
        service->CancelTrigger(cancelled);
        service->CancelTrigger(repeating);
        service->AmendTrigger(
            moved, start, start.AddSeconds(30), [&] { fired.push_back("moved"); }, false);
    });
    cancelled = Make(0, 0.1, [&] { fired.push_back("cancelled"); });
    repeating = Make(
        -1, 0.1, [&] { fired.push_back("cancelled repeating"); }, true);
    moved = Make(0, 0.1, [&] { fired.push_back("moved too early"); });
    driver.Advance(1.0);
    EXPECT_EQ(fired, std::vector<std::string>{"first"});
    // Only the moved timer is left, and it carries its new time and its new callback.
    EXPECT_EQ(service->GetNextScheduledEventDateTime(), start.AddSeconds(30));
    driver.Advance(30.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "moved"}));
}

TEST_F(TimeServiceTest, ACallbackMayScheduleAndCancelItsOwnTimer) {
    int fired = 0;
    TimeService::TimerPtr self;
    self = Make(
        -10, 0.1,
        [&] {
            ++fired;
            // The timer has been re-armed by the time its callback runs, so the cancel has to
            // remove the new entry as well.
            service->CancelTrigger(self);  // a repeating timer that stops itself
            Make(0, 0.5, [&] { fired += 10; });
        },
        true);
    driver.Advance(2.0);
    // 1 from the timer itself and 10 from the one it scheduled while the pass was running.
    EXPECT_EQ(fired, 11);
}

TEST_F(TimeServiceTest, AThrowingCallbackEndsItsPassButTheClockGoesOn) {
    std::vector<std::string> fired;
    Make(0, 0.1, [] { throw std::runtime_error("broken timer"); });
    Make(0, 0.1, [&] { fired.push_back("after the throw"); });
    Engine::Testing::LogCapture log;
    // Twelve frames are 0.2 s. One logged exception means the throwing timer did not come back in
    // a later frame.
    driver.Step(12);
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 1u);
    // The pass ended at the throw; the timer after it, still scheduled, fired
    // in the next frame's pass.
    EXPECT_EQ(fired, std::vector<std::string>{"after the throw"});
    const DateTime before = service->now();
    driver.Advance(1.0);
    EXPECT_GT(service->now(), before) << "now still follows the device clock";
    // The offset counts from the start, not from now: the clock is at about 1.2 s, and two more
    // seconds take it past 2.5 s.
    Make(0, 2.5, [&] { fired.push_back("later"); });
    driver.Advance(2.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"after the throw", "later"}));
}

TEST_F(TimeServiceTest, SimulatedTimeJumpsFromDueTimeToDueTimeAtMostFiftyPassesAFrame) {
    service->StartSimulation();  // real time: nothing
    std::vector<DateTime> seen;
    Make(0, 600, [&] { seen.push_back(service->now()); });
    driver.Step();
    EXPECT_TRUE(seen.empty());

    // The change of mode keeps the schedule: the 600 s timer made in real time fires later in the
    // simulation.
    service->Initialize(TimeService::TimeMode::SimulatedTime);
    EXPECT_EQ(service->simulationStartingTime(), service->now());
    int repeats = 0;
    Make(
        0, 60, [&] { ++repeats; }, true);
    driver.Step();
    EXPECT_EQ(repeats, 0) << "stopped until StartSimulation";
    service->StartSimulation();
    driver.Step();
    // 50 passes at 60 s, 120 s, ... 3000 s; the one-shot shares the pass at 600 s.
    EXPECT_EQ(repeats, 50);
    EXPECT_EQ(service->now(), start.AddSeconds(3000));
    ASSERT_EQ(seen.size(), 1u);
    // Inside a callback the simulated now is the due time being handled, not the 3000 s at which
    // the frame ends.
    EXPECT_EQ(seen[0], start.AddSeconds(600));
    EXPECT_EQ(service->simulationTime(), service->now() - service->simulationStartingTime());
    service->StopSimulation();
    driver.Step();
    EXPECT_EQ(repeats, 50);
}

}  // namespace

}  // namespace time_service_test
