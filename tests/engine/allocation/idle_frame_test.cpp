// An idle frame allocates nothing: a game running for hours at 60 frames a
// second must not churn the heap while nothing changes. This program replaces
// the global allocation functions with counting ones
// (engine/testing/AllocationCounter.h), so it is a program of its own: the
// other engine tests keep the sanitizer's own allocator checks.

#include <gtest/gtest.h>

#include <vector>

#include "engine/Async.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/FixedStep.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "engine/host/HostAccess.h"
#include "engine/testing/AllocationCounter.h"
#include "engine/testing/FrameDriver.h"

namespace idle_frame_test {

namespace {

using namespace Engine;

// Something of every kind the frame walks: Update and LateUpdate, a fixed
// step, routines that wait (on time, on an event) and an awaitable task, hooks
// on the phases.
class Busy final : public FixedUpdateBehaviour {
public:
    Busy() {
        SetUpdateEnabled(true);
        SetLateUpdateEnabled(true);
    }
    int updates = 0, lateUpdates = 0, fixedUpdates = 0, routineSteps = 0;

    Event<> never;
    int eventSteps = 0;

protected:
    void Start() override {
        StartRoutine(Waiting());
        StartRoutine(WaitingForAnEvent());
    }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void FixedUpdate() override { ++fixedUpdates; }

private:
    Routine Waiting() {
        for (;;) {
            ++routineSteps;
            co_yield WaitForSeconds{1000};
        }
    }
    Routine WaitingForAnEvent() {
        ++eventSteps;
        co_yield WaitForEvent(never, WaitForSeconds{1000});
        ++eventSteps;
    }
};

Async<> WaitLong(int& resumed) {
    co_await Delay(1000);
    ++resumed;
}

long CountAllocations(Testing::FrameDriver& driver, int frames) {
    return Testing::AllocationCounter::During([&] { driver.Step(frames); });
}

}  // namespace

TEST(IdleFrameTest, AnIdleFrameAllocatesNothing) {
    Testing::FrameDriver driver;
    Busy* busy = Node::Create("busy")->AddComponent<Busy>();
    Node::Create("child", busy->node())->AddComponent<Busy>();
    int resumed = 0;
    Async<> task = WaitLong(resumed);
    int hooks = 0;
    std::vector<Subscription> subscriptions;
    for (size_t phase = 0; phase < kFramePhaseCount; ++phase)
        subscriptions.push_back(driver.host().OnPhase(FramePhase(phase)).Subscribe([&hooks] { ++hooks; }));
    Event<int> gameEvent;
    int heard = 0;
    auto listener = gameEvent.Subscribe([&heard](int v) { heard += v; });
    auto raiser = driver.host().OnPhase(FramePhase::Update).Subscribe([&gameEvent] { gameEvent.Invoke(1); });
    driver.Step(3);  // starts, first steps, the first growth of the lists

    const int updatesBefore = busy->updates;
    EXPECT_EQ(CountAllocations(driver, 120), 0);
    // The frames did run everything they walk.
    EXPECT_EQ(busy->updates - updatesBefore, 120);
    EXPECT_GT(busy->lateUpdates, 120);
    EXPECT_GT(busy->fixedUpdates, 100);
    EXPECT_EQ(busy->routineSteps, 1);
    EXPECT_EQ(busy->eventSteps, 1);
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(hooks, 123 * int(kFramePhaseCount));
    EXPECT_EQ(heard, 123);
}

namespace {

// A widget that could update but has nothing to do: it says it starts idle.
class IdleWidget final : public Component {
public:
    IdleWidget() {
        SetUpdateEnabled(false);
        SetLateUpdateEnabled(false);
    }
    void Ask() {
        SetUpdateEnabled(true);
        SetLateUpdateEnabled(true);
    }
    static inline long calls = 0;

protected:
    void Update() override { ++calls; }
    void LateUpdate() override { ++calls; }
};

}  // namespace

TEST(IdleFrameTest, AThousandComponentsThatDidNotAskForUpdatesCostAFrameNothing) {
    Testing::FrameDriver driver;
    Node* screen = Node::Create("screen");
    std::vector<IdleWidget*> widgets;
    for (int i = 0; i < 1000; ++i)
        widgets.push_back(Node::Create("widget", screen)->AddComponent<IdleWidget>());
    driver.Step(2);  // their starts
    IdleWidget::calls = 0;
    EXPECT_EQ(CountAllocations(driver, 120), 0);
    EXPECT_EQ(IdleWidget::calls, 0);

    // The same widgets asking are called twice a frame: the zero above is the
    // walk leaving them out, not a frame that calls nobody.
    for (IdleWidget* widget : widgets)
        widget->Ask();
    driver.Step();
    IdleWidget::calls = 0;
    EXPECT_EQ(CountAllocations(driver, 10), 0);
    EXPECT_EQ(IdleWidget::calls, 2 * 1000 * 10);
}

TEST(IdleFrameTest, TheCounterSeesAnAllocationInAFrame) {
    // The check above means something only if a frame's allocation is counted.
    Testing::FrameDriver driver;
    auto allocating = driver.host().OnPhase(FramePhase::EndOfFrame).Subscribe([] {
        // Through a volatile, so that the compiler cannot drop the pair.
        int* volatile p = new int(1);
        delete p;
    });
    driver.Step();
    EXPECT_EQ(CountAllocations(driver, 2), 2);
}

}  // namespace idle_frame_test
