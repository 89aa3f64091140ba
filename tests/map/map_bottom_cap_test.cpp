// The map's bottom cap: which blueprint each content and map mode builds,
// which sprites its pieces and the cabin show, and the faults it reports.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ui/Layout.h"
#include "map/MapBottomCap.h"
#include "tests/ui/ScreenTesting.h"

namespace map_bottom_cap_test {

namespace {

using Sprite = std::shared_ptr<const Engine::Sprite>;

// Each call returns a distinct object, so comparing sprite pointers tells exactly which look, or
// which earlier assignment, a sprite came from.
Sprite NewSprite() {
    return std::make_shared<Engine::Sprite>();
}

// A cap with a layout element and two named pieces (three children with `extra`).
std::shared_ptr<Engine::Blueprint> Cap(const std::string& name, bool extra = false) {
    // The array is opened here and closed only by the final "]}" of the blueprint text, so another
    // child can be appended in between.
    std::string children =
        R"([{"name": "Footer", "id": "footer", "components": [{"$type": "RectTransform"}, {"$type": "Image"}]},
            {"name": "Ocean", "id": "ocean", "components": [{"$type": "RectTransform"}, {"$type": "Image"}]})";
    // This child has no Image and no id, and mapPieces does not mention it. It changes nothing but
    // the child count, from two to three.
    if (extra)
        children += R"(, {"name": "Dock", "components": [{"$type": "RectTransform"}]})";
    // The pieces point at their images by the child's id ("footer"), not by its name ("Footer"),
    // so the two must stay in step with the children above. The layout element's 1080 by 420 is
    // the size the rebuilding test expects to find on the spacer.
    return ScreenTest::MakeBlueprint(name, R"({"name": ")" + name + R"(", "components": [
        {"$type": "RectTransform"},
        {"$type": "LayoutElement", "fields": {"preferredWidth": 1080, "preferredHeight": 420}},
        {"$type": "PiecesBackgroundItemsBottomCap", "fields": {"mapMode": 0, "mapPieces": [
            {"name": 0, "image": {"$node": "footer"}}, {"name": 3, "image": {"$node": "ocean"}}]}}],
        "children": )" + children + "]}");
}

// A map with the nodes the cap works on, and rules that answer from this struct's own fields. The
// rules capture `this` and read the fields when they are called, so a test may change a look or a
// blueprint after construction and before InitializeBottomCap. For the same reason the struct must
// stay where it was built: a copy's rules would still read the first one.
struct BottomCap {
    // Declared first, so it exists before the constructor body needs its canvas and is destroyed
    // after the other members.
    ScreenTest::Scene scene;
    MapBottomCap* cap = nullptr;
    Engine::Node* items = nullptr;
    Engine::LayoutElement* spacer = nullptr;
    Engine::Image *characterBg = nullptr, *underlay = nullptr, *cabin = nullptr;
    // Permanent content takes its look from `configuration`, a time-limited event from `theme`.
    MapBottomCap::CapLook configuration, theme;
    bool hasTheme = true;
    Sprite defaultBg = NewSprite();
    std::shared_ptr<Engine::Blueprint> twoPieces = Cap("TwoPiecesCap");

    BottomCap() {
        // The cap blueprints name PiecesBackgroundItemsBottomCap by its "$type", so the types are
        // registered before any test builds a cap from them.
        MapBottomCap::RegisterType();
        PiecesBackgroundItemsBottomCap::RegisterType();
        Engine::Node* map = Engine::Node::Create("Map", scene.canvas);
        items = Engine::Node::Create("BackgroundItems", map);
        // A child that is there before the cap, so the rebuilding test can see that the cap goes
        // last and that only one cap remains.
        Engine::Node::Create("Panels", items);
        spacer = Engine::Node::Create("BottomMapCap", map)->AddComponent<Engine::LayoutElement>();
        Engine::Node* bg = Engine::Node::Create("MainCharacterBG", map);
        characterBg = bg->AddComponent<Engine::Image>();
        underlay = Engine::Node::Create("Underlay", bg)->AddComponent<Engine::Image>();
        cabin = Engine::Node::Create("Cabin", bg)->AddComponent<Engine::Image>();
        cap = map->AddComponent<MapBottomCap>();
        cap->backgroundItems.Set(items);
        cap->bottomMapCap.Set(spacer);
        cap->mainCharacterBG.Set(bg);
        cap->rules.configuration = [this] { return configuration; };
        // The optional holds a copy of the theme made at each call, so an edit to `theme` shows at
        // the next call and not in a copy already handed out.
        cap->rules.theme = [this] { return hasTheme ? std::optional(theme) : std::nullopt; };
        cap->rules.twoPiecesBackgroundBottomCapBlueprint = [this] { return twoPieces; };
        cap->rules.defaultMapCharacterBG = [this] { return defaultBg; };
        // Both looks get their own sprites, so taking one from the wrong look fails a pointer
        // comparison. The main character background and the cabin underlay stay unset; the tests
        // that need them fill them in.
        for (MapBottomCap::CapLook* look : {&configuration, &theme}) {
            look->bottomMapSpriteFooter = NewSprite();
            look->bottomMapSpriteOcean = NewSprite();
            look->bottomMapSpriteCabin = NewSprite();
        }
        // The two custom caps differ in name so that CapName can tell whose blueprint was built.
        configuration.customBackgroundBottomCapBlueprint = Cap("ConfigurationCustomCap");
        theme.customBackgroundBottomCapBlueprint = Cap("ThemeCustomCap");
        // Comes last, when the nodes exist and the references are set. The cap was handed the
        // MainCharacterBG node but not the Cabin and Underlay images below it, whose sprites the
        // tests watch.
        cap->AssignSceneImages();
    }
    // Gives an empty string when no cap is built, so a missing cap fails the name comparison
    // instead of dereferencing null.
    std::string CapName() const {
        Engine::Node* built = cap->backgroundItemsBottomMapCap();
        return built != nullptr ? built->name() : "";
    }
};

