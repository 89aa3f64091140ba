// The shapes of sliced and filled images against hand-computed cases.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ImageGeometry.h"
#include "tests/engine/ui/UiTestScene.h"

namespace image_geometry_test {

using namespace Engine;
using UiTest::ExpectRect;

namespace {

// The area of a fan (shoelace over its outline).
float FanArea(const std::vector<ImageVertex>& fan) {
    // Sums the cross product of each edge's two ends, which comes to twice the area. For a 100 x
    // 100 square that is 20000, halved to 10000. The remainder in the index closes the outline
    // from the last vertex to the first, and fabs makes the direction of turning irrelevant. An
    // empty fan gives 0.
    float area = 0;
    for (size_t i = 0; i < fan.size(); ++i) {
        const Vector2 a = fan[i].position, b = fan[(i + 1) % fan.size()].position;
        area += a.x * b.y - b.x * a.y;
    }
    return std::fabs(area) / 2;
}

}  // namespace

TEST(ImageGeometryTest, SlicedBordersKeepTheirSizeAndTheCentreStretches) {
    std::vector<ImageQuad> quads;
    // The pieces come row by row from the lower left, so 0 is a corner, 4 the centre and 8 the
    // opposite corner. The centre takes what the borders leave: 300 - 40 = 260 by 100 - 40 = 60.
    // In the texture, a border of 20 out of 60 is a third.
    SlicedQuads({0, 0, 300, 100}, {60, 60}, {20, 20, 20, 20}, true, quads);
    ASSERT_EQ(quads.size(), 9u);
    ExpectRect(quads[0].position, {0, 0, 20, 20});
    ExpectRect(quads[0].uv, {0, 0, 1.0f / 3, 1.0f / 3});
    ExpectRect(quads[4].position, {20, 20, 260, 60});
    ExpectRect(quads[4].uv, {1.0f / 3, 1.0f / 3, 1.0f / 3, 1.0f / 3});
    ExpectRect(quads[8].position, {280, 80, 20, 20});
    // Without the centre, 8 pieces remain. The vector still held the 9 from before, so the call
    // must replace its contents and not add to them.
    SlicedQuads({0, 0, 300, 100}, {60, 60}, {20, 20, 20, 20}, false, quads);
    EXPECT_EQ(quads.size(), 8u);
}

TEST(ImageGeometryTest, BordersLargerThanTheRectangleShrinkUntilTheyMeet) {
    std::vector<ImageQuad> quads;
    // The side borders need 40 but have 30, so both shrink by 30/40, from 20 to 15. The height of
    // 100 is enough, so the rows keep their 20. Two columns by three rows are 6 pieces.
    SlicedQuads({0, 0, 30, 100}, {60, 60}, {20, 20, 20, 20}, true, quads);
    // 15 each across, no centre column left.
    ASSERT_EQ(quads.size(), 6u);
    ExpectRect(quads[0].position, {0, 0, 15, 20});
    ExpectRect(quads[1].position, {15, 0, 15, 20});
}

struct FillCase {
    const char* name;
    Image::FillMethod method;
    // Its meaning depends on the method: 1 is the right side for a horizontal fill, while 0 is the
    // bottom for a vertical or a full radial one.
    int origin;
    float amount;
    bool clockwise;
    float area;     // of a 100 x 100 rectangle
    // The area alone cannot tell a fill from its mirror image, so each case also names a point
    // where the shape must have a vertex.
    Vector2 probe;  // a point on the shape's outline
};

class FillCases : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillCases, TheShapeCoversTheAmount) {
    const FillCase& c = GetParam();
    std::vector<ImageVertex> shape;
    FilledShape({0, 0, 100, 100}, c.method, c.origin, c.amount, c.clockwise, shape);
    // Stops here on an empty shape, since the area and the search for the vertex would then say
    // nothing useful.
    ASSERT_FALSE(shape.empty());
    EXPECT_NEAR(FanArea(shape), c.area, 0.05);
    bool found = false;
    for (const ImageVertex& v : shape)
        found = found ||
                (std::fabs(v.position.x - c.probe.x) < 0.01f && std::fabs(v.position.y - c.probe.y) < 0.01f);
    EXPECT_TRUE(found) << "no vertex at (" << c.probe.x << ", " << c.probe.y << ")";
}

// The radial areas follow from where the sweep ends. Round the centre, a quarter is a 50 x 50
// square (2500) with a corner of the rectangle in it, and an eighth is half of that, ending at the
// corner. Radial180 turns about the middle of an edge, so half of it covers half the rectangle.
// Radial90 turns about a corner, so half of it ends at the opposite corner.
INSTANTIATE_TEST_SUITE_P(
    Methods, FillCases,
    ::testing::Values(
        FillCase{"horizontal_from_the_right", Image::FillMethod::Horizontal, 1, 0.25f, true, 2500, {75, 0}},
        FillCase{"vertical_from_the_bottom", Image::FillMethod::Vertical, 0, 0.5f, true, 5000, {100, 50}},
        // From the bottom's middle, clockwise on the screen: first toward the left edge.
        FillCase{"radial360_quarter_clockwise", Image::FillMethod::Radial360, 0, 0.25f, true, 2500, {0, 0}},
        FillCase{"radial360_quarter_counterclockwise",
                 Image::FillMethod::Radial360,
                 0,
                 0.25f,
                 false,
                 2500,
                 {100, 0}},
        FillCase{"radial360_eighth", Image::FillMethod::Radial360, 0, 0.125f, true, 1250, {0, 0}},
        FillCase{"radial360_full", Image::FillMethod::Radial360, 2, 1, true, 10000, {100, 100}},
        FillCase{"radial180_half", Image::FillMethod::Radial180, 0, 0.5f, true, 5000, {50, 100}},
        FillCase{"radial90_half", Image::FillMethod::Radial90, 0, 0.5f, true, 5000, {100, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageGeometryTest, NothingIsFilledAtZeroOrForNotANumber) {
    std::vector<ImageVertex> shape;
    FilledShape({0, 0, 100, 100}, Image::FillMethod::Radial360, 0, 0, true, shape);
    EXPECT_TRUE(shape.empty());
    // NaN makes every ordered comparison false, so a test for amounts of 0 or less would let it
    // through. It must give no vertices at all, and not vertices at NaN positions.
    FilledShape({0, 0, 100, 100}, Image::FillMethod::Horizontal, 0, std::nanf(""), true, shape);
    EXPECT_TRUE(shape.empty());
}

}  // namespace image_geometry_test
