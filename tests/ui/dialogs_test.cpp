// Dialogs by lookup key on layers with the overlay: asynchronous requests in
// order, refused layers, requests that cannot make a dialog, the overlay and
// the screen below, closing from inside callbacks, the back key and closing
// everything.

#include <gtest/gtest.h>

#include "data/records/FeatureConfigurationData.h"
#include "engine/testing/RecordingAudioOutput.h"
#include "tests/support/FakeDataManager.h"
#include "tests/ui/ScreenTesting.h"
#include "ui/GameAudioController.h"
#include "ui/ports/BasicDialog.h"

namespace dialogs_test {

using ScreenTest::Journal;
using ScreenTest::PlainDialog;
using ScreenTest::Scene;

// Runs the dialog side of the screen manager with small test dialogs inside a Scene, which bundles
// the manager, a frame driver, input and a log. A test asks for dialogs by key, steps the driver
// so that pending requests can finish, and then reads the open list, the overlay list, the overlay
// and the state of the screen below. The order of events inside a close is read from Journal(),
// which the dialogs and screens write to. Where a test compares what one action adds, it clears
// the journal just before that action.
TEST(DialogsTest, TwoRequestsInOneFrameOpenOneAfterTheOtherInRequestOrder) {
    Scene scene;
    std::vector<std::string> ready;
    // The callback runs in a later frame, when the loop variable is gone, so key is captured by
    // value; ready outlives the stepping and is taken by reference.
    for (const char* key : {"First", "Second"})
        scene.screens->ShowDialogAsync(key, true, false,
                                       [&ready, key](Engine::Component*) { ready.push_back(key); });
    // Loading is reported from the request on, before any frame has run.
    EXPECT_TRUE(scene.screens->isLoadingAsyncDialog());
    scene.driver.Step();
    // One frame finishes only the first request. The second one stays queued and needs further
    // frames, which is what keeps the callbacks in request order.
    EXPECT_EQ(ready, (std::vector<std::string>{"First"}));
    scene.driver.Step(3);
    EXPECT_EQ(ready, (std::vector<std::string>{"First", "Second"}));
    ASSERT_EQ(scene.screens->openDialogs().size(), 2u);
    EXPECT_EQ(scene.screens->openDialogs()[0]->node()->name(), "First(Clone)");
    EXPECT_EQ(scene.screens->GetDialog("Second"), scene.screens->openDialogs()[1]);
    EXPECT_FALSE(scene.screens->isLoadingAsyncDialog());
    // Each dialog is reported as one screen view, in opening order, with a suffix that sets it
    // apart from a real screen.
    EXPECT_EQ(scene.ScreenViews(), (std::vector<std::string>{"First (dialog)", "Second (dialog)"}));
}

// A layer counts as held from the moment it is requested, not from the moment its dialog appears,
// so layer 0 refuses a second request in both states. Another layer, or -1, accepts the request
// although layer 0 is taken.
TEST(DialogsTest, AHeldLayerRefusesUntilItsDialogCloses) {
    struct Case {
        const char* name;
        int layer;
        bool firstStillLoading;
        bool refused;
    };
    const Case cases[] = {
        {"layer 0 while open", 0, false, true},
        {"layer 0 while loading", 0, true, true},
        {"layer -1", -1, false, false},
        {"layer 2 beside 0", 2, false, false},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.screens->ShowDialogAsync("First", true, false, {}, 0);
        // Two frames open the first dialog. Without them it is still loading when the second
        // request arrives.
        if (!c.firstStillLoading)
            scene.driver.Step(2);
        bool called = false;
        scene.screens->ShowDialogAsync(
            "Second", true, false, [&](Engine::Component*) { called = true; },
            c.layer == 2 ? 2 : (c.layer == 0 ? 0 : -1));
        // Four frames leave time for both dialogs to load one after the other, so a callback that
        // has not run by then means a refusal and not a slow load.
        scene.driver.Step(4);
        EXPECT_EQ(called, !c.refused) << c.name;
        // The caller hears nothing of a refusal, as its callback simply never runs; the error in
        // the log is the only sign. In the accepted rows that error must be absent.
        EXPECT_EQ(scene.log.Contains(
                      Engine::LogType::Error,
                      "Attempting to display a dialog on an active dialog layer. Dialog 'Second' denied"),
                  c.refused)
            << c.name;
    }

    // The other half of the rule: closing gives the layer back, so the same layer 0 takes the next
    // dialog.
    Scene scene;
    auto* first = scene.Open("First", true, false, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->dialogLayer, 0);
    first->Close();
    EXPECT_NE(scene.Open("Second", true, false, 0), nullptr);
}

// A request can fail at three stages: finding its entry, loading its blueprint, and finding a
// dialog on what was loaded. Each failure has to undo what the request had claimed, or later
// dialogs would be blocked.
TEST(DialogsTest, ARequestThatCannotMakeItsDialogFreesTheWayForTheNext) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> arrange;
    };
    const Case cases[] = {
        {"no list entry", [](Scene&) {}},
        {"no blueprint behind the entry",
         [](Scene& s) {
             // The key is found in the list, so the request gets past the lookup and fails only
             // when the blueprint is loaded.
             s.dialogs["Missing"] =
                 std::make_shared<Moorfield::Services::AssetManagement::AssetReferenceBlueprint>(
                     "nowhere/Missing");
         }},
        {"no dialog on the blueprint",
         [](Scene& s) {
             // This blueprint loads, but it carries nothing except a RectTransform, so there is no
             // dialog to hand to the callback.
             s.AddDialog("Missing", R"({"name": "Missing", "components": [{"$type": "RectTransform"}]})");
         }},
    };
    for (const Case& c : cases) {
        Scene scene;
        c.arrange(scene);
        bool called = false;
        // The request asks for the overlay and for layer 0, so that a failure has both of them to
        // give back.
        scene.screens->ShowDialogAsync(
            "Missing", true, false, [&](Engine::Component*) { called = true; }, 0);
        scene.driver.Step(3);
        EXPECT_FALSE(called) << c.name;
        EXPECT_FALSE(scene.screens->isLoadingAsyncDialog()) << c.name;
        EXPECT_FALSE(scene.screens->isOverlayShown()) << c.name;
        // Uses the same layer as the failed request. Had that request kept layer 0, this one would
        // be refused and Open would return null.
        EXPECT_NE(scene.Open<BasicDialog>("BasicDialog", true, false, 0), nullptr) << c.name;
    }
}

