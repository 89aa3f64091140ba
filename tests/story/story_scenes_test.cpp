#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "StoryFixtures.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "story/PlotPointDialog.h"
#include "story/scenes/StoryScenes.h"

namespace {

using StoryTesting::Journal;
using StoryTesting::NotingStep;
using StoryTesting::Sequence;

class StoryScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlotPointDialog::ResetStatics();
        Journal::Get() = {};
        PlotPointDialog::SetSaveBlockHooks(
            {[this] { return blocked; }, [this](bool value) { blocked = value; }});
        StoryScenes::Settings settings;
        settings.sceneSetupInputDelay = [] { return 0.0; };
        settings.container = [this] { return container; };
        scenes = std::make_unique<StoryScenes>(std::move(settings));
        PlotPointScenes::SetInstance(scenes.get());
    }
    void TearDown() override {
        PlotPointScenes::SetInstance(nullptr);
        scenes.reset();
        PlotPointDialog::SetSaveBlockHooks({});
        PlotPointDialog::ResetStatics();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++Journal::Get().frame;
            driver.Step();
        }
    }

    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    Engine::Node* container = Engine::Node::Create("Dialogs");
    std::unique_ptr<StoryScenes> scenes;
    bool blocked = false;
};

// A scene asked for while another plays runs beside it: both finish and call
// back, saving stays blocked until the later one ends, and each runner's node
// goes when its scene is over.
TEST_F(StoryScenesTest, OverlappingScenesBothFinishAndTheirRunnersGo) {
    std::vector<std::string> done;
    PlotPointDialog* first = scenes->Play(Sequence({NotingStep::Make("a", 2)}), [&] { done.push_back("a"); });
    PlotPointDialog* second =
        scenes->Play(Sequence({NotingStep::Make("b", 5)}), [&] { done.push_back("b"); });
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->node()->parent(), container);
    EXPECT_EQ(PlotPointScenes::instance()->activeSceneCount(), 2);
    const Engine::Ref<Engine::Node> firstNode(first->node()), secondNode(second->node());
    Step(3);
    EXPECT_EQ(done, std::vector<std::string>{"a"});
    EXPECT_FALSE(firstNode);
    EXPECT_TRUE(blocked);
    EXPECT_EQ(scenes->activeSceneCount(), 1);
    Step(4);
    EXPECT_EQ(done, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(secondNode);
    EXPECT_FALSE(blocked);
    EXPECT_EQ(scenes->activeSceneCount(), 0);
}

// Nothing to play calls back at once and makes no runner.
TEST_F(StoryScenesTest, NoSequenceCompletesAtOnce) {
    int done = 0;
    EXPECT_EQ(scenes->Play(nullptr, [&] { ++done; }), nullptr);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(container->children().empty());
    EXPECT_EQ(scenes->activeSceneCount(), 0);
}

// The teardown ends the scenes without their callbacks and lifts the block.
TEST_F(StoryScenesTest, StopEndsScenesWithoutCallbacks) {
    int done = 0;
    scenes->Play(Sequence({NotingStep::Make("a", 10)}), [&] { ++done; });
    scenes->Play(Sequence({NotingStep::Make("b", 10)}), [&] { ++done; });
    Step();
    ASSERT_TRUE(blocked);
    scenes->Stop();
    Step(12);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(blocked);
    EXPECT_EQ(scenes->activeSceneCount(), 0);
    EXPECT_EQ(scenes->playingCount(), 0);
    EXPECT_EQ(std::count(Journal::Get().events.begin(), Journal::Get().events.end(), "a<"), 0);
}

}  // namespace
