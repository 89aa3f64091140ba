/*
 * Checks how work reaches the main thread: run inline when the caller is already there, queued for
 * a frame's drain otherwise, and refused once the game has quit. Most tests share a fixture whose
 * FrameDriver is stepped from the test's own thread, so a queued action runs only when the test
 * loads a scene or steps. A worker blocked in RunOnMainThread therefore needs the test to go on
 * stepping before it joins that worker. The last test builds two drivers, one after the other, to
 * show what a quit does to waiting callers and leftover actions.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/tasks/TaskManager.h"
#include "core/tasks/ThreadUtility.h"
#include "engine/Cancellation.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/FrameStepping.h"

namespace thread_utility_test {

using Engine::Testing::FrameDriver;

namespace {

class ThreadUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SceneManager::Register("empty", [] {});
    }
    // Tests assert the result before they join a worker: join steps no frames, so a worker still
    // waiting for its action would hang the test.
    template <class P>
    bool StepUntil(P predicate) {
        return ::Testing::StepUntil(driver, predicate);
    }
    FrameDriver driver;
    std::mutex mutex;
    std::vector<std::string> order;
    // Locked because workers and main-thread actions both append. The tests read order without the
    // lock, which holds only because the workers have been joined by then.
    void Note(const std::string& what) {
        std::lock_guard lock(mutex);
        order.push_back(what);
    }
};

TEST_F(ThreadUtilityTest, OnTheMainThreadRunOnMainThreadRunsInlineEvenBeforeTheDispatcherStarts) {
    EXPECT_TRUE(ThreadUtility::onMainThread());
    // Queued before any scene is loaded, so it stays behind while the inline calls below overtake
    // it.
    ThreadUtility::QueueOnMainThread([this] { Note("queued"); });
    ThreadUtility::RunOnMainThread([this] { Note("inline"); });
    EXPECT_EQ(ThreadUtility::RunOnMainThread([] { return 41 + 1; }), 42);
    EXPECT_EQ(order, (std::vector<std::string>{"inline"}));
    driver.LoadScene("empty");  // starts the dispatcher; its first drain runs at once
    EXPECT_EQ(order, (std::vector<std::string>{"inline", "queued"}));
    EXPECT_NE(Engine::Node::Find("ThreadUtilityProxy"), nullptr);
}

TEST_F(ThreadUtilityTest, QueueOnMainThreadWaitsForTheNextDrainAndNestedQueuesWaitAFrame) {
    driver.LoadScene("empty");
    std::vector<int64_t> frames;
    // The outer action runs in frame 1 and the one it queues in frame 2: a drain leaves what is
    // added while it runs. Otherwise an action that queues itself again could keep one frame from
    // ending. The third step would show an action that ran twice.
    ThreadUtility::QueueOnMainThread([&] {
        frames.push_back(Engine::Time::frameCount());
        ThreadUtility::QueueOnMainThread([&] { frames.push_back(Engine::Time::frameCount()); });
    });
    EXPECT_TRUE(frames.empty()) << "never inline";
    driver.Step(3);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2}));
}

TEST_F(ThreadUtilityTest, WorkersBlockUntilTheirActionHasRunInQueueOrder) {
    driver.LoadScene("empty");
    std::atomic<int> finished{0};
    // "first returned" is noted by the worker itself, so finding it after "first" shows that the
    // call blocked until the action had run.
    std::thread first([&] {
        ThreadUtility::RunOnMainThread([&] { Note("first"); });
        Note("first returned");
        finished++;
    });
    // The second worker calls only once the first one's action is queued.
    ASSERT_TRUE(StepUntil([&] { return finished == 1; }));
    std::thread second([&] {
        const int value = ThreadUtility::RunOnMainThread([&] {
            Note("second");
            // 7 proves two things at once: the action ran on the main thread, and its result
            // travelled back to the worker.
            return ThreadUtility::onMainThread() ? 7 : -1;
        });
        Note("second got " + std::to_string(value));
        finished++;
    });
    ASSERT_TRUE(StepUntil([&] { return finished == 2; }));
    first.join();
    second.join();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "first returned", "second", "second got 7"}));
}

TEST_F(ThreadUtilityTest, ActionsFromManyThreadsRunOnceEachOnTheMainThread) {
    driver.LoadScene("empty");
    const auto mainId = std::this_thread::get_id();
    std::atomic<int> ran{0}, offMain{0}, done{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                ThreadUtility::RunOnMainThread([&] {
                    ran++;
                    // Compares thread ids directly, so the check does not rest on onMainThread().
                    if (std::this_thread::get_id() != mainId)
                        offMain++;
                });
                ThreadUtility::QueueOnMainThread([&] { ran++; });
            }
            EXPECT_FALSE(ThreadUtility::onMainThread());
            done++;
        });
    }
    ASSERT_TRUE(StepUntil([&] { return done == 4; }));
    for (auto& w : workers)
        w.join();
    // A worker's last action is queued without waiting, so done can reach 4 while some are still
    // pending. This frame drains them: 4 workers x 25 rounds x 2 actions makes 200.
    driver.Step();
    EXPECT_EQ(ran, 200);
    EXPECT_EQ(offMain, 0);
}

TEST_F(ThreadUtilityTest, AThrowingActionIsLoggedTheDrainGoesOnAndTheWorkerGetsTheException) {
    Engine::Testing::LogCapture log;
    driver.LoadScene("empty");
    std::atomic<bool> caught{false}, returned{false};
    bool after = false;
    std::thread worker([&] {
        try {
            ThreadUtility::RunOnMainThread([] { throw std::runtime_error("save failed"); });
        } catch (const std::runtime_error& e) {
            caught = std::string(e.what()) == "save failed";
        }
        returned = true;
    });
    ASSERT_TRUE(StepUntil([&] { return returned.load(); }));
    worker.join();
    // Both actions go into the same drain with the throwing one first, so after is set only if the
    // drain carries on past the exception.
    ThreadUtility::QueueOnMainThread([] { throw std::logic_error("bad action"); });
    ThreadUtility::QueueOnMainThread([&] { after = true; });
    driver.Step();
    EXPECT_TRUE(caught);
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "save failed"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "bad action"));
    EXPECT_THROW(ThreadUtility::RunOnMainThread(ThreadUtility::Action()), std::invalid_argument);
}

TEST_F(ThreadUtilityTest, OnTheMainThreadAThrowingActionReachesTheCaller) {
    EXPECT_THROW(ThreadUtility::RunOnMainThread([] { throw std::runtime_error("direct"); }),
                 std::runtime_error);
    // The explicit int matters: a lambda that only throws would be deduced as void and repeat the
    // case above.
    EXPECT_THROW((void)ThreadUtility::RunOnMainThread([]() -> int { throw std::runtime_error("direct"); }),
                 std::runtime_error);
}

TEST_F(ThreadUtilityTest, ResetOfTheTaskManagerDoesNotStopTheDrain) {
    driver.LoadScene("empty");
    Moorfield::Core::TaskManager::Reset();
    bool ran = false;
    // Queued after the reset, so it runs only if the drain outlived it.
    ThreadUtility::QueueOnMainThread([&] { ran = true; });
    driver.Step(2);
    EXPECT_TRUE(ran);
}

// A worker still waiting when the game quits is let go with a cancellation, and
// nothing queued by the ended game runs in the next one (its captures are gone).
TEST(ThreadUtilityQuitTest, QuitReleasesWaitingWorkersAndDropsTheEndedGamesActions) {
    Engine::SceneManager::Register("empty", [] {});
    // Shared and captured by value, so the counter stays valid however long a queue holds on to an
    // action.
    auto ranInNextGame = std::make_shared<std::atomic<int>>(0);
    std::promise<std::string> outcome;
    auto result = outcome.get_future();
    std::thread worker;
    {
        FrameDriver first;  // no scene loaded: nothing drains the queue
        worker = std::thread([&outcome, ranInNextGame] {
            try {
                ThreadUtility::RunOnMainThread([ranInNextGame] { (*ranInNextGame)++; });
                outcome.set_value("returned");
            } catch (const Engine::OperationCanceledException&) {
                outcome.set_value("cancelled");
            } catch (...) {
                outcome.set_value("other exception");
            }
        });
        // Quitting before the worker's action is in the queue would test the refused call further
        // down, not the release of a waiting one.
        while (ThreadUtility::queuedCount() == 0)
            std::this_thread::yield();
        ThreadUtility::QueueOnMainThread([ranInNextGame] { (*ranInNextGame)++; });
        first.Quit();
        // Waits on the future with a limit first, since join has none and would hang on a worker
        // that was never released.
        ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready)
            << "the worker is still blocked after the quit";
        worker.join();
        EXPECT_EQ(result.get(), "cancelled");

        // Between the quit and the next game, a call is refused at once.
        std::string late;
        // Joined within the same statement, so late can be a plain string.
        std::thread([&late, ranInNextGame] {
            try {
                ThreadUtility::RunOnMainThread([ranInNextGame] { (*ranInNextGame)++; });
                late = "returned";
            } catch (const Engine::OperationCanceledException&) {
                late = "cancelled";
            }
        }).join();
        EXPECT_EQ(late, "cancelled");
        ThreadUtility::QueueOnMainThread([ranInNextGame] { (*ranInNextGame)++; });
    }
    FrameDriver next;
    next.LoadScene("empty");
    // Four actions were handed to the first game; these frames give any survivor its chance to
    // run.
    next.Step(3);
    EXPECT_EQ(*ranInNextGame, 0);
    // Without this, a queue that had stopped working altogether would also leave the counter at 0.
    bool ran = false;
    ThreadUtility::QueueOnMainThread([&] { ran = true; });
    next.Step();
    EXPECT_TRUE(ran) << "the next game's queue works";
}

}  // namespace

}  // namespace thread_utility_test
