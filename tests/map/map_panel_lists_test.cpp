// The business panels and background pieces of the map, built from the season's
// businesses: which blueprint each business takes, which side it faces, and
// what a short or empty content list does.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/records/MapPanelData.h"
#include "economy/records/BusinessData.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/testing/LogCapture.h"
#include "map/MapScreenPanelBGList.h"
#include "map/MapScreenPanelList.h"
#include "tests/engine/ui/UiTestScene.h"

namespace map_panel_lists_test {

namespace {

using MapPanelLayout::BlueprintList;
using O = BusinessOrientation;

// A list whose entry i is a blueprint named "<prefix><i>"; a negative count entry is left empty.
std::shared_ptr<MapPanelBlueprintList> List(const std::string& prefix, int count,
                                            std::vector<int> empty = {}) {
    // Entries go in by position, and the lists are later read by index, so an entry named in
    // `empty` must keep its slot. List("Bg", 3, {1}) gives Bg0, null, Bg2, and index 2 still
    // reaches Bg2.
    auto list = std::make_shared<MapPanelBlueprintList>();
    for (int i = 0; i < count; ++i) {
        if (std::find(empty.begin(), empty.end(), i) != empty.end()) {
            list->cachedBlueprints.push_back(nullptr);
            continue;
        }
        auto blueprint = std::make_shared<Engine::Blueprint>();
        blueprint->name = prefix + std::to_string(i);
        // The root node carries the same name as the blueprint, so an instance can be traced to
        // its entry: the tests expect entry 0 of "Panel" to appear as "Panel0(Clone)".
        blueprint->root = Engine::ParseJson(R"({"name": ")" + blueprint->name +
                                            R"(", "components": [{"$type": "RectTransform"}]})");
        list->cachedBlueprints.push_back(blueprint);
    }
    return list;
}

// Businesses are named after their season index, which lets the recorded setups be read as
// positions. `top` lists the indices flagged as top businesses; an index outside the season marks
// nothing.
std::vector<std::shared_ptr<BusinessData>> Season(int count, std::vector<int> top = {}) {
    std::vector<std::shared_ptr<BusinessData>> businesses;
    for (int i = 0; i < count; ++i) {
        auto business = std::make_shared<BusinessData>();
        business->name = "Business" + std::to_string(i);
        business->_isTopBusiness = std::find(top.begin(), top.end(), i) != top.end();
        businesses.push_back(business);
    }
    return businesses;
}

// Both map lists in one scene, each building into its own container. A test may swap a blueprint
// list for a shorter or gappy one, but only before Build, which reads the members at that moment.
// Build passes raw pointers, and the shared pointers here keep the blueprints alive.
struct MapLists {
    UiTest::Scene scene;
    MapScreenPanelList* panels = nullptr;
    MapScreenPanelBGList* backgrounds = nullptr;
    Engine::Node* panelContainer = nullptr;
    Engine::Node* bgContainer = nullptr;
    // The sizes follow from the highest entries the tests expect: Panel6 in a season of eight,
    // EndPanel3 and BgEnd5. Shrinking a list below those would turn a choice test into a missing
    // blueprint test.
    std::shared_ptr<MapPanelBlueprintList> normal = List("Panel", 8), end = List("EndPanel", 4),
                                           bg = List("Bg", 8), bgEnd = List("BgEnd", 6);
    // One line per setupPanel call, in call order, such as "Business0 Right Panel0(Clone)". Build
    // does not empty it, so after a second Build it holds the setups of both.
    std::vector<std::string> setups;

    MapLists() {
        panelContainer = scene.Rect("Businesses", nullptr, {100, 100})->node();
        bgContainer = scene.Rect("Backgrounds", nullptr, {100, 100})->node();
        panels = panelContainer->AddComponent<MapScreenPanelList>();
        panels->mapBusinessContainer.Set(panelContainer);
        // The callback keeps `this`, so a MapLists has to stay where it was built; a copy's panel
        // list would still record into the first object.
        panels->setupPanel = [this](Engine::Node* node, const std::shared_ptr<BusinessData>& business,
                                    O side) {
            setups.push_back(business->name + (side == O::Left ? " Left" : " Right") + " " + node->name());
        };
        backgrounds = bgContainer->AddComponent<MapScreenPanelBGList>();
        backgrounds->mapBGContainer.Set(bgContainer);
    }
    // The background list is cleared by hand before its Setup, while the panel list is not. The
    // rebuild test relies on the panel Setup dropping its earlier panels itself.
    void Build(const std::vector<std::shared_ptr<BusinessData>>& season) {
        backgrounds->Clear();
        backgrounds->Setup(season, bg.get(), bgEnd.get());
        panels->Setup(season, normal.get(), end.get());
    }
    static std::vector<std::string> Names(const Engine::Node* container) {
        std::vector<std::string> names;
        for (const Engine::Node* child : container->children())
            names.push_back(child->name());
        return names;
    }
};

