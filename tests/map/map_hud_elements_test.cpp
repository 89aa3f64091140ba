// The map screen with its goal panel and liquor ad: the panel is set up on
// entry and cleaned up on exit, both make way for a presentation and come
// back, and the map answers for the reward tracker's animation.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/SequenceService.h"
#include "data/records/MapConfigurationData.h"
#include "economy/records/BusinessData.h"
#include "engine/Files.h"
#include "engine/Node.h"
#include "engine/testing/LogCapture.h"
#include "map/GameMapScreen.h"
#include "map/GoalDisplay.h"
#include "map/LiquorAdCameraCrew.h"
#include "map/LiquorAdController.h"
#include "map/MapPanelItem.h"
#include "map/MapScreenTypes.h"
#include "map/RewardTrackerDisplay.h"
#include "tests/support/FakeEventMilestoneList.h"
#include "tests/support/FakeMapServices.h"
#include "tests/support/FakeTrackedGoals.h"
#include "tests/support/FakeUserDataService.h"
#include "tests/support/LoadedReference.h"
#include "tests/support/RunningMapServices.h"
#include "tests/ui/ScreenTesting.h"

namespace map_hud_elements_test {

namespace {

using Moorfield::Services::AssetManagement::AssetReferenceBlueprint;

// Runs the real map screen from its shipped blueprint, with the services around it faked. The
// hooks and rules it installs are shared by the whole process, so a test should hold just one
// HudMap at a time.
struct HudMap {
    ScreenTest::Scene scene;
    Testing::FakeUserDataService player;
    // Takes the address of `player`, which therefore has to be declared before it.
    Testing::InstalledPort<ContentMode> content{&player};
    Testing::FakeGoalProgress progress;
    Testing::FakeTrackedGoals goals;
    Testing::FakeEventMilestoneList milestones;
    Engine::Event<> availability;
    int hides = 0;
    // Counts the requests to hide the goal panel. It stands after `hides` and `goals` because it
    // uses both: it is made after them and released before them.
    Engine::Subscription hideCount = goals.hideGoal.Subscribe([this] { ++hides; });
    GoalDisplay* panel = nullptr;
    RewardTrackerDisplay* tracker = nullptr;

