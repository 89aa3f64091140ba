// The one-axis scroller: drag and inertia, flexing past the limits and the
// snap back, hard clamping, small content, relative positions and auto-scroll.

#include "core/ui/CustomScroller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Image.h"
#include "engine/Time.h"
#include "engine/testing/UiInput.h"
#include "tests/engine/ui/UiTestScene.h"

namespace custom_scroller_test {

using namespace Engine;
using Game::Utilities::AutoScrollAlignment;
using Game::Utilities::AutoScrollParameters;
using Game::Utilities::CustomScroller;
using Game::Utilities::IScrollContent;

namespace {

// The least a scroller needs as content: its own transform and rectangle, and a place to keep the
// last visible area it was told about.
class Strip : public Component, public IScrollContent {
public:
    Transform* transform() override { return GetTransform(node()); }
    Rect scrollableRect() override { return RectTransform::Of(node())->rect(); }
    void UpdateVisibility(const Rect& v) override { visible = v; }
    Rect visible;
};

// A 400 × 400 area in the screen's centre; the content starts with its left
// edge on the area's (x from -200 to -200 + width, in the area's space).
struct ScrollScreen {
    // Must stay declared before input, which is built from scene.driver; members are initialised
    // in the order of their declaration.
    UiTest::Scene scene;
    Testing::UiInput input{scene.driver};
    RectTransform* area = nullptr;
    RectTransform* content = nullptr;
    Strip* strip = nullptr;
    CustomScroller* scroller = nullptr;

