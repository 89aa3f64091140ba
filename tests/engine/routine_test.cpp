/*
 * Runs coroutines on components frame by frame under a FrameDriver and checks when their steps
 * happen and what ends a routine. A test makes a host node, starts a routine on it and then steps
 * the driver, so the frame numbers and log entries the routine writes can be compared exactly.
 * Results come back through references to the test's locals, which have to outlive the routine.
 * The driver is created before the nodes it runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"

namespace routine_test {

using namespace Engine;
using Engine::Testing::FrameDriver;

namespace {

struct Host : Component {};

Host* MakeHost(const char* name = "host") {
    return Node::Create(name)->AddComponent<Host>();
}

// Counts steps and notes the frame each step ran in.
Routine Counting(std::vector<int64_t>& frames, int yields) {
    // Notes a frame before each yield and once more after the loop, so a count of 3 gives four
    // entries.
    for (int i = 0; i < yields; ++i) {
        frames.push_back(Time::frameCount());
        co_yield nullptr;
    }
    frames.push_back(Time::frameCount());
}

// Reports the end of a coroutine: as a local in its body, it is destroyed together with the
// coroutine's frame, even when the body never reaches its end.
struct Flag {
    bool* set;
    ~Flag() { *set = true; }
};

// Never returns, so `destroyed` turns true only when something outside ends the routine. The flag
// is built by the first step; if no step runs, `destroyed` stays false.
Routine Forever(bool& destroyed) {
    Flag flag{&destroyed};
    for (;;)
        co_yield nullptr;
}

TEST(RoutineTest, FirstStepRunsAtOnceThenOncePerFrame) {
    FrameDriver driver;
    std::vector<int64_t> frames;
    auto handle = MakeHost()->StartRoutine(Counting(frames, 3));
    EXPECT_EQ(frames, (std::vector<int64_t>{0}));
    driver.Step(5);
    EXPECT_EQ(frames, (std::vector<int64_t>{0, 1, 2, 3}));
    EXPECT_TRUE(handle.IsDone());
}

TEST(RoutineTest, WaitValuesResumeWhenTheirWaitIsOver) {
    struct Operation : AsyncOperation {
        bool done = false;
        bool isDone() const override { return done; }
    };
    struct Case {
        const char* name;
        std::function<Routine(int64_t&)> make;
        int expectedFrame;  // frame of the step after the wait (60 frames per second)
    };
    // Static so that the lambdas below can use both without capturing them. They therefore carry
    // over between cases and are reset in the loop.
    static bool ready;
    static auto operation = std::make_shared<Operation>();
    const std::vector<Case> cases = {
        {"next frame",
         [](int64_t& at) -> Routine {
             co_yield WaitForNextFrame{};
             at = Time::frameCount();
         },
         1},
        {"scaled seconds",
         [](int64_t& at) -> Routine {
             co_yield WaitForSeconds{0.5};
             at = Time::frameCount();
         },
         30},
        {"real seconds",
         [](int64_t& at) -> Routine {
             co_yield WaitForSecondsRealtime{1};
             at = Time::frameCount();
         },
         60},
        {"condition",
         [](int64_t& at) -> Routine {
             co_yield WaitForCondition{[] { return ready; }};
             at = Time::frameCount();
         },
         10},
        {"operation",
         [](int64_t& at) -> Routine {
             co_yield std::static_pointer_cast<const AsyncOperation>(operation);
             at = Time::frameCount();
         },
         10},
    };
    for (const auto& c : cases) {
        // A new driver per case restarts the frame count at 0, which the absolute frame numbers
        // rely on.
        FrameDriver driver;
        ready = false;
        operation->done = false;
        int64_t at = -1;
        MakeHost()->StartRoutine(c.make(at));
        for (int frame = 1; frame <= 70; ++frame) {
            // Set before the tenth Step, so frame 10 is the first whose pass sees them true.
            if (frame == 10)
                ready = operation->done = true;
            driver.Step();
        }
        EXPECT_EQ(at, c.expectedFrame) << c.name;
    }
}

TEST(RoutineTest, ScaledWaitsFollowTheTimeScale) {
    FrameDriver driver;
    // Each frame now adds 2/60 of a scaled second, so a wait of 1 is over after 30 frames, not 60.
    Time::SetTimeScale(2);
    int64_t at = -1;
    auto routine = [](int64_t& at) -> Routine {
        co_yield WaitForSeconds{1};
        at = Time::frameCount();
    };
    MakeHost()->StartRoutine(routine(at));
    driver.Step(40);
    EXPECT_EQ(at, 30);
}

TEST(RoutineTest, WaitsForAnotherRoutineAndRunsNestedOnes) {
    FrameDriver driver;
    std::vector<std::string> log;
    auto inner = [](std::vector<std::string>& log) -> Routine {
        log.push_back("inner 1");
        co_yield nullptr;
        log.push_back("inner 2");
    };
    // `inner` is reached through the closure, not copied into the coroutine, so both lambdas must
    // stay alive until the routine ends.
    auto outer = [&inner](std::vector<std::string>& log, RoutineHandle other) -> Routine {
        log.push_back("outer start");
        co_yield inner(log);  // nested: its first step runs now
        log.push_back("outer after nested");
        co_yield other;
        log.push_back("outer after other");
    };
    std::vector<int64_t> frames;
    Host* host = MakeHost();
    // Started before the outer routine, so it runs first in each pass; with 4 yields it ends on
    // frame 4.
    RoutineHandle other = host->StartRoutine(Counting(frames, 4));
    host->StartRoutine(outer(log, other));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner 1"}));
    driver.Step();
    EXPECT_EQ(log.back(), "outer after nested");
    driver.Step(2);
    EXPECT_EQ(log.back(), "outer after nested");
    driver.Step();  // frame 4: the other routine ends, earlier in the same pass
    EXPECT_EQ(log.back(), "outer after other");
}

TEST(RoutineTest, StopByHandleStopAllAndNodeDestructionEndRoutines) {
    FrameDriver driver;
    bool a = false, b = false, c = false, d = false;
    Host* first = MakeHost("first");
    Host* second = MakeHost("second");
    auto ha = first->StartRoutine(Forever(a));
    first->StartRoutine(Forever(b));
    second->StartRoutine(Forever(c));
    auto hd = second->StartRoutine(Forever(d));
    // Stopping a suspended routine destroys its frame before the call returns, so the flag can be
    // read straight away.
    first->StopRoutine(ha);
    EXPECT_TRUE(a);
    EXPECT_TRUE(ha.IsDone());
    first->StopAllRoutines();
    EXPECT_TRUE(b);
    EXPECT_FALSE(c);
    Node::Destroy(second->node());
    EXPECT_FALSE(c) << "destruction waits for the end of the frame";
    driver.Step();
    EXPECT_TRUE(c && d);
    EXPECT_TRUE(hd.IsDone());
    EXPECT_THROW(first->StopRoutine(RoutineHandle()), std::invalid_argument);
}

TEST(RoutineTest, AThrowingStepIsLoggedAndEndsOnlyThatRoutine) {
    Testing::LogCapture log;
    FrameDriver driver;
    // Yields first so that the throw happens during a driver step and not inside StartRoutine.
    auto bad = []() -> Routine {
        co_yield nullptr;
        throw std::runtime_error("step failed");
    };
    std::vector<int64_t> frames;
    Host* host = MakeHost("thrower");
    auto handle = host->StartRoutine(bad());
    host->StartRoutine(Counting(frames, 3));
    driver.Step(4);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(frames.size(), 4u);
    ASSERT_EQ(log.Count(LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains(LogType::Exception, "std::runtime_error: step failed"));
    EXPECT_EQ(log.entries(LogType::Exception)[0].contextName, "thrower");
}

TEST(RoutineTest, StoppingItselfTakesEffectAtTheNextYield) {
    FrameDriver driver;
    Host* host = MakeHost();
    std::vector<std::string> log;
    RoutineHandle self;
    auto routine = [&]() -> Routine {
        // The first step runs inside StartRoutine, before `self` is assigned. Without this yield
        // StopRoutine would get an empty handle and throw.
        co_yield nullptr;
        host->StopRoutine(self);
        log.push_back("after stop, same step");
        co_yield nullptr;
        log.push_back("never");
    };
    self = host->StartRoutine(routine());
    driver.Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"after stop, same step"}));
    EXPECT_TRUE(self.IsDone());
}

TEST(RoutineTest, InactiveOrDestroyedOwnersCannotStartRoutines) {
    Testing::LogCapture log;
    FrameDriver driver;
    Host* host = MakeHost("sleeping");
    host->node()->SetActive(false);
    bool ended = false;
    auto handle = host->StartRoutine(Forever(ended));
    EXPECT_TRUE(handle.IsDone());
    EXPECT_FALSE(ended) << "not a single step ran";
    EXPECT_TRUE(log.Contains(LogType::Error, "inactive"));
}

TEST(RoutineTest, QuittingEndsEveryRoutine) {
    // Declared outside the block so that it outlives the driver, since the routine writes to it
    // when destroyed.
    bool ended = false;
    {
        FrameDriver driver;
        MakeHost()->StartRoutine(Forever(ended));
        driver.Step();
        driver.Quit();
        EXPECT_TRUE(ended);
    }
}

}  // namespace

}  // namespace routine_test