    HudMap() {
        // The blueprint names its components by type, so the types are registered before the map
        // is built from it.
        RegisterMapScreenTypes();
        Engine::Node::Create("Services")->AddComponent<SequenceService>();
        // Reads the map asset from the content tree, found relative to the fixtures directory, so
        // a change to the shipped map reaches these tests.
        auto bytes = Engine::Files::ReadAll(std::string(MOORFIELD_FIXTURES_DIR) +
                                            "/../../content/bundles/prefabs/Prefabs/Map/MapScreen.asset");
        EXPECT_TRUE(bytes);
        auto blueprint = std::make_shared<Engine::Blueprint>();
        blueprint->name = "MapScreen";
        blueprint->root = Engine::ParseJson(*bytes)["root"];
        scene.screens->_mapScreenBlueprint = Testing::LoadedReference<AssetReferenceBlueprint>(blueprint);
        auto& map = GameMapScreen::hooks();
        // Emptied before the tests' own hooks go in, so nothing set by an earlier test remains.
        // The rules below are treated the same way.
        map = {};
        // No active businesses, so the map has no business panels to fill and needs no data for
        // them.
        map.activeBusinesses = [] { return std::vector<std::shared_ptr<BusinessData>>{}; };
        map.mapConfiguration = [] { return std::make_shared<MapConfigurationData>(); };
        LiquorAdController::rules() = {};
        // Hands out this struct's own event, so its size tells how many listeners the liquor ad
        // has added.
        LiquorAdController::rules().videoAvailabilityChanged = [this] { return &availability; };
        GoalDisplay::rules() = {};
        GoalDisplay::rules().milestoneList = [this] { return &milestones; };
        RewardTrackerDisplay::rules() = {};
        // A single milestone at 100; the animation test moves the progress to 50, short of it.
        milestones.amounts = {100};
    }
    // The installed functions capture `this` and would dangle once the struct is gone. The
    // destructor body runs before the members are destroyed, so the scene is already torn down
    // with empty hooks.
    ~HudMap() {
        GameMapScreen::hooks() = {};
        LiquorAdController::rules() = {};
        GoalDisplay::rules() = {};
        RewardTrackerDisplay::rules() = {};
    }
    // Null when the map has not been created yet, or when the screen under that id is of another
    // type.
    GameMapScreen* map() const {
        return dynamic_cast<GameMapScreen*>(scene.screens->ExistingScreen(ScreenID::Map));
    }
    // The map's own set-up is repeated before every entry to it, and other screens need none. The
    // frame step then lets the change of screen run.
    void Enter(ScreenID id) {
        if (id == ScreenID::Map)
            Testing::SetUpMapScreen(*scene.screens);
        scene.screens->ShowScreen(id);
        scene.driver.Step();
    }
    // A goal panel with a reward tracker under the map, as the HUD's blueprint would place it.
    // The shipped map's goal panel, given a reward tracker (a map without
    // one gets a panel of its own).
    void AddPanel() {
        // Needs a map that has been entered at least once. The tracker arrives after that entry's
        // set-up has run, so tests that need it set up leave for the store and enter the map
        // again.
        panel = map()->goalDisplay.Get();
        if (panel == nullptr) {
            panel = Engine::Node::Create("GoalDisplay", map()->node())->AddComponent<GoalDisplay>();
            map()->goalDisplay.Set(panel);
        }
        tracker = Engine::Node::Create("Tracker", panel->node())->AddComponent<RewardTrackerDisplay>();
        panel->_rewardTracker.Set(tracker);
    }
};

TEST(MapHudElementsTest, TheShippedMapInitialisesItsLiquorAdOnce) {
    HudMap s;
    s.Enter(ScreenID::Map);
    ASSERT_NE(s.map(), nullptr);
    ASSERT_NE(s.map()->liquorAdController.Get(), nullptr);
    // The size counts listeners. It is still one after leaving and coming back, where a second
    // initialisation would have made it two.
    EXPECT_EQ(s.availability.size(), 1u);
    s.Enter(ScreenID::Store);
    s.Enter(ScreenID::Map);
    EXPECT_EQ(s.availability.size(), 1u);
    // Nothing offers a video: Pemble is never spawned.
    s.availability.Invoke();
    EXPECT_EQ(s.map()->liquorAdController->pembleInstance(), nullptr);
}

TEST(MapHudElementsTest, APanelWithACameraCrewHostOffersItToTheLiquorAd) {
    Engine::Testing::LogCapture log;
    HudMap s;
    s.Enter(ScreenID::Map);
    Engine::Node* node = Engine::Node::Create("Panel", s.map()->node());
    auto* host = Engine::Node::Create("Crew Spot", node)->AddComponent<MapCameraCrewParent>();
    auto* panel = node->AddComponent<MapPanelItem>();
    panel->mapCameraCrewParent.Set(host);
    // The map is passed as the panel's host, and through it the crew spot and the liquor ad find
    // each other. Both directions are checked; no business is needed for that.
    panel->Setup(nullptr, MapPanelItem::BusinessOrientation::Left, s.map());
    EXPECT_EQ(host->liquorAdController(), s.map()->liquorAdController.Get());
    EXPECT_EQ(s.map()->liquorAdController->PembleParent(), host);
}

// Leaves the map once right after adding the panel, so the entry that follows is the first full
// one for it and the last exit can be compared with it.
TEST(MapHudElementsTest, TheGoalPanelIsSetUpOnEntryAndCleanedUpOnExit) {
    HudMap s;
    s.Enter(ScreenID::Map);
    s.AddPanel();
    s.Enter(ScreenID::Store);
    EXPECT_FALSE(s.panel->isSetup());
    s.Enter(ScreenID::Map);
    EXPECT_TRUE(s.panel->isSetup());
    s.Enter(ScreenID::Store);
    EXPECT_FALSE(s.panel->isSetup());
    // After the exit no listener is left on the goal event, so a goal that becomes ready cannot
    // reach a panel that was cleaned up.
    EXPECT_EQ(s.goals.goalReady.size(), 0u);
}

TEST(MapHudElementsTest, GoalPanelAndPembleMakeWayForAPresentation) {
    HudMap s;
    s.Enter(ScreenID::Map);
    s.AddPanel();
    GameMapScreen* map = s.map();
    // Asks the goals to hide through their event, which `hides` counts. The toggle below works on
    // the panel's node itself.
    map->HideNonCinematicMapElements();
    EXPECT_EQ(s.hides, 1);
    map->ToggleMapHudElements(false);
    EXPECT_FALSE(s.panel->node()->activeSelf());
    map->ToggleMapHudElements(true);
    EXPECT_TRUE(s.panel->node()->activeSelf());
}

TEST(MapHudElementsTest, TheMapAnswersWhetherTheRewardTrackerAnimates) {
    HudMap s;
    // Set before the map is entered, so the entry already sees event content.
    s.player.content = UserDataContent::TimeLimitedEvent;
    s.Enter(ScreenID::Map);
    s.AddPanel();
    EXPECT_FALSE(s.map()->isRewardTrackerAnimating());
    EXPECT_EQ(s.map()->rewardTrackerDisplay(), s.tracker);
    // Set while the map is open but in time for the second entry, where the tracker is set up.
    RewardTrackerDisplay::rules().isSafeForRewardTrackerAnimation = [] { return true; };
    RewardTrackerDisplay::rules().isDialogOpen = [] { return true; };  // holds the animation at its start
    s.Enter(ScreenID::Store);
    s.Enter(ScreenID::Map);
    ASSERT_TRUE(s.tracker->isSetup());
    // The change of progress starts the animation. The open dialog holds it there, so it is still
    // running at the next line however fast it would play.
    s.milestones.Set(50);
    EXPECT_TRUE(s.map()->isRewardTrackerAnimating());
    s.Enter(ScreenID::Store);
    // The dialog still counts as open, so the animation cannot have run to its end: leaving the
    // map is what stopped it.
    EXPECT_FALSE(s.map()->isRewardTrackerAnimating());
}

}  // namespace

}  // namespace map_hud_elements_test