TEST(MapBottomCapTest, TheContentAndMapModeChooseTheCapAndItsSprites) {
    struct Case {
        const char* name;
        UserDataContent content;
        MapMode mode;
        bool aFrame;
        const char* cap;
        // `piecesFromTheme` picks the look whose sprites are expected, `cabinActive` is the state
        // of the scene's cabin node, and `cabinSet` tells whether its sprite is replaced or kept.
        bool piecesFromTheme, cabinActive, cabinSet;
    } cases[] = {
        {"permanent, two pieces", UserDataContent::Permanent, MapMode::TwoPieces, false, "TwoPiecesCap",
         false, true, true},
        // The event's two-pieces cap is the configuration's blueprint with the theme's sprites.
        {"event, two pieces", UserDataContent::TimeLimitedEvent, MapMode::TwoPieces, false, "TwoPiecesCap",
         true, true, true},
        {"permanent, custom", UserDataContent::Permanent, MapMode::Custom, false, "ConfigurationCustomCap",
         false, true, true},
        // A cabin drawn into the cap: the scene's cabin is off and keeps its sprite.
        {"permanent, custom, a-frame", UserDataContent::Permanent, MapMode::Custom, true,
         "ConfigurationCustomCap", false, false, false},
        {"event, custom, a-frame", UserDataContent::TimeLimitedEvent, MapMode::Custom, true, "ThemeCustomCap",
         true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BottomCap b;
        // A reference, so the mode and the a-frame flag land in the field the rule reads. The
        // other look keeps its defaults, which means a cap that asked the wrong look would build
        // the wrong thing.
        MapBottomCap::CapLook& look = c.content == UserDataContent::Permanent ? b.configuration : b.theme;
        look.mapMode = c.mode;
        look.inBuiltInBottomCapBlueprintAFrame = c.aFrame;
        // A sprite that belongs to neither look: finding it afterwards proves the cabin was left
        // alone.
        const Sprite oldCabin = NewSprite();
        b.cabin->SetSprite(oldCabin);
        b.cap->InitializeBottomCap(c.content);
        // A node built from a blueprint carries the blueprint's name with "(Clone)" added, as in
        // "TwoPiecesCap(Clone)".
        EXPECT_EQ(b.CapName(), std::string(c.cap) + "(Clone)");
        const MapBottomCap::CapLook& sprites = c.piecesFromTheme ? b.theme : b.configuration;
        EXPECT_EQ(b.cabin->node()->activeSelf(), c.cabinActive);
        EXPECT_EQ(b.cabin->sprite(), c.cabinSet ? sprites.bottomMapSpriteCabin : oldCabin);
        Engine::Image* footer = b.cap->bottomMapImageFooter.Get();
        Engine::Image* ocean = b.cap->bottomMapImageOcean.Get();
        // The custom blueprints also contain a Footer and an Ocean piece, so the null references
        // show that the mode decides here, not the lack of pieces.
        if (c.mode == MapMode::Custom) {
            EXPECT_EQ(footer, nullptr);
            EXPECT_EQ(ocean, nullptr);
            continue;
        }
        // The lines below dereference both images. A failed assertion leaves the whole test, so
        // the remaining cases are not run either.
        ASSERT_NE(footer, nullptr);
        ASSERT_NE(ocean, nullptr);
        EXPECT_EQ(footer->node()->name(), "Footer");
        EXPECT_EQ(footer->sprite(), sprites.bottomMapSpriteFooter);
        EXPECT_EQ(ocean->sprite(), sprites.bottomMapSpriteOcean);
    }
}

// Builds a permanent cap and then an event cap on the same map, and checks that the second takes
// the first one's place instead of joining it.
TEST(MapBottomCapTest, RebuildingReplacesTheCapAndTheSpacerTakesItsSize) {
    BottomCap b;
    b.cap->InitializeBottomCap(UserDataContent::Permanent);
    Engine::Node* first = b.cap->backgroundItemsBottomMapCap();
    ASSERT_NE(first, nullptr);
    // The cap is the last child, after Panels.
    EXPECT_EQ(b.items->GetChild(b.items->childCount() - 1), first);
    EXPECT_FLOAT_EQ(b.spacer->preferredWidth(), 1080);
    EXPECT_FLOAT_EQ(b.spacer->preferredHeight(), 420);
    // The configuration names no main character background, so the default stands in. The event's
    // theme names one below, and it wins.
    EXPECT_EQ(b.characterBg->sprite(), b.defaultBg);
    b.theme.mainCharacterBG = NewSprite();
    b.cap->InitializeBottomCap(UserDataContent::TimeLimitedEvent);
    // The frame step lets the removal of the first cap finish before the children are counted.
    b.scene.driver.Step();
    // `first` may be gone by now, so it serves just as an address to compare and is not
    // dereferenced.
    EXPECT_NE(b.cap->backgroundItemsBottomMapCap(), first);
    // Panels and one cap. Had the first cap stayed, there would be three.
    EXPECT_EQ(b.items->childCount(), 2u);
    EXPECT_EQ(b.characterBg->sprite(), b.theme.mainCharacterBG);
}

// The theme's underlay counts only for event content: with both present, permanent content still
// expects the configuration's. An event whose theme has none falls back to the configuration.
TEST(MapBottomCapTest, TheCabinUnderlayPrefersTheThemeAndIsClearedWhenNoneExists) {
    struct Case {
        UserDataContent content;
        bool configurationUnderlay, themeUnderlay;
        int expected;  // 0 none, 1 configuration, 2 theme
    } cases[] = {
        {UserDataContent::Permanent, true, true, 1},
        {UserDataContent::TimeLimitedEvent, true, true, 2},
        {UserDataContent::TimeLimitedEvent, true, false, 1},
        {UserDataContent::Permanent, false, false, 0},
        {UserDataContent::TimeLimitedEvent, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.content)) + std::to_string(c.expected));
        BottomCap b;
        if (c.configurationUnderlay)
            b.configuration.bottomMapSpriteCabinUnderlay = NewSprite();
        if (c.themeUnderlay)
            b.theme.bottomMapSpriteCabinUnderlay = NewSprite();
        // Starts with some sprite in place, so the cases that expect none prove that it is cleared
        // and not merely never set.
        b.underlay->SetSprite(NewSprite());
        b.cap->InitializeBottomCap(c.content);
        const Sprite expected = c.expected == 0   ? nullptr
                                : c.expected == 1 ? b.configuration.bottomMapSpriteCabinUnderlay
                                                  : b.theme.bottomMapSpriteCabinUnderlay;
        EXPECT_EQ(b.underlay->sprite(), expected);
        // An image without a sprite is made fully transparent, and an underlay that has one is
        // made opaque.
        EXPECT_FLOAT_EQ(b.underlay->color.a, c.expected == 0 ? 0.0f : 1.0f);
    }
}

