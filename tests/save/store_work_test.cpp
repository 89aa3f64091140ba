// The save store's serial worker: its jobs run one at a time in the order they
// were posted, and each holds a virtual clock to real time from its posting to
// its end (the game waits for the writes and the sends it runs).
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Host.h"
#include "save/StoreWork.h"

namespace store_work_test {

namespace {

using Moorfield::GenericStore::SerialWorker;

// Waits (ten seconds at most) until no background work is pending.
bool SettlesWithin10Seconds() {
    return Engine::BackgroundWork::WaitUntilDone(std::chrono::steady_clock::now() + std::chrono::seconds(10));
}

// Posts a first job that runs until `Release`; returns once it has started.
struct BlockingJob {
    explicit BlockingJob(SerialWorker& worker) {
        auto started = std::make_shared<std::promise<void>>();
        std::future<void> hasStarted = started->get_future();
        worker.Post([released = released_, started] {
            started->set_value();
            released.wait();
        });
        hasStarted.wait();
    }
    void Release() { release_.set_value(); }

private:
    std::promise<void> release_;
    std::shared_future<void> released_ = release_.get_future().share();
};

TEST(SerialWorker, AJobHoldsAVirtualClockFromItsPostingToItsEnd) {
    ASSERT_FALSE(Engine::BackgroundWork::pending());
    SerialWorker worker;
    BlockingJob first(worker);
    std::promise<void> secondRan;
    worker.Post([&secondRan] { secondRan.set_value(); });
    EXPECT_TRUE(Engine::BackgroundWork::pending()) << "the first job runs";
    first.Release();
    secondRan.get_future().wait();
    EXPECT_TRUE(SettlesWithin10Seconds()) << "both jobs are over";
}

TEST(SerialWorker, JobsRunOneAtATimeInTheOrderTheyWerePosted) {
    SerialWorker worker;
    BlockingJob first(worker);
    std::mutex mutex;
    std::vector<int> order;
    for (int job = 1; job <= 3; ++job)
        worker.Post([&mutex, &order, job] {
            std::lock_guard lock(mutex);
            order.push_back(job);
        });
    {
        std::lock_guard lock(mutex);
        EXPECT_TRUE(order.empty()) << "the later jobs wait for the first";
    }
    first.Release();
    ASSERT_TRUE(SettlesWithin10Seconds());
    std::lock_guard lock(mutex);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(SerialWorker, NoJobNoHold) {
    SerialWorker worker;
    EXPECT_FALSE(Engine::BackgroundWork::pending());
    worker.Post([] {});
    EXPECT_TRUE(SettlesWithin10Seconds());
    EXPECT_FALSE(Engine::BackgroundWork::pending());
}

}  // namespace

}  // namespace store_work_test
