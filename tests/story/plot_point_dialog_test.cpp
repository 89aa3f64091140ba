#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "StoryFixtures.h"
#include "assets/records/AssetReferences.h"
#include "data/records/FeatureConfigurationData.h"
#include "engine/Bundles.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "story/PlotPointDialog.h"
#include "support/LoadedReference.h"

namespace plot_point_dialog_test {

namespace {

using StoryTesting::Journal;
using StoryTesting::NotingStep;
using StoryTesting::Sequence;

// A story scene: a stage set up, then the given steps.
std::shared_ptr<PlotPointSequenceData> Scene(std::vector<std::shared_ptr<PlotPointAction>> steps) {
    steps.insert(steps.begin(), std::make_shared<StoryTesting::StageStep>());
    return Sequence(std::move(steps));
}

// Runs the dialogs on a virtual clock, with the save block a flag the test
// watches: every write is noted.
class PlotPointDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlotPointDialog::ResetStatics();
        Journal::Get() = {};
        PlotPointDialog::SetSaveBlockHooks({[this] { return blocked; },
                                            [this](bool value) {
                                                blocked = value;
                                                writes.push_back(value);
                                            }});
    }
    void TearDown() override {
        PlotPointDialog::SetSaveBlockHooks({});
        PlotPointDialog::ResetStatics();
    }
    PlotPointDialog* NewDialog() {
        return Engine::Node::Create("PlotPointDialog")->AddComponent<PlotPointDialog>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++Journal::Get().frame;
            driver.Step();
        }
    }

    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    bool blocked = false;
    std::vector<bool> writes;
};

// A sequence whose steps all end at once does its whole run inside Run:
// raised, counted, saving blocked from its stage on, then everything put back
// and onComplete called, before Run returns.
TEST_F(PlotPointDialogTest, AnEmptySequenceRunsWithinRun) {
    struct Case {
        const char* name;
        std::shared_ptr<PlotPointSequenceData> sequence;
        std::vector<bool> writes;
    };
    const std::vector<Case> cases = {
        {"null sequence", nullptr, {}},
        {"no steps", Sequence({}), {}},
        {"a stage alone", Scene({}), {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writes.clear();
        PlotPointDialog* dialog = NewDialog();
        int completed = 0;
        dialog->Run(c.sequence, [&] {
            ++completed;
            EXPECT_EQ(PlotPointDialog::activePlotPointCount(), 0);
            EXPECT_EQ(PlotPointDialog::activeStoryScenes(), 0);
            EXPECT_EQ(dialog->sortingOrder(), PlotPointDialog::kLoweredSortingOrder);
        });
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(writes, c.writes);
        EXPECT_FALSE(dialog->isRunning());
        EXPECT_EQ(PlotPointDialog::activePlotPointCount(), 0);
    }
}

TEST_F(PlotPointDialogTest, StepsRunInOrderWhileTheRunIsCounted) {
    PlotPointDialog* dialog = NewDialog();
    int completed = 0;
    // The second entry stands for a step the bundle could not resolve.
    dialog->Run(Scene({NotingStep::Make("A", 2), nullptr, NotingStep::Make("B", 1)}), [&] { ++completed; });
    EXPECT_EQ(dialog->sortingOrder(), PlotPointDialog::kRaisedSortingOrder);
    EXPECT_EQ(PlotPointDialog::activePlotPointCount(), 1);
    EXPECT_EQ(PlotPointDialog::activeStoryScenes(), 1);
    EXPECT_TRUE(blocked);
    EXPECT_TRUE(dialog->isRunning());
    Step(2);
    EXPECT_EQ(completed, 0);
    Step(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Journal::Get().events, (std::vector<std::string>{"A>", "A<", "B>", "B<"}));
    EXPECT_EQ(Journal::Get().frames, (std::vector<int>{0, 2, 2, 3}));
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "step 2 is missing"));
    EXPECT_EQ(PlotPointDialog::activePlotPointCount(), 0);
    EXPECT_EQ(dialog->sortingOrder(), PlotPointDialog::kLoweredSortingOrder);
    EXPECT_FALSE(blocked);
}