// The footer and ocean images are assigned only when the cap has exactly two children. The cabin
// does not depend on that count and still gets its sprite.
TEST(MapBottomCapTest, ATwoPiecesCapWithOtherThanTwoChildrenGetsNoPieceSprites) {
    BottomCap b;
    // Replaced before the cap is built; the rule reads this field when it is asked.
    b.twoPieces = Cap("ThreeChildren", true);
    b.cap->InitializeBottomCap(UserDataContent::Permanent);
    EXPECT_EQ(b.cap->bottomMapImageFooter.Get(), nullptr);
    EXPECT_EQ(b.cap->bottomMapImageOcean.Get(), nullptr);
    EXPECT_EQ(b.cabin->sprite(), b.configuration.bottomMapSpriteCabin);
}

TEST(MapBottomCapTest, FourPiecesAndMissingCapsAreReported) {
    BottomCap b;
    b.configuration.mapMode = MapMode::FourPieces;
    // Caught by hand instead of with EXPECT_THROW, because the message must also name the
    // offending `mapMode`.
    try {
        b.cap->InitializeBottomCap(UserDataContent::Permanent);
        ADD_FAILURE() << "four pieces built a cap";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("mapMode"), std::string::npos);
    }
    // Setting the sprites directly refuses the mode as well, without going through
    // InitializeBottomCap.
    EXPECT_THROW(b.cap->SetBottomMapCapSprites(UserDataContent::Permanent, MapMode::FourPieces),
                 std::out_of_range);
    // No cap built yet: the references are left alone and the fault is logged.
    b.cap->bottomMapImageFooter.Set(b.cabin);
    // The cabin image set above is a marker: if the call cleared or reassigned the footer
    // reference, the comparison below would fail.
    b.cap->UpdateBottomMapCapReferences(MapMode::TwoPieces);
    EXPECT_EQ(b.cap->bottomMapImageFooter.Get(), b.cabin);
    // Either log type will do; the test fixes the text of the message, not its severity.
    EXPECT_TRUE(b.scene.log.Contains(Engine::LogType::Exception, "_backgroundItemsBottomMapCap is null") ||
                b.scene.log.Contains(Engine::LogType::Error, "_backgroundItemsBottomMapCap is null"));
}

}  // namespace

}  // namespace map_bottom_cap_test
