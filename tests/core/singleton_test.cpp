/*
 * Pins the lifetime rules of three singleton bases: one built once on first read, one that Reset
 * can replace, and a component that lives on a node. The first two build their instance on demand,
 * while the component reads as null until somebody adds it to a node. Instances and construction
 * counters are static and outlive a single test, so the tests use separate types or compare
 * against values read beforehand.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/Singleton.h"
#include "core/SingletonComponent.h"
#include "core/StateMachines/Singleton.h"
#include "engine/DebugTools.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"

using Engine::LogType;
using Engine::Testing::LogCapture;

namespace singleton_test {

struct Counted : Moorfield::Singleton<Counted> {
    Counted() { ++constructions; }
    inline static std::atomic<int> constructions = 0;
};

// A type of its own, because the threaded test needs an instance that nobody has read yet, and
// Counted may already be built by then.
struct RacedSingleton : Moorfield::Singleton<RacedSingleton> {
    RacedSingleton() { ++constructions; }
    inline static std::atomic<int> constructions = 0;
};

struct Settings : Moorfield::Utilities::StateMachines::Singleton<Settings> {
    // The counter is raised before it is copied, so the first instance has generation 1 and later
    // ones count up from there.
    Settings() : generation(++constructions) {}
    int generation;
    inline static int constructions = 0;
};

// Reads its own instance while being made, as a careless constructor might.
struct SelfReading : Moorfield::Utilities::StateMachines::Singleton<SelfReading> {
    // The nested read has to return without starting another construction, otherwise the
    // constructor would call itself without end.
    SelfReading() : seenWhileMade(instance()) {}
    SelfReading* seenWhileMade;
};

struct Jukebox : Moorfield::SingletonComponent<Jukebox> {};

}  // namespace singleton_test

using namespace singleton_test;

TEST(SingletonTest, PlainSingletonIsMadeOnceOnFirstRead) {
    // Holds only as long as nothing else in the process has read Counted::instance() before this
    // test.
    EXPECT_EQ(Counted::constructions, 0);
    Counted* first = Counted::instance();
    EXPECT_EQ(Counted::constructions, 1);
    EXPECT_EQ(Counted::instance(), first);
    EXPECT_EQ(Counted::constructions, 1);
}

TEST(SingletonTest, PlainSingletonFirstReadFromManyThreadsMakesOne) {
    std::vector<std::thread> threads;
    // The vector has its full size before the threads start, so each thread writes its own slot
    // and no slot moves. The slots are read after the joins.
    std::vector<RacedSingleton*> seen(8);
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = RacedSingleton::instance(); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(RacedSingleton::constructions, 1);
    for (RacedSingleton* instance : seen)
        EXPECT_EQ(instance, seen[0]);
}

TEST(SingletonTest, ResetSwapsInAFreshInstanceAndTheOldOneStaysUsable) {
    Settings* before = Settings::instance();
    ASSERT_NE(before, nullptr);
    // Kept as a starting value, so the checks below count relative to it and do not depend on how
    // many instances were built earlier.
    const int generation = before->generation;
    EXPECT_EQ(Settings::instance(), before);

    before->Reset();
    Settings* after = Settings::instance();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->generation, generation + 1);
    // Whoever kept the old reference still holds a live object.
    EXPECT_EQ(before->generation, generation);

    // Reset must also work through the interface, and must act on the current instance: the
    // generation rises by exactly one more.
    static_cast<IResettable*>(after)->Reset();
    EXPECT_EQ(Settings::instance()->generation, generation + 2);
}

TEST(SingletonTest, ResettableInstanceIsNullWhileItsConstructorRuns) {
    SelfReading* made = SelfReading::instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->seenWhileMade, nullptr);
    EXPECT_EQ(SelfReading::instance(), made);
}

TEST(SingletonComponentTest, MissingInstanceLogsAndReadsNull) {
    Engine::Testing::FrameDriver driver;
    LogCapture log;
    EXPECT_EQ(Jukebox::instance(), nullptr);
    const auto errors = log.entries(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "Instance of type singleton_test::Jukebox does not exist");
}

TEST(SingletonComponentTest, FirstWinsSurvivesSceneLoadsAndDuplicatesDestroyThemselves) {
    Engine::Testing::FrameDriver driver;
    Engine::SceneManager::Register("Empty", [] {});
    LogCapture log;
    Engine::Node* first = Engine::Node::Create("First");
    Jukebox* jukebox = first->AddComponent<Jukebox>();
    // Registration happens within AddComponent: no frame has been stepped yet.
    EXPECT_EQ(Jukebox::instance(), jukebox);
    EXPECT_TRUE(first->surviveSceneLoads());

    Engine::Node* second = Engine::Node::Create("Second");
    second->AddComponent<Jukebox>();
    const auto errors = log.entries(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(
        errors[0].message,
        "Instance of type singleton_test::Jukebox already exist. This game object will be destroyed now.");
    // Watches the node across the step. The raw pointer could not be tested once the node is gone,
    // whereas the Ref then reads false.
    const Engine::Ref<Engine::Node> secondRef(second);
    driver.Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Jukebox::instance(), jukebox);

    driver.LoadScene("Empty");
    EXPECT_EQ(Jukebox::instance(), jukebox);

    // Destroying the holder has to clear the static instance, otherwise the third node's component
    // would be turned away as a duplicate.
    Engine::Node::Destroy(first);
    driver.Step();
    EXPECT_EQ(Jukebox::instance(), nullptr);
    // Once the first is gone, a new one may take its place.
    Engine::Node* third = Engine::Node::Create("Third");
    Jukebox* replacement = third->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::instance(), replacement);
}
