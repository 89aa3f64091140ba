#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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

// Scenes open a dialog of their own through the opener, which may hand one
// over at once, later, or not at all: every way, each scene plays once and
// calls back once, on the dialog when there is one; a scene whose dialog is
// still coming when the game is torn down plays nothing.
TEST_F(StoryScenesTest, EachSceneOpensADialogOfItsOwnAndNoneIsLost) {
    enum class Open { Now, Later, Null, Refused };
    std::vector<std::function<void(PlotPointDialog*)>> later;
    Open how = Open::Now;
    int opened = 0;
    StoryScenes::Settings settings;
    settings.container = [this] { return container; };
    settings.openDialog = [&](std::function<void(PlotPointDialog*)> onReady) {
        switch (how) {
            case Open::Refused:
                return false;
            case Open::Null:
                onReady(nullptr);
                return true;
            case Open::Later:
                later.push_back(std::move(onReady));
                return true;
            case Open::Now:
                break;
        }
        ++opened;
        Engine::Node* node = Engine::Node::Create("OpenedDialog", container);
        onReady(node->AddComponent<PlotPointDialog>());
        return true;
    };
    StoryScenes opening(std::move(settings));

    std::vector<std::string> done;
    const auto play = [&](Open way, const std::string& label) {
        how = way;
        return opening.Play(Sequence({NotingStep::Make(label, 2)}),
                            [&done, label] { done.push_back(label); });
    };
    PlotPointDialog* now = play(Open::Now, "now");
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->node()->name(), "OpenedDialog");
    PlotPointDialog* bare = play(Open::Refused, "refused");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->node()->name(), PlotPointDialog::DIALOG_NAME) << "played on a runner of its own";
    EXPECT_NE(play(Open::Null, "null"), nullptr);
    EXPECT_EQ(play(Open::Later, "later"), nullptr);
    EXPECT_EQ(PlotPointDialog::activePlotPointCount(), 3);
    ASSERT_EQ(later.size(), 1u);
    how = Open::Now;
    later.front()(Engine::Node::Create("LateDialog", container)->AddComponent<PlotPointDialog>());
    const Engine::Ref<Engine::Node> nowNode = now->node();
    Step(4);
    std::sort(done.begin(), done.end());
    EXPECT_EQ(done, (std::vector<std::string>{"later", "now", "null", "refused"}));
    EXPECT_FALSE(nowNode) << "the dialog closed with its scene";
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(blocked);

    // Torn down while a dialog is on its way: when it comes it closes unplayed.
    done.clear();
    later.clear();
    EXPECT_EQ(play(Open::Later, "torn"), nullptr);
    opening.Stop();
    Engine::Node* late = Engine::Node::Create("LateDialog", container);
    later.front()(late->AddComponent<PlotPointDialog>());
    const Engine::Ref<Engine::Node> lateNode = late;
    Step(4);
    EXPECT_TRUE(done.empty());
    EXPECT_FALSE(lateNode);
    EXPECT_EQ(PlotPointDialog::activePlotPointCount(), 0);
}

}  // namespace
