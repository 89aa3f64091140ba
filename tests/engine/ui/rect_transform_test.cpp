// Rectangle maths against hand-computed cases: anchors, pivots, offsets,
// nested scaling, canvas scaling, and points between screen and local space.

#include <cmath>
#include <limits>

#include "tests/engine/ui/UiTestScene.h"

namespace rect_transform_test {

using namespace Engine;
using UiTest::ExpectNear;
using UiTest::ExpectRect;

namespace {

// The values set on a child, and where two of its corners must then appear on the screen. Anchors
// and pivot are fractions, of the parent's and the child's own rectangle; sizeDelta is added to
// the span between the anchors.
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    // World corners: bottom-left and top-right. The parent is 200 x 100 at the
    // screen's centre (540, 960): its corners are (440, 910) and (640, 1010).
    Vector2 bottomLeft, topRight;
};

// In the second case the anchors span the whole parent, so the size is 200 - 30 by 100 - 20, or
// 170 x 80. The centre moves by (-5, -5) to (535, 955), which gives corners at (450, 915) and
// (620, 995). In the fourth the pivot is at the left edge, so the child starts at 440 + 20 = 460
// and is 200 - 40 = 160 wide.
const RectCase kRectCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 20}, {10, 5}, {525, 955}, {575, 975}},
    {"stretched with offsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-30, -20}, {-5, -5}, {450, 915}, {620, 995}},
    {"top-right corner, pivot top-right",
     {1, 1},
     {1, 1},
     {1, 1},
     {40, 30},
     {-5, -5},
     {595, 975},
     {635, 1005}},
    {"stretched across, pivot at its left",
     {0, 0.5f},
     {1, 0.5f},
     {0, 0.5f},
     {-40, 30},
     {20, 0},
     {460, 945},
     {620, 975}},
    {"bottom-left, pivot bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {0, 0}, {440, 910}, {450, 920}},
};

class RectCases : public ::testing::TestWithParam<RectCase> {};

// No frame or layout pass runs between the setters and the reading, so the corners must be up to
// date as soon as a value is set.
TEST_P(RectCases, WorldCornersMatchTheHandComputedOnes) {
    const RectCase& c = GetParam();
    UiTest::Scene scene;
    RectTransform* parent = scene.Rect("Panel", nullptr, {200, 100});
    RectTransform* child = scene.Rect("Child", parent->node(), {0, 0});
    child->SetAnchors(c.anchorMin, c.anchorMax);
    child->SetPivot(c.pivot);
    child->SetSizeDelta(c.sizeDelta);
    child->SetAnchoredPosition(c.anchoredPosition);
    const auto corners = child->GetWorldCorners();
    // Index 0 is the bottom-left corner and index 2 the top-right; together they fix an unrotated
    // rectangle.
    ExpectNear(corners[0], {c.bottomLeft.x, c.bottomLeft.y, 0});
    ExpectNear(corners[2], {c.topRight.x, c.topRight.y, 0});
}

// Turns the case names into valid test names; after the replacement they must still differ from
// each other.
INSTANTIATE_TEST_SUITE_P(Anchors, RectCases, ::testing::ValuesIn(kRectCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

}  // namespace

// offsetMin is measured from the lower anchor and offsetMax from the upper one, so negative
// maximum values pull the edge inwards. The size becomes 200 - 10 - 20 = 170 by 100 - 5 - 15 = 80.
// Setting one offset must leave the other as it was.
TEST(RectTransformTest, OffsetsAreTheCornersRelativeToTheAnchors) {
    UiTest::Scene scene;
    RectTransform* parent = scene.Rect("Panel", nullptr, {200, 100});
    RectTransform* child = scene.Rect("Child", parent->node(), {0, 0});
    child->SetAnchors({0, 0}, {1, 1});
    child->SetOffsetMin({10, 5});
    child->SetOffsetMax({-20, -15});
    ExpectRect(child->rect(), {-85, -40, 170, 80});
    EXPECT_EQ(child->offsetMin(), (Vector2{10, 5}));
    EXPECT_EQ(child->offsetMax(), (Vector2{-20, -15}));
    ExpectRect(child->WorldBounds(), {450, 915, 170, 80});
}

// The parent's scale applies to the child's offset as well as its size, while the child's own
// scale affects its size alone. Across, 2 and 0.5 cancel out and the width stays 50; upwards, the
// height doubles to 40.
TEST(RectTransformTest, ANestedScaleScalesAboutTheParentsPivot) {
    UiTest::Scene scene;
    RectTransform* parent = scene.Rect("Panel", nullptr, {200, 100});
    GetTransform(parent->node())->localScale = {2, 2, 1};
    RectTransform* child = scene.Rect("Child", parent->node(), {50, 20}, {10, 5});
    GetTransform(child->node())->localScale = {0.5f, 1, 1};
    // Pivot at 540 + 2 * 10, 960 + 2 * 5; half-extents 2 * 0.5 * 25 and 2 * 10.
    ExpectRect(child->WorldBounds(), {535, 950, 50, 40});
}

// The screen is twice the reference of 1080 x 1920 in both directions. The root keeps its size in
// reference units, while world bounds are in screen pixels: the 100 x 100 corner covers 200 x 200
// and starts at 2160 - 200 = 1960 and 3840 - 200 = 3640.
TEST(RectTransformTest, AScaledCanvasKeepsItsReferenceSizeAndFillsTheScreen) {
    UiTest::Scene scene;
    Device::facts().screenWidth = 2160;
    Device::facts().screenHeight = 3840;
    scene.canvas->scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    scene.Layout();
    EXPECT_FLOAT_EQ(scene.canvas->scaleFactor(), 2);
    ExpectRect(scene.root->GetComponent<RectTransform>()->rect(), {-540, -960, 1080, 1920});
    RectTransform* corner = scene.Rect("Corner", nullptr, {100, 100});
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    ExpectRect(corner->WorldBounds(), {1960, 3640, 200, 200});
}

// The width ratio is 2 and the height ratio 0.5. Their base-2 logarithms, 1 and -1, average to 0,
// which gives a factor of 1; a plain average of the ratios would give 1.25.
TEST(RectTransformTest, TheMatchBlendsWidthAndHeightOnALogScale) {
    UiTest::Scene scene;
    // Twice as wide and half as tall as the reference: a half match gives 1.
    Device::facts().screenWidth = 2160;
    Device::facts().screenHeight = 960;
    scene.canvas->scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    scene.canvas->matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(scene.canvas->scaleFactor(), 1, 1e-5);
    // A full match takes the height ratio alone. No layout call comes between, so scaleFactor()
    // must follow the current settings.
    scene.canvas->matchWidthOrHeight = 1;
    EXPECT_NEAR(scene.canvas->scaleFactor(), 0.5, 1e-5);
    // A zero reference cannot be divided by, so the factor falls back to 1.
    scene.canvas->referenceResolution = {0, 0};  // from bad data: no scaling rather than none at all
    EXPECT_FLOAT_EQ(scene.canvas->scaleFactor(), 1);
}

// The parent grows by 100 about its centre, so each side moves by 50. The badge's top-right corner
// stays 5 inside the new one, at (685, 1005), and its lower-left is 40 and 30 less.
TEST(RectTransformTest, AnAnchoredChildFollowsItsParentsResize) {
    UiTest::Scene scene;
    RectTransform* parent = scene.Rect("Panel", nullptr, {200, 100});
    RectTransform* badge = scene.Rect("Badge", parent->node(), {40, 30}, {-5, -5});
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetPivot({1, 1});
    parent->SetSizeDelta({300, 100});
    // The parent's top-right corner moved from 640 to 690.
    ExpectRect(badge->WorldBounds(), {645, 975, 40, 30});
}

// The position is written straight into the transform, past the setters, so the anchored position
// has to be worked out from it. The anchor is at first 100 right of the parent's pivot and 150
// after the resize; the 7 must be kept as an offset from the anchor, not lost when the position is
// recomputed.
TEST(RectTransformTest, MovingTheTransformMovesTheAnchoredPositionAndSurvivesAResize) {
    UiTest::Scene scene;
    RectTransform* parent = scene.Rect("Panel", nullptr, {200, 100});
    RectTransform* badge = scene.Rect("Badge", parent->node(), {40, 30});
    badge->SetAnchors({1, 1}, {1, 1});
    GetTransform(badge->node())->localPosition.x += 7;  // as a tween moves it
    EXPECT_FLOAT_EQ(badge->anchoredPosition().x, 7);
    parent->SetSizeDelta({300, 100});
    EXPECT_FLOAT_EQ(badge->anchoredPosition().x, 7);
    EXPECT_FLOAT_EQ(GetTransform(badge->node())->localPosition.x, 150 + 7);
}

// Each call sets one axis and must leave the other alone. From the top, 1010 - 15 = 995 is the
// upper edge and 975 the lower; from the left, 440 + 30 = 470.
TEST(RectTransformTest, InsetFromAParentEdgeAnchorsToThatEdge) {
    UiTest::Scene scene;
    RectTransform* parent = scene.Rect("Panel", nullptr, {200, 100});
    RectTransform* child = scene.Rect("Row", parent->node(), {10, 10});
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 20);
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 30, 50);
    ExpectRect(child->WorldBounds(), {470, 975, 50, 20});
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 80);
    EXPECT_FLOAT_EQ(child->rect().width, 80);
}

