// The season pass's tutorial steps on the shipped screen: what each waits
// for, what it dims, points at and clears, and when it finishes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "seasonpass/ui/SeasonPassTutorialActions.h"
#include "story/records/IPlotPointDelegate.h"
#include "tests/seasonpass/SeasonPassScreenTesting.h"

namespace season_pass_tutorial_actions_test {

namespace {

using namespace SeasonPassScreenTesting;
namespace Steps = Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::PlotPointActions;
namespace Shared = Moorfield::SeasonPass::Scripts::Challenges::Features::PlotPointActions;

// A runner with nothing of a stage: these steps ask it nothing.
class Runner final : public IPlotPointDelegate {
public:
    bool ignoreTaps() const override { return false; }
    void setIgnoreTaps(bool) override {}
    bool shareAllowed() const override { return false; }
    void setShareAllowed(bool) override {}
    bool handlePlayerTap() const override { return false; }
    void setHandlePlayerTap(bool) override {}
    bool inputIsDelayed() const override { return false; }
    std::shared_ptr<PlotPointSequenceData> data() const override { return nullptr; }
    PlotPointTemplate* stageTemplate() const override { return nullptr; }
    Engine::Node* LookupTemplateRoot() override { return nullptr; }
    Engine::Node* LookupShot(const std::string&) override { return nullptr; }
    Engine::Node* LookupCharacterRoot(const std::string&) override { return nullptr; }
    void SetTemplate(const std::shared_ptr<Engine::Blueprint>&) override {}
    void ClearSlot(const std::string&) override {}
    void SetUpSlot(const std::string&, const std::string&, const std::shared_ptr<Engine::Blueprint>&,
                   bool) override {}
    void ShowCharacterBubble(const std::string&, bool, OffscreenBubbleType, bool) override {}
    void SetDialogueText(const std::string&, const std::string&, OffscreenBubbleType, bool) override {}
    // A lone co_return still makes this a coroutine, one that finishes without waiting, so a step
    // that awaited input here would simply go on.
    Engine::Routine WaitForInput() override { co_return; }
    Engine::Routine TransitionShot(const std::string&, ShotTransition, float,
                                   const Engine::AnimationCurve*) override {
        co_return;
    }
    void SetContinueButtonActive(bool) override {}
};

// Routines are started from a component, so the steps need one to run on; it has no behaviour of
// its own.
class Host : public Engine::Component {};

// The screen open, the tutorial's dim, finger and map button as hooks that record their use.
struct Tutorial {
    // Member order matters: the world is built before the nodes below and torn down after the
    // destructor has destroyed them.
    ScreenWorld world;
    Runner runner;
    Engine::Node* hostNode = Engine::Node::Create("Tutorial");
    Host* host = hostNode->AddComponent<Host>();
    Engine::Node* mapButton = Engine::Node::Create("SeasonPassButton");
    std::vector<std::vector<Engine::Node*>> lifted;
    int dimsRemoved = 0, fingersHidden = 0, movedUp = 0;
    // Both are switches a test may set by hand. The finger is also changed by the hooks, as the
    // real overlay would be, while the reveal changes through the tests alone.
    bool finger = false, reveal = false;
    Engine::Node* fingerTarget = nullptr;
    std::function<void(Engine::Node*)> dialogFound;

