// The map screen the game ships, made by the screen manager: what its first
// and later entries do, its rebuilds, and the scrolls and builds it answers
// for its panels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/SequenceService.h"
#include "data/records/MapConfigurationData.h"
#include "data/records/MapPanelData.h"
#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/RepeaterData.h"
#include "engine/Files.h"
#include "engine/RectTransform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "map/GameMapScreen.h"
#include "map/GoalDisplay.h"
#include "map/MainCharacterPanel.h"
#include "map/MapBottomCap.h"
#include "map/MapCharacterSlot.h"
#include "map/MapScreenPanelBGList.h"
#include "map/MapScreenPanelList.h"
#include "map/MapScreenTypes.h"
#include "map/MapScroll.h"
#include "tests/map/ShownFaults.h"
#include "tests/support/FakeUserDataService.h"
#include "tests/support/LoadedReference.h"
#include "tests/support/RunningMapServices.h"
#include "tests/ui/ScreenTesting.h"

namespace map_screen_test {

namespace {

using Moorfield::Services::AssetManagement::AssetReferenceBlueprint;
using Moorfield::Services::AssetManagement::AssetReferenceMapPanelBlueprintList;

// Returns null when the file cannot be read, which the caller has to check. Otherwise only the
// "root" object of the JSON is kept. The blueprint is named "MapScreen" whatever path is asked
// for, so this helper suits the map's prefab alone.
std::shared_ptr<Engine::Blueprint> ShippedBlueprint(const std::string& path) {
    auto bytes =
        Engine::Files::ReadAll(std::string(MOORFIELD_FIXTURES_DIR) + "/../../content/bundles/" + path);
    if (!bytes)
        return nullptr;
    auto blueprint = std::make_shared<Engine::Blueprint>();
    blueprint->name = "MapScreen";
    blueprint->root = Engine::ParseJson(*bytes)["root"];
    return blueprint;
}

// Each entry is a bare RectTransform named after its prefix and index, so a built node's name
// tells which list and which entry it came from: List("Panel", 8) holds Panel0 to Panel7, and a
// node made from the third is called "Panel2(Clone)".
std::shared_ptr<MapPanelBlueprintList> List(const std::string& prefix, int count) {
    auto list = std::make_shared<MapPanelBlueprintList>();
    for (int i = 0; i < count; ++i)
        list->cachedBlueprints.push_back(ScreenTest::MakeBlueprint(
            prefix + std::to_string(i), R"({"name": ")" + prefix + std::to_string(i) +
                                            R"(", "components": [{"$type": "RectTransform"}]})"));
    return list;
}

// A screen manager holding the shipped map blueprint, with the map's static hooks answered from
// the fields below. Those hooks capture this object, so only one MapScene may live at a time and
// it must stay where it was built.
struct MapScene {
    ScreenTest::Scene scene;
    Testing::FakeUserDataService player;
    // Holds the address of player and so is declared after it: members are destroyed in reverse
    // order, and the port goes before the player it points to.
    Testing::InstalledPort<ContentMode> content{&player};
    SequenceService* sequences = nullptr;
    std::shared_ptr<MapConfigurationData> config = std::make_shared<MapConfigurationData>();
    // The hook hands out a copy on each call. A test that changes this vector alters what the next
    // build sees, not the panels already standing.
    std::vector<std::shared_ptr<BusinessData>> season;
    // Raised from two places, the set-up hook and the goal panel's request for refresh sources, so
    // an entry that reached both would count twice.
    int goalSetups = 0;
    int tradeRefreshes = 0;

