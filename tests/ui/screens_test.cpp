// Screens by id: the order of effects of a switch, lazy creation, the
// previous screen, failed creation, the back key with no dialog open and the
// season-pass screen's destruction.

#include <gtest/gtest.h>

#include "economy/records/BusinessData.h"
#include "engine/testing/RecordingAudioOutput.h"
#include "engine/ui/Canvas.h"
#include "tests/support/FakeBugSnag.h"
#include "tests/ui/ScreenTesting.h"
#include "ui/ExitConfirmDialog.h"
#include "ui/GameAudioController.h"

namespace screens_test {

using ScreenTest::Journal;
using ScreenTest::Scene;

namespace {

// Drives the screen manager by id and by back key, and checks the order and the outcome of each
// step. The recording screens write their calls to a shared Journal, while Transitions gathers the
// started and finished events in one list, so that their order relative to each other can be
// checked too. Its handlers capture the object itself, so it has to stay where it was built. Tests
// that wait for a dialog to open or close, or for a screen to be destroyed, step the driver a few
// frames before they look.
struct Transitions {
    std::vector<std::string> seen;
    Engine::Subscription started, finished;
    explicit Transitions(GameScreenManager& screens) {
        started = screens.onScreenTransitionStarted.Subscribe([this](ScreenID from, ScreenID to) {
            seen.push_back(std::string("started ") + ScreenIDName(from) + ">" + ScreenIDName(to));
        });
        finished = screens.onScreenTransitionFinished.Subscribe([this](ScreenID from, ScreenID to) {
            seen.push_back(std::string("finished ") + ScreenIDName(from) + ">" + ScreenIDName(to));
        });
    }
};

}  // namespace

TEST(ScreensTest, SwitchingExitsTheOldScreenThenEntersTheNewOneAndReportsIt) {
    Scene scene;
    Testing::FakeBugSnag crashes;
    Transitions transitions(*scene.screens);
    std::vector<ScreenID> lastScreens;
    scene.screens->hooks.recordLastScreen = [&](ScreenID id) { lastScreens.push_back(id); };

    scene.screens->ShowScreen(ScreenID::Map);
    scene.screens->ShowScreen(ScreenID::Store);
    scene.screens->ShowScreen(ScreenID::Store);  // the current one: nothing at all
    scene.screens->ShowScreen(ScreenID::Map);

    // The old screen exits before the new one is even initialised. The second visit to Map has no
    // "initialize", because the first object was kept and is only entered again.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Map initialize", "Map enter", "Map exit", "Store initialize",
                                        "Store enter", "Store exit", "Map enter"}));
    // The started and finished events come in pairs, and the repeated Store adds none. The very
    // first switch reports None as the screen it came from.
    EXPECT_EQ(transitions.seen,
              (std::vector<std::string>{"started None>Map", "finished None>Map", "started Map>Store",
                                        "finished Map>Store", "started Store>Map", "finished Store>Map"}));
    EXPECT_EQ(scene.ScreenViews(), (std::vector<std::string>{"Map", "Store", "Map"}));
    EXPECT_EQ(lastScreens, (std::vector<ScreenID>{ScreenID::Map, ScreenID::Store, ScreenID::Map}));
    // An assertion, because the lines below index into the list. Four calls leave three
    // breadcrumbs, and index 1 is the switch from Map to Store.
    ASSERT_EQ(crashes.breadcrumbMetadata.size(), 3u);
    EXPECT_EQ(crashes.breadcrumbs[1], "[ScreenManager] ShowScreen");
    EXPECT_EQ(crashes.breadcrumbMetadata[1].at("previousScreenID"), "Map");
    EXPECT_EQ(crashes.breadcrumbMetadata[1].at("currentScreenID"), "Store");

    ScreenTest::RecordingScreen* map = scene.ScreenOf(ScreenID::Map);
    ScreenTest::RecordingScreen* store = scene.ScreenOf(ScreenID::Store);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(map->initializations, 1);
    EXPECT_TRUE(map->node()->activeSelf());
    EXPECT_TRUE(map->canInteract());
    EXPECT_FALSE(store->node()->activeSelf());
    EXPECT_FALSE(store->canInteract());
    EXPECT_EQ(scene.screens->previousScreenID(), ScreenID::Store);
}