TEST(DialogsTest, ClosingTheLastOverlayDialogHidesTheOverlayAndGivesTheScreenBack) {
    for (bool keepOverlay : {false, true}) {
        Scene scene;
        scene.screens->ShowScreen(ScreenID::Map);
        auto* dialog = scene.Open("First", true, true);
        ASSERT_NE(dialog, nullptr);
        ScreenTest::RecordingScreen* map = scene.ScreenOf(ScreenID::Map);
        EXPECT_TRUE(scene.screens->isOverlayShown());
        EXPECT_FLOAT_EQ(scene.overlay->color.a, 0.6f);
        EXPECT_FALSE(map->node()->activeSelf());  // full-screen
        EXPECT_FALSE(map->canInteract());

        // Set only after the dialog is open, since it concerns the close that follows.
        scene.screens->keepOverlayActive = keepOverlay;
        // Drops what opening wrote, so the comparison below sees the entries of the close alone.
        Journal().clear();
        dialog->Close();
        EXPECT_EQ(scene.screens->isOverlayShown(), keepOverlay);
        // The request to keep the overlay lasts for one close: the flag reads false afterwards in
        // both rounds, also in the one where it was true.
        EXPECT_FALSE(scene.screens->keepOverlayActive);
        EXPECT_TRUE(map->node()->activeSelf());
        EXPECT_TRUE(map->canInteract());
        // The manager's part of the close runs before the dialog's own closing work.
        EXPECT_EQ(Journal(), (std::vector<std::string>{"Map unobscured", "First(Clone) closed"}));
        // The screen that comes back is reported as viewed again, so reports do not stay on the
        // closed dialog.
        EXPECT_EQ(scene.ScreenViews().back(), "Map");
        EXPECT_FALSE(scene.screens->isDialogOpen());
    }
}

