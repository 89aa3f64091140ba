/*
 * Drives TaskManager through stepped frames and pins when a task runs, when it ends and how it
 * reports that. CreateTask merely stores a routine in a group; Start runs the first step at once,
 * and later frames run the others. Finished carries false when the routine runs out or throws, and
 * true after a group stop or when a routine stops its own task as it ends. A Stop from outside and
 * a Reset raise nothing. The manager lives on a node that survives scene loads, and after a Reset
 * the next CreateTask builds a new one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/tasks/TaskManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"

namespace task_manager_test {

using namespace Moorfield::Core;
using Engine::Routine;
using Engine::Testing::FrameDriver;

namespace {

// Takes count + 1 steps to finish, because the code after the last yield needs a step of its own:
// Yields(3) raises the counter to 4, and Yields(0) ends in its first step. The coroutine keeps a
// reference to the counter, which must therefore outlive it.
Routine Yields(int count, int& steps) {
    for (int i = 0; i < count; ++i) {
        ++steps;
        co_yield nullptr;
    }
    ++steps;
}

Routine Forever(int& steps) {
    for (;;) {
        ++steps;
        co_yield nullptr;
    }
}

// Records the frame and flag of each Finished event, for one task or several. The callbacks
// capture this, so the log must not be moved once attached, and the stored subscriptions keep the
// listeners registered.
struct FinishedLog {
    std::vector<std::pair<int64_t, bool>> calls;  // (frame, manual)
    std::vector<Engine::Subscription> subscriptions;
    void Attach(TaskManager::TaskState& state) {
        subscriptions.push_back(state.Finished.Subscribe(
            [this](bool manual) { calls.emplace_back(Engine::Time::frameCount(), manual); }));
    }
};

class TaskManagerTest : public ::testing::Test {
protected:
    // Built anew for each test. The absolute frame numbers expected below, such as 3 or 151, rely
    // on the count starting at 0.
    FrameDriver driver;
};

TEST_F(TaskManagerTest, CreatedTasksWaitForStart) {
    int steps = 0;
    auto state = TaskManager::CreateTask(Yields(1, steps));
    driver.Step(3);
    EXPECT_FALSE(state->Running());
    EXPECT_EQ(steps, 0);
    // The node exists although nothing was started, so CreateTask is what builds the manager.
    Engine::Node* node = Engine::Node::Find("TaskManager");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetComponent<TaskManager>()->ID, "DEFAULT_GROUP");
    EXPECT_TRUE(node->surviveSceneLoads());
}

TEST_F(TaskManagerTest, FinishedIsRaisedDuringTheStepInWhichTheRoutineRunsOut) {
    int steps = 0;
    auto state = TaskManager::CreateTask(Yields(3, steps));
    FinishedLog finished;
    finished.Attach(*state);
    state->Start();
    EXPECT_TRUE(state->Running());
    driver.Step(2);
    EXPECT_TRUE(finished.calls.empty());
    driver.Step();  // the fourth step, counting the one Start ran
    // Start runs step one in frame 0 and the frames 1 to 3 run the other three. The event belongs
    // to frame 3, where the routine runs out, not to the frame after it.
    EXPECT_EQ(finished.calls, (std::vector<std::pair<int64_t, bool>>{{3, false}}));
    EXPECT_FALSE(state->Running());
    EXPECT_EQ(steps, 4);
}

TEST_F(TaskManagerTest, AnEmptyRoutineFinishesDuringStart) {
    auto state = TaskManager::CreateTask(Routine());
    FinishedLog finished;
    // Must come before Start, which already raises the event for a routine with no steps.
    finished.Attach(*state);
    auto handle = state->Start();
    EXPECT_EQ(finished.calls.size(), 1u);
    EXPECT_FALSE(state->Running());
    EXPECT_TRUE(handle.IsDone());
}

TEST_F(TaskManagerTest, PauseTakesEffectAtTheNextStepBoundary) {
    std::vector<int64_t> stepFrames;
    auto routine = [](std::vector<int64_t>& frames) -> Routine {
        frames.push_back(Engine::Time::frameCount());
        co_yield Engine::WaitForSeconds{2};
        frames.push_back(Engine::Time::frameCount());
    };
    auto state = TaskManager::CreateTask(routine(stepFrames));
    state->Start();
    // Comes too late for the first step, which Start has already run in frame 0. It holds back the
    // second one.
    state->Pause();
    driver.Step(150);  // the two seconds end at frame 120, but the routine is not stepped
    EXPECT_EQ(stepFrames, (std::vector<int64_t>{0}));
    EXPECT_TRUE(state->Paused());
    // A paused task still counts as running, so Running alone does not tell whether steps are
    // being made.
    EXPECT_TRUE(state->Running());
    state->Unpause();
    driver.Step();
    // The wait expired during the pause, so the routine resumes in the first frame after Unpause:
    // 150 paused frames and one more make 151.
    EXPECT_EQ(stepFrames, (std::vector<int64_t>{0, 151}));
    EXPECT_FALSE(state->Running());
}

TEST_F(TaskManagerTest, StopEndsWithoutFinished) {
    int steps = 0;
    auto state = TaskManager::CreateTask(Forever(steps));
    FinishedLog finished;
    finished.Attach(*state);
    state->Start();
    driver.Step(2);
    state->Stop();
    driver.Step(2);
    EXPECT_FALSE(state->Running());
    EXPECT_TRUE(finished.calls.empty());
    // One step from Start and two from the frames before Stop. The two frames afterwards add none.
    EXPECT_EQ(steps, 3);
    auto never = TaskManager::CreateTask(Forever(steps));
    EXPECT_THROW(never->Stop(), std::logic_error) << "stopping a task that never started";
}

TEST_F(TaskManagerTest, ARoutineStoppingItsOwnTaskAsItEndsReportsManual) {
    std::shared_ptr<TaskManager::TaskState> state;
    // The coroutine reaches state through the lambda object, so the lambda is kept in a variable
    // that outlives the run. The pointer is still empty here and is filled before the second step
    // uses it.
    auto routine = [&state]() -> Routine {
        co_yield nullptr;
        state->Stop();
    };
    state = TaskManager::CreateTask(routine());
    FinishedLog finished;
    finished.Attach(*state);
    state->Start();
    driver.Step();
    // The stop and the natural end fall into the same step and give a single event, with the
    // manual flag set.
    EXPECT_EQ(finished.calls, (std::vector<std::pair<int64_t, bool>>{{1, true}}));
    EXPECT_FALSE(state->Running());
}

TEST_F(TaskManagerTest, NamedGroupsStopTogetherAndApart) {
    int a1 = 0, a2 = 0, main = 0;
    auto first = TaskManager::CreateTask(Forever(a1), "A");
    auto second = TaskManager::CreateTask(Forever(a2), "A");
    auto other = TaskManager::CreateTask(Forever(main));
    // Passing the default group's ID as a name creates a separate group. The default group is
    // reached by giving no name at all.
    auto lookalike = TaskManager::CreateTask(Forever(main), "DEFAULT_GROUP");
    first->Start();
    second->Start();
    other->Start();
    Engine::Node* node = Engine::Node::Find("TaskManager");
    EXPECT_EQ(node->GetComponents<TaskGroup>().size(), 3u) << "default, A and the look-alike name";
    // No group has this name, and the call passes without effect.
    TaskManager::StopAllTasksInGroup("B");
    TaskManager::StopAllTasksInGroup("DEFAULT_GROUP");
    driver.Step();
    // One step from Start and one from the frame: the two group stops above left group A alone.
    EXPECT_EQ(a1, 2);
    EXPECT_TRUE(other->Running()) << "the created group named DEFAULT_GROUP is not the default group";
    FinishedLog finished;
    finished.Attach(*first);
    finished.Attach(*other);
    TaskManager::StopAllTasksInGroup("A");
    EXPECT_FALSE(first->Running()) << "stopping the group stops its tasks at once";
    // Raised inside StopAllTasksInGroup, still in frame 1. The three frames that follow must not
    // add a second event.
    EXPECT_EQ(finished.calls, (std::vector<std::pair<int64_t, bool>>{{1, true}}));
    driver.Step(3);
    EXPECT_EQ(a1, 2);
    EXPECT_EQ(a2, 2);
    EXPECT_FALSE(second->Running());
    EXPECT_EQ(finished.calls.size(), 1u) << "once, and nothing for the other group's task";
    EXPECT_TRUE(other->Running());
}

// The started tasks are kept in one list that ended ones are cleared out of
// from time to time; a group must still reach every task of its that runs.
TEST_F(TaskManagerTest, AGroupStopsEveryRunningTaskHoweverManyOthersEndedMeanwhile) {
    int steps = 0;
    std::vector<std::shared_ptr<TaskManager::TaskState>> running;
    FinishedLog finished;
    for (int i = 0; i < 500; ++i) {
        // Starts a lasting task at i = 0, 50 and so on up to 450, which spreads ten of them among
        // 500 tasks that end at once.
        if (i % 50 == 0) {
            running.push_back(TaskManager::CreateTask(Forever(steps), "A"));
            finished.Attach(*running.back());
            running.back()->Start();
        }
        TaskManager::CreateTask(Yields(0, steps), "A")->Start();  // ends at once and is let go
    }
    TaskManager::StopAllTasksInGroup("A");
    for (const auto& task : running)
        EXPECT_FALSE(task->Running());
    // Ten events for ten lasting tasks. A task dropped from the list too early would be missing
    // here.
    EXPECT_EQ(finished.calls.size(), running.size());
}

TEST_F(TaskManagerTest, ResetEndsEverythingAndTheNextTaskBuildsAFreshNode) {
    TaskManager::Reset();  // nothing created yet: nothing happens
    int steps = 0, named = 0;
    auto state = TaskManager::CreateTask(Forever(steps));
    auto grouped = TaskManager::CreateTask(Forever(named), "SaveLocalDataTimer");
    FinishedLog finished;
    finished.Attach(*state);
    finished.Attach(*grouped);
    state->Start();
    grouped->Start();
    // Follows the old node through the Reset. The tasks stop running immediately, while the node
    // is checked after the next step.
    Engine::Ref<Engine::Node> oldNode(Engine::Node::Find("TaskManager"));
    TaskManager::Reset();
    EXPECT_FALSE(state->Running());
    EXPECT_FALSE(grouped->Running());
    driver.Step();
    EXPECT_TRUE(finished.calls.empty()) << "Reset raises nothing";
    EXPECT_FALSE(oldNode);
    EXPECT_FALSE(state->DoesOwnerExist());
    EXPECT_FALSE(state->Running());
    EXPECT_FALSE(grouped->Running());
    EXPECT_EQ(steps, 1);
    TaskManager::Reset();  // again: nothing to do
    // Reuses the group name from before the Reset, which must lead to a new group on the new node
    // and not to the destroyed one.
    auto fresh = TaskManager::CreateTask(Forever(steps), "SaveLocalDataTimer");
    EXPECT_TRUE(fresh->DoesOwnerExist());
    EXPECT_NE(Engine::Node::Find("TaskManager"), nullptr);
    fresh->Start();
    driver.Step();
    // The counter is shared with the first task: one step from before the Reset, one from the new
    // Start and one from the frame.
    EXPECT_EQ(steps, 3);
}

TEST_F(TaskManagerTest, StartOnAGroupMarkedForDestructionIsRefusedAndNotRunning) {
    int steps = 0, named = 0;
    auto state = TaskManager::CreateTask(Forever(steps));
    auto grouped = TaskManager::CreateTask(Forever(named), "SaveLocalDataTimer");
    // The node can still be reached during the two Start calls, so they have to notice the mark
    // itself and refuse without running a first step.
    Engine::Node::Destroy(Engine::Node::Find("TaskManager"));  // deferred to the frame's end
    Engine::Testing::LogCapture log;
    state->Start();
    grouped->Start();
    EXPECT_FALSE(state->Running());
    EXPECT_FALSE(grouped->Running());
    EXPECT_FALSE(log.entries(Engine::LogType::Error).empty());
    driver.Step(2);
    EXPECT_EQ(steps + named, 0);
    EXPECT_FALSE(state->Running());
}

TEST_F(TaskManagerTest, AThrowingStepEndsTheTaskWithFinishedNotManual) {
    Engine::Testing::LogCapture log;
    // The first step passes and the second throws, so the error arises inside the frame loop and
    // not inside Start.
    auto routine = []() -> Routine {
        co_yield nullptr;
        throw std::runtime_error("bad step");
    };
    auto state = TaskManager::CreateTask(routine());
    FinishedLog finished;
    finished.Attach(*state);
    state->Start();
    driver.Step();
    EXPECT_FALSE(state->Running());
    // The exception does not leave driver.Step. It is logged, and the task ends as if it had run
    // out, in frame 1 and not manual.
    EXPECT_EQ(finished.calls, (std::vector<std::pair<int64_t, bool>>{{1, false}}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "bad step"));
}

TEST_F(TaskManagerTest, TaskSurvivesSceneLoads) {
    Engine::SceneManager::Register("task-scene", [] { Engine::Node::Create("scenery"); });
    int steps = 0;
    auto state = TaskManager::CreateTask(Forever(steps));
    state->Start();
    driver.LoadScene("task-scene");
    driver.Step();
    // Start accounts for the first step, so the scene load and the frame after it may add just one
    // between them.
    EXPECT_EQ(steps, 2);
}

TEST_F(TaskManagerTest, TaskWrapsADefaultGroupTaskState) {
    int steps = 0;
    // The false turns off the automatic start, so the frame stepped below must leave the counter
    // at 0.
    Task manual(Yields(1, steps), false);
    // An optional tells an event that carried false from no event at all, since an empty optional
    // does not compare equal to false.
    std::optional<bool> finishedManual;
    const auto subscription = manual.Finished.Subscribe([&](bool m) { finishedManual = m; });
    driver.Step();
    EXPECT_FALSE(manual.Running());
    EXPECT_EQ(steps, 0);
    manual.Start();
    EXPECT_TRUE(manual.Running());
    EXPECT_FALSE(manual.routine.IsDone());
    driver.Step();
    EXPECT_EQ(finishedManual, false);
    EXPECT_TRUE(manual.routine.IsDone());

    int autoSteps = 0;
    // With the second argument left out the task starts by itself, so the counter must already
    // exist when the constructor runs.
    Task automatic(Forever(autoSteps));
    EXPECT_EQ(autoSteps, 1) << "the first step runs inside the constructor";
    automatic.Pause();
    EXPECT_TRUE(automatic.Paused());
    automatic.Stop();
    EXPECT_FALSE(automatic.Running());
}

}  // namespace

}  // namespace task_manager_test
