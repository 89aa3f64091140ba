// The engine's DEV checks stop the program with a message that says what went
// wrong, instead of reading freed memory or racing the main thread.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"

namespace engine_checks_test {

using namespace Engine;

namespace {

class Probe final : public Component {};

class EngineChecksDeathTest : public ::testing::Test {
protected:
    // The child re-runs the test from the start, so the checks meet the same
    // runtime and threads as in a real run.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    // The dying child's data folder is made under it, and goes with it.
    Engine::Testing::TemporaryFolderScope temporary;
    Engine::Testing::FrameDriver driver;
};

}  // namespace

TEST_F(EngineChecksDeathTest, ADeadRefDereferencedStopsWithAMessage) {
    Ref<Probe> probe = Node::Create("probe")->AddComponent<Probe>();
    Node::Destroy(probe->node());
    driver.Step();
    ASSERT_FALSE(probe);  // Get() and tests stay safe
    EXPECT_DEATH((void)probe->name(), "Engine::Ref<.*Probe>: dereferenced after its object was destroyed");
    EXPECT_DEATH((void)(*probe).name(), "dereferenced after its object was destroyed");
}

TEST_F(EngineChecksDeathTest, AnEmptyRefIsNotADeadOne) {
    // Dereferencing an empty Ref is the caller's own null check to make; only a
    // Ref that did point at an object that has gone is reported.
    Ref<Probe> empty;
    EXPECT_EQ(empty.operator->(), nullptr);
}

TEST_F(EngineChecksDeathTest, AMainThreadCallFromAnotherThreadStopsWithAMessage) {
    Node* parent = Node::Create("parent");
    EXPECT_DEATH(
        {
            std::thread worker([] { Node::Create("from a worker"); });
            worker.join();
        },
        "Node::Create may only be called on the main thread");
    EXPECT_DEATH(
        {
            std::thread worker([parent] { parent->SetActive(false); });
            worker.join();
        },
        "Node::SetActive may only be called on the main thread");
    // The main thread itself is never stopped.
    Node::Create("child", parent)->AddComponent<Probe>();
    EXPECT_EQ(parent->childCount(), 1u);
}

// A death test of the "threadsafe" style runs the test again in a child that
// dies with its folders made; under a temporary-folder scope they are made in
// the scope's folder, which goes at the scope's end with them.
TEST(TemporaryFolderScopeTest, WhatADyingChildMakesGoesWithTheScope) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* before = ::getenv("TMPDIR");
    const std::string outside = before ? before : "";
    std::string folder;
    {
        const Engine::Testing::TemporaryFolderScope temporary;
        folder = temporary.folder();
        EXPECT_EQ(std::filesystem::temp_directory_path(), std::filesystem::path(folder));
        EXPECT_DEATH(
            {
                new Engine::Testing::FrameDriver();
                std::abort();
            },
            "");
        EXPECT_FALSE(std::filesystem::is_empty(folder)) << "the child's folders are made here";
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    const char* after = ::getenv("TMPDIR");
    EXPECT_EQ(after != nullptr, before != nullptr);
    EXPECT_EQ(after ? std::string(after) : "", outside);
}

}  // namespace engine_checks_test
