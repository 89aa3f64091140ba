// Routines that wait on an event instead of testing a condition every frame.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/Component.h"
#include "engine/ConcurrentEvent.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"

namespace event_wait_test {

using namespace Engine;
using Engine::Testing::FrameDriver;

namespace {

// Runs a script inside its Update of the given frame.
class Stage final : public Component {
public:
    Stage() { SetUpdateEnabled(true); }
    // Keyed by the value of Time::frameCount(), with one script per frame; assigning to a frame
    // again replaces its script.
    std::map<int64_t, std::function<void()>> onUpdate;

protected:
    void Update() override {
        // find rather than operator[], which would insert an empty function for a frame without a
        // script, and calling that throws.
        if (auto it = onUpdate.find(Time::frameCount()); it != onUpdate.end())
            it->second();
    }
};

// Each caller makes its FrameDriver before the stage.
Stage* MakeStage() {
    return Node::Create("stage")->AddComponent<Stage>();
}

// The default value doubles as the expected result of a routine that never resumes: no frame, and
// neither flag set.
struct Outcome {
    std::optional<int64_t> resumedIn;
    bool fired = false;
    bool timedOut = false;
};

// Yields the wait it is handed and notes how and when it came back.
Routine Waiting(EventWait wait, Outcome& outcome) {
    // The coroutine keeps its own wait but only a reference to outcome, so the Outcome must live
    // for as long as the routine can still resume.
    co_yield wait;
    outcome.resumedIn = Time::frameCount();
    outcome.fired = wait.fired();
    outcome.timedOut = wait.timedOut();
}

TEST(EventWaitTest, ARoutineResumesInTheRoutinePhaseAfterTheEventItWaitsFor) {
    struct Case {
        const char* name;
        // Makes the wait on the event; the routine yields it in frame 1.
        std::function<EventWait(Event<int>&)> wait;
        // What is raised, with which value, in which frame's Update (frame 1: before the yield).
        std::map<int64_t, int> raises;
        // At 0 scaled seconds stand still, so only a raise or a time-out in real seconds can end
        // the wait.
        double timeScale;
        Outcome expected;
    };
    const auto any = [](Event<int>& e) { return WaitForEvent(e); };
    const auto seven = [](Event<int>& e) { return WaitForEvent(e, [](int v) { return v == 7; }); };
    // Frames are 1/60 s: half a second is frame 31 counted from the yield in frame 1.
    const auto halfSecond = [](Event<int>& e) { return WaitForEvent(e, WaitForSeconds{0.5}); };
    // Paired with a raise of 6, which the predicate turns down, so only the time-out is left to
    // end the wait.
    const auto sevenOrHalfRealSecond = [](Event<int>& e) {
        return WaitForEvent(
            e, [](int v) { return v == 7; }, WaitForSecondsRealtime{0.5});
    };
    // The braces after the wait hold {frame, value} raises; the last ones hold the expected
    // resumedIn, fired and timedOut. A raise in frame 4's Update resumes the routine in frame 4,
    // as routines run later in the frame. One in frame 1 comes before the yield, and the routine
    // resumes in frame 2.
    const std::vector<Case> cases = {
        {"raised in a later frame: resumed in that frame", any, {{4, 1}}, 1, {4, true, false}},
        {"raised after the wait was made, before the yield: counts", any, {{1, 1}}, 1, {2, true, false}},
        {"raised before the wait was made: not seen", any, {{0, 1}}, 1, {}},
        {"never raised: never resumed", any, {}, 1, {}},
        {"a predicate lets only its raise count", seven, {{3, 6}, {5, 7}}, 1, {5, true, false}},
        {"a time-out of scaled seconds", halfSecond, {}, 1, {31, false, true}},
        {"scaled time stopped: no time-out", halfSecond, {}, 0, {}},
        {"raised before the time-out", halfSecond, {{10, 1}}, 1, {10, true, false}},
        {"raised in the frame of the time-out: the raise wins", halfSecond, {{31, 1}}, 1, {31, true, false}},
        {"real seconds run with scaled time stopped", sevenOrHalfRealSecond, {{3, 6}}, 0, {31, false, true}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FrameDriver driver;
        Time::SetTimeScale(test.timeScale);
        Event<int> event;
        Outcome outcome;
        Stage* stage = MakeStage();
        // Key 0 means before the first step, when no wait exists yet to hear the raise.
        if (auto first = test.raises.find(0); first != test.raises.end())
            event.Invoke(first->second);
        stage->onUpdate[1] = [&] {
            // The wait listens from here on, ahead of any yield; that is why the raise just below
            // counts.
            EventWait wait = test.wait(event);
            if (auto early = test.raises.find(1); early != test.raises.end())
                event.Invoke(early->second);
            stage->StartRoutine(Waiting(wait, outcome));
        };
        // Key 0 was raised above and key 1 belongs to the script that starts the routine. Without
        // the test on frame, a raise in frame 1 would replace that script and no routine would
        // start.
        for (const auto& [frame, value] : test.raises)
            if (frame > 1)
                stage->onUpdate[frame] = [&event, value = value] { event.Invoke(value); };
        // Runs past frame 31, the latest resume expected, so an empty resumedIn means never rather
        // than not yet.
        driver.Step(40);
        EXPECT_EQ(outcome.resumedIn, test.expected.resumedIn);
        EXPECT_EQ(outcome.fired, test.expected.fired);
        EXPECT_EQ(outcome.timedOut, test.expected.timedOut);
        // A wait that has not ended still holds its subscription, so the event is checked only
        // after a resume.
        if (outcome.resumedIn) {
            EXPECT_TRUE(event.empty()) << "the wait let go of the event when it ended";
        }
    }
}

// The wait is made inside the body, so the event has to be alive when the coroutine gets there,
// not just when WaitOn is called.
Routine WaitOn(Event<>& event, bool& resumed) {
    co_yield WaitForEvent(event);
    resumed = true;
}

TEST(EventWaitTest, TheSubscriptionEndsWithTheRoutineOrItsNode) {
    struct Case {
        const char* name;
        std::function<void(Component*, const RoutineHandle&)> end;
    };
    const std::vector<Case> cases = {
        {"stopped by handle", [](Component* c, const RoutineHandle& h) { c->StopRoutine(h); }},
        {"all stopped", [](Component* c, const RoutineHandle&) { c->StopAllRoutines(); }},
        {"its component destroyed", [](Component* c, const RoutineHandle&) { Node::Destroy(c); }},
        {"its node destroyed", [](Component* c, const RoutineHandle&) { Node::Destroy(c->node()); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FrameDriver driver;
        Event<> event;
        bool resumed = false;
        Stage* stage = MakeStage();
        const RoutineHandle handle = stage->StartRoutine(WaitOn(event, resumed));
        driver.Step();
        // Shows that the wait was subscribed, without which the check for an empty event below
        // would prove nothing.
        EXPECT_EQ(event.size(), 1u);
        test.end(stage, handle);
        // A frame passes before the checks, so an end that takes effect during the frame passes as
        // well as an immediate one.
        driver.Step();
        EXPECT_TRUE(handle.IsDone());
        EXPECT_TRUE(event.empty());
        // Raised once more after the end: a routine that was still reachable would set resumed in
        // the next step.
        event.Invoke();
        driver.Step();
        EXPECT_FALSE(resumed);
    }
}

TEST(EventWaitTest, AnEventDestroyedFirstLeavesTheWaitToItsTimeOut) {
    FrameDriver driver;
    auto event = std::make_unique<Event<>>();
    Outcome outcome;
    Stage* stage = MakeStage();
    stage->StartRoutine(Waiting(WaitForEvent(*event, WaitForSeconds{0.1}), outcome));
    driver.Step();
    event.reset();
    // Twice the time-out of 0.1 seconds, so the wait must have ended by its clock alone, with the
    // event gone.
    driver.Advance(0.2);
    EXPECT_TRUE(outcome.timedOut);

    // Without a time-out it waits on; ending it then touches nothing.
    auto other = std::make_unique<Event<>>();
    bool resumed = false;
    const RoutineHandle handle = stage->StartRoutine(WaitOn(*other, resumed));
    // No step has run since StartRoutine. The coroutine must have made its wait within that call,
    // since it holds only a reference to the event freed here.
    other.reset();
    driver.Step(3);
    EXPECT_FALSE(resumed);
    stage->StopRoutine(handle);
    driver.Step();
    EXPECT_TRUE(handle.IsDone());
}

TEST(EventWaitTest, APredicateThatThrowsEndsTheRoutineAndTheRaiseGoesOn) {
    Engine::Testing::LogCapture log;
    FrameDriver driver;
    Event<int> event;
    Outcome outcome;
    Stage* stage = MakeStage();
    const RoutineHandle handle = stage->StartRoutine(Waiting(
        WaitForEvent(event, [](int) -> bool { throw std::runtime_error("bad predicate"); }), outcome));
    int heard = 0;
    // Subscribed after the wait, so it is called after the throwing predicate; it hears the raise
    // only if the exception does not leave Invoke.
    const Subscription later = event.Subscribe([&heard](int) { ++heard; });
    event.Invoke(1);
    EXPECT_EQ(heard, 1);
    driver.Step();
    EXPECT_TRUE(handle.IsDone());
    EXPECT_FALSE(outcome.resumedIn);
    EXPECT_TRUE(log.Contains(LogType::Exception, "bad predicate"));
    // The raise comes from the test body, outside any component, yet the exception is logged under
    // the name of the node that runs the routine.
    EXPECT_EQ(log.entries(LogType::Exception).at(0).contextName, "stage");
    EXPECT_EQ(event.size(), 1u) << "only the listener of the test is left";
}

TEST(EventWaitTest, AConcurrentEventRaisedOnAnotherThreadResumesTheRoutineOnTheMainThread) {
    FrameDriver driver;
    ConcurrentEvent<bool> event;
    Outcome outcome;
    std::thread::id resumedOn;
    Stage* stage = MakeStage();
    // State is passed as parameters, not captures: a coroutine stores its parameters in its own
    // frame, while captures stay in the lambda object, which the routine could outlive.
    auto routine = [](EventWait wait, Outcome& out, std::thread::id& thread) -> Routine {
        co_yield wait;
        out.resumedIn = Time::frameCount();
        out.fired = wait.fired();
        thread = std::this_thread::get_id();
    };
    // The predicate turns down the first raise, false, so it is the second that ends the wait.
    stage->StartRoutine(routine(WaitForEvent(event, [](bool up) { return up; }), outcome, resumedOn));
    driver.Step();
    std::thread raiser([&event] {
        event.Invoke(false);
        event.Invoke(true);
    });
    // Joining first means both raises are complete before the outcome is read, so the check that
    // follows cannot pass merely because the thread was slow.
    raiser.join();
    EXPECT_FALSE(outcome.resumedIn) << "only the frame loop resumes it";
    driver.Step();
    EXPECT_EQ(outcome.resumedIn, 2);
    EXPECT_TRUE(outcome.fired);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

}  // namespace

}  // namespace event_wait_test
