/*
 * Checks the easing functions against a table of expected values, then by properties that hold
 * across curves. Most calls go through ChangeFloat, which takes the time, start value, total
 * change, duration and curve, and picks the function by the curve's number. The enumeration, the
 * methods table and kCurves therefore have to stay in step. Further tests cover both ends of each
 * curve, overshoot, vectors and numbers outside the enumeration.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/tween/TweenEquations.h"
#include "engine/SystemExceptions.h"

namespace tween_equations_test {

using Moorfield::Core::Ease;
using Moorfield::Core::TweenEquations;

namespace {

// The third parameter is the change, not the end value: starting at 10 with c = -4, a curve
// finishes at 6. With d = 2 the five columns are 0, 1/4, 1/2, 3/4 and all of the duration.
struct CurveRow {
    Ease ease;
    // Values at t = 0, 0.5, 1, 1.5, 2 with b = 10, c = -4, d = 2.
    std::vector<double> values;
};

// Worked out independently in double precision from the equations.
const std::vector<CurveRow> kCurves = {
    {Ease::Linear, {10, 9, 8, 7, 6}},
    {Ease::EaseInQuad, {10, 9.75, 9, 7.75, 6}},
    {Ease::EaseOutQuad, {10, 8.25, 7, 6.25, 6}},
    {Ease::EaseInOutQuad, {10, 9.5, 8, 6.5, 6}},
    {Ease::EaseOutInQuad, {10, 8.5, 8, 7.5, 6}},
    {Ease::EaseInCubic, {10, 9.9375, 9.5, 8.3125, 6}},
    {Ease::EaseOutCubic, {10, 7.6875, 6.5, 6.0625, 6}},
    {Ease::EaseInOutCubic, {10, 9.75, 8, 6.25, 6}},
    {Ease::EaseOutInCubic, {10, 8.25, 8, 7.75, 6}},
    {Ease::EaseInQuart, {10, 9.984375, 9.75, 8.734375, 6}},
    {Ease::EaseOutQuart, {10, 7.265625, 6.25, 6.015625, 6}},
    {Ease::EaseInOutQuart, {10, 9.875, 8, 6.125, 6}},
    {Ease::EaseOutInQuart, {10, 8.125, 8, 7.875, 6}},
    {Ease::EaseInQuint, {10, 9.996094, 9.875, 9.050781, 6}},
    {Ease::EaseOutQuint, {10, 6.949219, 6.125, 6.003906, 6}},
    {Ease::EaseInOutQuint, {10, 9.9375, 8, 6.0625, 6}},
    {Ease::EaseOutInQuint, {10, 8.0625, 8, 7.9375, 6}},
    {Ease::EaseInSine, {10, 9.695518, 8.828427, 7.530734, 6}},
    {Ease::EaseOutSine, {10, 8.469266, 7.171573, 6.304482, 6}},
    {Ease::EaseInOutSine, {10, 9.414214, 8, 6.585786, 6}},
    {Ease::EaseOutInSine, {10, 8.585786, 8, 7.414214, 6}},
    {Ease::EaseInExpo, {10, 9.981903, 9.879, 9.296893, 6.004}},
    {Ease::EaseOutExpo, {10, 6.703814, 6.121125, 6.018119, 6}},
    {Ease::EaseInOutExpo, {10, 9.9395, 7.999, 6.060531, 6}},
    {Ease::EaseOutInExpo, {10, 8.060562, 8, 7.9395, 6.002}},
    {Ease::EaseInCirc, {10, 9.872983, 9.464102, 8.645751, 6}},
    {Ease::EaseOutCirc, {10, 7.354249, 6.535898, 6.127017, 6}},
    {Ease::EaseInOutCirc, {10, 9.732051, 8, 6.267949, 6}},
    {Ease::EaseOutInCirc, {10, 8.267949, 8, 7.732051, 6}},
    {Ease::EaseInElastic, {10, 10.0221, 10.0625, 9.646447, 6}},
    {Ease::EaseOutElastic, {10, 6.353553, 5.9375, 5.977903, 6}},
    {Ease::EaseInOutElastic, {10, 9.952122, 8, 6.047878, 6}},
    {Ease::EaseOutInElastic, {10, 7.96875, 8, 8.03125, 6}},
    {Ease::EaseInBack, {10, 10.25655, 10.35079, 9.269639, 6}},
    {Ease::EaseOutBack, {10, 6.730361, 5.64921, 5.743454, 6}},
    {Ease::EaseInOutBack, {10, 10.39873, 8, 5.601273, 6}},
    {Ease::EaseOutInBack, {10, 7.824605, 8, 8.175395, 6}},
    {Ease::EaseInBounce, {10, 9.890625, 9.0625, 7.890625, 6}},
    {Ease::EaseOutBounce, {10, 8.109375, 6.9375, 6.109375, 6}},
    {Ease::EaseInOutBounce, {10, 9.53125, 8, 6.46875, 6}},
    {Ease::EaseOutInBounce, {10, 8.46875, 8, 7.53125, 6}},
};

}  // namespace

TEST(TweenEquationsTest, EveryCurveMatchesItsTableOfValues) {
    // One row for each curve. Adding a curve without a row, or the reverse, has to change this
    // number.
    ASSERT_EQ(kCurves.size(), 41u);
    const float times[] = {0, 0.5f, 1, 1.5f, 2};
    for (const auto& row : kCurves) {
        for (size_t i = 0; i < 5; ++i) {
            // For example, EaseInQuad at t = 0.5 is a quarter of the way through: 10 - 4 * 0.25 *
            // 0.25 = 9.75.
            const float got = TweenEquations::ChangeFloat(times[i], 10, -4, 2, row.ease);
            // The table is rounded to about six decimals and the functions return float, so an
            // exact comparison would fail on correct curves.
            EXPECT_NEAR(got, row.values[i], 2e-5)
                << "curve " << static_cast<int>(row.ease) << " at t=" << times[i];
        }
    }
}

TEST(TweenEquationsTest, CurvesStartExactlyAtTheStartValueAndEndAtTheEndValue) {
    for (const auto& row : kCurves) {
        const int index = static_cast<int>(row.ease);
        // Compared exactly: at time zero no curve may add even a small remainder to the start
        // value.
        EXPECT_EQ(TweenEquations::ChangeFloat(0, 3, 5, 1, row.ease), 3.0f) << "curve " << index;
        float expectedEnd = 8;
        // This curve stops a thousandth of the change short of its end: 3 + 4.995 = 7.995 instead
        // of 8.
        if (row.ease == Ease::EaseInExpo)
            expectedEnd = 3 + 0.999f * 5;
        // Half of that shortfall, because the inward part covers only half of the change: 3 +
        // 4.9975 = 7.9975.
        if (row.ease == Ease::EaseOutInExpo)
            expectedEnd = 3 + 0.9995f * 5;
        // The tolerance is far below the smaller shortfall of 0.0025, so a curve that did reach 8
        // would fail in those two cases.
        EXPECT_NEAR(TweenEquations::ChangeFloat(1, 3, 5, 1, row.ease), expectedEnd, 1e-5)
            << "curve " << index;
    }
}

TEST(TweenEquationsTest, ElasticAndBackCurvesOvershoot) {
    // The out-in forms overshoot only around the midpoint; the table covers them.
    const Ease overshooting[] = {Ease::EaseInElastic, Ease::EaseOutElastic, Ease::EaseInOutElastic,
                                 Ease::EaseInBack,    Ease::EaseOutBack,    Ease::EaseInOutBack};
    for (const Ease ease : overshooting) {
        // Starts with the range a curve without overshoot would stay in, so only a value outside 0
        // to 1 moves either bound.
        float lowest = 0, highest = 1;
        // 201 samples, with both ends included.
        for (int i = 0; i <= 200; ++i) {
            const float v = TweenEquations::ChangeFloat(i / 200.0f, 0, 1, 1, ease);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        // Leaving the range on one side is enough: the In forms dip below the start, the Out forms
        // rise above the end. The margin of 0.01 keeps rounding from counting as overshoot.
        EXPECT_TRUE(lowest < -0.01f || highest > 1.01f) << "curve " << static_cast<int>(ease);
    }
}

TEST(TweenEquationsTest, WorkedExamples) {
    // A quarter of the time gives a quarter of the change: 10 + 20 * 1 / 4 = 15.
    EXPECT_FLOAT_EQ(TweenEquations::ChangeFloat(1, 10, 20, 4, Ease::Linear), 15);
    EXPECT_EQ(TweenEquations::EaseOutBounce(1, 2, 3, 1), 5.0f);
    // Exact comparisons decide the Expo and Elastic ends.
    EXPECT_EQ(TweenEquations::EaseOutExpo(4, 1, 2, 4), 3.0f);
    EXPECT_EQ(TweenEquations::EaseInOutElastic(4, 1, 2, 4), 3.0f);
    // Time is not clamped: past the end the curve goes on.
    EXPECT_FLOAT_EQ(TweenEquations::ChangeFloat(5, 0, 10, 4, Ease::Linear), 12.5f);
}

TEST(TweenEquationsTest, EnumerationValuesAndTableOrder) {
    // After Linear at 0, each family takes four numbers in the order In, Out, InOut, OutIn. Expo
    // is the sixth family, so its In form is 1 + 5 * 4 = 21.
    EXPECT_EQ(static_cast<int>(Ease::EaseInQuad), 1);
    EXPECT_EQ(static_cast<int>(Ease::EaseOutInQuad), 4);
    EXPECT_EQ(static_cast<int>(Ease::EaseInCubic), 5);
    EXPECT_EQ(static_cast<int>(Ease::EaseInExpo), 21);
    EXPECT_EQ(static_cast<int>(Ease::EaseOutInBounce), 40);
    const auto& methods = TweenEquations::methods();
    ASSERT_EQ(methods.size(), 41u);
    // Linear is number 0, and its function is called EaseNone.
    EXPECT_EQ(methods[0], &TweenEquations::EaseNone);
    // An entry from the middle, number 19, catches a shifted or swapped family that the first and
    // last entries would not show.
    EXPECT_EQ(methods[static_cast<int>(Ease::EaseInOutSine)], &TweenEquations::EaseInOutSine);
    EXPECT_EQ(methods[40], &TweenEquations::EaseOutInBounce);
}

TEST(TweenEquationsTest, VectorsAreEasedComponentByComponent) {
    // The second vector is the change, as in ChangeFloat. Half the time squared is 0.25, so x = 0
    // + 1, y = 10 - 1 and z = -2 + 2.
    const Engine::Vector3 v =
        TweenEquations::ChangeVector(0.5f, {0, 10, -2}, {4, -4, 8}, 1, Ease::EaseInQuad);
    EXPECT_FLOAT_EQ(v.x, 1);
    EXPECT_FLOAT_EQ(v.y, 9);
    EXPECT_FLOAT_EQ(v.z, 0);
}

TEST(TweenEquationsTest, AnEaseOutsideTheEnumerationIsRefused) {
    // 41 is one past the last curve and -1 one before the first. Both must be refused before they
    // are used as an index.
    EXPECT_THROW(TweenEquations::ChangeFloat(0, 0, 1, 1, static_cast<Ease>(41)),
                 Engine::IndexOutOfRangeException);
    EXPECT_THROW(TweenEquations::ChangeFloat(0, 0, 1, 1, static_cast<Ease>(-1)),
                 Engine::IndexOutOfRangeException);
}

}  // namespace tween_equations_test