TEST(ScreensTest, AScreenMadeBeforeItIsShownWaitsHiddenBehindTheCurrentOne) {
    Scene scene;
    scene.screens->ShowScreen(ScreenID::Map);
    // Asking for a screen makes it if it does not exist yet, without showing it. It has to start
    // inactive, or two screens would be visible at once.
    ASSERT_NE(scene.screens->GetScreenFromScreenID(ScreenID::Store), nullptr);
    ScreenTest::RecordingScreen* store = scene.ScreenOf(ScreenID::Store);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->node()->activeSelf()) << "a made screen must not cover the map";
    EXPECT_TRUE(scene.ScreenOf(ScreenID::Map)->node()->activeSelf());
    // Showing it uses the object made earlier, so the pointer taken above is the one that becomes
    // active.
    scene.screens->ShowScreen(ScreenID::Store);
    EXPECT_TRUE(store->node()->activeSelf());
}

TEST(ScreensTest, AnIdWithoutABlueprintHidesTheScreenAndRecordsNone) {
    Scene scene;
    std::vector<ScreenID> lastScreens;
    scene.screens->hooks.recordLastScreen = [&](ScreenID id) { lastScreens.push_back(id); };
    scene.screens->ShowScreen(ScreenID::Map);
    // The scene has no blueprint for Swag. The current id still moves to it, while the last-screen
    // hook and the screen view both get None, so the two must not be taken for the same value.
    scene.screens->ShowScreen(ScreenID::Swag);

    EXPECT_EQ(scene.screens->currentScreenID(), ScreenID::Swag);
    EXPECT_FALSE(scene.ScreenOf(ScreenID::Map)->node()->activeSelf());
    EXPECT_EQ(lastScreens.back(), ScreenID::None);
    EXPECT_EQ(scene.ScreenViews().back(), "None");
}

TEST(ScreensTest, GoingBackShowsThePreviousScreenOrTheMap) {
    struct Case {
        std::vector<ScreenID> shown;
        ScreenID expected;
    };
    // After a single screen the previous id is None, and going back then lands on the map instead
    // of on no screen at all.
    const Case cases[] = {
        {{ScreenID::Store}, ScreenID::Map},                 // previous None
        {{ScreenID::Map, ScreenID::Store}, ScreenID::Map},  // previous Map
        {{ScreenID::Store, ScreenID::Character}, ScreenID::Store},
    };
    for (const Case& c : cases) {
        Scene scene;
        for (ScreenID id : c.shown)
            scene.screens->ShowScreen(id);
        scene.screens->GoToPreviousScreen();
        EXPECT_EQ(scene.screens->currentScreenID(), c.expected) << ScreenIDName(c.shown.back());
    }
}

TEST(ScreensTest, AScreenThatCannotBeMadeIsReportedAndTriedAgainNextTime) {
    Scene scene;
    // Unlike an id without a blueprint, this one loads but holds nothing except a RectTransform,
    // so the failure comes when the screen is made from it.
    scene.screens->_businessUpgradeScreenBlueprint =
        Testing::LoadedReference<Moorfield::Services::AssetManagement::AssetReferenceBlueprint>(
            ScreenTest::MakeBlueprint("Broken",
                                      R"({"name": "Broken", "components": [{"$type": "RectTransform"}]})"));
    scene.screens->ShowScreen(ScreenID::BusinessUpgrade);

    EXPECT_EQ(scene.screens->currentScreenID(), ScreenID::BusinessUpgrade);
    EXPECT_TRUE(
        scene.log.Contains(Engine::LogType::Error, "Screen Initialization Error: BusinessUpgrade : "));
    EXPECT_EQ(scene.ScreenViews().back(), "None");
    // The failed request is not left pending, and the failure is not remembered: with a working
    // blueprint in place, the next GetScreen below succeeds.
    EXPECT_FALSE(scene.screens->screenRequested());

    scene.screens->_businessUpgradeScreenBlueprint = Scene::Screen("Upgrade");
    EXPECT_NE(scene.screens->GetScreen(ScreenID::BusinessUpgrade), nullptr);
}

