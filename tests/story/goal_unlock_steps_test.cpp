/*
 * Plays short tutorial sequences on a real PlotPointDialog, frame by frame, against a fake game
 * whose goal panel and unlock dialog the tests control. The steps ask GoalTargets for nodes and
 * conditions; the tests change its fields between frames and then read the dim, the finger, the
 * tap state, the logs and the awards. Each run ends with a noting step, so an entry in the shared
 * Journal shows that the steps before it have finished. The journal, the dialog's statics and the
 * dim outlive a single run, so they are reset or taken down between cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "StoryFixtures.h"
#include "boot/ModuleSetUps.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Selectable.h"
#include "story/PlotPointDialog.h"
#include "story/steps/ControlSteps.h"
#include "story/steps/TutorialSteps.h"
#include "story/tutorial/DimScreen.h"
#include "story/tutorial/FloatingFinger.h"

namespace goal_unlock_steps_test {

namespace {

using StoryTesting::ButtonNode;
using StoryTesting::UiNode;

namespace Overlay = Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay;
using StoryTesting::Journal;
using StoryTesting::NotingStep;
using StoryTesting::Sequence;

// A game with a goal panel whose claim buttons the test hands out by goal,
// and an unlock-ready dialog whose press the test raises.
class GoalTargets final : public TutorialTargets {
public:
    // Only the effects container and the goal and unlock members further down have content; a step
    // that asked for a HUD, currency or map target would get null here.
    Engine::Node* BottomHudButton(HudButton) override { return nullptr; }
    Engine::Node* CurrencyBarNode(CurrencyBar) override { return nullptr; }
    Engine::Node* MapPanelButton(const BusinessData&, MapButton) override { return nullptr; }
    // The callback is dropped uncalled, in keeping with the false answer.
    bool ScrollToBusiness(const BusinessData&, std::function<void()>) override { return false; }
    Engine::Node* EffectsContainer() override { return effects; }
    Business* PlayerBusiness(const BusinessData&) override { return nullptr; }

    // Null stands for a goal the panel does not show. The map holds Refs, so a button that has
    // been destroyed also reads as null, even while its entry remains.
    Engine::Node* GoalClaimButton(const AssetReferenceGoalTargetData& goal) override {
        const auto it = claimButtons.find(goal.path());
        return it == claimButtons.end() ? nullptr : it->second.Get();
    }
    bool CanClaimGoal(const AssetReferenceGoalTargetData&) override { return claimable; }
    bool PresentationsClear() override { return presentationsClear; }
    Engine::Node* OpenUnlockReadyDialog() override { return unlockDialog.Get(); }
    // The handler lives as long as the returned subscription is held. A dialog other than the open
    // one gets an empty subscription, so a press cannot reach its handler.
    Engine::Subscription OnUnlockPressed(Engine::Node* dialog, std::function<void()> pressed) override {
        return dialog == unlockDialog.Get() ? unlockPressed.Subscribe(std::move(pressed))
                                            : Engine::Subscription{};
    }
    // Notes the dialog but leaves its node alive, so a test that gets here has to destroy the
    // dialog itself. Noting every call lets a double award show up as a second entry.
    bool CloseAndAwardUnlock(Engine::Node* dialog) override {
        awarded.push_back(dialog);
        return true;
    }

    Engine::Node* effects = nullptr;
    // Keyed by the goal reference's path, the same text that the steps' error lines end with.
    std::map<std::string, Engine::Ref<Engine::Node>> claimButtons;
    bool claimable = true;
    bool presentationsClear = true;
    Engine::Ref<Engine::Node> unlockDialog;
    Engine::Event<> unlockPressed;
    std::vector<Engine::Node*> awarded;
};

const AssetReferenceGoalTargetData kGoal("Goals/SellTenPies");

class GoalUnlockStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpModules();
        PlotPointDialog::ResetStatics();
        Journal::Get() = {};
        screens = UiNode("Screens", nullptr);
        targets.effects = UiNode("Effects", screens);
        // The lambda reads targets.effects when it is called, so it follows the field and is valid
        // only while this fixture lives.
        StoryTesting::UseEffectsContainer([this] { return targets.effects; });
        runner = Engine::Node::Create("PlotPointDialog")->AddComponent<PlotPointDialog>();
        runner->SetGame(nullptr, &targets);
    }
    // The dim is reached through a static, so one left up would still be active when the next test
    // starts.
    void TearDown() override {
        if (DimScreen* dim = DimScreen::GetDimScreen())
            dim->removeDim();
        StoryTesting::ClearOverlayHooks();
        PlotPointDialog::ResetStatics();
    }
    // The added step takes no frames of its own: its "after>" entry appears as soon as the run
    // gets past the steps under test.
    void Run(std::vector<std::shared_ptr<PlotPointAction>> steps) {
        steps.push_back(NotingStep::Make("after", 0));
        runner->Run(Sequence(std::move(steps)), [] {});
    }
    // Looks through the whole journal, so a case must clear it first or an earlier run's "after>"
    // would count as its own.
    bool Reached(const std::string& event) const {
        const auto& events = Journal::Get().events;
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    template <class Step>
    std::shared_ptr<Step> ForGoal(const AssetReferenceGoalTargetData& goal = kGoal) {
        auto step = std::make_shared<Step>();
        step->_goalTargetDataAssetReference = goal;
        return step;
    }

    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    GoalTargets targets;
    Engine::Node* screens = nullptr;
    PlotPointDialog* runner = nullptr;
};

// The goal's dim lifts the claim button once no presentation plays and the
// goal can be claimed, however long that takes; a goal the panel does not
// show, or no goal, ends the step with its line and no dim.
TEST_F(GoalUnlockStepsTest, GoalDimWaitsForAClaimableGoalAndLiftsItsClaimButton) {
    struct Case {
        const char* name;
        bool shown;
        AssetReferenceGoalTargetData goal;
        bool claimableAtStart;
        // True means that nothing is playing, the same sense as presentationsClear; the third case
        // starts with false.
        bool presentationsAtStart;
        const char* error;  // null: the button is lifted
    };
    const std::vector<Case> cases = {
        {"shown and claimable", true, kGoal, true, true, nullptr},
        {"claimable later", true, kGoal, false, true, nullptr},
        {"a presentation plays first", true, kGoal, true, false, nullptr},
        {"not on the panel", false, kGoal, true, true,
         "DimGoalDisplay: the goal panel does not show Goals/SellTenPies"},
        {"no goal assigned", true, AssetReferenceGoalTargetData(), true, true,
         "DimGoalDisplay: no goal is assigned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal::Get() = {};
        targets.claimButtons.clear();
        Engine::Node* claim = ButtonNode("Claim", screens);
        // The panel shows the claim button only while the goal can be claimed.
        claim->SetActive(c.claimableAtStart);
        // Without an entry the button exists in the scene, but the look-up answers null, which is
        // how "not on the panel" is played.
        if (c.shown)
            targets.claimButtons[kGoal.path()] = claim;
        targets.claimable = c.claimableAtStart;
        targets.presentationsClear = c.presentationsAtStart;
        // A capture for this case alone: the success cases check that no DimGoalDisplay error
        // came, and must not see lines from other cases.
        Engine::Testing::LogCapture caught;
        Run({ForGoal<Overlay::DimGoalDisplay>(c.goal)});
        // Taken by "claimable later" and "a presentation plays first". The time advanced exceeds
        // kTargetWaitSeconds, so a step that applied that limit here would already have ended and
        // noted "after>".
        if (!c.claimableAtStart || !c.presentationsAtStart) {
            // No limit on this wait.
            driver.Advance(Overlay::kTargetWaitSeconds + 5);
            EXPECT_FALSE(Reached("after>"));
            EXPECT_FALSE(DimScreen::IsActive());
            targets.claimable = true;
            targets.presentationsClear = true;
            driver.Step(2);
            // In the presentation case the button is active already, so the dim may go up within
            // these two frames; only the hidden button must still hold it back.
            if (!c.claimableAtStart) {
                EXPECT_FALSE(DimScreen::IsActive()) << "the claim button shows from the panel's refresh on";
                claim->SetActive(true);
            }
        }
        // Goes past kTargetWaitSeconds so that an ending by time-out would also have come, then
        // leaves frames for the lift, which is spread over several.
        driver.Advance(Overlay::kTargetWaitSeconds + 1);
        driver.Step(5);
        EXPECT_TRUE(Reached("after>"));
        if (c.error == nullptr) {
            ASSERT_NE(DimScreen::GetDimScreen(), nullptr);
            EXPECT_EQ(DimScreen::GetDimScreen()->FindLifted(claim), claim);
            EXPECT_FALSE(caught.Contains(Engine::LogType::Error, "DimGoalDisplay"));
        } else {
            EXPECT_FALSE(DimScreen::IsActive());
            EXPECT_TRUE(caught.Contains(Engine::LogType::Error, c.error));
        }
        // The dim goes first, while the lifted button still exists to be put back; the frame after
        // that completes the removal before the next case expects no overlay.
        if (DimScreen* dim = DimScreen::GetDimScreen())
            dim->removeDim();
        Engine::Node::Destroy(claim);
        driver.Step(1);
    }
}

// A goal that leaves the panel while the dim waits for it to be claimable
// ends the step with its line.
TEST_F(GoalUnlockStepsTest, GoalDimEndsWhenTheGoalLeavesThePanel) {
    Engine::Node* claim = ButtonNode("Claim", screens);
    claim->SetActive(false);
    targets.claimButtons[kGoal.path()] = claim;
    targets.claimable = false;
    Run({ForGoal<Overlay::DimGoalDisplay>()});
    driver.Step(3);
    EXPECT_FALSE(Reached("after>"));
    // The node itself stays alive and claimable stays false, so it is the panel's look-up turning
    // null that ends the wait.
    targets.claimButtons.clear();
    driver.Step(3);
    EXPECT_TRUE(Reached("after>"));
    EXPECT_FALSE(DimScreen::IsActive());
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error,
                              "DimGoalDisplay: the goal panel does not show Goals/SellTenPies"));
}

// The finger goes onto the claim button that shows; the highlight ends at its
// tap, with the dim down and taps back with the scene; without the goal on the
// panel both end with their line, the highlight as its tap would.
TEST_F(GoalUnlockStepsTest, GoalFingerAndHighlightUseTheClaimButton) {
    Engine::Node* claim = ButtonNode("Claim", screens);
    targets.claimButtons[kGoal.path()] = claim;
    // Kept in a variable because the test reads the parent that the step finds while running.
    auto finger = ForGoal<Overlay::ShowFingerOnGoalDisplay>();
    Run({ForGoal<Overlay::DimGoalDisplay>(), finger, ForGoal<Overlay::HighlightGoalDisplay>()});
    // Enough frames for the dim and finger steps to finish and the highlight to start waiting; the
    // missing "after>" below shows that it has not ended by itself.
    driver.Step(8);
    ASSERT_TRUE(DimScreen::IsActive());
    ASSERT_EQ(DimScreen::GetDimScreen()->FindLifted(claim), claim);
    EXPECT_EQ(finger->_parentContainer.Get(), claim);
    EXPECT_NE(PlotPointDialog::floatingFinger(), nullptr);
    EXPECT_TRUE(runner->ignoreTaps());
    EXPECT_FALSE(Reached("after>"));
    // Raises the button's own click. The dialog is ignoring taps at this point, so the highlight
    // has to listen to the claim button.
    claim->GetComponent<Engine::Button>()->onClick.Invoke();
    driver.Step(3);
    EXPECT_TRUE(Reached("after>"));
    EXPECT_FALSE(DimScreen::IsActive());
    EXPECT_EQ(PlotPointDialog::floatingFinger(), nullptr);
    EXPECT_FALSE(runner->ignoreTaps());

    // The goal no longer on the panel.
    targets.claimButtons.clear();
    Journal::Get() = {};
    Engine::Testing::LogCapture caught;
    auto again = ForGoal<Overlay::ShowFingerOnGoalDisplay>();
    // Only a few frames and no long advance: a goal missing from the panel ends these steps
    // without waiting out kTargetWaitSeconds.
    Run({again, ForGoal<Overlay::HighlightGoalDisplay>()});
    driver.Step(4);
    EXPECT_TRUE(Reached("after>"));
    EXPECT_EQ(again->_parentContainer.Get(), nullptr);
    EXPECT_FALSE(runner->ignoreTaps());
    EXPECT_TRUE(caught.Contains(Engine::LogType::Error,
                                "ShowFingerOnGoalDisplay: the goal panel does not show Goals/SellTenPies"));
    EXPECT_TRUE(caught.Contains(Engine::LogType::Error,
                                "HighlightGoalDisplay: the goal panel does not show Goals/SellTenPies"));
}

// The unlock's highlight: the press closes the dialog and awards the unlock
// (once), then the dim comes down; with no dialog open the dim comes down at
// once; a dialog closed without the press awards nothing; a step abandoned
// while it waits leaves no handler on the press and the dim down.
TEST_F(GoalUnlockStepsTest, UnlockHighlightAwardsOnThePressOnly) {
    enum class How { Pressed, NoDialog, ClosedWithoutPress, Abandoned };
    for (const How how : {How::Pressed, How::NoDialog, How::ClosedWithoutPress, How::Abandoned}) {
        SCOPED_TRACE(static_cast<int>(how));
        Journal::Get() = {};
        targets.awarded.clear();
        // Each case gets its own dialog, since the abandoned case destroys the one it runs on.
        runner = Engine::Node::Create("PlotPointDialog")->AddComponent<PlotPointDialog>();
        runner->SetGame(nullptr, &targets);
        Engine::Node* dialog = how == How::NoDialog ? nullptr : UiNode("UnlockReadyDialog", screens);
        targets.unlockDialog = dialog;
        // A dim left up by an earlier step.
        DimScreen::GetOrCreateDimScreen();
        ASSERT_TRUE(DimScreen::IsActive());
        Run({std::make_shared<Overlay::HighlightUnlockWithShardsButton>()});
        driver.Step(3);
        switch (how) {
            case How::Pressed:
                EXPECT_TRUE(runner->ignoreTaps());
                EXPECT_TRUE(DimScreen::IsActive()) << "the dim stays until the press";
                // The handler runs inside Invoke, yet the award must come only in a later frame.
                // Comparing with a one-element list afterwards also rules out a second award.
                targets.unlockPressed.Invoke();
                EXPECT_TRUE(targets.awarded.empty()) << "the dialog is closed outside its own press";
                driver.Step(3);
                EXPECT_EQ(targets.awarded, std::vector<Engine::Node*>{dialog});
                EXPECT_TRUE(Reached("after>"));
                break;
            case How::NoDialog:
                EXPECT_TRUE(Reached("after>"));
                break;
            case How::ClosedWithoutPress:
                // The Ref in targets turns null with the node, which is how the fake game shows a
                // closed dialog.
                Engine::Node::Destroy(dialog);
                driver.Step(3);
                EXPECT_TRUE(Reached("after>"));
                EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "closed without the unlock"));
                break;
            case How::Abandoned:
                Engine::Node::Destroy(runner->node());
                driver.Step(2);
                // The event is shared by all the cases, so a handler left subscribed by the
                // destroyed run would be called here and could show up as an award in the check
                // below.
                targets.unlockPressed.Invoke();
                driver.Step(3);
                EXPECT_FALSE(Reached("after>"));
                break;
        }
        if (how != How::Pressed) {
            EXPECT_TRUE(targets.awarded.empty());
        }
        EXPECT_FALSE(DimScreen::IsActive());
        EXPECT_EQ(PlotPointDialog::floatingFinger(), nullptr);
        // After the abandoned case runner points to a destroyed component and must not be read.
        if (how != How::Abandoned) {
            EXPECT_FALSE(runner->ignoreTaps());
        }
        // The pressed and abandoned cases still have their dialog open here; in the other two the
        // Ref is null.
        if (targets.unlockDialog)
            Engine::Node::Destroy(targets.unlockDialog.Get());
        driver.Step(1);
    }
}

}  // namespace

}  // namespace goal_unlock_steps_test