    explicit MapScene(int businesses = 7) {
        RegisterMapScreenTypes();
        sequences = Engine::Node::Create("Services")->AddComponent<SequenceService>();
        const auto blueprint = ShippedBlueprint("prefabs/Prefabs/Map/MapScreen.asset");
        // An EXPECT, since gtest's ASSERT macros return from the function and cannot be used in a
        // constructor. After a failure here the set-up still runs on.
        EXPECT_NE(blueprint, nullptr);
        scene.screens->_mapScreenBlueprint = Testing::LoadedReference<AssetReferenceBlueprint>(blueprint);
        // An easily recognised height: the first test looks for the same 240 in the extension's
        // layout and in the scroll.
        config->mapCharacterSectionExtension = 240;
        config->mapPanelItemBlueprints =
            Testing::LoadedReference<AssetReferenceMapPanelBlueprintList>(List("Panel", 8));
        config->mapPanelItemEndBlueprints =
            Testing::LoadedReference<AssetReferenceMapPanelBlueprintList>(List("EndPanel", 4));
        config->mapPanelBGBlueprints =
            Testing::LoadedReference<AssetReferenceMapPanelBlueprintList>(List("Bg", 8));
        config->mapPanelBGEndBlueprints =
            Testing::LoadedReference<AssetReferenceMapPanelBlueprintList>(List("BgEnd", 6));
        for (int i = 0; i < businesses; ++i) {
            auto business = std::make_shared<BusinessData>();
            business->name = "Business" + std::to_string(i);
            season.push_back(business);
        }
        auto& hooks = GameMapScreen::hooks();
        // Assigned through the reference, so the static hooks themselves are emptied and nothing
        // set by an earlier test stays behind.
        hooks = {};
        hooks.activeBusinesses = [this] { return season; };
        hooks.mapConfiguration = [this] { return config; };
        hooks.setupGoalDisplay = [this] { ++goalSetups; };
        hooks.refreshTrades = [this] { ++tradeRefreshes; };
        // The shipped map has its goal panel: each set-up asks for its refresh sources once.
        GoalDisplay::rules().subscribeRefreshSources = [this](std::function<void()>) {
            // The empty list gives the goal panel nothing to listen to, so this count moves when
            // the panel is set up and not on later refreshes.
            ++goalSetups;
            return std::vector<Engine::Subscription>();
        };
    }
    // The lambdas hold this object's address and would dangle in the statics. The body runs before
    // the members are destroyed, so the scene is already torn down with empty hooks.
    ~MapScene() {
        GameMapScreen::hooks() = {};
        GoalDisplay::rules().subscribeRefreshSources = nullptr;
    }