TEST(ScreensTest, TheBackKeyWithNoDialogOpenIsTheCurrentScreens) {
    enum class Expect { Nothing, ExitDialog, Map };
    struct Case {
        const char* name;
        ScreenID screen;
        std::function<void(Scene&)> arrange;
        Expect expect;
    };
    // The map answers the key with the exit question, and another screen answers it by going to
    // the map. An intro, a pending boss fight, a running story scene or an open dialog each make
    // the manager leave the key alone. For the last, a bare node under the dialog container is
    // enough.
    const Case cases[] = {
        {"map", ScreenID::Map, {}, Expect::ExitDialog},
        {"store", ScreenID::Store, {}, Expect::Map},
        {"intro", ScreenID::Map, [](Scene& s) { s.screens->hooks.introSequenceActive = [] { return true; }; },
         Expect::Nothing},
        {"boss fight", ScreenID::Map,
         [](Scene& s) { s.screens->hooks.bossFightPending = [] { return true; }; }, Expect::Nothing},
        {"story scene", ScreenID::Map,
         [](Scene& s) { s.screens->hooks.activePlotPointCount = [] { return 1; }; }, Expect::Nothing},
        {"a dialog", ScreenID::Store, [](Scene& s) { Engine::Node::Create("Loose", s.dialogContainer); },
         Expect::Nothing},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.screens->ShowScreen(c.screen);
        // The plain cases carry an empty function, and calling one would throw. Arranging happens
        // after the screen is up, so the hooks bear on the key press and not on the switch.
        if (c.arrange)
            c.arrange(scene);
        scene.input.BackKey();
        scene.driver.Step(3);
        // The exit question is looked for in the effects container, since it is not placed among
        // the dialogs.
        auto* exit = scene.effectsContainer->GetComponentInChildren<ExitConfirmDialog>();
        EXPECT_EQ(exit != nullptr, c.expect == Expect::ExitDialog) << c.name;
        EXPECT_EQ(scene.screens->currentScreenID(), c.expect == Expect::Map ? ScreenID::Map : c.screen)
            << c.name;
    }
}

TEST(ScreensTest, ASecondBackKeyClosesTheExitQuestionAndOpensNoOther) {
    Scene scene;
    scene.screens->ShowScreen(ScreenID::Map);
    scene.input.BackKey();
    scene.driver.Step(3);
    ASSERT_NE(scene.effectsContainer->GetComponentInChildren<ExitConfirmDialog>(), nullptr);
    EXPECT_FALSE(scene.screens->isDialogOpen());  // it lives above the dialogs

    // As isDialogOpen is false, this key could be taken for the map's own and open a second
    // question. It has to close the first one instead.
    scene.input.BackKey();
    scene.driver.Step(3);
    EXPECT_EQ(scene.effectsContainer->GetComponentInChildren<ExitConfirmDialog>(), nullptr);
    EXPECT_TRUE(scene.screens->openDialogs().empty());
}

TEST(ScreensTest, TheSeasonPassScreenGoesOnlyOnceHiddenAndComesBackNew) {
    Scene scene;
    scene.screens->ShowScreen(ScreenID::SeasonPass);
    // ExistingScreen only looks up and makes nothing, so it can also confirm below that the screen
    // is gone; GetScreen would build a new one.
    ScreenBase* first = scene.screens->ExistingScreen(ScreenID::SeasonPass);
    ASSERT_NE(first, nullptr);
    // Becomes null when the screen is destroyed, whereas the raw pointer would dangle.
    Engine::Ref<ScreenBase> watched = first;

    scene.screens->DestroySeasonPassScreen();
    scene.driver.Step(3);
    EXPECT_NE(watched.Get(), nullptr);  // still shown

    // Destruction was asked for while the screen was shown and had no effect then. Hiding it now
    // is enough to carry it out, without a second call.
    scene.screens->ShowScreen(ScreenID::Map);
    scene.driver.Step(3);
    EXPECT_EQ(watched.Get(), nullptr);
    EXPECT_EQ(scene.screens->ExistingScreen(ScreenID::SeasonPass), nullptr);

    scene.screens->ShowScreen(ScreenID::SeasonPass);
    // The count belongs to a new object, which had to be initialised for itself.
    EXPECT_EQ(scene.ScreenOf(ScreenID::SeasonPass)->initializations, 1);
}

