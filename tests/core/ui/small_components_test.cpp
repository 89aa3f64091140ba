// The single-purpose components: sizing to children, cover-fitting a picture,
// the text pill, the aspect scaler, the screen-size watcher, the platform
// activators and the drag threshold.

#include <gtest/gtest.h>

#include <memory>

#include "core/ui/AdaptiveEventSystemDragThreshold.h"
#include "core/ui/CanvasScaleOffsetter.h"
#include "core/ui/ImageScaler.h"
#include "core/ui/PlatformDependentActivatorBase.h"
#include "core/ui/ResizeToChildren.h"
#include "core/ui/ScreenSizeManager.h"
#include "core/ui/StringPillHorizontalExpander.h"
#include "core/ui/SurviveSceneLoads.h"
#include "engine/Device.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Input.h"
#include "engine/ui/Layout.h"
#include "tests/engine/ui/UiTestScene.h"

namespace small_components_test {

using namespace Engine;

// The maximum is taken for width and height separately, so the result may match no single child:
// 100 comes from A (100 by 40) and 60 from B (80 by 60).
TEST(ResizeToChildrenTest, TakesTheLargestChildSizeForTheChosenSizes) {
    UiTest::Scene scene;
    RectTransform* rect = scene.Rect("Box", nullptr, {10, 10});
    auto* own = rect->node()->AddComponent<LayoutElement>();
    auto* other = scene.Rect("Other", nullptr, {10, 10})->node()->AddComponent<LayoutElement>();
    auto* resize = rect->node()->AddComponent<ResizeToChildren>();
    resize->_setPreferredWidth = resize->_setMinHeight = true;
    resize->_alsoResizeElements = {other};
    scene.driver.Step();
    // Without children the size is 0 by 0, and that zero is written to the chosen sizes too, not
    // skipped.
    EXPECT_EQ(resize->childDimensions(), (Vector2{0, 0}));
    EXPECT_EQ(own->preferredWidth(), 0);

    scene.Rect("A", rect->node(), {100, 40});
    RectTransform* b = scene.Rect("B", rect->node(), {80, 60});
    b->node()->SetActive(false);  // inactive children count too
    scene.driver.Step();
    EXPECT_EQ(resize->childDimensions(), (Vector2{100, 60}));
    EXPECT_EQ(own->preferredWidth(), 100);
    EXPECT_EQ(own->minHeight(), 60);
    // The preferred height was not chosen, so it keeps the value -1.
    EXPECT_EQ(own->preferredHeight(), -1);
    EXPECT_EQ(other->preferredWidth(), 100);
}

// To cover the frame the larger of the two ratios is used. A 200 by 100 picture in a 100 by 100
// frame has ratios 0.5 and 1, so it stays 200 wide, and the 100 left over spills out as 50 on the
// left and 50 on the right.
TEST(ImageScalerTest, CoversTheRectangleCentred) {
    struct Case {
        Vector2 picture;
        Vector2 wantMin, wantMax;
    };
    const Case cases[] = {
        {{200, 100}, {-50, 0}, {50, 0}},
        {{100, 200}, {0, -50}, {0, 50}},
        {{100, 100}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        UiTest::Scene scene;
        RectTransform* frame = scene.Rect("Frame", nullptr, {100, 100});
        RectTransform* picture = scene.Rect("Picture", frame->node(), {0, 0});
        // Stretching ties the picture's edges to the frame's, so the offsets checked below measure
        // the overflow directly and zero means an exact fit.
        picture->Stretch();
        auto* image = picture->node()->AddComponent<Image>();
        auto sprite = std::make_shared<Sprite>();
        // The scaler gets the picture's dimensions from the sprite's metadata, so no real pixels
        // are needed here.
        sprite->metadata = {{"width", c.picture.x}, {"height", c.picture.y}};
        image->SetSprite(sprite);
        auto* scaler = frame->node()->AddComponent<ImageScaler>();
        scaler->_imageTransform = picture;
        scaler->_image = image;
        scaler->Scale();
        EXPECT_EQ(picture->offsetMin(), c.wantMin) << c.picture.x;
        EXPECT_EQ(picture->offsetMax(), c.wantMax) << c.picture.x;
    }
}

TEST(StringPillHorizontalExpanderTest, FollowsTheTextWidthEveryFrame) {
    UiTest::Scene scene;
    RectTransform* pill = scene.Rect("Pill", nullptr, {10, 60});
    // The label is far wider than its text. A pill that followed the label's rectangle instead of
    // the text bounds would miss the expected width.
    RectTransform* label = scene.Rect("Label", pill->node(), {1000, 60});
    auto* text = label->node()->AddComponent<RichText>();
    text->SetText("1234");
    auto* expander = pill->node()->AddComponent<StringPillHorizontalExpander>();
    expander->_pillText = text;
    expander->_pillImageLayoutRect = pill;
    expander->_pillImageAdditionalWidth = 40;
    scene.driver.Step();
    EXPECT_FLOAT_EQ(pill->sizeDelta().x, text->textBounds().width + 40);
    // Just the width is driven; the height keeps the 60 it was created with.
    EXPECT_FLOAT_EQ(pill->sizeDelta().y, 60);
    text->SetText("12345678");
    scene.driver.Step();
    EXPECT_FLOAT_EQ(pill->sizeDelta().x, text->textBounds().width + 40);
}

TEST(CanvasScaleOffsetterTest, ScalesByTheScreenAgainstTheReference) {
    struct Case {
        int width, height;
        float factor;
    };
    // The factors equal the screen's height over width divided by 1920 / 1080. For 1536 by 2048
    // that is 1.3333 / 1.7778 = 0.75, and for 1080 by 2340 it is 2340 / 1920 = 1.21875. A width of
    // 0 gives 1, leaving the size unchanged instead of dividing by zero.
    const Case cases[] = {{1080, 2340, 1.21875f}, {1080, 1920, 1}, {1536, 2048, 0.75f}, {0, 1920, 1}};
    for (const Case& c : cases) {
        UiTest::Scene scene;
        // The screen facts must be in place before Apply, which works out the size in that one
        // call.
        Device::facts().screenWidth = c.width;
        Device::facts().screenHeight = c.height;
        RectTransform* rect = scene.Rect("Panel", nullptr, {400, 200});
        rect->node()->AddComponent<Utilities::CanvasScaleOffsetter>()->Apply();
        EXPECT_FLOAT_EQ(rect->sizeDelta().x, 400 * c.factor) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(rect->sizeDelta().y, 200 * c.factor) << c.width << "x" << c.height;
    }
}

// The first manager becomes the instance and survives scene loads. A second one neither replaces
// it nor reports changes, even to its own listeners.
TEST(ScreenSizeManagerTest, ReportsChangesOnlyToListeners) {
    UiTest::Scene scene;
    Node* first = Node::Create("Sizes");
    auto* manager = first->AddComponent<ScreenSizeManager>();
    auto* passive = Node::Create("Second")->AddComponent<ScreenSizeManager>();
    EXPECT_EQ(ScreenSizeManager::Instance(), manager);
    EXPECT_TRUE(first->surviveSceneLoads());
    // These frames run before the subscription, so the manager has taken in the starting size and
    // a new listener is not told of it as a change.
    scene.driver.Step(3);
    int changes = 0;
    Subscription heard = manager->OnSizeChanged.Subscribe([&] { ++changes; });
    scene.driver.Step();
    EXPECT_EQ(changes, 0);  // the size was already seen while nobody listened
    scene.driver.Step(3);
    EXPECT_EQ(changes, 0);
    Device::facts().screenWidth = 1200;
    scene.driver.Step(2);
    // Two frames after the width changed there is still one report, since the new size is
    // remembered once it has been announced.
    EXPECT_EQ(changes, 1);
    int passiveChanges = 0;
    Subscription passiveHeard = passive->OnSizeChanged.Subscribe([&] { ++passiveChanges; });
    Device::facts().screenHeight = 2000;
    scene.driver.Step();
    EXPECT_EQ(passiveChanges, 0);
    manager->Reset();
    EXPECT_EQ(ScreenSizeManager::Instance(), nullptr);
}

// On a listed platform the action is applied; on another one nothing happens, neither the action
// nor its opposite. The iPhone row therefore expects both targets to stay off although its action
// is Activate.
TEST(PlatformDependentActivatorTest, ActsOnlyOnListedPlatforms) {
    struct Case {
        RuntimePlatform platform;
        PlatformDependentActivatorBase::ActionType action;
        bool objectActive, scriptEnabled;
    };
    using A = PlatformDependentActivatorBase::ActionType;
    const Case cases[] = {
        {RuntimePlatform::Android, A::Activate, true, true},
        {RuntimePlatform::Android, A::Deactivate, false, false},
        {RuntimePlatform::IPhonePlayer, A::Activate, false, false},
    };
    for (const Case& c : cases) {
        UiTest::Scene scene;
        Device::facts().platform = c.platform;
        Node* object = Node::Create("Object");
        // On Android the object starts in the opposite of the wanted state, so the check cannot
        // pass unless Run acts. On the unlisted platform it starts inactive and must stay so. The
        // script below follows the same rule.
        object->SetActive(!c.objectActive && c.platform == RuntimePlatform::Android ? true : false);
        Node* holder = Node::Create("Holder");
        // This component merely serves as a script whose enabled flag can be switched.
        auto* script = holder->AddComponent<SurviveSceneLoads>();
        script->SetEnabled(!c.scriptEnabled && c.platform == RuntimePlatform::Android);
        auto* objects = holder->AddComponent<PlatformDependentObjectActivator>();
        objects->_action = c.action;
        objects->_platforms = {RuntimePlatform::Android};
        objects->_objects = {object};
        objects->Run();
        auto* scripts = holder->AddComponent<PlatformDependentScriptActivator>();
        scripts->_action = c.action;
        scripts->_platforms = {RuntimePlatform::Android};
        scripts->_scripts = {script};
        scripts->Run();
        EXPECT_EQ(object->activeSelf(), c.objectActive) << int(c.platform) << int(c.action);
        EXPECT_EQ(script->enabled(), c.scriptEnabled) << int(c.platform) << int(c.action);
    }
}

TEST(AdaptiveEventSystemDragThresholdTest, ScalesWithDensityRoundingHalvesToEven) {
    struct Case {
        float dpi;
        int threshold;
    };
    // The rows fit 0.08 pixels per unit of density. 431.25 gives 34.5 and rounds down to 34, while
    // 443.75 gives 35.5 and rounds up to 36: halves go to the even neighbour. Rounding halves
    // upwards would give 35 in the second row.
    const Case cases[] = {{420, 34}, {431.25f, 34}, {100, 8}, {443.75f, 36}};
    UiTest::Scene scene;
    auto* adaptive = Node::Create("Input")->AddComponent<AdaptiveEventSystemDragThreshold>();
    for (const Case& c : cases) {
        adaptive->UpdatePixelDrag(c.dpi);
        EXPECT_EQ(EventSystem::Get().pixelDragThreshold, c.threshold) << c.dpi;
    }
    // A reference of 0 cannot be divided by, so the update is skipped and the 36 from the last row
    // remains. Had it been applied, 420 would have changed it.
    adaptive->_referenceDPI = 0;
    adaptive->UpdatePixelDrag(420);
    EXPECT_EQ(EventSystem::Get().pixelDragThreshold, 36);
}

}  // namespace small_components_test