TEST(MapPanelListsTest, SevenPlainBusinessesAlternateSidesAndTheLastClosesTheMap) {
    MapLists map;
    map.Build(Season(7));
    // Even indices face right and odd ones left. Business 6 closes the map, so it takes the fixed
    // plain entry 2 for a right-facing end, although the list does hold a Panel6.
    const std::vector<std::string> want = {
        "Business0 Right Panel0(Clone)", "Business1 Left Panel1(Clone)",  "Business2 Right Panel2(Clone)",
        "Business3 Left Panel3(Clone)",  "Business4 Right Panel4(Clone)", "Business5 Left Panel5(Clone)",
        "Business6 Right Panel2(Clone)",
    };
    EXPECT_EQ(map.setups, want);
    ASSERT_EQ(map.panels->mapPanelList().size(), 7u);
    EXPECT_EQ(map.panels->mapPanelList()[6].panelType, MapPanelLayout::PANEL_TYPE_END);
    EXPECT_EQ(map.panels->mapPanelList()[5].panelType, MapPanelLayout::PANEL_TYPE_NORMAL);
    // The container holds the last business first; the list keeps season order.
    EXPECT_EQ(MapLists::Names(map.panelContainer).front(), "Panel2(Clone)");
    EXPECT_EQ(MapLists::Names(map.panelContainer).back(), "Panel0(Clone)");
    EXPECT_EQ(map.panels->GetNthBusinessPanel(0)->name(), "Panel0(Clone)");
    // An index past the last panel gives null, so callers need no range check of their own but
    // must test the result.
    EXPECT_EQ(map.panels->GetNthBusinessPanel(7), nullptr);

    // Backgrounds also stand last business first. Only the closing business 6 draws from the end
    // list; businesses 5 to 0 take the plain entry of their own index.
    const std::vector<std::string> wantBg = {"BgEnd0(Clone)", "Bg5(Clone)", "Bg4(Clone)", "Bg3(Clone)",
                                             "Bg2(Clone)",    "Bg1(Clone)", "Bg0(Clone)"};
    EXPECT_EQ(MapLists::Names(map.bgContainer), wantBg);
}

TEST(MapPanelListsTest, ATopBusinessAtTheEndTakesTheFenceAndCleanGroundBelowIt) {
    MapLists map;
    map.Build(Season(8, {7}));
    ASSERT_EQ(map.panels->mapPanelList().size(), 8u);
    const MapScreenPanelList::Panel& top = map.panels->mapPanelList()[7];
    EXPECT_EQ(top.panelType, MapPanelLayout::PANEL_TYPE_TOP_BUSINESS);
    // Index 7 is odd, hence left, and a left-facing top business takes entry 3 of the end list.
    // The right-facing one would be entry 2.
    EXPECT_EQ(top.orientation, O::Left);
    EXPECT_EQ(top.node->name(), "EndPanel3(Clone)");
    // Business 6 is not the last, so it is a normal panel.
    EXPECT_EQ(map.panels->mapPanelList()[6].panelType, MapPanelLayout::PANEL_TYPE_NORMAL);
    EXPECT_EQ(map.panels->mapPanelList()[6].node->name(), "Panel6(Clone)");

    // Two end pieces appear here: BgEnd5 under top business 7 and BgEnd2 under business 6, the
    // first plain one below it. Business 6 thus has a normal panel but an end background, and not
    // the BgEnd0 it gets when it closes the map itself.
    const std::vector<std::string> wantBg = {"BgEnd5(Clone)", "BgEnd2(Clone)", "Bg5(Clone)", "Bg4(Clone)",
                                             "Bg3(Clone)",    "Bg2(Clone)",    "Bg1(Clone)", "Bg0(Clone)"};
    EXPECT_EQ(MapLists::Names(map.bgContainer), wantBg);
}