TEST(ScreensTest, EnteringAScreenPlaysTheGameMusicWithoutRestartingIt) {
    Scene scene;
    Engine::Testing::RecordingAudioOutput output;
    // The controller is shared by the whole process, so it is reset before the started sounds are
    // counted.
    GameAudioController::shared().Reset();
    auto loop = std::make_shared<Engine::AudioClip>();
    loop->name = "GameMusicLoop";
    scene.screens->hooks.gameMusicLoop = [loop] { return loop; };
    scene.screens->ShowScreen(ScreenID::Map);
    scene.screens->ShowScreen(ScreenID::Store);
    // Two screens were entered but one voice was started: the second screen finds the same clip
    // already playing and leaves it alone.
    ASSERT_EQ(output.started.size(), 1u);
    EXPECT_EQ(output.started[0].kind, Engine::Voice::Kind::Music);
    EXPECT_EQ(output.started[0].clip, loop);
    EXPECT_FLOAT_EQ(output.started[0].volume, 1);
}

namespace {
// A business whose building the test picks. Left unset, it stays null, which is the case of a
// business without a building.
class BuildingData final : public BusinessData {
public:
    std::shared_ptr<Engine::Blueprint> building;
    std::shared_ptr<Engine::Blueprint> businessBlueprint() const override { return building; }
};
}  // namespace

TEST(ScreensTest, TheBuildingCacheMakesACopyOnceAndHandsItOutOnTheNextAsk) {
    Scene scene;
    auto bakery = std::make_shared<BuildingData>();
    bakery->name = "Bakery";
    bakery->building = ScreenTest::MakeBlueprint("BakeryBuilding", R"({"name": "BakeryBuilding"})");
    auto empty = std::make_shared<BuildingData>();
    empty->name = "Empty";

    // With false the call only asks: no copy is made, and the answer is null.
    EXPECT_EQ(scene.screens->GetBusinessUpgradeBlueprint(bakery, false), nullptr);
    EXPECT_EQ(scene.screens->node()->FindChild("BakeryBuilding(Clone)"), nullptr);  // nothing started

    // With true the first ask makes the copy but still returns null, so a caller has to ask again
    // to get it. Until then the copy waits inactive and does not block touches.
    EXPECT_EQ(scene.screens->GetBusinessUpgradeBlueprint(bakery, true), nullptr);
    Engine::Node* copy = scene.screens->node()->FindChild("BakeryBuilding(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_FALSE(copy->GetComponent<Engine::CanvasGroup>()->blocksRaycasts);
    // The second ask returns that same copy and activates it, instead of making another.
    EXPECT_EQ(scene.screens->GetBusinessUpgradeBlueprint(bakery, true), copy);
    EXPECT_TRUE(copy->activeSelf());

    // A business without a building logs and leaves nothing behind to wait on.
    EXPECT_EQ(scene.screens->GetBusinessUpgradeBlueprint(empty, true), nullptr);
    EXPECT_TRUE(scene.log.Contains(Engine::LogType::Error, "The building of Empty could not be made."));

    // After clearing, the bakery whose copy was just handed out is answered with null again.
    scene.screens->ClearBusinessBlueprints();
    EXPECT_EQ(scene.screens->GetBusinessUpgradeBlueprint(bakery, false), nullptr);
}

}  // namespace screens_test
