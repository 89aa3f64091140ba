// The interruption gates: which condition closes which gate, and the map
// and content-mode variants.

#include <gtest/gtest.h>

#include "engine/Node.h"
#include "player/ports/ContentMode.h"
#include "tests/ui/ScreenTesting.h"
#include "ui/ExitConfirmDialog.h"

namespace gates_test {

using ScreenTest::Scene;

namespace {

// Checks the gates that decide whether something may interrupt the player, mostly through tables.
// Each row starts with a fresh Scene, shows the map, arranges one condition through a flag, a hook
// or an open dialog, and compares the gates with the expected answers. FixedContentMode supplies
// the content mode by making itself the shared instance for as long as it lives. Other tests send
// the back key and look at whether the question about leaving appears.
class FixedContentMode final : public ContentMode {
public:
    explicit FixedContentMode(UserDataContent mode) : mode_(mode) { SetInstance(this); }
    ~FixedContentMode() override { SetInstance(nullptr); }
    UserDataContent contentMode() const override { return mode_; }
    // Changes the stored value only. The change event is not raised, so subscribers hear nothing.
    void SetContentMode(UserDataContent mode) override { mode_ = mode; }
    Engine::Subscribable<UserDataContent, UserDataContent>& onContentChanged() override { return changed_; }

private:
    UserDataContent mode_;
    Engine::Event<UserDataContent, UserDataContent> changed_;
};

// Recognises the dialogs that Scene opens under keys such as First. Assigned to a hook, it turns
// an ordinary test dialog into whatever kind the hook describes. The cast on a pointer gives null
// for other classes instead of throwing.
bool IsPlainDialog(const DialogBase& dialog) {
    return dynamic_cast<const ScreenTest::PlainDialog*>(&dialog) != nullptr;
}

// One row of the table below: a name for failure messages, the step that creates the condition,
// and the expected answers.
struct GateCase {
    const char* condition;
    std::function<void(Scene&)> arrange;
    // Whether each gate stays open: interruption, no-dialogs, reward tracker, story scene.
    bool interruption, noDialogs, rewardTracker, plotPoint;
};

}  // namespace

TEST(GatesTest, EachConditionClosesItsGates) {
    using S = Scene&;
    // The first row is the baseline: the map alone leaves all four gates open, so each false
    // further down comes from that row's condition. Conditions differ in reach: a new character
    // closes only the no-dialogs gate, while a character reveal closes all four. The boss fight
    // counts only while time remains, so 12 seconds close three gates and 0 seconds close none.
    const GateCase cases[] = {
        {"nothing", [](S) {}, true, true, true, true},
        {"character reveal", [](S s) { s.screens->inCharacterRevealSequence = true; }, false, false, false,
         false},
        {"character story", [](S s) { s.screens->inCharacterPlotPoint = true; }, false, false, false, false},
        {"new character", [](S s) { s.screens->inNewCharacterPresentation = true; }, true, false, true, true},
        {"character sparkle", [](S s) { s.screens->hooks.characterSparkleActive = [] { return true; }; },
         true, false, true, true},
        {"new business", [](S s) { s.screens->inNewBusinessPresentationSequence = true; }, false, false,
         false, true},
        {"business sparkle", [](S s) { s.screens->inBusinessSparkleSequence = true; }, false, false, false,
         false},
        {"map sparkle sequence",
         [](S s) { s.screens->hooks.businessSparkleSequenceActive = [] { return true; }; }, false, false,
         false, true},
        {"reward tracker", [](S s) { s.screens->hooks.rewardTrackerAnimating = [] { return true; }; }, false,
         false, true, true},
        {"off-season dialog", [](S s) { s.screens->inOffSeasonDialog = true; }, false, false, false, false},
        {"an ordinary dialog", [](S s) { s.Open("First"); }, false, true, false, true},
        {"a loading dialog", [](S s) { s.screens->ShowDialogAsync("First", true, false, {}); }, false, false,
         false, false},
        {"a story-scene dialog",
         [](S s) {
             // The same dialog as in the ordinary row, now classed as a story scene's. That closes
             // the no-dialogs gate as well, which an ordinary dialog leaves open.
             s.screens->hooks.isPlotPointDialog = IsPlainDialog;
             s.Open("First");
         },
         false, false, false, true},
        {"a time-skip dialog",
         [](S s) {
             // Classing the dialog as a time skip has the same effect on the gates as classing it
             // as a story scene's.
             s.screens->hooks.isTimeSkipDialog = IsPlainDialog;
             s.Open("First");
         },
         false, false, false, true},
        {"crate opening", [](S s) { s.screens->isCrateOpeningInProgress = true; }, true, false, true, true},
        {"tutorial dim", [](S s) { s.screens->hooks.dimScreenActive = [] { return true; }; }, true, false,
         true, true},
        {"welcome back", [](S s) { s.screens->hooks.welcomeBackDialogActive = [] { return true; }; }, true,
         false, true, true},
        {"story scene", [](S s) { s.screens->hooks.activePlotPointCount = [] { return 1; }; }, false, false,
         true, false},
        {"boss fight with time left",
         [](S s) { s.screens->hooks.finaleBossSecondsRemaining = [] { return 12.0f; }; }, false, false, true,
         false},
        {"boss fight over", [](S s) { s.screens->hooks.finaleBossSecondsRemaining = [] { return 0.0f; }; },
         true, true, true, true},
        {"reload impending", [](S s) { s.screens->IsReloadImpending = true; }, false, true, true, true},
        {"HUD hidden", [](S s) { s.screens->hideHudOnMap = true; }, true, false, true, true},
        {"intro over the map", [](S s) { s.screens->hooks.introSequenceActive = [] { return true; }; }, false,
         false, false, true},
    };
    for (const GateCase& c : cases) {
        Scene scene;
        // The map comes before the condition, because without it three of the gates are closed
        // anyway and the row would prove nothing.
        scene.screens->ShowScreen(ScreenID::Map);
        c.arrange(scene);
        EXPECT_EQ(scene.screens->IsSafeForInterruption(), c.interruption) << c.condition;
        EXPECT_EQ(scene.screens->IsSafeForInterruptionNoDialogs(), c.noDialogs) << c.condition;
        EXPECT_EQ(scene.screens->IsSafeForRewardTrackerAnimation(), c.rewardTracker) << c.condition;
        EXPECT_EQ(scene.screens->IsSafeForPlotPoint(), c.plotPoint) << c.condition;
    }
}

// Three gates need the map to exist and stay closed without it. The story scene gate does not ask
// for it, so it is open from the start.
TEST(GatesTest, BeforeTheMapExistsOnlyTheStorySceneGateIsOpen) {
    Scene scene;
    EXPECT_FALSE(scene.screens->IsSafeForInterruption());
    EXPECT_FALSE(scene.screens->IsSafeForInterruptionNoDialogs());
    EXPECT_FALSE(scene.screens->IsSafeForRewardTrackerAnimation());
    EXPECT_TRUE(scene.screens->IsSafeForPlotPoint());
}

TEST(GatesTest, TheExitQuestionAboveTheDialogsDoesNotCountAsADialog) {
    Scene scene;
    scene.screens->ShowScreen(ScreenID::Map);
    // With no dialog open on the map, the back key brings up the question about leaving.
    scene.input.BackKey();
    scene.driver.Step(3);
    // Makes sure the question really is open and listed, so that the open gate below is not just
    // the result of nothing having appeared.
    ASSERT_EQ(scene.screens->openDialogs().size(), 1u);
    EXPECT_TRUE(scene.screens->IsSafeForInterruption());
}

// The player's own moves (a HUD screen button, the back key on a screen) are
// held back as interruptions are, except by a tutorial between its steps: its
// dialog lets every tap through and it sets up no stage. A story scene on its
// stage still holds them back.
TEST(GatesTest, ATutorialBetweenItsStepsHoldsBackInterruptionsButNotThePlayer) {
    using S = Scene&;
    struct Case {
        const char* condition;
        std::function<void(Scene&)> arrange;
        bool interruption, navigation;
    };
    // The two gates part only in the tutorial rows, where interruptions are held back and
    // navigation is not. An ordinary dialog or a character reveal closes both.
    const Case cases[] = {
        {"nothing", [](S) {}, true, true},
        {"an ordinary dialog", [](S s) { s.Open("First"); }, false, false},
        {"a tutorial's dialog",
         [](S s) {
             // Makes First let taps through. Compared with the row above it, this alone opens
             // navigation again.
             s.screens->hooks.passesTapsThrough = IsPlainDialog;
             s.Open("First");
         },
         false, true},
        {"a tutorial counted as a plot point",
         [](S s) { s.screens->hooks.activePlotPointCount = [] { return 1; }; }, false, true},
        {"a story scene on its stage",
         [](S s) {
             // The dialog lets taps through here too, but one active story scene is enough to
             // close navigation, so the stage outweighs the dialog.
             s.screens->hooks.passesTapsThrough = IsPlainDialog;
             s.screens->hooks.activeStoryScenes = [] { return 1; };
             s.Open("First");
         },
         false, false},
        {"a character reveal", [](S s) { s.screens->inCharacterRevealSequence = true; }, false, false},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.screens->ShowScreen(ScreenID::Map);
        c.arrange(scene);
        EXPECT_EQ(scene.screens->IsSafeForInterruption(), c.interruption) << c.condition;
        EXPECT_EQ(scene.screens->IsSafeForPlayerNavigation(), c.navigation) << c.condition;
    }
}

// A dialog that keeps to itself on the back key, as a tutorial's does.
class QuietDialog final : public DialogBase {
public:
    void HandleBackButtonPressed() override {}
};

// The back key on the map asks to leave while a tutorial's dialog waits
// between its steps (it lets every tap through), not while a dialog stands
// between the player and the map.
TEST(GatesTest, TheBackKeyAsksToLeaveOverATutorialBetweenItsSteps) {
    // Both rounds use the same dialog and the same key press. Only the answer of the hook differs,
    // so it alone decides whether the question appears.
    for (const bool passesTaps : {true, false}) {
        SCOPED_TRACE(passesTaps ? "a tutorial's dialog" : "a dialog that takes the taps");
        Scene scene;
        scene.screens->ShowScreen(ScreenID::Map);
        scene.screens->hooks.passesTapsThrough = [passesTaps](const DialogBase& dialog) {
            return passesTaps && dynamic_cast<const QuietDialog*>(&dialog) != nullptr;
        };
        // Built straight in the dialog container, without a request or a lookup key. Two frames
        // pass before the key is pressed.
        Engine::Node::Create("Tutorial", scene.screens->_dialogContainer.Get())->AddComponent<QuietDialog>();
        scene.driver.Step(2);
        scene.input.BackKey();
        scene.driver.Step(3);
        // The question is looked for among the effects, not in the dialog container where the
        // tutorial's dialog sits.
        const Engine::Node* effects = scene.screens->_effectsContainer.Get();
        ASSERT_NE(effects, nullptr);
        EXPECT_EQ(effects->GetComponentInChildren<ExitConfirmDialog>() != nullptr, passesTaps);
    }
}

TEST(GatesTest, TheMapGatesAskForTheMapAndTheContentMode) {
    struct Case {
        ScreenID screen;
        UserDataContent mode;
        bool permanent, event, toMainGame;
    };
    // On the map, the permanent mode opens only the permanent gate, and the event mode opens the
    // event gate and the way to the main game. On the store screen all three are closed, although
    // the permanent mode would allow the first.
    const Case cases[] = {
        {ScreenID::Map, UserDataContent::Permanent, true, false, false},
        {ScreenID::Map, UserDataContent::TimeLimitedEvent, false, true, true},
        {ScreenID::Store, UserDataContent::Permanent, false, false, false},
    };
    for (const Case& c : cases) {
        Scene scene;
        // Declared after the scene, so it is destroyed first and clears the shared instance while
        // the scene still exists.
        FixedContentMode mode(c.mode);
        scene.screens->ShowScreen(ScreenID::Map);  // the map exists
        scene.screens->ShowScreen(c.screen);
        EXPECT_EQ(scene.screens->CanShowPermanentDialogOnMapScreen(), c.permanent);
        EXPECT_EQ(scene.screens->CanShowEventDialogOnMapScreen(), c.event);
        EXPECT_EQ(scene.screens->CanTransitionToMainGamePark(), c.toMainGame);
        // A running sequence also closes the way to the main game in the event row, where it was
        // open a moment ago.
        scene.screens->hooks.sequenceActive = [] { return true; };
        EXPECT_FALSE(scene.screens->CanTransitionToMainGamePark());
    }
}

}  // namespace gates_test
