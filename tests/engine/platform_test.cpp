/*
 * Checks the random numbers, the device facts, the log and the application's folders and quit.
 * Random state and device facts are reached through static calls and shared by whatever runs in
 * the process, so a test seeds or resets them itself.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/testing/DeviceReset.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"

namespace platform_test {

using namespace Engine;

TEST(RandomTest, SeededSequencesRepeatAndStayInRange) {
    Random::InitState(1234);
    std::vector<int> first;
    // Draws whole numbers from -3 to 3, seven values in all. 200 draws are enough to meet each of
    // them with this seed, which the set below relies on.
    for (int i = 0; i < 200; ++i)
        first.push_back(Random::Range(-3, 4));
    Random::InitState(1234);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int v = Random::Range(-3, 4);
        EXPECT_EQ(v, first[size_t(i)]);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2, 3})) << "upper bound excluded";
    // An empty range gives its lower bound instead of failing.
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        const float f = Random::Range(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        // For floats the upper bound itself is allowed, unlike for ints.
        EXPECT_LE(f, 2.5f);
    }
}

TEST(DeviceTest, DefaultsPlayAPhoneAndTestsCanChangeThem) {
    Engine::Testing::FrameDriver driver;
    EXPECT_EQ(Device::facts().platform, RuntimePlatform::Android);
    EXPECT_LT(Device::facts().screenWidth, Device::facts().screenHeight);
    Device::facts().deviceModel = "Pixel Test";
    Device::facts().systemMemoryMegabytes = 1024;
    EXPECT_EQ(Device::facts().deviceModel, "Pixel Test");
    // Undoes the changes above, so that the 1024 megabytes do not carry over into later tests.
    Engine::Testing::ResetDevice();
    EXPECT_EQ(Device::facts().systemMemoryMegabytes, 4096);
}

TEST(LogTest, AcceptsLinesFromManyThreads) {
    Engine::Testing::LogCapture log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 250; ++i)
                Log(LogType::Warning, "thread " + std::to_string(t));
        });
    for (auto& th : threads)
        th.join();
    // 8 threads with 250 lines each make 2000; a line lost between threads would lower the count.
    EXPECT_EQ(log.Count(LogType::Warning), 2000u);
}

TEST(LogTest, RecordsTheContextObject) {
    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture log;
    Node* node = Node::Create("Shop");
    Log(LogType::Error, "broken", node);
    const auto entries = log.entries(LogType::Error);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].contextName, "Shop");
    EXPECT_EQ(entries[0].context, node);
}

TEST(ApplicationTest, FoldersComeFromTheHostAndQuitIsDeferred) {
    Engine::Testing::FrameDriver driver;
    EXPECT_EQ(Application::persistentDataPath(), driver.dataFolder() + "/persistent");
    int quitting = 0;
    const auto subscription = Application::quitting().Subscribe([&] { ++quitting; });
    Application::Quit();
    // Quit only asks. The application still plays until the frame ends, and the quitting event is
    // raised once.
    EXPECT_TRUE(Application::isPlaying());
    driver.Step();
    EXPECT_FALSE(Application::isPlaying());
    EXPECT_EQ(quitting, 1);
}

}  // namespace platform_test
