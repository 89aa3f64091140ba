// Which taps land where: the clickability rules, toggles, the back key and
// handlers that tear down what raised them.

#include <functional>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Time.h"
#include "engine/testing/UiInput.h"
#include "engine/ui/Input.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "tests/engine/ui/UiTestScene.h"

namespace input_test {

using namespace Engine;

namespace {

// Two overlapping buttons around the screen's centre, with a click counter for each. Behind covers
// x 340 to 740 and y 760 to 1160; Front covers x 440 to 640 and y 910 to 1010. The click handlers
// capture this, so a Screen must not be copied or moved.
struct Screen {
    UiTest::Scene scene;
    Testing::UiInput input{scene.driver};
    Button* behind = nullptr;
    Button* front = nullptr;
    int behindClicks = 0, frontClicks = 0;
    Subscription behindHeard, frontHeard;

    // The Image on the button's own node is what a tap hits; the Button reacts to it. Without a
    // raycast target the tap passes through to whatever lies beneath.
    Button* MakeButton(const char* name, Node* parent, Vector2 size) {
        RectTransform* rect = scene.Rect(name, parent, size);
        rect->node()->AddComponent<Image>();
        return rect->node()->AddComponent<Button>();
    }

    // The order of creation matters: Front is the later sibling, so it is drawn above Behind and
    // is hit first.
    Screen() {
        behind = MakeButton("Behind", nullptr, {400, 400});
        front = MakeButton("Front", nullptr, {200, 100});
        behindHeard = behind->onClick.Subscribe([this] { ++behindClicks; });
        frontHeard = front->onClick.Subscribe([this] { ++frontClicks; });
    }
};

// Lies inside both buttons, so the result depends on the rules and not on where the tap is.
const Vector2 kCentre{540, 960};

// One change to a fresh Screen, one tap, and the clicks each button must then have counted.
struct ClickCase {
    const char* name;
    std::function<void(Screen&)> arrange;
    Vector2 tap;
    int front, behind;
};

// Expected counts of 0, 0 mean that the tap was swallowed or hit nothing, while 0, 1 means that it
// passed Front and reached Behind. The second case taps at x 690, beyond Front's edge at 640 but
// within Behind's at 740.
const ClickCase kClickCases[] = {
    {"the top button takes the tap", [](Screen&) {}, kCentre, 1, 0},
    {"outside the top button the one beneath does", [](Screen&) {}, {540 + 150, 960}, 0, 1},
    {"outside both, nothing", [](Screen&) {}, {100, 100}, 0, 0},
    {"a button that is not interactable swallows the tap", [](Screen& s) { s.front->SetInteractable(false); },
     kCentre, 0, 0},
    {"an inactive button lets it through", [](Screen& s) { s.front->node()->SetActive(false); }, kCentre, 0,
     1},
    {"a disabled button component swallows it, as its image takes it",
     [](Screen& s) { s.front->SetEnabled(false); }, kCentre, 0, 0},
    {"an image that is no raycast target lets it through",
     [](Screen& s) { s.front->node()->GetComponent<Image>()->raycastTarget = false; }, kCentre, 0, 1},
    {"a group that is not interactable swallows it",
     [](Screen& s) { s.front->node()->AddComponent<CanvasGroup>()->interactable = false; }, kCentre, 0, 0},
    {"a group that does not block raycasts lets it through",
     [](Screen& s) { s.front->node()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, kCentre, 0, 1},
    {"a group above both that ignores nothing makes both deaf",
     [](Screen& s) { s.scene.root->AddComponent<CanvasGroup>()->interactable = false; }, kCentre, 0, 0},
    {"a blocker drawn above takes it and does nothing",
     [](Screen& s) {
         // Stretched over its whole parent and added last, so it lies above both buttons. Its
         // half-transparent colour does not matter to the hit.
         RectTransform* blocker = s.scene.Rect("Blocker", nullptr, {0, 0});
         blocker->Stretch();
         blocker->node()->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
     },
     kCentre, 0, 0},
    {"a layer sorted above takes the tap, which goes up to its parent's button",
     [](Screen& s) {
         // Under the button beneath, so the hierarchy alone would draw it below the front one.
         RectTransform* overlay = s.scene.Rect("Overlay", s.behind->node(), {200, 100});
         auto* canvas = overlay->node()->AddComponent<Canvas>();
         // The sorting override lifts this canvas above Front although its node hangs under
         // Behind. It has no button of its own, so the click climbs to Behind.
         canvas->overrideSorting = true;
         canvas->sortingOrder = 5;
         // A canvas with its own sorting needs its own raycaster to be hit, as the next case shows
         // by leaving it out.
         overlay->node()->AddComponent<GraphicRaycaster>();
         overlay->node()->AddComponent<Image>();
     },
     kCentre, 0, 1},
    {"a canvas without a raycaster is not hit",
     [](Screen& s) {
         // Larger than both buttons and sorted above them: if it were hit, neither would count a
         // click. Front's click shows that the tap went past it.
         RectTransform* overlay = s.scene.Rect("Overlay", nullptr, {800, 800});
         auto* canvas = overlay->node()->AddComponent<Canvas>();
         canvas->overrideSorting = true;
         canvas->sortingOrder = 5;
         overlay->node()->AddComponent<Image>();
     },
     kCentre, 1, 0},
    {"a mask hides the part of the button outside it",
     [](Screen& s) {
         // The mask is centred at x 340 and spans 290 to 390. Front ends up centred at 540 and
         // spans 440 to 640, wholly outside it, so a tap at 540 goes to Behind.
         RectTransform* mask = s.scene.Rect("Mask", nullptr, {100, 100}, {-200, 0});
         mask->node()->AddComponent<RectMask2D>();
         s.front->node()->SetParent(mask->node());
         // The button's centre lies 200 to the right of the mask's.
         s.front->rectTransform()->SetAnchoredPosition({200, 0});
     },
     kCentre, 0, 1},
};

class ClickCases : public ::testing::TestWithParam<ClickCase> {};

// The frame after arrange lets the changes take effect before the tap is aimed at them.
TEST_P(ClickCases, TheTapLandsWhereTheRulesSay) {
    const ClickCase& c = GetParam();
    Screen screen;
    c.arrange(screen);
    screen.scene.driver.Step();
    screen.input.Tap(c.tap);
    EXPECT_EQ(screen.frontClicks, c.front);
    EXPECT_EQ(screen.behindClicks, c.behind);
}

// GoogleTest accepts letters, digits and underscores in a parameter name, so every other character
// becomes an underscore: "outside both, nothing" turns into "outside_both__nothing". Two case
// names that differ just in punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Rules, ClickCases, ::testing::ValuesIn(kClickCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

}  // namespace

// Front sits inside a scroll view, so the same press can end as a scroll or as a click. The
// distance moved decides: 100 units make it a drag and cancel the click, while 4 stay a tap.
TEST(InputTest, APressThatTurnsIntoADragIsNoClick) {
    Screen screen;
    RectTransform* view = screen.scene.Rect("View", nullptr, {400, 400});
    auto* scroll = view->node()->AddComponent<ScrollRect>();
    view->node()->AddComponent<Image>();
    // Taller than the 400 of the view, which gives the list something to scroll.
    RectTransform* content = screen.scene.Rect("Content", view->node(), {400, 1000});
    scroll->content.Set(content);
    screen.front->node()->SetParent(content->node());
    screen.scene.driver.Step();
    screen.input.Drag(kCentre, kCentre + Vector2{0, 100}, 5);
    EXPECT_EQ(screen.frontClicks, 0);
    // Aimed at the node and not at a fixed point, because the first drag may have scrolled the
    // button away from the centre.
    ASSERT_TRUE(screen.input.Drag(screen.front->node(), {0, 4}, 2));  // under the threshold: a tap
    EXPECT_EQ(screen.frontClicks, 1);
}

// Uses the event system directly, so that the pointer goes up far from where it went down with no
// move in between. The release point lies outside both buttons; Front must drop its pressed state
// and still count no click.
TEST(InputTest, AReleaseOffThePressedButtonIsNoClick) {
    Screen screen;
    screen.scene.driver.Step();
    EventSystem::Get().PointerDown(kCentre);
    screen.scene.driver.Step();
    EXPECT_TRUE(screen.front->isPressed());
    EventSystem::Get().PointerUp({100, 100});
    screen.scene.driver.Step();
    EXPECT_FALSE(screen.front->isPressed());
    EXPECT_EQ(screen.frontClicks, 0);
}

// Three handlers hear this click in turn: the Screen's own counter, the one that destroys
// everything, and one after it. The last must still run although the button's tree is being torn
// down.
TEST(InputTest, AClickHandlerMayDestroyTheScreenAndTheOthersStillHearIt) {
    Screen screen;
    int later = 0;
    auto destroyer = screen.front->onClick.Subscribe([&] { Node::Destroy(screen.scene.root); });
    auto after = screen.front->onClick.Subscribe([&] { ++later; });
    screen.scene.driver.Step();
    // A Ref turns false once its node is destroyed, which the raw root pointer could not tell.
    const Ref<Node> root(screen.scene.root);
    screen.input.Tap(kCentre);
    EXPECT_EQ(screen.frontClicks, 1);
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(root);
    screen.input.Tap(kCentre);  // nothing left to hit
    EXPECT_EQ(screen.frontClicks, 1);
}

// Drives the group through its three rules: turning one toggle on turns the other off, the last
// one on cannot be tapped off, and allowSwitchOff lifts that restriction.
TEST(InputTest, TogglesOfAGroupTurnEachOtherOffAndTheLastOneStaysOn) {
    UiTest::Scene scene;
    Testing::UiInput input(scene.driver);
    auto* group = scene.root->AddComponent<ToggleGroup>();
    Toggle* toggles[2];
    Image* checks[2];
    int changes[2] = {0, 0};
    std::vector<Subscription> heard;
    for (int i = 0; i < 2; ++i) {
        // The toggles are centred 200 apart and are 100 wide, so a tap on one cannot touch the
        // other.
        RectTransform* rect =
            scene.Rect("Toggle" + std::to_string(i), nullptr, {100, 100}, {float(i) * 200, 0});
        rect->node()->AddComponent<Image>();
        RectTransform* check = scene.Rect("Check", rect->node(), {50, 50});
        checks[i] = check->node()->AddComponent<Image>();
        // The check mark lies over the toggle's own image and must not take the tap in its place.
        checks[i]->raycastTarget = false;
        toggles[i] = rect->node()->AddComponent<Toggle>();
        toggles[i]->graphic.Set(checks[i]);
        toggles[i]->SetGroup(group);
        // The index is captured by value because the loop variable is gone when the handler runs;
        // the counters are captured by reference and outlive the subscriptions.
        heard.push_back(toggles[i]->onValueChanged.Subscribe([&changes, i](bool) { ++changes[i]; }));
    }
    toggles[0]->SetIsOn(true);
    scene.driver.Step();
    input.Tap(toggles[1]->node());
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(checks[0]->enabled());
    EXPECT_TRUE(checks[1]->enabled());
    input.Tap(toggles[1]->node());  // the only one on: stays on
    EXPECT_TRUE(toggles[1]->isOn());
    // The first toggle changed twice, on by SetIsOn() and off through the group. The second
    // changed once: the tap it refused raised no event.
    EXPECT_EQ(changes[0], 2);
    EXPECT_EQ(changes[1], 1);
    group->allowSwitchOff = true;
    input.Tap(toggles[1]->node());
    EXPECT_FALSE(group->AnyTogglesOn());
}

namespace {
// Counts the updates in which Escape reads as newly pressed, and keeps the frame number of the
// latest one. Polling once per frame is what exposes a key that stays down too long.
class BackKeyListener final : public Component {
public:
    BackKeyListener() { SetUpdateEnabled(true); }
    int heard = 0;
    // Stays at -1 until the key is heard, which cannot be mistaken for a real frame number.
    int64_t frame = -1;

protected:
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape)) {
            ++heard;
            frame = Time::frameCount();
        }
    }
};
}  // namespace

// BackKey() runs a frame itself: the listener has heard the key before the test steps again, and
// in the frame right after the one noted. Three more frames must add nothing.
TEST(InputTest, TheBackKeyIsDownForExactlyOneFrame) {
    UiTest::Scene scene;
    Testing::UiInput input(scene.driver);
    auto* listener = scene.root->AddComponent<BackKeyListener>();
    scene.driver.Step();
    const int64_t before = Time::frameCount();
    input.BackKey();
    EXPECT_EQ(listener->heard, 1);
    EXPECT_EQ(listener->frame, before + 1);
    scene.driver.Step(3);
    EXPECT_EQ(listener->heard, 1);
}

}  // namespace input_test