// The panel's pivot is at (640, 960). The point is 20 right of it and 40 above, and dividing by
// the scale of 2 and 4 gives (10, 10); transforming that must return the same screen point.
TEST(RectTransformTest, ScreenPointsGoToLocalSpaceThroughScaleAndBack) {
    UiTest::Scene scene;
    RectTransform* parent = scene.Rect("Panel", nullptr, {200, 100}, {100, 0});
    GetTransform(parent->node())->localScale = {2, 4, 1};
    Vector2 local;
    ASSERT_TRUE(parent->ScreenPointToLocalPoint({660, 1000}, local));
    EXPECT_FLOAT_EQ(local.x, 10);
    EXPECT_FLOAT_EQ(local.y, 10);
    ExpectNear(parent->TransformPoint({10, 10, 0}), {660, 1000, 0});
    ExpectNear(parent->InverseTransformPoint({660, 1000, 0}), {10, 10, 0});
    // The half-width of 100 is doubled by the scale, so the right edge lies 200 from the pivot:
    // 199 is inside and 201 is not.
    EXPECT_TRUE(parent->ContainsScreenPoint({640 + 199, 960}));
    EXPECT_FALSE(parent->ContainsScreenPoint({640 + 201, 960}));
    // A scale of zero has no inverse, so even a point on the pivot must be answered with false.
    GetTransform(parent->node())->localScale = {0, 1, 1};  // edge-on: nothing is inside
    EXPECT_FALSE(parent->ContainsScreenPoint({640, 960}));
}

// Each component is replaced by itself, so the valid 10 and 3 next to the bad values are kept. The
// anchors coincide, which makes size() equal to the stored sizeDelta.
TEST(RectTransformTest, NumbersThatAreNotFiniteAreTakenAsZero) {
    UiTest::Scene scene;
    RectTransform* rect = scene.Rect("Panel", nullptr, {200, 100});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    rect->SetSizeDelta({nan, 10});
    rect->SetAnchoredPosition({std::numeric_limits<float>::infinity(), 3});
    EXPECT_EQ(rect->size(), (Vector2{0, 10}));
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{0, 3}));
}

}  // namespace rect_transform_test