// A story scene's dialog opened at once plays over the live screen unless
// it is full screen.
TEST(DialogsTest, AsynchronousDialogsObscureOnlyWhenFullScreenAndSynchronousOnesButStoryScenesAlways) {
    // The first three fields arrange the case; canInteract and screenShown are what is expected of
    // the Store screen below.
    struct Case {
        bool sync;
        bool fullScreen;
        bool storyScene;
        bool canInteract;
        bool screenShown;
    };
    // Full screen hides and blocks the screen in all three of its rows. Without it, an
    // asynchronous dialog leaves the screen live, while a synchronous one blocks it but keeps it
    // visible, as in {true, false, false, false, true}. Marking that same case as a story scene
    // makes the screen live again.
    const Case cases[] = {{false, false, false, true, true}, {false, true, false, false, false},
                          {true, false, false, false, true}, {true, true, false, false, false},
                          {true, false, true, true, true},   {true, true, true, false, false},
                          {false, false, true, true, true}};
    for (const Case& c : cases) {
        Scene scene;
        // Every dialog now counts as a story scene's, so the ordinary First dialog can take that
        // path.
        if (c.storyScene)
            scene.screens->hooks.isPlotPointDialog = [](const DialogBase&) { return true; };
        scene.screens->ShowScreen(ScreenID::Store);
        if (c.sync)
            scene.screens->ShowDialogSync("First", false, c.fullScreen, {});
        else
            scene.Open("First", false, c.fullScreen);
        ASSERT_EQ(scene.screens->openDialogs().size(), 1u);
        ScreenTest::RecordingScreen* store = scene.ScreenOf(ScreenID::Store);
        EXPECT_EQ(store->canInteract(), c.canInteract) << c.sync << c.fullScreen << c.storyScene;
        EXPECT_EQ(store->node()->activeSelf(), c.screenShown) << c.sync << c.fullScreen << c.storyScene;
    }
}

TEST(DialogsTest, TheOverlayFollowsTheDialogsThatAskedForIt) {
    Scene scene;
    // The request alone brings up the overlay; no frame has run when it is checked below.
    scene.screens->ShowDialogAsync("First", true, false, {});
    scene.screens->HideOverlay();  // while the overlay dialog loads: ignored
    EXPECT_TRUE(scene.screens->isOverlayShown());
    scene.driver.Step(2);

    auto* plain = scene.Open("Second", false, false);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(scene.screens->isOverlayShown());  // a dialog without the overlay hides it
    plain->Close();
    EXPECT_FALSE(scene.screens->isOverlayShown());  // and closing it does not bring it back
    // First is still open and still listed as an overlay dialog, although the overlay is hidden.
    // The list and the visible state are separate, so neither can be worked out from the other.
    EXPECT_EQ(scene.screens->overlayDialogs().size(), 1u);
}

TEST(DialogsTest, ADialogMayCloseInsideItsOwnCallbacks) {
    Scene scene;
    scene.screens->ShowScreen(ScreenID::Map);
    // Closed by its ready callback.
    bool ready = false;
    // The callback closes the very dialog it is handed, while the manager is still finishing the
    // request. The open list, the overlay and the loading state must all end up as after an
    // ordinary close.
    scene.screens->ShowDialogAsync(
        "First", true, false,
        [&](Engine::Component* component) {
            ready = true;
            static_cast<DialogBase*>(component)->Close();
        },
        0);
    scene.driver.Step(3);
    EXPECT_TRUE(ready);
    EXPECT_TRUE(scene.screens->openDialogs().empty());
    EXPECT_FALSE(scene.screens->isOverlayShown());
    EXPECT_FALSE(scene.screens->isLoadingAsyncDialog());

    // A closing step that closes everything and opens the next dialog on the freed layer.
    auto* second = scene.Open<PlainDialog>("Second", true, false, 0);
    ASSERT_NE(second, nullptr);
    bool thirdReady = false;
    // Runs in the middle of Second's own close and enters the manager twice. Force closing meets a
    // dialog that is already closing, and the new request needs layer 0, which Second held, so the
    // layer must be free by now.
    second->onCloseStep = [&] {
        scene.screens->ForceCloseAllDialog();
        scene.screens->ShowDialogAsync(
            "Third", true, false, [&](Engine::Component*) { thirdReady = true; }, 0);
    };
    second->Close();
    second->Close();  // once only
    scene.driver.Step(3);
    EXPECT_TRUE(thirdReady);
    ASSERT_EQ(scene.screens->openDialogs().size(), 1u);
    EXPECT_EQ(scene.screens->openDialogs()[0]->node()->name(), "Third(Clone)");
    // Second was asked to close three times, twice directly and once through the force close
    // inside its own step, yet its closing work ran once.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Second(Clone) closed"), 1);
}

// A single press is passed on to all open dialogs, not just to the top one, and both of them
// close.
TEST(DialogsTest, OneBackKeyReachesEveryOpenDialog) {
    Scene scene;
    auto* first = scene.Open<PlainDialog>("First");
    auto* second = scene.Open<PlainDialog>("Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Journal().clear();
    scene.input.BackKey();
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "First(Clone) back"), 1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Second(Clone) back"), 1);
    EXPECT_TRUE(scene.screens->openDialogs().empty());
}