    // With the default 15 points and thresholds of 0, 10 and 20, milestones 0 and 1 are reached
    // and milestone 2 is not. The tests pick their indexes by this.
    explicit Tutorial(int32_t points = 15, const std::vector<int32_t>& free = {0, 10, 20}) {
        world.repo->SetChallengePoints(points);
        world.Run(PassDocument(Tracks(free, free)));
        // EXPECT and not ASSERT, since a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_NE(world.Open(), nullptr);
        SeasonPassScreenSources& ui = SeasonPassScreenSources::Get();
        // The hooks capture this object by its address, so a Tutorial must stay where it was built
        // while steps run. Calling ready at once stands for a dim that has finished appearing, so
        // the dim steps do not hang on an animation.
        ui.liftAboveDim = [this](const std::vector<Engine::Node*>& nodes, std::function<void()> ready) {
            lifted.push_back(nodes);
            ready();
        };
        ui.removeDim = [this] { ++dimsRemoved; };
        ui.fingerShown = [this] { return finger; };
        ui.hideFinger = [this] {
            finger = false;
            ++fingersHidden;
        };
        ui.showFinger = [this](Engine::Node* target, float, float, int32_t, bool) {
            finger = true;
            fingerTarget = target;
        };
        ui.movePlotPointDialogUp = [this] { ++movedUp; };
        ui.mapSeasonPassButton = [this] { return mapButton; };
        ui.inCharacterRevealSequence = [this] { return reveal; };
        // Keeps the callback instead of calling it, which lets the test decide when the dialog
        // appears. A later wait replaces an earlier one.
        ui.waitForDialog = [this](const std::string&, std::function<void(Engine::Node*)> found) {
            dialogFound = std::move(found);
        };
    }
    ~Tutorial() {
        Engine::Node::Destroy(hostNode);
        Engine::Node::Destroy(mapButton);
    }

