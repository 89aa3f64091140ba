// The UI effects on the virtual clock: pulses, growing texts, floating
// elements, curve transitions, grey-scale and sorting layers.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "tests/engine/ui/UiTestScene.h"
#include "ui/AnimatedText.h"
#include "ui/FloatingUI.h"
#include "ui/GrayScaleUI.h"
#include "ui/PulseUI.h"
#include "ui/ScaleTransitionUI.h"
#include "ui/SortLayerAndGRaycastingUI.h"

namespace ui_effects_test {

namespace {

using Engine::Node;

// Reads x alone, which is enough as long as the effects scale evenly.
float ScaleOf(Node* node) {
    return Engine::GetTransform(node)->localScale.x;
}

// A component of type T on a new element, set up by `setup` before it wakes.
template <class T, class Setup>
T* Make(UiTest::Scene& scene, Setup setup, const std::string& name = "Element") {
    Node* node = scene.Rect(name, nullptr, {100, 100})->node();
    // Adding a component to an active node would wake it with its default fields. Staying inactive
    // until `setup` has run also lets `setup` add the image, text or canvas group that the
    // component looks for.
    node->SetActive(false);
    T* component = node->AddComponent<T>();
    setup(*component);
    node->SetActive(true);
    return component;
}

TEST(PulseUITest, ThreePulsesTakeAboutTheirDurationsAndEndAtTheNormalScale) {
    UiTest::Scene scene;
    // One pulse takes 0.2 + 0.1 + 0.2 = 0.5 s, so three take 1.5 s, with the intermediate delays
    // on top. The effect is therefore still running at 1.75 s and over by 2.1 s.
    PulseUI* pulse = Make<PulseUI>(scene, [](PulseUI& p) {
        p._pulseCount = 3;
        p._growDuration = 0.2f;
        p._waitDuration = 0.1f;
        p._shrinkDuration = 0.2f;
        p._intermediateDelay = 0.1f;
        p._maxScale = 2;
    });
    pulse->Play();
    EXPECT_TRUE(pulse->isPlaying());
    // Growing ends at 0.2 s and the hold lasts until 0.3 s, so 0.25 s falls inside the hold.
    scene.driver.Advance(0.25);
    EXPECT_NEAR(ScaleOf(pulse->node()), 2, 1e-3);  // holding at the top of the first pulse
    scene.driver.Advance(1.5);
    EXPECT_TRUE(pulse->isPlaying());
    // Each step ends at the first frame that finds its time used up.
    scene.driver.Advance(0.35);
    EXPECT_FALSE(pulse->isPlaying());
    // An exact comparison: the effect must set the normal scale at its end and not stop at the
    // last interpolated value.
    EXPECT_EQ(ScaleOf(pulse->node()), 1.0f);
}

TEST(PulseUITest, ALoopWithWaitOnStartWaitsTheDelayTwiceBetweenRuns) {
    UiTest::Scene scene;
    // With these values the timeline is: wait until 1 s, pulse until 2 s, delay until 3 s, wait
    // again until 4 s, then the second pulse. The checks fall at 0.9, 1.5, 3.4 and 4.2 s. With a
    // single wait between runs, 3.4 s would already be inside a pulse.
    PulseUI* pulse = Make<PulseUI>(scene, [](PulseUI& p) {
        p._growDuration = 0.5f;
        p._waitDuration = 0;
        p._shrinkDuration = 0.5f;
        p._delay = 1;
        p._maxScale = 2;
        p._loop = true;
        p._waitOnStart = true;
        // The test never calls Play; waking the component starts it.
        p._autoPlay = true;
    });
    scene.driver.Advance(0.9);
    EXPECT_EQ(ScaleOf(pulse->node()), 1.0f);  // the first wait
    scene.driver.Advance(0.6);
    EXPECT_GT(ScaleOf(pulse->node()), 1.5f);  // the first pulse
    scene.driver.Advance(1.9);
    EXPECT_EQ(ScaleOf(pulse->node()), 1.0f);  // 3.4 s: still between the runs
    EXPECT_TRUE(pulse->isPlaying());
    scene.driver.Advance(0.8);
    EXPECT_GT(ScaleOf(pulse->node()), 1.2f);  // 4.2 s: the second run pulses
    // Deactivating the node in the middle of a pulse must stop the loop and put the scale back, or
    // the element would return at an odd size.
    pulse->node()->SetActive(false);
    EXPECT_FALSE(pulse->isPlaying());
    EXPECT_EQ(ScaleOf(pulse->node()), 1.0f);
}

TEST(AnimatedTextTest, GrowsHoldsAndShrinksOnUnscaledTime) {
    UiTest::Scene scene;
    // With scaled time standing still, any growth seen below has to come from unscaled time.
    Engine::Time::SetTimeScale(0);
    AnimatedText* text = Make<AnimatedText>(scene, [](AnimatedText& t) {
        t.node()->AddComponent<Engine::RichText>();
        t._growDuration = 0.5f;
        t._waitDuration = 0.5f;
        t._shrinkDuration = 0.5f;
        t._maxScale = 3;
    });
    text->UpdateText("+5", true);
    EXPECT_EQ(text->GetComponent<Engine::RichText>()->text(), "+5");
    // Halfway through growing from 1 to 3 the scale is near 2; the wide limits leave room for the
    // frame step.
    scene.driver.Advance(0.25);
    const float growing = ScaleOf(text->node());
    EXPECT_GT(growing, 1.5f);
    EXPECT_LT(growing, 2.5f);
    // Now at 0.75 s, inside the hold from 0.5 to 1 s, where the scale is exactly the maximum.
    scene.driver.Advance(0.5);
    EXPECT_EQ(ScaleOf(text->node()), 3.0f);
    scene.driver.Advance(0.8);
    EXPECT_EQ(ScaleOf(text->node()), 1.0f);
    Engine::Time::SetTimeScale(1);
    // With false as the second argument no animation is asked for, and the call returns false.
    EXPECT_FALSE(text->UpdateText("+6", false));
}

TEST(FloatingUITest, FloatsToItsDestinationAndADisableReturnsItToTheStart) {
    UiTest::Scene scene;
    // The start position and alpha are set before the component wakes, because these are the
    // values that a disable has to bring back.
    FloatingUI* floating = Make<FloatingUI>(scene, [](FloatingUI& f) {
        f.GetComponent<Engine::RectTransform>()->SetAnchoredPosition({10, 20});
        f.node()->AddComponent<Engine::CanvasGroup>()->alpha = 0.8f;
        f._duration = 1;
        f._destination = {110, 220};
        f._alphaDestination = 0;
    });
    auto* rect = floating->GetComponent<Engine::RectTransform>();
    auto* group = floating->GetComponent<Engine::CanvasGroup>();
    floating->Play();
    scene.driver.Advance(0.5);
    // Halfway from 10 to 110 is 60, and halfway from alpha 0.8 to 0 is 0.4. The tolerances allow
    // for 0.03 s of movement.
    EXPECT_NEAR(rect->anchoredPosition().x, 60, 3);
    EXPECT_NEAR(group->alpha, 0.4f, 0.03f);
    floating->node()->SetActive(false);
    // The return is exact and immediate, with no frame run after the node is deactivated.
    EXPECT_EQ(rect->anchoredPosition(), (Engine::Vector2{10, 20}));
    EXPECT_EQ(group->alpha, 0.8f);

    floating->node()->SetActive(true);
    floating->Play();
    // Past the duration of 1 s, the values must equal the destination itself and not the last step
    // before it.
    scene.driver.Advance(1.1);
    EXPECT_EQ(rect->anchoredPosition(), (Engine::Vector2{110, 220}));
    EXPECT_EQ(group->alpha, 0.0f);
}

TEST(ScaleTransitionUITest, AShrinkReplacesAGrowAndStartsFromTheDownCurve) {
    UiTest::Scene scene;
    // The curves begin and end at different scales, so each value shows which curve is in use: up
    // runs from 0.5 to 1.5, down from 1.2 to 0.2.
    ScaleTransitionUI* transition = Make<ScaleTransitionUI>(scene, [](ScaleTransitionUI& s) {
        s._fadeDuration = 1;
        s._scaleUpCurve = Engine::AnimationCurve::Linear(0, 0.5f, 1, 1.5f);
        s._scaleDownCurve = Engine::AnimationCurve::Linear(0, 1.2f, 1, 0.2f);
    });
    transition->Grow();
    // Grow applies the start of its curve at once, before a frame has run. Half a second later the
    // curve gives 0.5 + 0.5 = 1.
    EXPECT_NEAR(ScaleOf(transition->node()), 0.5f, 1e-4);
    scene.driver.Advance(0.5);
    const float midway = ScaleOf(transition->node());
    EXPECT_GT(midway, 0.8f);
    EXPECT_LT(midway, 1.2f);
    transition->Shrink();
    // Shrink does not continue from the current scale of about 1 but jumps to its own start at
    // 1.2.
    EXPECT_NEAR(ScaleOf(transition->node()), 1.2f, 1e-4);
    scene.driver.Advance(1.1);
    // Had the grow kept running beside the shrink, the scale could have finished at 1.5 instead.
    EXPECT_NEAR(ScaleOf(transition->node()), 0.2f, 1e-4);
}

// Makes a new material at each call, so a test that wants two elements to share one has to keep
// the result, as `shared` does below.
std::shared_ptr<Engine::Material> GreyMaterial() {
    auto material = std::make_shared<Engine::Material>();
    material->shader = std::make_shared<Engine::Shader>();
    return material;
}

float AmountOf(Engine::Image* image) {
    // The amount in a material is clamped to 0 to 1, so -1 cannot be confused with a real one and
    // means that the image has no material.
    return image->material ? image->material->GetFloat(GrayScaleUI::kAmountProperty) : -1.0f;
}

TEST(GrayScaleUITest, EachImageGetsItsOwnCopyAndTheAmountIsClampedOnlyInTheMaterial) {
    UiTest::Scene scene;
    const auto shared = GreyMaterial();
    auto greyed = [&](const std::string& name) {
        return Make<GrayScaleUI>(
            scene,
            [&](GrayScaleUI& g) {
                g.node()->AddComponent<Engine::Image>();
                g._materialOverride = shared;
                g._grayScaleAmount = 0.5f;
            },
            name);
    };
    GrayScaleUI* first = greyed("First");
    GrayScaleUI* second = greyed("Second");
    auto* firstImage = first->GetComponent<Engine::Image>();
    auto* secondImage = second->GetComponent<Engine::Image>();
    // The component works on a copy. Writing the amount into `shared` itself would grey every
    // image that uses it.
    EXPECT_NE(firstImage->material, shared);
    EXPECT_NE(firstImage->material, secondImage->material);
    EXPECT_EQ(AmountOf(firstImage), 0.5f);

    first->SetGrayScale(1.7f);
    // The field keeps the 1.7 it was given, while the material receives 1.
    EXPECT_EQ(first->_grayScaleAmount, 1.7f);
    EXPECT_EQ(AmountOf(firstImage), 1.0f);
    EXPECT_EQ(AmountOf(secondImage), 0.5f);
    first->SetGrayScale(-3);
    EXPECT_EQ(AmountOf(firstImage), 0.0f);

    // Destroys the component and not its node, so the image lives on and has to be given its
    // default material back.
    Node::Destroy(first);
    scene.driver.Step();
    EXPECT_EQ(firstImage->material, nullptr);  // the default material again
}

TEST(GrayScaleUITest, AFailedSetUpIsLoggedAndTriedAgainAtTheFirstFrame) {
    UiTest::Scene scene;
    Engine::Testing::LogCapture log;
    // There is no image on the node yet, so the set-up on waking fails. The component keeps the
    // failure as a flag and does not throw it at the caller.
    GrayScaleUI* grey = Make<GrayScaleUI>(scene, [&](GrayScaleUI& g) {
        g._materialOverride = GreyMaterial();
        g._grayScaleAmount = 0.25f;
    });
    EXPECT_TRUE(grey->isFailed());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Exception Caught: GrayScaleUI"));
    // Adding the missing image is enough: the first frame repeats the set-up, and no call from the
    // test is needed.
    auto* image = grey->node()->AddComponent<Engine::Image>();
    scene.driver.Step();
    EXPECT_FALSE(grey->isFailed());
    EXPECT_EQ(AmountOf(image), 0.25f);
}

TEST(GrayScaleUITest, WithoutTheConfigurationsMaterialTheSetUpFailsAndLogs) {
    UiTest::Scene scene;
    Engine::Testing::LogCapture log;
    // The image is present this time and the material is what is missing: no override is set, and
    // nothing here supplies one through a configuration.
    GrayScaleUI* grey =
        Make<GrayScaleUI>(scene, [](GrayScaleUI& g) { g.node()->AddComponent<Engine::Image>(); });
    EXPECT_TRUE(grey->isFailed());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Exception Caught: GrayScaleUI"));
}

TEST(GrayScaleUITest, AddToChildrenLeavesImagesThatAreAlreadyGreyedAlone) {
    UiTest::Scene scene;
    Node* panel = scene.Rect("Panel", nullptr, {300, 300})->node();
    auto* panelImage = panel->AddComponent<Engine::Image>();
    // The panel's image brings a material of its own, since AddToChildren offers no chance to set
    // an override.
    panelImage->material = GreyMaterial();
    Node* icon = scene.Rect("Icon", panel, {50, 50})->node();
    // The icon is greyed by hand at 0.3 first. It sleeps until its override is set, or its set-up
    // would fail on waking.
    icon->SetActive(false);
    icon->AddComponent<Engine::Image>();
    GrayScaleUI* existing = icon->AddComponent<GrayScaleUI>();
    existing->_materialOverride = GreyMaterial();
    existing->_grayScaleAmount = 0.3f;
    icon->SetActive(true);
    Node* hidden = scene.Rect("Hidden", panel, {50, 50})->node();
    hidden->AddComponent<Engine::Image>();
    // Deactivated before the call, to show that images on inactive children are passed over.
    hidden->SetActive(false);

    GrayScaleUI::AddToChildren(panel, 0.9f);
    // The node passed in is included, not just the nodes below it.
    ASSERT_NE(panel->GetComponent<GrayScaleUI>(), nullptr);
    EXPECT_EQ(panel->GetComponent<GrayScaleUI>()->_grayScaleAmount, 0.9f);
    EXPECT_EQ(AmountOf(panelImage), 0.9f);
    // The icon keeps its one component and its amount of 0.3. A second component would compete for
    // the same image's material.
    EXPECT_EQ(icon->GetComponents<GrayScaleUI>().size(), 1u);
    EXPECT_EQ(AmountOf(icon->GetComponent<Engine::Image>()), 0.3f);
    EXPECT_EQ(hidden->GetComponent<GrayScaleUI>(), nullptr);
}

TEST(SortLayerTest, AValidLayerGetsItsOwnSortedCanvasThatTakesTaps) {
    UiTest::Scene scene;
    // The list of layers is global, so each test sets the one it needs before the component wakes.
    Engine::SortingLayers::Set({"Default", "Popups"});
    auto* lift = Make<SortLayerAndGRaycastingUI>(
        scene, [](SortLayerAndGRaycastingUI& s) { s._targetLayer = "Popups"; });
    // The layer is applied by the end of the first frame, so the canvas is looked up after it.
    scene.driver.Step();
    auto* canvas = lift->GetComponent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingLayerName, "Popups");
    // A canvas with its own sorting needs its own raycaster, or the buttons on it would not
    // receive taps.
    EXPECT_NE(lift->GetComponent<Engine::GraphicRaycaster>(), nullptr);
}

TEST(SortLayerTest, AnUnknownLayerIsLoggedWithTheNodesNameAndChangesNothing) {
    UiTest::Scene scene;
    Engine::SortingLayers::Set({"Default"});
    Engine::Testing::LogCapture log;
    // The node is named "Badge" because the logged message ends with the node's name, which is how
    // a wrong layer can be traced to its element.
    auto* lift = Make<SortLayerAndGRaycastingUI>(
        scene, [](SortLayerAndGRaycastingUI& s) { s._targetLayer = "Nowhere"; }, "Badge");
    scene.driver.Step();
    EXPECT_TRUE(log.Contains(Engine::LogType::Error,
                             "SortLayerAndGrayCastingUI: SortingLayer target is wrong Badge"));
    // The layer name is checked before anything is added, so the element stays on its parent's
    // canvas.
    EXPECT_EQ(lift->GetComponent<Engine::Canvas>(), nullptr);
    EXPECT_EQ(lift->GetComponent<Engine::GraphicRaycaster>(), nullptr);
}

}  // namespace

