// The map screen the game ships, made by the screen manager: what its first
// and later entries do, its rebuilds, and the scrolls and builds it answers
// for its panels.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/SequenceService.h"
#include "data/records/MapConfigurationData.h"
#include "data/records/MapPanelData.h"
#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "engine/Files.h"
#include "engine/ui/Layout.h"
#include "map/GameMapScreen.h"
#include "map/MapBottomCap.h"
#include "map/MapScreenPanelBGList.h"
#include "map/MapScreenPanelList.h"
#include "map/MapScreenTypes.h"
#include "map/MapScroll.h"
#include "tests/support/FakeUserDataService.h"
#include "tests/support/LoadedReference.h"
#include "tests/support/RunningMapServices.h"
#include "tests/ui/ScreenTesting.h"

namespace {

using Moorfield::Services::AssetManagement::AssetReferenceBlueprint;
using Moorfield::Services::AssetManagement::AssetReferenceMapPanelBlueprintList;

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

std::shared_ptr<MapPanelBlueprintList> List(const std::string& prefix, int count) {
    auto list = std::make_shared<MapPanelBlueprintList>();
    for (int i = 0; i < count; ++i)
        list->cachedBlueprints.push_back(ScreenTest::MakeBlueprint(
            prefix + std::to_string(i), R"({"name": ")" + prefix + std::to_string(i) +
                                            R"(", "components": [{"$type": "RectTransform"}]})"));
    return list;
}

struct MapScene {
    ScreenTest::Scene scene;
    Testing::FakeUserDataService player;
    Testing::InstalledPort<ContentMode> content{&player};
    SequenceService* sequences = nullptr;
    std::shared_ptr<MapConfigurationData> config = std::make_shared<MapConfigurationData>();
    std::vector<std::shared_ptr<BusinessData>> season;
    int goalSetups = 0;
    int tradeRefreshes = 0;

    explicit MapScene(int businesses = 7) {
        RegisterMapScreenTypes();
        sequences = Engine::Node::Create("Services")->AddComponent<SequenceService>();
        const auto blueprint = ShippedBlueprint("prefabs/Prefabs/Map/MapScreen.asset");
        EXPECT_NE(blueprint, nullptr);
        scene.screens->_mapScreenBlueprint = Testing::LoadedReference<AssetReferenceBlueprint>(blueprint);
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
        hooks = {};
        hooks.activeBusinesses = [this] { return season; };
        hooks.mapConfiguration = [this] { return config; };
        hooks.setupGoalDisplay = [this] { ++goalSetups; };
        hooks.refreshTrades = [this] { ++tradeRefreshes; };
    }
    ~MapScene() { GameMapScreen::hooks() = {}; }

    GameMapScreen* map() const {
        return dynamic_cast<GameMapScreen*>(scene.screens->ExistingScreen(ScreenID::Map));
    }
    std::vector<std::string> Panels() const {
        std::vector<std::string> names;
        for (const auto& panel : map()->mapBusinessList->mapPanelList())
            names.push_back(panel.node->name());
        return names;
    }
    void Enter(ScreenID id) {
        if (id == ScreenID::Map)
            Testing::SetUpMapScreen(*scene.screens);
        scene.screens->ShowScreen(id);
        scene.driver.Step();
    }
};

TEST(MapScreenTest, TheFirstEntryBuildsTheSeasonAndScrollsToTheStartOnce) {
    MapScene s;
    s.Enter(ScreenID::Map);
    GameMapScreen* map = s.map();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(s.Panels(),
              (std::vector<std::string>{"Panel0(Clone)", "Panel1(Clone)", "Panel2(Clone)", "Panel3(Clone)",
                                        "Panel4(Clone)", "Panel5(Clone)", "Panel2(Clone)"}));
    EXPECT_EQ(map->mapBusinessBGList->mapPanelBGList().size(), 7u);
    EXPECT_EQ(map->mapExtension->preferredHeight(), 240);
    EXPECT_EQ(map->mapScroll->mapCharacterSectionExtension, 240);
    EXPECT_TRUE(map->mapScroll->isScrolling());
    EXPECT_EQ(s.goalSetups, 1);
    s.scene.driver.Advance(3);
    EXPECT_FALSE(map->mapScroll->isScrolling());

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
    s.season.resize(3);
    const int refreshes = s.tradeRefreshes;
    s.player.SetContentMode(UserDataContent::TimeLimitedEvent);
    EXPECT_EQ(s.Panels(), (std::vector<std::string>{"Panel0(Clone)", "Panel1(Clone)", "Panel2(Clone)"}));
    EXPECT_GT(s.tradeRefreshes, refreshes);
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
    cap->rules.theme = [&] { return hasTheme ? std::optional(theme) : std::nullopt; };
    cap->rules.configuration = [] {
        MapBottomCap::CapLook look;
        look.mapMode = MapMode::Custom;
        return look;
    };

    s.player.SetContentMode(UserDataContent::TimeLimitedEvent);
    ASSERT_NE(cap->backgroundItemsBottomMapCap(), nullptr);
    EXPECT_EQ(cap->backgroundItemsBottomMapCap()->name(), "EventCap(Clone)");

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
    BusinessData elsewhere;
    s.map()->ScrollToBusiness(&elsewhere, [&] { ++called; });
    s.map()->ScrollToBusiness(nullptr, [&] { ++called; });
    EXPECT_EQ(called, 2);

    int started = 0, completed = 0;
    auto a = s.map()->onMapScreenSequenceStarted.Subscribe([&] { ++started; });
    auto b = s.map()->onMapScreenSequenceComplete.Subscribe([&] { ++completed; });
    Business business;
    s.map()->ShowBusinessBuild(business);
    EXPECT_TRUE(s.scene.screens->inBusinessSparkleSequence);
    s.scene.driver.Step(2);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(s.scene.screens->inBusinessSparkleSequence);
}

}  // namespace