    template <class T>
    Engine::RoutineHandle Play(const std::shared_ptr<T>& step) {
        // A step runs up to its first wait within this call, so one with nothing to wait for is
        // already done when Play returns. Steps that do wait go on when Frames drives the world,
        // and the returned handle tells when they have ended.
        return host->StartRoutine(step->Perform(runner));
    }
    void Frames(int count = 3) { world.bundles.driver.Step(count); }
};

TEST(SeasonPassTutorialActions, TheMapButtonsDimWaitsForTheMapAndAnyRevealToEnd) {
    Tutorial tutorial;
    // The fixture leaves the pass screen open, so the map has to be made current by hand. That
    // meets one of the step's two conditions and leaves the reveal as the one thing holding it
    // back.
    tutorial.world.current = ScreenID::Map;
    tutorial.reveal = true;
    auto step = std::make_shared<Steps::DimSeasonPassButton>();
    const Engine::RoutineHandle run = tutorial.Play(step);
    tutorial.Frames(5);
    EXPECT_TRUE(tutorial.lifted.empty()) << "a character reveal plays";
    EXPECT_FALSE(run.IsDone());
    tutorial.reveal = false;
    tutorial.Frames(3);
    ASSERT_EQ(tutorial.lifted.size(), 1u);
    EXPECT_EQ(tutorial.lifted[0], std::vector<Engine::Node*>{tutorial.mapButton});
    EXPECT_TRUE(run.IsDone());
}

TEST(SeasonPassTutorialActions, ThePremiumButtonIsDimmedAndPointedAtOnThePassScreen) {
    Tutorial tutorial;
    tutorial.world.current = ScreenID::Map;
    auto dim = std::make_shared<Steps::DimSeasonPassActivateButton>();
    auto finger = std::make_shared<Steps::ShowFingerOnSeasonPassActivateButton>();
    // The two steps run side by side and wait for the same screen, so one change of screen must
    // release both of them.
    const Engine::RoutineHandle dimming = tutorial.Play(dim);
    const Engine::RoutineHandle pointing = tutorial.Play(finger);
    tutorial.Frames(3);
    EXPECT_TRUE(tutorial.lifted.empty()) << "they wait for the pass screen";
    tutorial.world.current = ScreenID::SeasonPass;
    tutorial.Frames(3);
    EXPECT_TRUE(dimming.IsDone());
    EXPECT_TRUE(pointing.IsDone());
    ASSERT_EQ(tutorial.lifted.size(), 1u);
    EXPECT_EQ(tutorial.lifted[0], std::vector<Engine::Node*>{tutorial.world.screen->ActivatePremiumButton()});
    EXPECT_EQ(tutorial.fingerTarget, tutorial.world.screen->ActivatePremiumButton());
}

TEST(SeasonPassTutorialActions, HighlightingThePremiumButtonOfAPremiumPlayerClearsTheOverlayAtOnce) {
    Tutorial tutorial;
    tutorial.world.repo->SetHasPremium(true);
    // The map is current and no frame is stepped before the checks. The step can be done this
    // early because premium leaves it nothing to wait for, though it still has to take away the
    // dim and the finger.
    tutorial.world.current = ScreenID::Map;
    tutorial.finger = true;
    const Engine::RoutineHandle run =
        tutorial.Play(std::make_shared<Steps::HighlightSeasonPassActivateButton>());
    EXPECT_TRUE(run.IsDone());
    EXPECT_EQ(tutorial.dimsRemoved, 1);
    EXPECT_EQ(tutorial.fingersHidden, 1);
}

TEST(SeasonPassTutorialActions, HighlightingThePremiumButtonWaitsForThePurchaseDialog) {
    Tutorial tutorial;
    tutorial.finger = true;
    const Engine::RoutineHandle run =
        tutorial.Play(std::make_shared<Steps::HighlightSeasonPassActivateButton>());
    tutorial.Frames(3);
    EXPECT_FALSE(run.IsDone());
    EXPECT_EQ(tutorial.dimsRemoved, 0);
    // Guards the call below, as calling an empty std::function throws. It also proves that the
    // step has asked for the dialog by now.
    ASSERT_TRUE(tutorial.dialogFound);
    // The host's node stands in for the dialog; what releases the step is that the callback comes.
    tutorial.dialogFound(tutorial.hostNode);
    tutorial.Frames(2);
    EXPECT_TRUE(run.IsDone());
    EXPECT_EQ(tutorial.dimsRemoved, 1);
    EXPECT_EQ(tutorial.fingersHidden, 1);
}

TEST(SeasonPassTutorialActions, TheRewardHighlightWaitsForTheClaimAndAMilestoneWithNothingToClaimEndsAtOnce) {
    Tutorial tutorial;
    // Milestone 2 is not reached: nothing to claim there.
    auto future = std::make_shared<Shared::Highlight::HighlightChallengeGoalRewardDisplay>();
    future->_index = 2;
    const Engine::RoutineHandle skipped = tutorial.Play(future);
    tutorial.Frames(2);
    EXPECT_TRUE(skipped.IsDone());
    // Skipping still removes the dim, or the overlay would stay with no step left to clear it.
    // This removal counts towards the 2 expected at the end.
    EXPECT_EQ(tutorial.dimsRemoved, 1);

    auto reached = std::make_shared<Shared::Highlight::HighlightChallengeGoalRewardDisplay>();
    // Milestone 1 needs 10 points and the player has 15, so there is a reward to claim and the
    // step has to wait.
    reached->_index = 1;
    auto finger = std::make_shared<Shared::FloatingFinger::ShowFingerOnChallengeGoalRewardDisplay>();
    finger->_index = 1;
    // Played before the highlight, so that a finger is showing when the overlay is cleared.
    tutorial.Play(finger);
    tutorial.Frames(1);
    ChallengeGoalRewardDisplay* card = tutorial.world.Card(1, RewardSettingType::Free);
    EXPECT_EQ(tutorial.fingerTarget, card->ClaimButton());
    const Engine::RoutineHandle waiting = tutorial.Play(reached);
    tutorial.Frames(10);
    EXPECT_FALSE(waiting.IsDone()) << "until the player claims it";
    // The step has found its reward while it waits: the free track's data for milestone 1, the
    // very object the world holds.
    EXPECT_EQ(reached->_rewardData, tutorial.world.Milestone(RewardSettingType::Free, 1));
    card->HandleClaimPressed();
    tutorial.Frames(2);
    // A liquor reward has no dialog of its own: done once the overlay went.
    EXPECT_TRUE(waiting.IsDone());
    EXPECT_TRUE(reached->_hasClaimedReward);
    EXPECT_EQ(tutorial.dimsRemoved, 2);
    // One hiding against two dim removals: no finger was shown when the first step ended, and the
    // hook is called just for one that is.
    EXPECT_EQ(tutorial.fingersHidden, 1);
    EXPECT_EQ(tutorial.world.given.size(), 1u);
}

TEST(SeasonPassTutorialActions, TheRewardsClaimButtonIsLiftedAndTheListScrolledToIt) {
    // Six milestones instead of three make a longer list for the scrolling part. Milestone 1 still
    // needs 10 points, so at 15 its claim button is there to be lifted.
    Tutorial tutorial(15, {0, 10, 20, 30, 40, 50});
    auto dim = std::make_shared<Shared::Dim::DimChallengeGoalRewardDisplay>();
    dim->_index = 1;
    tutorial.Play(dim);
    tutorial.Frames(1);
    ASSERT_EQ(tutorial.lifted.size(), 1u);
    EXPECT_EQ(tutorial.lifted[0],
              std::vector<Engine::Node*>{tutorial.world.Card(1, RewardSettingType::Free)->ClaimButton()});

    auto scroll = std::make_shared<Shared::ScrollTo::ScrollToChallengeGoalReward>();
    scroll->_lastReward = true;
    // Acts as a duration in spite of its name: 0.5 is half a second of scrolling. The three frames
    // below fall short of that, and the Advance(1) after them goes past it.
    scroll->_scrollSpeed = 0.5f;
    const Engine::RoutineHandle run = tutorial.Play(scroll);
    tutorial.Frames(3);
    EXPECT_FALSE(run.IsDone()) << "half a second of scrolling";
    tutorial.world.bundles.driver.Advance(1);
    EXPECT_TRUE(run.IsDone());
    // The position falls as the list moves down, so a value below 0.5 means the view has gone
    // towards the last reward.
    EXPECT_LT(tutorial.world.screen->_rewardsScrollRect->verticalNormalizedPosition(), 0.5f);
}

TEST(SeasonPassTutorialActions, TheSeasonPassButtonsHighlightEndsOnThePassScreenAndMovesTheStoryUp) {
    Tutorial tutorial;
    tutorial.world.current = ScreenID::Map;
    tutorial.finger = true;
    const Engine::RoutineHandle run = tutorial.Play(std::make_shared<Steps::HighlightSeasonPassButton>());
    tutorial.Frames(2);
    EXPECT_FALSE(run.IsDone());
    // Reaching the pass screen is what ends this step, so the switch stands for the player having
    // pressed the button.
    tutorial.world.current = ScreenID::SeasonPass;
    tutorial.Frames(2);
    EXPECT_TRUE(run.IsDone());
    EXPECT_EQ(tutorial.dimsRemoved, 1);
    EXPECT_EQ(tutorial.fingersHidden, 1);
    EXPECT_EQ(tutorial.movedUp, 1);
}

TEST(SeasonPassTutorialActions, EachRewardTypeNamesTheDialogThatPresentsIt) {
    // EXPECT_STREQ compares the characters, where EXPECT_EQ on C strings would compare addresses.
    // A type without a dialog of its own gives an empty name and not null, as the last two cases
    // show.
    EXPECT_STREQ(Shared::NewRewardDialogName(::RewardType::Character), "NewCharacterDialog");
    EXPECT_STREQ(Shared::NewRewardDialogName(::RewardType::Repeater), "NewRepeaterCharacterDialog");
    EXPECT_STREQ(Shared::NewRewardDialogName(::RewardType::Costume), "NewCostumeDialog");
    EXPECT_STREQ(Shared::NewRewardDialogName(::RewardType::Business), "NewBusinessDialog");
    EXPECT_STREQ(Shared::NewRewardDialogName(::RewardType::Shard), "ConversionDialog");
    EXPECT_STREQ(Shared::NewRewardDialogName(::RewardType::SoftCurrency), "");
    EXPECT_STREQ(Shared::NewRewardDialogName(::RewardType::SeasonPassPoints), "");
}

}  // namespace

}  // namespace season_pass_tutorial_actions_test