// A dialog that goes takes its images with it: nothing to hand back, nothing
// logged. An image taken away while its grey-scale stays is the fault logged.
TEST(GrayScaleUITest, GoingWithItsNodeLogsNothingLosingItsImageAloneIsLogged) {
    struct Case {
        const char* what;
        bool wholeNode;
        bool logged;
    };
    const Case cases[] = {{"the node goes", true, false}, {"the image goes alone", false, true}};
    for (const Case& c : cases) {
        UiTest::Scene scene;
        GrayScaleUI* grey = Make<GrayScaleUI>(scene, [](GrayScaleUI& g) {
            g.node()->AddComponent<Engine::Image>();
            g._materialOverride = GreyMaterial();
        });
        ASSERT_FALSE(grey->isFailed());
        scene.driver.Step();
        // Capturing starts after set-up and the first frame, so the log holds nothing but what the
        // destruction writes.
        Engine::Testing::LogCapture log;
        if (c.wholeNode) {
            Node::Destroy(grey->node());
        } else {
            // The image must be gone before the component is destroyed, hence the frame between
            // the two. The component then finds no image to restore and logs it.
            Node::Destroy(grey->GetComponent<Engine::Image>());
            scene.driver.Step();
            Node::Destroy(grey);
        }
        // Gives the destruction a frame to finish, so that a missing message really means that
        // nothing was logged.
        scene.driver.Step();
        EXPECT_EQ(log.Contains(Engine::LogType::Error, "GrayScaleUI:OnDestroy - _Image is null"), c.logged)
            << c.what;
    }
}

}  // namespace ui_effects_test