TEST(DialogsTest, DuringAStorySceneTheBackKeyClosesOnlyDialogsThatAllowItAfterTheirDelay) {
    Scene scene;
    scene.screens->hooks.activePlotPointCount = [] { return 1; };
    auto* allowing = scene.Open<PlainDialog>("First");
    auto* other = scene.Open<PlainDialog>("Second");
    ASSERT_NE(allowing, nullptr);
    // Only First gets this permission; Second keeps the default and must not react at all.
    allowing->AllowBackButtonDuringPlotPoints(DialogBase::DEFAULT_BACKBUTTON_DELAY);
    Journal().clear();
    // Pressed before the delay has passed, so even the dialog that allows it stays silent.
    scene.input.BackKey();
    EXPECT_TRUE(Journal().empty());
    // Long enough for the default delay to run out.
    scene.driver.Advance(0.3);
    scene.input.BackKey();
    // Second has no "back" entry either: the key was never passed to it, rather than passed and
    // ignored.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"First(Clone) back", "First(Clone) closed"}));
    ASSERT_EQ(scene.screens->openDialogs().size(), 1u);
    EXPECT_EQ(scene.screens->openDialogs()[0], other);
}

TEST(DialogsTest, ForceClosingClosesEveryDialogOnceAndEmptiesBothLists) {
    Scene scene;
    // Second opens without the overlay, so the two lists hold different dialogs and each has to be
    // emptied in its own right.
    for (const char* key : {"First", "Second", "Third"})
        ASSERT_NE(scene.Open(key, std::string(key) != "Second"), nullptr);
    scene.screens->ForceCloseAllDialog();
    EXPECT_TRUE(scene.screens->openDialogs().empty());
    EXPECT_TRUE(scene.screens->overlayDialogs().empty());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"First(Clone) closed", "Second(Clone) closed",
                                                   "Third(Clone) closed"}));
    // The lists must be empty at once, but the container is checked a frame later, after the
    // closed nodes have gone.
    scene.driver.Step();
    EXPECT_EQ(scene.dialogContainer->childCount(), 0u);
}

TEST(DialogsTest, WaitingForADialogCallsBackOnceItIsOpen) {
    Scene scene;
    int found = 0;
    // Registered before any dialog exists. The wait is tied to its key, so opening First must not
    // end it.
    scene.screens->WaitForDialog("Second", [&](DialogBase* dialog) {
        ++found;
        EXPECT_EQ(dialog->node()->name(), "Second(Clone)");
    });
    scene.Open("First");
    EXPECT_EQ(found, 0);
    scene.Open("Second");
    // More frames after the opening, to show that the callback does not repeat while Second stays
    // open.
    scene.driver.Step(2);
    EXPECT_EQ(found, 1);
}

TEST(DialogsTest, ClosingPlaysTheCloseSoundAndABrokenSoundNeverKeepsADialogOpen) {
    Scene scene;
    Engine::Testing::RecordingAudioOutput output;
    Testing::FakeDataManager data;
    data.MarkInitialized();
    data.audioConfigurationData = std::make_shared<AudioConfigurationData>();
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->name = "CloseMenu";
    data.audioConfigurationData->closeMenu =
        Testing::LoadedReference<Moorfield::Services::AssetManagement::AssetReferenceAudioClip>(clip);
    // Called for its effect alone, once the data holds the clip and before any dialog closes.
    GameAudioController::shared();

    auto* dialog = scene.Open("First");
    ASSERT_NE(dialog, nullptr);
    dialog->Close();
    EXPECT_EQ(output.OneShotNames(), (std::vector<std::string>{"CloseMenu"}));

    // Replaces the installed frame with one whose callback throws. The exception must not escape
    // from Close, and Second must still leave the open list.
    DialogFrame::Install(DialogFrame{[] { throw std::runtime_error("no sound device"); }, {}});
    auto* second = scene.Open("Second");
    ASSERT_NE(second, nullptr);
    second->Close();
    EXPECT_TRUE(scene.screens->openDialogs().empty());
}

TEST(DialogsTest, TheStartUpRoutineEndsOnceNoScreenBlueprintLoads) {
    Scene scene;
    // Opened before start-up runs, to show that the routine also clears dialogs that are already
    // there.
    scene.Open("First");
    scene.screens->StartRoutine(scene.screens->Initialize());
    // With no screen blueprint to wait for, one frame takes the routine to its end.
    scene.driver.Step();
    EXPECT_TRUE(scene.screens->isInitialized());
    EXPECT_TRUE(scene.screens->openDialogs().empty());
}

}  // namespace dialogs_test
