#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StoryFixtures.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Selectable.h"
#include "story/PlotPointDialog.h"
#include "story/rewards/PlotPointInfo.h"
#include "story/scenes/StoryScenes.h"

namespace story_scenes_test {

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
    const auto stage = [] { return std::make_shared<StoryTesting::StageStep>(); };
    PlotPointDialog* first =
        scenes->Play(Sequence({stage(), NotingStep::Make("a", 2)}), [&] { done.push_back("a"); });
    PlotPointDialog* second =
        scenes->Play(Sequence({stage(), NotingStep::Make("b", 5)}), [&] { done.push_back("b"); });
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
    const auto stage = [] { return std::make_shared<StoryTesting::StageStep>(); };
    scenes->Play(Sequence({stage(), NotingStep::Make("a", 10)}), [&] { ++done; });
    scenes->Play(Sequence({stage(), NotingStep::Make("b", 10)}), [&] { ++done; });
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

// What a breakpoint's story gives, counted; its text as a currency reward's.
class CountingReward : public PlotPointReward {
public:
    void Perform() override { ++given; }
    std::string ToString() const override { return "250 Cash"; }
    int given = 0;
};

std::shared_ptr<PlotPointInfo> Info(std::shared_ptr<PlotPointSequenceData> story,
                                    std::shared_ptr<PlotPointReward> reward) {
    auto action = std::make_shared<PlotPointUnlockAction>();
    action->_plotPointData = std::move(story);
    action->_reward = std::move(reward);
    auto info = std::make_shared<PlotPointInfo>();
    info->name = "Bakery50.asset";
    info->plotPointUnlockAction = action;
    return info;
}

// The story-then-reward flow over dialogs that have a result display and a
// tap area, as the shipped blueprint does.
class StoryRewardTest : public StoryScenesTest {
protected:
    void SetUp() override {
        StoryScenesTest::SetUp();
        StoryScenes::Settings settings;
        settings.container = [this] { return container; };
        settings.openDialog = [this](std::function<void(PlotPointDialog*)> onReady) {
            ++plainOpens;
            onReady(MakeDialog());
            return true;
        };
        settings.openRewardDialog = [this](std::function<void(PlotPointDialog*)> onReady) {
            ++rewardOpens;
            onReady(MakeDialog());
            return true;
        };
        rewarding = std::make_unique<StoryScenes>(std::move(settings));
    }
    void TearDown() override {
        rewarding.reset();
        StoryScenesTest::TearDown();
    }
    PlotPointDialog* MakeDialog() {
        Engine::Node* node = Engine::Node::Create("RewardDialog", container);
        node->SetActive(false);
        auto* dialog = node->AddComponent<PlotPointDialog>();
        Engine::Node* result = Engine::Node::Create("Result", node);
        result->SetActive(false);
        dialog->_resultDisplay = Engine::NodeReference(result);
        dialog->_resultText.Set(Engine::Node::Create("Text", result)->AddComponent<Engine::RichText>());
        dialog->_tapArea.Set(Engine::Node::Create("Tap", node)->AddComponent<Engine::Button>());
        node->SetActive(true);
        shown = dialog;
        return dialog;
    }
    bool ResultShows() const {
        PlotPointDialog* dialog = shown.Get();
        return dialog != nullptr && dialog->_resultDisplay.Get()->activeSelf();
    }
    void TapResult() { shown.Get()->_tapArea.Get()->onClick.Invoke(); }