// Nested and overlapping runs: the first run to start remembers the save
// block, the last one to end puts it back, whatever the order of the ends.
TEST_F(PlotPointDialogTest, OverlappingRunsKeepSavingBlockedUntilTheLastEnds) {
    struct Case {
        std::string name;
        bool blockedBefore;
        int framesA, framesB;
    };
    const std::vector<Case> cases = {
        {"nested: the inner ends first", false, 5, 2},
        {"overlapping: the outer ends first", false, 2, 5},
        {"saving was blocked before", true, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlotPointDialog::ResetStatics();
        blocked = c.blockedBefore;
        PlotPointDialog* a = NewDialog();
        PlotPointDialog* b = NewDialog();
        a->Run(Scene({NotingStep::Make("A", c.framesA)}), nullptr);
        Step(1);
        b->Run(Scene({NotingStep::Make("B", c.framesB)}), nullptr);
        EXPECT_EQ(PlotPointDialog::activePlotPointCount(), 2);
        const int first = std::min(c.framesA - 1, c.framesB);
        const int second = std::max(c.framesA - 1, c.framesB);
        Step(first);
        EXPECT_EQ(PlotPointDialog::activePlotPointCount(), 1);
        EXPECT_TRUE(blocked);
        Step(second - first);
        EXPECT_EQ(PlotPointDialog::activePlotPointCount(), 0);
        EXPECT_EQ(blocked, c.blockedBefore);
        EXPECT_EQ(a->sortingOrder(), PlotPointDialog::kLoweredSortingOrder);
        EXPECT_EQ(b->sortingOrder(), PlotPointDialog::kLoweredSortingOrder);
    }
}

// A run that never reaches its end still gives back its count, its save
// block and its canvas order; only its onComplete is lost.
TEST_F(PlotPointDialogTest, StoppedOrFailedRunsDoTheirBookkeeping) {
    {
        SCOPED_TRACE("Run twice on one dialog");
        PlotPointDialog* dialog = NewDialog();
        int firstCompleted = 0, secondCompleted = 0;
        dialog->Run(Scene({NotingStep::Make("A", 10)}), [&] { ++firstCompleted; });
        Step(1);
        dialog->Run(Scene({NotingStep::Make("B", 2)}), [&] { ++secondCompleted; });
        EXPECT_EQ(PlotPointDialog::activePlotPointCount(), 1);
        EXPECT_EQ(dialog->sortingOrder(), PlotPointDialog::kRaisedSortingOrder);
        EXPECT_TRUE(blocked);
        Step(12);
        EXPECT_EQ(firstCompleted, 0);
        EXPECT_EQ(secondCompleted, 1);
        EXPECT_EQ(PlotPointDialog::activePlotPointCount(), 0);
        EXPECT_FALSE(blocked);
    }
    {
        SCOPED_TRACE("a step fails");
        PlotPointDialog* dialog = NewDialog();
        int completed = 0;
        dialog->Run(Scene({std::make_shared<StoryTesting::FailingStep>(), NotingStep::Make("never", 0)}),
                    [&] { ++completed; });
        Step(3);
        EXPECT_EQ(completed, 0);
        const auto& events = Journal::Get().events;
        EXPECT_EQ(std::count(events.begin(), events.end(), "never>"), 0);
        EXPECT_TRUE(logs.Contains(Engine::LogType::Exception, "step failed"));
        EXPECT_EQ(PlotPointDialog::activePlotPointCount(), 0);
        EXPECT_EQ(dialog->sortingOrder(), PlotPointDialog::kLoweredSortingOrder);
        EXPECT_FALSE(blocked);
    }
    {
        SCOPED_TRACE("the dialog is destroyed mid-run");
        PlotPointDialog* dialog = NewDialog();
        int completed = 0;
        dialog->Run(Scene({NotingStep::Make("A", 10)}), [&] { ++completed; });
        EXPECT_TRUE(blocked);
        Engine::Node::Destroy(dialog->node());
        Step(3);
        EXPECT_EQ(completed, 0);
        EXPECT_EQ(PlotPointDialog::activePlotPointCount(), 0);
        EXPECT_FALSE(blocked);
    }
}

TEST_F(PlotPointDialogTest, GameResetClearsTheCountAndLiftsTheBlock) {
    PlotPointDialog* dialog = NewDialog();
    PlotPointDialog::SetLastPlotPointSequence(Sequence({}));
    dialog->Run(Scene({NotingStep::Make("A", 3)}), nullptr);
    Step(1);
    EXPECT_TRUE(blocked);
    PlotPointDialog::ResetStatics();
    EXPECT_EQ(PlotPointDialog::activePlotPointCount(), 0);
    EXPECT_EQ(PlotPointDialog::lastPlotPointSequence(), nullptr);
    EXPECT_FALSE(blocked);
    // A run of the next game counts from 0; the old run's end takes nothing off it.
    PlotPointDialog* next = NewDialog();
    next->Run(Scene({NotingStep::Make("B", 10)}), nullptr);
    Step(4);
    EXPECT_EQ(PlotPointDialog::activePlotPointCount(), 1);
    EXPECT_TRUE(blocked);
    Step(10);
    EXPECT_EQ(PlotPointDialog::activePlotPointCount(), 0);
    EXPECT_FALSE(blocked);
}

// A tutorial over the live game sets up no stage: it is counted, but what the
// player does meanwhile is saved. A scene nested in it blocks saving from its
// stage to its end; the tutorial around it does not.
TEST_F(PlotPointDialogTest, OnlyAStorySceneHoldsSavingBack) {
    PlotPointDialog* tutorial = NewDialog();
    tutorial->Run(Sequence({NotingStep::Make("tutorial", 10)}), nullptr);
    Step(2);
    EXPECT_EQ(PlotPointDialog::activePlotPointCount(), 1);
    EXPECT_EQ(PlotPointDialog::activeStoryScenes(), 0);
    EXPECT_FALSE(blocked);
    PlotPointDialog* scene = NewDialog();
    scene->Run(Sequence({NotingStep::Make("before the stage", 2), std::make_shared<StoryTesting::StageStep>(),
                         NotingStep::Make("line", 2)}),
               nullptr);
    EXPECT_FALSE(blocked) << "nothing is held back before the stage is set up";
    Step(2);
    EXPECT_TRUE(blocked);
    EXPECT_EQ(PlotPointDialog::activeStoryScenes(), 1);
    Step(2);
    EXPECT_FALSE(scene->isRunning());
    EXPECT_FALSE(blocked);
    EXPECT_TRUE(tutorial->isRunning());
    EXPECT_EQ(writes, (std::vector<bool>{true, false}));
}

// A run from a later step plays only the steps from there; before each step
// that begins while no dim and no finger is up, the run tells its index.
TEST_F(PlotPointDialogTest, ARunGoesOnFromAStepAndTellsWhereItCouldStartAgain) {
    Engine::Node* dim = Engine::Node::Create("Dim");
    struct Lift : PlotPointAction {
        Engine::Node* node = nullptr;
        bool up = false;
        Engine::Routine Perform(IPlotPointDelegate&) override {
            Journal::Get().Note(up ? "dim up>" : "dim down>");
            PlotPointDialog::SetDimScreen(up ? node : nullptr);
            co_return;
        }
    };
    const auto lift = [dim](bool up) {
        auto step = std::make_shared<Lift>();
        step->node = dim;
        step->up = up;
        return step;
    };
    const auto sequence = Sequence({NotingStep::Make("0", 0), lift(true), NotingStep::Make("2", 1),
                                    lift(false), NotingStep::Make("4", 1)});
    struct Case {
        size_t from;
        std::vector<size_t> told;
        std::vector<std::string> played;
    };
    const std::vector<Case> cases = {
        {0, {0, 1, 4}, {"0>", "0<", "dim up>", "2>", "2<", "dim down>", "4>", "4<"}},
        {4, {4}, {"4>", "4<"}},
        {5, {}, {}},
        {99, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from step " + std::to_string(c.from));
        Journal::Get() = {};
        PlotPointDialog::SetDimScreen(nullptr);
        std::vector<size_t> told;
        int completed = 0;
        PlotPointDialog::RunOptions options;
        options.firstStep = c.from;
        options.onResumePoint = [&told](size_t step) { told.push_back(step); };
        NewDialog()->Run(
            sequence, [&] { ++completed; }, options);
        Step(4);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(Journal::Get().events, c.played);
    }
}

TEST_F(PlotPointDialogTest, ATapEndsOnlyAWaitThatIsRunning) {
    PlotPointDialog* dialog = NewDialog();
    // A tap before any wait is not kept for the next one.
    dialog->HandlePlayerTap();
    dialog->Run(
        Sequence({std::make_shared<StoryTesting::TapStep>(), std::make_shared<StoryTesting::TapStep>()}),
        nullptr);
    Step(5);
    EXPECT_TRUE(dialog->waitingForInput());
    EXPECT_EQ(Journal::Get().events, (std::vector<std::string>{"tap>"}));
    dialog->HandlePlayerTap();
    dialog->HandlePlayerTap();  // a second tap in the same frame is not kept either
    Step(2);
    EXPECT_EQ(Journal::Get().events, (std::vector<std::string>{"tap>", "tap<", "tap>"}));
    EXPECT_TRUE(dialog->waitingForInput());
    // The back key acts as a tap, except while sharing.
    dialog->SetSharing(true);
    dialog->HandleBackButtonPressed();
    Step(2);
    EXPECT_TRUE(dialog->isRunning());
    dialog->SetSharing(false);
    dialog->HandleBackButtonPressed();
    Step(2);
    EXPECT_FALSE(dialog->isRunning());
    EXPECT_EQ(Journal::Get().events.back(), "tap<");
}

// The first stage set-up while no other dialog counts one refuses taps for
// the input delay; a later set-up does not.
TEST_F(PlotPointDialogTest, TheFirstStageSetUpDelaysInput) {
    PlotPointDialog* dialog = NewDialog();
    dialog->SetSceneSetupInputDelay(0.5);
    const auto stage = [] { return std::make_shared<StoryTesting::StageStep>(); };
    const auto tap = [] { return std::make_shared<StoryTesting::TapStep>(); };
    dialog->Run(Sequence({stage(), tap(), stage(), tap()}), nullptr);
    EXPECT_EQ(dialog->sceneSetupCount(), 1);
    EXPECT_EQ(PlotPointDialog::totalActiveSceneSetups(), 1);
    EXPECT_TRUE(dialog->inputIsDelayed());
    Step(10);
    dialog->HandlePlayerTap();
    dialog->HandleBackButtonPressed();
    Step(2);
    EXPECT_EQ(Journal::Get().events, (std::vector<std::string>{"tap>"}));
    driver.Advance(0.5);
    EXPECT_FALSE(dialog->inputIsDelayed());
    dialog->HandlePlayerTap();
    Step(2);
    // The second set-up counted, and started no delay: the next tap goes through.
    EXPECT_EQ(dialog->sceneSetupCount(), 2);
    EXPECT_EQ(PlotPointDialog::totalActiveSceneSetups(), 2);
    EXPECT_FALSE(dialog->inputIsDelayed());
    dialog->HandlePlayerTap();
    Step(2);
    EXPECT_FALSE(dialog->isRunning());
    EXPECT_EQ(Journal::Get().events, (std::vector<std::string>{"tap>", "tap<", "tap>", "tap<"}));
    // Closing the dialog takes its set-ups off the total.
    Engine::Node::Destroy(dialog->node());
    Step(1);
    EXPECT_EQ(PlotPointDialog::totalActiveSceneSetups(), 0);
}

TEST_F(PlotPointDialogTest, CharactersMapToSlots) {
    PlotPointDialog* dialog = NewDialog();
    dialog->SetUpSlot("Left", "Mabel", nullptr, false);
    dialog->SetUpSlot("Left", "Otto", nullptr, false);
    dialog->SetUpSlot("Right", "", nullptr, false);
    // Both keep the slot they were given.
    EXPECT_EQ(dialog->GetSlotName("Mabel"), "Left");
    EXPECT_EQ(dialog->GetSlotName("Otto"), "Left");
    EXPECT_FALSE(logs.Contains(Engine::LogType::Error, "Cannot find slot"));
    dialog->SetUpSlot("Right", "Otto", nullptr, false);
    EXPECT_EQ(dialog->GetSlotName("Otto"), "Right");
    // A character never placed: logged, and its line logged as not shown.
    dialog->SetDialogueText("", "Hello", OffscreenBubbleType::Normal, false);
    EXPECT_TRUE(
        logs.Contains(Engine::LogType::Error, "Cannot find slot for character . No backup option known."));
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "Failed to set set dialogue for slot!"));
}