TEST(MapPanelListsTest, ChoicesForEachPositionOfASeason) {
    struct Case {
        size_t index, count;
        bool top;
        int type;
        O side;
        BlueprintList list;
        int entry;
    };
    // A top business takes the end list wherever it stands, as index 2 of 4 shows; otherwise only
    // the last business closes the map. Entry -1 means the choice fixes no entry, and the panel
    // list then uses the number of panels already in the container.
    const Case cases[] = {
        {0, 1, false, MapPanelLayout::PANEL_TYPE_END, O::Right, BlueprintList::Plain, 2},
        {1, 2, false, MapPanelLayout::PANEL_TYPE_END, O::Left, BlueprintList::Plain, 1},
        {2, 4, true, MapPanelLayout::PANEL_TYPE_TOP_BUSINESS, O::Right, BlueprintList::End, 2},
        {3, 4, true, MapPanelLayout::PANEL_TYPE_TOP_BUSINESS, O::Left, BlueprintList::End, 3},
        {3, 5, false, MapPanelLayout::PANEL_TYPE_NORMAL, O::Left, BlueprintList::Plain, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "business " << c.index << " of " << c.count);
        const MapPanelLayout::PanelChoice got = MapPanelLayout::ChoosePanel(c.index, c.count, c.top);
        EXPECT_EQ(got.panelType, c.type);
        EXPECT_EQ(got.orientation, c.side);
        EXPECT_EQ(got.list, c.list);
        EXPECT_EQ(got.index, c.entry);
    }
    // Dirt on the right when the first plain business from the top stands at an odd index.
    const auto pieces = MapPanelLayout::ChooseBackgrounds({false, false});
    // Pieces come out last business first, so pieces[0] belongs to index 1 and pieces[1] to index
    // 0.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].business, 1u);
    EXPECT_EQ(pieces[0].index, MapPanelLayout::PANEL_BG_END_DIRT_RIGHT);
    EXPECT_EQ(pieces[1].list, BlueprintList::Plain);
}

TEST(MapPanelListsTest, ASkippedPanelShiftsTheNormalIndexOfEveryLaterPanel) {
    MapLists map;
    map.end = List("EndPanel", 4, {3});
    map.Build(Season(5, {1}));
    // Panel2 appears twice for different reasons: business 3 finds two panels in the container,
    // while business 4 is last and right-facing, which fixes entry 2. Sides still follow the
    // season index, so the gap does not flip business 2 to the left.
    const std::vector<std::string> want = {"Business0 Right Panel0(Clone)", "Business2 Right Panel1(Clone)",
                                           "Business3 Left Panel2(Clone)", "Business4 Right Panel2(Clone)"};
    // Top business 1 found an empty entry and has no panel; business 2 then
    // takes entry 1, as the container holds one panel.
    EXPECT_EQ(map.setups, want);
}

TEST(MapPanelListsTest, ShortOrEmptyContentBuildsWhatItCanAndLogs) {
    Engine::Testing::LogCapture log;
    MapLists map;
    map.normal = List("Panel", 4);
    map.bg = List("Bg", 3, {1});
    map.Build(Season(7));
    // Panels 0..3 from entries 0..3, 4 and 5 have no entry, 6 is the end panel (entry 2).
    EXPECT_EQ(map.panels->mapPanelList().size(), 5u);
    EXPECT_EQ(map.panels->mapPanelList().back().node->name(), "Panel2(Clone)");
    // Plain pieces 5, 4, 3 and the empty 1 are missing.
    EXPECT_EQ(MapLists::Names(map.bgContainer),
              (std::vector<std::string>{"BgEnd0(Clone)", "Bg2(Clone)", "Bg0(Clone)"}));
    // Business 4 finds four panels in the container and asks for entry 4, one past the end of the
    // list. A missing blueprint is logged and skipped, and the build goes on to the end panel.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no panel blueprint 4 for Business4"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no background blueprint 1 for business 1"));

    // An empty season is valid input: both Setups run with nothing to place, and what the earlier
    // season left must go.
    map.Build({});
    EXPECT_TRUE(map.panels->mapPanelList().empty());
    EXPECT_TRUE(map.backgrounds->mapPanelBGList().empty());
    map.scene.driver.Step();
    EXPECT_EQ(map.panelContainer->childCount(), 0u);
    EXPECT_EQ(map.bgContainer->childCount(), 0u);
}

TEST(MapPanelListsTest, ARebuildReplacesEveryPanelAtOnce) {
    MapLists map;
    map.Build(Season(3));
    map.Build(Season(2));
    // No frame is stepped between the builds, so the old panels must already be out of the
    // container. Normal entries are counted from its children, and three leftovers would give
    // business 0 entry 3 instead of Panel0.
    EXPECT_EQ(map.panelContainer->childCount(), 2u);
    EXPECT_EQ(map.bgContainer->childCount(), 2u);
    EXPECT_EQ(MapLists::Names(map.panelContainer),
              (std::vector<std::string>{"Panel1(Clone)", "Panel0(Clone)"}));
}

}  // namespace

}  // namespace map_panel_lists_test