    std::unique_ptr<StoryScenes> rewarding;
    Engine::Ref<PlotPointDialog> shown;
    int plainOpens = 0, rewardOpens = 0;
};

// The story plays, its reward's text shows, and the tap gives the reward,
// closes the dialog and calls back, in that order. Closed before that tap
// (mid-story or on the result), the reward is still given once and the caller
// called once; the game's teardown gives nothing and calls nobody.
TEST_F(StoryRewardTest, TheRewardIsGivenOnceHoweverTheStoryEnds) {
    enum class End { Tap, ClosedMidStory, ClosedOnTheResult, TornDown };
    struct Case {
        std::string name;
        End end;
        int given, completed;
    };
    const std::vector<Case> cases = {
        {"tapped", End::Tap, 1, 1},
        {"closed mid-story", End::ClosedMidStory, 1, 1},
        {"closed on the result", End::ClosedOnTheResult, 1, 1},
        {"torn down", End::TornDown, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlotPointDialog::ResetStatics();
        auto reward = std::make_shared<CountingReward>();
        std::vector<std::string> order;
        int completed = 0;
        const auto story = Sequence({NotingStep::Make("story", 3)});
        rewarding->ShowWithPlotPointAndReward(Info(story, reward), [&] {
            ++completed;
            order.push_back(reward->given == 1 ? "given" : "not given");
            order.push_back(shown.Get() == nullptr || shown.Get()->isClosed() ? "closed" : "open");
        });
        ASSERT_NE(shown.Get(), nullptr);
        EXPECT_EQ(PlotPointDialog::lastPlotPointSequence(), story);
        const Engine::Ref<Engine::Node> node(shown.Get()->node());
        Step(1);
        if (c.end == End::ClosedMidStory)
            shown.Get()->Close();
        if (c.end == End::TornDown)
            rewarding->Stop();
        if (c.end == End::Tap || c.end == End::ClosedOnTheResult) {
            Step(3);
            ASSERT_TRUE(ResultShows());
            EXPECT_EQ(shown.Get()->_resultText.Get()->text(), "250 Cash");
            EXPECT_EQ(reward->given, 0) << "given only once the player has seen it";
            EXPECT_EQ(completed, 0);
            Step(2);
            EXPECT_EQ(completed, 0) << "the result waits for its tap";
            if (c.end == End::Tap)
                TapResult();
            else
                shown.Get()->Close();
        }
        Step(10);
        EXPECT_EQ(reward->given, c.given);
        EXPECT_EQ(completed, c.completed);
        if (c.completed == 1) {
            EXPECT_EQ(order, (std::vector<std::string>{"given", "closed"}));
        }
        EXPECT_FALSE(node) << "the dialog goes";
        EXPECT_EQ(PlotPointDialog::activePlotPointCount(), 0);
        EXPECT_FALSE(blocked);
    }
    EXPECT_EQ(rewardOpens, 4) << "the reward's story opens its own dialog";
    EXPECT_EQ(plainOpens, 0);
}

// Without a story action, a story or a reward the flow still ends once, with
// the error logged: the reward of a missing story is given at once, the story
// without a reward plays and shows no result.
TEST_F(StoryRewardTest, AMissingStoryOrRewardStillCallsBackOnceWithAnError) {
    struct Case {
        std::string name;
        bool info, action, story, reward;
        std::string error;
        int given;
        bool plays;
    };
    const std::vector<Case> cases = {
        {"no info", false, false, false, false, "has no story action", 0, false},
        {"no story action", true, false, false, false, "has no story action", 0, false},
        {"no story", true, true, false, true, "has no story", 1, false},
        {"no reward", true, true, true, false, "has no reward", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.Clear();
        Journal::Get() = {};
        auto reward = std::make_shared<CountingReward>();
        std::shared_ptr<PlotPointInfo> info;
        if (c.info) {
            info = Info(c.story ? Sequence({NotingStep::Make("story", 2)}) : nullptr,
                        c.reward ? reward : nullptr);
            if (!c.action)
                info->plotPointUnlockAction = nullptr;
        }
        int completed = 0;
        rewarding->ShowWithPlotPointAndReward(info, [&] { ++completed; });
        Step(5);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(reward->given, c.given);
        EXPECT_TRUE(logs.Contains(Engine::LogType::Error, c.error));
        EXPECT_EQ(Journal::Get().events.size(), c.plays ? 2u : 0u);
        EXPECT_FALSE(ResultShows());
        Step(5);
        EXPECT_EQ(completed, 1);
    }
}

// A runner made bare (no dialog could be opened) has no result display: the
// story plays and the reward is given after it without its text.
TEST_F(StoryScenesTest, ARewardAfterAStoryOnABareRunnerIsGivenWithoutItsText) {
    auto reward = std::make_shared<CountingReward>();
    int completed = 0;
    scenes->ShowWithPlotPointAndReward(Info(Sequence({NotingStep::Make("story", 2)}), reward),
                                       [&] { ++completed; });
    Step(1);
    EXPECT_EQ(reward->given, 0);
    Step(3);
    EXPECT_EQ(reward->given, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "given without its text"));
    EXPECT_TRUE(container->children().empty()) << "the runner goes with its story";
}

}  // namespace

}  // namespace story_scenes_test