    // With the default width the content overhangs the area by 800 on the right, so its left edge
    // can travel from -200 down to -1000 within the limits.
    explicit ScrollScreen(float contentWidth = 1200) {
        area = scene.Rect("Area", nullptr, {400, 400});
        area->node()->AddComponent<Image>();
        // The position given is the centre, so half the width is added to put the left edge at
        // -200: for 1200 that is 400.
        content = scene.Rect("Content", area->node(), {contentWidth, 400}, {-200 + contentWidth / 2, 0});
        strip = content->node()->AddComponent<Strip>();
        scroller = area->node()->AddComponent<CustomScroller>();
        scroller->Init(strip);
        scene.driver.Step();
    }
    // Left and Right are in the area's space, whose own edges lie at -200 and 200.
    float Left() const { return scroller->transformedContentRect().x; }
    float Right() const { return scroller->transformedContentRect().xMax(); }
    // Shifts the content directly, without a drag or velocity. The scroller applies its limits
    // only in the next frame, so tests step after calling this.
    void MoveContent(float dx) {
        Transform* t = GetTransform(content->node());
        t->localPosition = t->localPosition + Vector3{dx, 0, 0};
    }
    // Hands the events straight to the scroller with no frame in between. An empty list starts a
    // drag and holds it, which several tests use to keep the content from snapping back.
    void DragSteps(std::initializer_list<float> steps) {
        PointerEventData e;
        e.position = {540, 960};
        scroller->OnBeginDrag(e);
        for (float s : steps) {
            e.position = e.position + Vector2{s, 0};
            scroller->OnDrag(e);
        }
    }
    void Release() {
        PointerEventData e;
        scroller->OnEndDrag(e);
    }
};

}  // namespace

TEST(CustomScrollerTest, AReleaseCarriesTheMeanOfTheLastSteps) {
    struct Case {
        const char* name;
        std::initializer_list<float> steps;
        float velocity;
    };
    // The release velocity is ten times the mean of at most three steps: (-12 - 10 - 8) / 3 = -10
    // gives -100. A step in the other direction discards the earlier ones, so the single step of 3
    // gives 30.
    const Case cases[] = {
        {"the default three steps", {-12, -10, -8}, -100},
        {"only the last three count", {-50, -12, -10, -8}, -100},
        {"a reversal starts the average again", {-12, -10, -8, 3}, 30},
        {"no step: no inertia", {}, 0},
    };
    for (const Case& c : cases) {
        // A new screen for each row, so that no velocity or position is left over from the row
        // before.
        ScrollScreen s;
        s.DragSteps(c.steps);
        EXPECT_TRUE(s.scroller->isBeingDragged()) << c.name;
        s.Release();
        EXPECT_FLOAT_EQ(s.scroller->scrollVelocity().x, c.velocity) << c.name;
        EXPECT_EQ(s.scroller->scrollVelocity().y, 0) << c.name;
    }
}

TEST(CustomScrollerTest, AFlingGlidesOnAndStops) {
    ScrollScreen s;
    s.input.Fling({700, 960}, {500, 960}, 5);
    const float released = s.Left();
    EXPECT_LT(released, -200);
    s.scene.driver.Step(5);
    EXPECT_LT(s.Left(), released);
    EXPECT_TRUE(s.scroller->isScrolling());
    s.scene.driver.Advance(10);
    // It glides while faster than the begin threshold.
    EXPECT_LE(std::fabs(s.scroller->scrollVelocity().x), s.scroller->_inertiaBeginThreshold);
    // Being stopped does not require zero velocity; a remainder at or below the threshold no
    // longer moves the content.
    EXPECT_FALSE(s.scroller->isScrolling());
    const float stopped = s.Left();
    s.scene.driver.Step(10);
    EXPECT_EQ(s.Left(), stopped);
    EXPECT_GE(s.Left(), -1000 - 1e-3f);  // the right edge has not passed the area's
}

TEST(CustomScrollerTest, GlideThresholds) {
    ScrollScreen s;
    // Puts the left edge at -500, well between -1000 and -200, so no limit affects the velocities
    // below.
    s.MoveContent(-300);
    s.scene.driver.Step();
    // Exactly the begin threshold, which does not count as inertia: the content stays put and the
    // velocity is left as it was.
    s.scroller->SetScrollVelocity({0.25f, 0});
    EXPECT_FALSE(s.scroller->HasInertia());
    s.scene.driver.Step();
    EXPECT_FLOAT_EQ(s.Left(), -500);
    EXPECT_EQ(s.scroller->scrollVelocity(), (Vector2{0.25f, 0}));
    s.scroller->SetScrollVelocity({0.26f, 0});
    s.scene.driver.Step();
    // Just above the threshold the content glides, and one frame multiplies the velocity by the
    // falloff of 0.95.
    EXPECT_FLOAT_EQ(s.scroller->scrollVelocity().x, 0.26f * 0.95f);
    // A strong falloff brings 0.3 down to 0.03 in a single frame, low enough to be set to zero.
    s.scroller->_inertiaFalloff = 0.1f;
    s.scroller->SetScrollVelocity({0.3f, 0});
    s.scene.driver.Step();
    EXPECT_EQ(s.scroller->scrollVelocity(), (Vector2{0, 0}));  // 0.03 is at most the end threshold
}

TEST(CustomScrollerTest, HeldPastItsLimitTheContentFlexes) {
    ScrollScreen s;
    s.DragSteps({});
    s.MoveContent(200);  // 200 past the left limit, held
    s.scene.driver.Step();
    // Held 200 past the limit, the content is shown at 200 * 0.9 = 180.
    EXPECT_NEAR(s.Left(), -200 + 180, 1e-3);
    EXPECT_NEAR(s.scroller->lastAppliedFlexScaling(), 0.9f, 1e-6);
    s.scene.driver.Step();
    // A second frame must not scale the scaled offset again, which would give 162. The scaling has
    // to be applied to the offset before flexing.
    EXPECT_NEAR(s.Left(), -200 + 180, 1e-3);

    s.MoveContent(5000);  // far beyond: held at the inner flex limit
    s.scene.driver.Step();
    EXPECT_NEAR(s.Left(), -200 + 500, 1e-3);
    // The scaling does not drop below one half, however far the content is pulled.
    EXPECT_FLOAT_EQ(s.scroller->lastAppliedFlexScaling(), 0.5f);
    EXPECT_NEAR(s.scroller->flexLimitsInner().x, -200 + 500, 1e-3);
    EXPECT_NEAR(s.scroller->flexLimitsOuter().x, -200 - 500, 1e-3);

    s.Release();
    // Once released, the content returns to its limit and must arrive without velocity, or it
    // would glide on.
    s.scene.driver.Advance(5);
    EXPECT_NEAR(s.Left(), -200, 1e-3);
    EXPECT_EQ(s.scroller->scrollVelocity(), (Vector2{0, 0}));
}

TEST(CustomScrollerTest, SmallContentIsHeldAtTheOuterFlexLimit) {
    // At 100 wide the content is smaller than the area. Pulled to the left, it stops with its left
    // edge 500 beyond the area's, at -700.
    ScrollScreen s(100);
    s.DragSteps({});
    s.MoveContent(-3000);
    s.scene.driver.Step();
    EXPECT_NEAR(s.Left(), -200 - 500, 1e-3);
    EXPECT_FLOAT_EQ(s.scroller->lastAppliedFlexScaling(), 0.5f);
}

TEST(CustomScrollerTest, WithoutFlexTheContentIsClampedHard) {
    ScrollScreen s;
    s.scroller->SetFlex(false);
    s.MoveContent(150);
    s.scene.driver.Step();
    // Without flex nothing hangs over even for a moment: one frame puts the left edge back on the
    // area's edge.
    EXPECT_FLOAT_EQ(s.Left(), -200);
    s.MoveContent(-5000);
    s.scene.driver.Step();
    // At the other end the right edge is the one that stops, which leaves the left edge at -1000.
    EXPECT_FLOAT_EQ(s.Right(), 200);
}

TEST(CustomScrollerTest, LimitsOfSmallContent) {
    using H = CustomScroller::SmallContentHandling;
    struct Case {
        H handling;
        // The range the content may occupy, in the area's space. Sliding allows the full 400; the
        // other choices leave exactly the content's width of 100, so it cannot move.
        Rect limits;
    };
    const Case cases[] = {
        {H::SlideAcrossScrollArea, {-200, -200, 400, 400}},
        {H::CenterInScrollArea, {-50, -200, 100, 400}},
        {H::ClampToMaxOfScrollArea, {100, -200, 100, 400}},
        {H::ClampToMinOfScrollArea, {-200, -200, 100, 400}},
    };
    for (const Case& c : cases) {
        ScrollScreen s(100);
        s.scroller->_whenContentFitsWithinScrollArea = c.handling;
        s.scroller->SetFlex(false);
        s.scene.driver.Step(2);
        EXPECT_TRUE(s.scroller->isContentSmallerThanScrollArea());
        UiTest::ExpectRect(s.scroller->limits(), c.limits);
        EXPECT_GE(s.Left(), c.limits.x - 1e-3f);
        EXPECT_LE(s.Right(), c.limits.xMax() + 1e-3f);
    }
}

TEST(CustomScrollerTest, TellsTheContentWhatIsVisible) {
    ScrollScreen s;
    s.MoveContent(-300);
    // The visible rectangle reaches the strip during this frame; before it, the strip still holds
    // the one from the unscrolled position.
    s.scene.driver.Step();
    // The content's rectangle runs from -600 in its own space; 300 of it scrolled off.
    UiTest::ExpectRect(s.strip->visible, {-600 + 300, -200, 400, 400});
}

TEST(CustomScrollerTest, DragsAreRefusedWhenLockedOrPaused) {
    ScrollScreen s;
    s.scroller->Lock();
    PointerEventData e;
    e.pointerDrag = s.area->node();
    s.scroller->OnBeginDrag(e);
    // Refusing a drag clears pointerDrag on the event, besides leaving the scroller's own state
    // alone.
    EXPECT_EQ(e.pointerDrag, nullptr);
    EXPECT_FALSE(s.scroller->isBeingDragged());
    s.scroller->Unlock();
    s.scroller->_enabledWhenTimeIsPaused = false;
    Time::SetTimeScale(0);
    // The first refusal cleared this, so it is set again; otherwise the next check would pass
    // without a second refusal.
    e.pointerDrag = s.area->node();
    s.scroller->OnBeginDrag(e);
    EXPECT_EQ(e.pointerDrag, nullptr);
    // The time scale is set through a static call, so it has to be put back for later tests as
    // well as for the last check.
    Time::SetTimeScale(1);
    s.scroller->OnBeginDrag(e);
    EXPECT_TRUE(s.scroller->isBeingDragged());
}

TEST(CustomScrollerTest, RelativePositionsOfChildren) {
    using P = CustomScroller::RelativePosition;
    struct Case {
        float x, width;
        P want;
    };
    // Children of the content, x in the area's space (the content starts at -200).
    const Case cases[] = {
        {-100, 100, P::Inside},
        {-300, 100, P::Left},
        {150, 100, P::Right},
        {-250, 500, P::LargerThanScrollArea},
    };
    ScrollScreen s;
    for (const Case& c : cases) {
        RectTransform* child = s.scene.Rect("Child", s.content->node(), {c.width, 100});
        // The anchored position counts from the content's centre, at 400 in the area's space. A
        // left edge of -100 and a width of 100 give -100 + 50 - 400 = -450.
        child->SetAnchoredPosition({c.x + c.width / 2 - 400, 0});
        // A child that is only partly outside already counts as that side: 150 to 250 crosses the
        // right edge at 200 and is Right.
        EXPECT_EQ(s.scroller->GetContentChildRelativePosition(*child), c.want) << c.x;
    }
    EXPECT_EQ(s.scroller->GetContentPointRelativePosition({500, 0, 0}, GetTransform(s.area->node())),
              P::Right);
    EXPECT_EQ(s.scroller->GetContentPointRelativePosition({0, 0, 0}, GetTransform(s.area->node())),
              P::Inside);
}

TEST(CustomScrollerTest, AutoScrollBringsAChildIn) {
    struct Case {
        AutoScrollAlignment alignment;
        float childX;  // left edge, area space
        float wantLeft;
    };
    // The target spans 500 to 600. TargetVisible moves it just far enough, so its right edge meets
    // 200 and its left is at 100. The longest shift, 700, is within the 800 the content can
    // travel, so no limit cuts it short.
    const Case cases[] = {
        {AutoScrollAlignment::TargetVisible, 500, 100},
        {AutoScrollAlignment::TargetCentered, 500, -50},
        {AutoScrollAlignment::TargetAlongMininum, 500, -200},
        {AutoScrollAlignment::TargetAlongMaximum, 500, 100},
    };
    for (const Case& c : cases) {
        ScrollScreen s;
        RectTransform* child = s.scene.Rect("Target", s.content->node(), {100, 100});
        child->SetAnchoredPosition({c.childX + 50 - 400, 0});
        int done = 0;
        // The first flag locks the scroller for the duration, the second unlocks it at the end.
        s.scroller->AutoScrollTo(*child, AutoScrollParameters(c.alignment, true, true), [&] { ++done; });
        EXPECT_TRUE(s.scroller->isAutoScrolling());
        EXPECT_TRUE(s.scroller->isLocked());
        s.scene.driver.Advance(1.2);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(s.scroller->isLocked());
        const Rect r = child->rect();
        // The child moves with the content, so its left edge is taken to world space and then into
        // the area's space, where the expected values are given.
        const Vector3 left = GetTransform(s.area->node())
                                 ->localToWorldMatrix()
                                 .inverse()
                                 .MultiplyPoint(child->TransformPoint({r.x, 0, 0}));
        EXPECT_NEAR(left.x, c.wantLeft, 0.5f) << int(c.alignment);
    }
}

TEST(CustomScrollerTest, AutoScrollToAVisibleChildCompletesAtOnce) {
    ScrollScreen s;
    RectTransform* child = s.scene.Rect("Seen", s.content->node(), {100, 100});
    child->SetAnchoredPosition({-100 + 50 - 400, 0});
    int done = 0;
    s.scroller->AutoScrollTo(*child, AutoScrollParameters(AutoScrollAlignment::TargetVisible, true, false),
                             [&] { ++done; });
    // Checked without stepping a frame: the target at -100 to 0 needs no movement, so the callback
    // runs inside the call itself.
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(s.scroller->isAutoScrolling());
    EXPECT_TRUE(s.scroller->isLocked());  // locked at the start, and not told to unlock
    // Locked: a further auto-scroll is ignored.
    s.scroller->AutoScrollTo(*child, AutoScrollParameters(AutoScrollAlignment::TargetVisible, false, true),
                             [&] { ++done; });
    // The ignored call does not run its callback either, although its target is in view. A caller
    // waiting for the callback gets none while the scroller is locked.
    EXPECT_EQ(done, 1);
}

}  // namespace custom_scroller_test
