/*
 * Drives behaviours through whole frames and checks how many fixed steps the frames' time yields,
 * who takes part, in what order, and what a throwing step does. Each test makes its FrameDriver
 * before its nodes, then calls StepFrame with a frame length and reads the counters kept by
 * Stepper. The step length lasts only as long as the runtime, so a new driver starts from the
 * default.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/FixedStep.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"

namespace fixed_step_test {

using Engine::FixedStep;
using Engine::Testing::FrameDriver;

namespace {

// Counts and records the step before it may throw, so a failing step still shows in both.
struct Stepper : Engine::FixedUpdateBehaviour {
    void FixedUpdate() override {
        ++steps;
        if (journal)
            journal->push_back(id);
        if (fail)
            throw std::runtime_error("wheel came off");
    }
    int steps = 0;
    int id = 0;
    bool fail = false;
    std::vector<int>* journal = nullptr;
};

Stepper* MakeStepper(const char* name) {
    return Engine::Node::Create(name)->AddComponent<Stepper>();
}

}  // namespace

TEST(FixedStepTest, RunsOneStepPerFixedIntervalOfScaledTime) {
    struct Case {
        double frameSeconds;
        int frames;
        double timeScale;
        int expectedSteps;
    };
    // The default step is 0.02 s. One second in 60 frames gives 50 steps, and half a second in 10
    // frames gives 25. The stall is cut to a third of a second, which holds 16 whole steps.
    const std::vector<Case> cases = {
        {1.0 / 60.0, 60, 1.0, 50},  // faster frames than steps: some frames have none
        {0.05, 10, 1.0, 25},        // slower frames than steps: several per frame
        {0.02, 10, 2.0, 20},        // scaled time
        {0.02, 10, 0.0, 0},         // paused time
        {10.0, 1, 1.0, 16},         // a stall hands over at most a third of a second
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message()
                     << test.frameSeconds << " s x " << test.frames << " at " << test.timeScale);
        // Made anew for each case, so time left over from one cannot add a step to the next.
        FrameDriver driver;
        Stepper* stepper = MakeStepper("Stepper");
        Engine::Time::SetTimeScale(test.timeScale);
        for (int i = 0; i < test.frames; ++i)
            driver.StepFrame(test.frameSeconds);
        EXPECT_EQ(stepper->steps, test.expectedSteps);
    }
}

TEST(FixedStepTest, SkipsInactiveDisabledAndDestroyedBehaviours) {
    FrameDriver driver;
    Stepper* live = MakeStepper("Live");
    Stepper* disabled = MakeStepper("Disabled");
    Stepper* inactive = MakeStepper("Inactive");
    Stepper* doomed = MakeStepper("Doomed");
    disabled->SetEnabled(false);
    inactive->node()->SetActive(false);
    // The doomed stepper is not read after this, as its node is on its way out.
    Engine::Node::Destroy(doomed->node());
    driver.StepFrame(0.02);
    EXPECT_EQ(live->steps, 1);
    EXPECT_EQ(disabled->steps, 0);
    EXPECT_EQ(inactive->steps, 0);
    driver.StepFrame(0.02);
    EXPECT_EQ(live->steps, 2);
}

TEST(FixedStepTest, CallsInCreationOrderAndLogsAThrowingOne) {
    FrameDriver driver;
    std::vector<int> journal;
    for (int id = 1; id <= 3; ++id) {
        Stepper* stepper = MakeStepper("Stepper");
        stepper->id = id;
        stepper->journal = &journal;
        // The middle one throws, so a journal ending in 3 proves that the later behaviours still
        // ran.
        stepper->fail = id == 2;
    }
    Engine::Testing::LogCapture log;
    driver.StepFrame(0.02);
    EXPECT_EQ(journal, (std::vector<int>{1, 2, 3}));
    const auto exceptions = log.entries(Engine::LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(exceptions[0].message, "std::runtime_error: wheel came off (in FixedUpdate)");
}

TEST(FixedStepTest, StepLengthIsSettableAndEachRuntimeStartsWithTheDefault) {
    {
        FrameDriver driver;
        FixedStep::SetFixedDeltaTime(0.01);
        // A negative length is ignored: 0.05 s still gives five steps of 0.01 s.
        FixedStep::SetFixedDeltaTime(-1);
        Stepper* stepper = MakeStepper("Stepper");
        driver.StepFrame(0.05);
        EXPECT_EQ(stepper->steps, 5);
        EXPECT_DOUBLE_EQ(FixedStep::fixedDeltaTime(), 0.01);
    }
    FrameDriver next;
    EXPECT_DOUBLE_EQ(FixedStep::fixedDeltaTime(), FixedStep::kDefaultFixedDeltaTime);
    Stepper* stepper = MakeStepper("Stepper");
    next.StepFrame(0.05);
    // Two steps of 0.02 s fit into 0.05 s, and the remaining 0.01 s is too short for a third.
    EXPECT_EQ(stepper->steps, 2);
}

}  // namespace fixed_step_test