    // A null or differently typed screen comes out as null, which is why the tests that keep this
    // pointer assert on it first.
    GameMapScreen* map() const {
        return dynamic_cast<GameMapScreen*>(scene.screens->ExistingScreen(ScreenID::Map));
    }
    // Names in the order of the map's own list, so tests can check the sequence as well as the
    // count. The map must already exist, as neither it nor its list is checked.
    std::vector<std::string> Panels() const {
        std::vector<std::string> names;
        for (const auto& panel : map()->mapBusinessList->mapPanelList())
            names.push_back(panel.node->name());
        return names;
    }
    // The map's services are set up before every map entry, later ones included, because the
    // screen may need them as soon as it is shown. The single frame afterwards lets the entry take
    // effect but is too short to finish an animated scroll.
    void Enter(ScreenID id) {
        if (id == ScreenID::Map)
            Testing::SetUpMapScreen(*scene.screens);
        scene.screens->ShowScreen(id);
        scene.driver.Step();
    }
};

// Searches depth first, a node before its children, and returns the first match, so with duplicate
// names the earliest in that order wins. A null start or an absent name gives null.
Engine::Node* FindDeep(Engine::Node* node, const std::string& name) {
    if (node == nullptr || node->name() == name)
        return node;
    for (Engine::Node* child : node->children())
        if (Engine::Node* found = FindDeep(child, name))
            return found;
    return nullptr;
}

// World coordinates let nodes under different parents be compared. The node must have a
// RectTransform.
Engine::Rect Bounds(Engine::Node* node) {
    return node->GetComponent<Engine::RectTransform>()->WorldBounds();
}

TEST(MapScreenTest, TheFirstEntryBuildsTheSeasonAndScrollsToTheStartOnce) {
    MapScene s;
    s.Enter(ScreenID::Map);
    GameMapScreen* map = s.map();
    ASSERT_NE(map, nullptr);
    // Seven businesses against eight plain panels: the first six take Panel0 to Panel5 in order,
    // and the seventh takes Panel2 again rather than Panel6. No name from the end list appears.
    EXPECT_EQ(s.Panels(),
              (std::vector<std::string>{"Panel0(Clone)", "Panel1(Clone)", "Panel2(Clone)", "Panel3(Clone)",
                                        "Panel4(Clone)", "Panel5(Clone)", "Panel2(Clone)"}));
    EXPECT_EQ(map->mapBusinessBGList->mapPanelBGList().size(), 7u);
    EXPECT_EQ(map->mapExtension->preferredHeight(), 240);
    EXPECT_EQ(map->mapScroll->mapCharacterSectionExtension, 240);
    EXPECT_TRUE(map->mapScroll->isScrolling());
    EXPECT_EQ(s.goalSetups, 1);
    // A scripted scroll lasts its normalised distance in seconds, at most one for the full height,
    // so three seconds outlast it.
    s.scene.driver.Advance(3);
    EXPECT_FALSE(map->mapScroll->isScrolling());

    // The map pointer from the first entry is used again after the return, so this part also
    // relies on the screen being kept while the store shows. The second entry sets up the goal
    // again, from 1 to 2, but starts no scroll.
    s.Enter(ScreenID::Store);
    s.Enter(ScreenID::Map);
    EXPECT_FALSE(map->mapScroll->isScrolling());
    EXPECT_EQ(s.goalSetups, 2);
    EXPECT_EQ(s.Panels().size(), 7u);
}

TEST(MapScreenTest, AnEntryAfterASequenceSkipsTheGoalPanelOnce) {
    MapScene s;
    s.Enter(ScreenID::Map);
    s.Enter(ScreenID::Store);
    // The flag holds for one entry. The count stays at 1 on the next visit and reaches 2 on the
    // one after, though the test never sets the flag back: the screen does that itself.
    s.map()->callGoalReadyOnScreenEnter = false;
    s.Enter(ScreenID::Map);
    EXPECT_EQ(s.goalSetups, 1);
    s.Enter(ScreenID::Store);
    s.Enter(ScreenID::Map);
    EXPECT_EQ(s.goalSetups, 2);
}

TEST(MapScreenTest, ASeasonWithoutBusinessesBuildsAnEmptyMapAndSaysSo) {
    MapScene s(0);
    s.Enter(ScreenID::Map);
    ASSERT_NE(s.map(), nullptr);
    EXPECT_TRUE(s.Panels().empty());
    EXPECT_TRUE(s.scene.log.Contains(Engine::LogType::Error, "no active business"));
}

TEST(MapScreenTest, AContentSwitchRebuildsAndJumpsToTheStart) {
    MapScene s;
    s.Enter(ScreenID::Map);
    s.scene.driver.Advance(3);
    // Shrinking the season rebuilds nothing by itself; the three businesses are picked up when the
    // content switches.
    s.season.resize(3);
    // The first entry may already have refreshed the trades, so only a rise above this reading
    // counts.
    const int refreshes = s.tradeRefreshes;
    // The panels are compared without running a frame in between, so the rebuild has to happen
    // inside this call.
    s.player.SetContentMode(UserDataContent::TimeLimitedEvent);
    EXPECT_EQ(s.Panels(), (std::vector<std::string>{"Panel0(Clone)", "Panel1(Clone)", "Panel2(Clone)"}));
    EXPECT_GT(s.tradeRefreshes, refreshes);
    // Two frames are enough for a jump to settle, where an animated scroll would need its full
    // running time.
    s.scene.driver.Step(2);
    EXPECT_FALSE(s.map()->mapScroll->isScrolling());
}

// The bottom cap follows the content shown: a switch to an event builds the
// theme's cap, a theme the cap cannot use is logged and leaves the map running.
TEST(MapScreenTest, AContentSwitchBuildsTheBottomCapOfTheNewContent) {
    MapScene s;
    s.Enter(ScreenID::Map);
    MapBottomCap::RegisterType();
    Engine::Node* items = Engine::Node::Create("CapItems", s.map()->node());
    MapBottomCap* cap = s.map()->node()->AddComponent<MapBottomCap>();
    cap->backgroundItems.Set(items);
    MapBottomCap::CapLook theme;
    theme.mapMode = MapMode::Custom;
    theme.customBackgroundBottomCapBlueprint = ScreenTest::MakeBlueprint(
        "EventCap", R"({"name": "EventCap", "components": [{"$type": "RectTransform"}]})");
    bool hasTheme = true;
    // Captures by reference, so turning hasTheme off later changes the answer without installing
    // the rule again.
    cap->rules.theme = [&] { return hasTheme ? std::optional(theme) : std::nullopt; };
    // Custom mode with no cap blueprint: the "EventCap" found below can therefore come only from
    // the theme.
    cap->rules.configuration = [] {
        MapBottomCap::CapLook look;
        look.mapMode = MapMode::Custom;
        return look;
    };

    s.player.SetContentMode(UserDataContent::TimeLimitedEvent);
    ASSERT_NE(cap->backgroundItemsBottomMapCap(), nullptr);
    EXPECT_EQ(cap->backgroundItemsBottomMapCap()->name(), "EventCap(Clone)");

    // Going back to the permanent content first makes the next call a real switch, not the event
    // content set twice in a row.
    s.player.SetContentMode(UserDataContent::Permanent);
    hasTheme = false;
    s.player.SetContentMode(UserDataContent::TimeLimitedEvent);
    EXPECT_EQ(cap->backgroundItemsBottomMapCap(), nullptr) << "no theme: no cap, logged";
    EXPECT_NE(s.map(), nullptr);
}

TEST(MapScreenTest, ScrollsAndBuildsForMissingPanelsCallBackAtOnce) {
    MapScene s;
    s.Enter(ScreenID::Map);
    int called = 0;
    // A record that is not in the season, so no panel stands for it. Both callbacks are counted
    // before any frame runs, which shows they are called inside ScrollToBusiness.
    BusinessData elsewhere;
    s.map()->ScrollToBusiness(&elsewhere, [&] { ++called; });
    s.map()->ScrollToBusiness(nullptr, [&] { ++called; });
    EXPECT_EQ(called, 2);

    int started = 0, completed = 0;
    // Both handles stay in locals so the subscriptions last until the events have fired.
    auto a = s.map()->onMapScreenSequenceStarted.Subscribe([&] { ++started; });
    auto b = s.map()->onMapScreenSequenceComplete.Subscribe([&] { ++completed; });
    // This business has no panel either. The sparkle flag still goes up within the call and comes
    // down within two frames, and the start and completion events fire once each, so listeners
    // waiting for the end are not left hanging.
    Business business;
    s.map()->ShowBusinessBuild(business);
    EXPECT_TRUE(s.scene.screens->inBusinessSparkleSequence);
    s.scene.driver.Step(2);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(s.scene.screens->inBusinessSparkleSequence);
}

// The map scrolls to a character's slot in its main panels (here the
// courier's, in the repeater panel) as to the slot itself, and lets the
// sequences go once it has; a character the map shows nowhere, or none,
// calls back at once.
TEST(MapScreenTest, AScrollToACharacterCentresItsSlotAndOneShownNowhereCallsBackAtOnce) {
    MapScene s;
    s.Enter(ScreenID::Map);
    s.scene.driver.Advance(3);
    GameMapScreen* map = s.map();
    ASSERT_NE(map, nullptr);
    MainCharacterPanel* repeaters = map->node()->GetComponentInChildren<MainCharacterPanel>();
    ASSERT_NE(repeaters, nullptr);
    repeaters->Setup(map);  // as the season's set-up does
    const std::vector<MapCharacterSlot*> slots = repeaters->GetCharacterList();
    ASSERT_FALSE(slots.empty());
    auto courier = std::make_shared<RepeaterData>();
    courier->name = "Courier";
    slots.front()->SetLocalData(courier, false);
    // The lookup is given the record's own pointer and must return the very slot that was filled,
    // not merely one of the same kind.
    EXPECT_EQ(map->GetMapMainCharacterContainerForCharacter(courier.get()), slots.front());

    int elsewhere = 0;
    auto stranger = std::make_shared<CharacterData>();
    map->ScrollToCharacter(stranger.get(), [&] { ++elsewhere; });
    map->ScrollToCharacter(nullptr, [&] { ++elsewhere; });
    EXPECT_EQ(elsewhere, 2);
    // The immediate callbacks must not leave the sequence queue held back, since no scroll would
    // follow to release it.
    EXPECT_FALSE(s.sequences->delaySequence);

    // The scroll ends where a scroll to the slot itself ends, from the far end of the town.
    Engine::RectTransform* content = map->mapScroll->mapScroller->content.Get();
    ASSERT_NE(content, nullptr);
    // Both scrolls start from the same place, so their ends can be compared. The frame lets the
    // scroller take up the new position before the scroll begins.
    const auto fromTheFarEnd = [&] {
        content->SetAnchoredPosition(Engine::Vector2{0, -600});
        s.scene.driver.Step();
    };
    fromTheFarEnd();
    map->ScrollToFrame(slots.front()->node(), {});
    s.scene.driver.Advance(3);
    // The end of a scroll to the slot's node serves as the measure, which spares the test from
    // working out the centring itself.
    const Engine::Vector2 atTheSlot = content->anchoredPosition();
    // Moves the column off the slot, so the second scroll cannot pass just because the content was
    // still standing there.
    content->SetAnchoredPosition(Engine::Vector2{0, 0});
    s.scene.driver.Step();
    fromTheFarEnd();
    int scrolled = 0;
    map->ScrollToCharacter(courier.get(), [&] { ++scrolled; });
    s.scene.driver.Advance(3);
    EXPECT_EQ(scrolled, 1);
    EXPECT_FALSE(s.sequences->delaySequence);
    EXPECT_NEAR(content->anchoredPosition().y, atTheSlot.y, 0.5);
}

// The courier's slot and the multi-buy button belong to the scrolled map:
// a scroll moves them exactly as far as it moves the panels, so they never
// stand over another business.
TEST(MapScreenTest, TheCourierAndTheMultiBuyButtonMoveWithTheScrolledPanels) {
    MapScene s;
    s.Enter(ScreenID::Map);
    s.scene.driver.Advance(3);
    GameMapScreen* map = s.map();
    ASSERT_NE(map, nullptr);
    Engine::ScrollRect* scroller = map->mapScroll->mapScroller.Get();
    ASSERT_NE(scroller, nullptr);
    Engine::RectTransform* content = scroller->content.Get();
    ASSERT_NE(content, nullptr);
    Engine::Node* courier = FindDeep(map->node(), "Repeaters");
    Engine::Node* multiBuy = FindDeep(map->node(), "MultiBuy");
    ASSERT_TRUE(courier && multiBuy);
    Engine::Node* firstPanel = map->mapBusinessList->mapPanelList().front().node.Get();
    // Positions before the move. The checks compare differences, so it does not matter where on
    // the map each node stands.
    const float panelAt = Bounds(firstPanel).y, courierAt = Bounds(courier).y,
                multiBuyAt = Bounds(multiBuy).y;

    content->SetAnchoredPosition(content->anchoredPosition() + Engine::Vector2{0, -300});
    s.scene.driver.Step();
    // The panel's measured shift is the yardstick rather than the 300 asked for, since clamping or
    // canvas scale may change the distance.
    const float moved = Bounds(firstPanel).y - panelAt;
    // Without this check a map that stood still would pass: moved would be 0, and so would the
    // shifts of the other two nodes.
    EXPECT_LT(moved, -1) << "the map did not scroll";
    EXPECT_NEAR(Bounds(courier).y - courierAt, moved, 0.5);
    EXPECT_NEAR(Bounds(multiBuy).y - multiBuyAt, moved, 0.5);
}

// The scrolled map leaves the HUD's strips free: its view starts below the
// top strip and ends above the bottom one, whatever their heights are.
TEST(MapScreenTest, TheMapsViewLeavesTheHudsStripsUncovered) {
    MapScene s;
    s.Enter(ScreenID::Map);
    GameMapScreen* map = s.map();
    ASSERT_NE(map, nullptr);
    auto bytes = Engine::Files::ReadAll(std::string(MOORFIELD_FIXTURES_DIR) +
                                        "/../../content/bundles/prefabs/Prefabs/Hud.asset");
    ASSERT_TRUE(bytes.has_value());
    // The strip heights come from the shipped HUD, so resizing a strip there without adjusting the
    // map makes this test fail.
    const Engine::Json hud = Engine::ParseJson(*bytes)["root"];
    float top = 0, bottom = 0;
    for (const Engine::Json& strip : hud["children"]) {
        // Read before the name is looked at, so every child of the HUD's root needs a first
        // component with a sizeDelta, not just the two strips.
        const float height = strip["components"][0]["fields"]["sizeDelta"]["y"].get<float>();
        if (strip["name"].get<std::string>() == "TopHud")
            top = height;
        else if (strip["name"].get<std::string>() == "BottomHud")
            bottom = height;
    }
    // A strip that is missing or renamed leaves its height at 0, which would match a view that
    // covers the whole screen.
    ASSERT_GT(top, 0);
    ASSERT_GT(bottom, 0);
    Engine::RectTransform* view = map->mapScroll->mapScroller->node()->GetComponent<Engine::RectTransform>();
    // With anchors on the parent's corners, the offsets are plain distances from its edges. The
    // upper one counts downwards as negative: a top strip 100 high requires offsetMax().y to be
    // -100.
    EXPECT_EQ(view->anchorMin(), (Engine::Vector2{0, 0}));
    EXPECT_EQ(view->anchorMax(), (Engine::Vector2{1, 1}));
    EXPECT_NEAR(view->offsetMin().y, bottom, 0.01);
    EXPECT_NEAR(view->offsetMax().y, -top, 0.01);
}

// The map's own widgets (the courier's slot, the multi-buy button) as the
// map shows them: each shown button says what it is, and "COURIER" and the
// multi-buy label fit their rectangles; the info buttons, whose upgrade card
// no one sets up, are not shown.
TEST(MapScreenTest, TheMapsWidgetsShowTheirLabelsWhole) {
    MapScene s;
    s.Enter(ScreenID::Map);
    s.scene.driver.Advance(3);
    GameMapScreen* map = s.map();
    ASSERT_NE(map, nullptr);
    Engine::Node* multiBuy = FindDeep(map->node(), "MultiBuy");
    ASSERT_NE(multiBuy, nullptr);
    const auto* label = FindDeep(multiBuy, "Label")->GetComponent<Engine::RichText>();
    EXPECT_EQ(label->text(), "x1");
    // Comparing with an empty list instead of checking a count makes a failure print each fault
    // found.
    EXPECT_EQ(Testing::Faults(map->node()), std::vector<std::string>());
}

}  // namespace

}  // namespace map_screen_test