// The one-shots played, by clip name and volume.
struct RecordingAudio {
    void Play(const std::shared_ptr<Engine::AudioClip>& clip, float volume) {
        played.push_back(clip ? clip->name : "(null)");
        volumes.push_back(volume);
    }
    std::vector<std::string> played;
    std::vector<float> volumes;
};

// Each line plays one of the six voice clips, drawn evenly, at full volume; a
// clip the configuration does not name, or that does not load (logged once
// when the run starts), plays nothing; without a configuration lines are
// silent and nothing is logged.
TEST_F(PlotPointDialogTest, EachLinePlaysOneOfTheSixVoiceBloops) {
    using Clip = Moorfield::Services::AssetManagement::AssetReferenceAudioClip;
    AudioConfigurationData audio;
    Clip* voices[] = {&audio.voice2, &audio.voice3, &audio.voice4,
                      &audio.voice5, &audio.voice6, &audio.voice7};
    for (int i = 0; i < 6; ++i) {
        auto clip = std::make_shared<Engine::AudioClip>();
        clip->name = "voice" + std::to_string(i + 2);
        *voices[i] = Testing::LoadedReference<Clip>(clip);
    }
    audio.voice4 = Clip();                              // not named
    audio.voice6 = Clip("Audio/Missing/Voice6.asset");  // named, not in any bundle
    RecordingAudio speakers;
    struct ClearHooks {
        ~ClearHooks() { PlotPointDialog::SetVoiceHooks({}); }
    } clearHooks;
    const auto play = [&speakers](const std::shared_ptr<Engine::AudioClip>& clip, float volume) {
        speakers.Play(clip, volume);
    };
    PlotPointDialog::SetVoiceHooks({[&audio] { return &audio; }, play});
    Engine::Random::InitState(7);
    PlotPointDialog* dialog = NewDialog();
    dialog->Run(Sequence({std::make_shared<StoryTesting::TapStep>()}), nullptr);
    EXPECT_EQ(dialog->voiceBloops().size(), 6u);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "Audio/Missing/Voice6.asset"));
    constexpr int kLines = 600;
    for (int i = 0; i < kLines; ++i)
        dialog->SetDialogueText("Mabel", "Hello", OffscreenBubbleType::Normal, false);
    std::map<std::string, int> counts;
    for (const std::string& name : speakers.played)
        ++counts[name];
    EXPECT_EQ((std::set<std::string>{"voice2", "voice3", "voice5", "voice7"}), [&] {
        std::set<std::string> names;
        for (const auto& [name, count] : counts)
            names.insert(name);
        return names;
    }());
    // Four of six clips sound: about 400 of 600 lines, each clip about 100.
    EXPECT_GT(speakers.played.size(), 320u);
    EXPECT_LT(speakers.played.size(), 480u);
    for (const auto& [name, count] : counts) {
        EXPECT_GT(count, 60) << name;
        EXPECT_LT(count, 140) << name;
    }
    for (const float volume : speakers.volumes)
        EXPECT_FLOAT_EQ(volume, 1.0f);

    // No configuration: silent, and no error about clips.
    PlotPointDialog::SetVoiceHooks({[]() -> AudioConfigurationData* { return nullptr; }, play});
    logs.Clear();
    speakers.played.clear();
    dialog->Run(Sequence({std::make_shared<StoryTesting::TapStep>()}), nullptr);
    EXPECT_TRUE(dialog->voiceBloops().empty());
    for (int i = 0; i < 20; ++i)
        dialog->SetDialogueText("Mabel", "Hello", OffscreenBubbleType::Normal, false);
    EXPECT_TRUE(speakers.played.empty());
    EXPECT_FALSE(logs.Contains(Engine::LogType::Error, "voice clip"));
}

}  // namespace

}  // namespace plot_point_dialog_test
