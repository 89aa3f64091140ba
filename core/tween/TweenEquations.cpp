/*
 * Turns an Ease value into a curve and evaluates it. ChangeVector calls ChangeFloat once per axis;
 * ChangeFloat checks the ease, picks the function from the table in methods() and passes t, b, c
 * and d through unchanged. The curves work on the ratio t / d, scale their shape by c and add b,
 * so d must not be zero. The OutIn forms all go through OutIn, which joins two half-size curves.
 */
#include "core/tween/TweenEquations.h"

#include <cmath>
#include <string>

#include "core/SystemExceptions.h"

namespace Moorfield::Core {

namespace {

// The constants as single-precision values, so every build gives the same curves.
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = 2.5949094f;  // kBack * 1.525

float Pow2(float exponent) {
    return std::pow(2.0f, exponent);
}

// The out-then-in form of a family: first half the out curve, second half the in curve.
float OutIn(TweenEquations::EaseDelegate out, TweenEquations::EaseDelegate in, float t, float b, float c,
            float d) {
    // Each half runs at double speed with half the change. With the Quad curves, b = 0, c = 10 and
    // d = 2, t = 0.5 gives out(1, 0, 5, 2) = 3.75 and t = 1.5 gives in(1, 5, 5, 2) = 6.25.
    if (t < d / 2)
        return out(t * 2, b, c / 2, d);
    return in(t * 2 - d, b + c / 2, c / 2, d);
}

}  // namespace

using TE = TweenEquations;

const std::array<TE::EaseDelegate, TE::kCurveCount>& TweenEquations::methods() {
    // The position is the Ease value: EaseNone at 0, then four forms per family, so EaseInCubic
    // sits at 1 + 4 = 5.
    static const std::array<EaseDelegate, kCurveCount> table = {EaseNone,
#define MOORFIELD_EASE_FORMS(Family) EaseIn##Family, EaseOut##Family, EaseInOut##Family, EaseOutIn##Family,
                                                                MOORFIELD_EASE_FAMILIES(MOORFIELD_EASE_FORMS)
#undef MOORFIELD_EASE_FORMS
    };
    return table;
}

float TweenEquations::ChangeFloat(float t, float b, float c, float d, Ease ease) {
    const auto index = static_cast<int32_t>(ease);
    // The check must come before the lookup: the cast to size_t would turn -1 into a huge index,
    // and operator[] checks nothing.
    if (index < 0 || index >= kCurveCount)
        throw IndexOutOfRangeException("No easing curve " + std::to_string(index) + ".");
    return methods()[static_cast<size_t>(index)](t, b, c, d);
}

Engine::Vector3 TweenEquations::ChangeVector(float t, const Engine::Vector3& b, const Engine::Vector3& c,
                                             float d, Ease ease) {
    return {ChangeFloat(t, b.x, c.x, d, ease), ChangeFloat(t, b.y, c.y, d, ease),
            ChangeFloat(t, b.z, c.z, d, ease)};
}

float TE::EaseNone(float t, float b, float c, float d) {
    return c * t / d + b;
}

// Quad
float TE::EaseInQuad(float t, float b, float c, float d) {
    const float u = t / d;
    return c * u * u + b;
}
float TE::EaseOutQuad(float t, float b, float c, float d) {
    const float u = t / d;
    return -c * u * (u - 2) + b;
}
float TE::EaseInOutQuad(float t, float b, float c, float d) {
    // v runs over 0..2 and the formula changes at 1, where both branches give c / 2; at v = 2 the
    // second gives c.
    const float v = t / (d / 2);
    if (v < 1)
        return c / 2 * v * v + b;
    return -c / 2 * ((v - 1) * (v - 3) - 1) + b;
}
float TE::EaseOutInQuad(float t, float b, float c, float d) {
    return OutIn(EaseOutQuad, EaseInQuad, t, b, c, d);
}

// Cubic
float TE::EaseInCubic(float t, float b, float c, float d) {
    const float u = t / d;
    return c * u * u * u + b;
}
float TE::EaseOutCubic(float t, float b, float c, float d) {
    // With u shifted to -1..0 the cube rises from -1 to 0, and the + 1 lifts that to 0..1.
    const float u = t / d - 1;
    return c * (u * u * u + 1) + b;
}
float TE::EaseInOutCubic(float t, float b, float c, float d) {
    float v = t / (d / 2);
    if (v < 1)
        return c / 2 * v * v * v + b;
    v -= 2;
    return c / 2 * (v * v * v + 2) + b;
}
float TE::EaseOutInCubic(float t, float b, float c, float d) {
    return OutIn(EaseOutCubic, EaseInCubic, t, b, c, d);
}

// Quart
float TE::EaseInQuart(float t, float b, float c, float d) {
    const float u = t / d;
    return c * u * u * u * u + b;
}
float TE::EaseOutQuart(float t, float b, float c, float d) {
    const float u = t / d - 1;
    // An even power loses the sign of u, so unlike the cubic this one is flipped: u^4 - 1 runs
    // from 0 to -1, and -c turns that into 0..c.
    return -c * (u * u * u * u - 1) + b;
}
float TE::EaseInOutQuart(float t, float b, float c, float d) {
    float v = t / (d / 2);
    if (v < 1)
        return c / 2 * v * v * v * v + b;
    v -= 2;
    return -c / 2 * (v * v * v * v - 2) + b;
}
float TE::EaseOutInQuart(float t, float b, float c, float d) {
    return OutIn(EaseOutQuart, EaseInQuart, t, b, c, d);
}

// Quint
float TE::EaseInQuint(float t, float b, float c, float d) {
    const float u = t / d;
    return c * u * u * u * u * u + b;
}
float TE::EaseOutQuint(float t, float b, float c, float d) {
    const float u = t / d - 1;
    return c * (u * u * u * u * u + 1) + b;
}
float TE::EaseInOutQuint(float t, float b, float c, float d) {
    float v = t / (d / 2);
    if (v < 1)
        return c / 2 * v * v * v * v * v + b;
    v -= 2;
    return c / 2 * (v * v * v * v * v + 2) + b;
}
float TE::EaseOutInQuint(float t, float b, float c, float d) {
    return OutIn(EaseOutQuint, EaseInQuint, t, b, c, d);
}

// Sine
float TE::EaseInSine(float t, float b, float c, float d) {
    return -c * std::cos(t / d * kHalfPi) + c + b;
}
float TE::EaseOutSine(float t, float b, float c, float d) {
    return c * std::sin(t / d * kHalfPi) + b;
}
float TE::EaseInOutSine(float t, float b, float c, float d) {
    return -c / 2 * (std::cos(kPi * (t / d)) - 1) + b;
}
float TE::EaseOutInSine(float t, float b, float c, float d) {
    return OutIn(EaseOutSine, EaseInSine, t, b, c, d);
}

// Expo
float TE::EaseInExpo(float t, float b, float c, float d) {
    if (t == 0)
        return b;
    // Just after the start the power is about 2^-10 = 0.00098, so taking off 0.001 c nearly
    // cancels it and the curve leaves b without a noticeable jump.
    return c * Pow2(10 * (t / d - 1)) + b - c * 0.001f;
}
float TE::EaseOutExpo(float t, float b, float c, float d) {
    // Without this case the formula would end at 1.001 * (1 - 1/1024), about 1.00002 c, instead of
    // c.
    if (t == d)
        return b + c;
    return c * 1.001f * (-Pow2(-10 * (t / d)) + 1) + b;
}
float TE::EaseInOutExpo(float t, float b, float c, float d) {
    if (t == 0)
        return b;
    if (t == d)
        return b + c;
    const float v = t / (d / 2);
    if (v < 1)
        return c / 2 * Pow2(10 * (v - 1)) + b - c * 0.0005f;
    return c / 2 * 1.0005f * (-Pow2(-10 * (v - 1)) + 2) + b;
}
float TE::EaseOutInExpo(float t, float b, float c, float d) {
    return OutIn(EaseOutExpo, EaseInExpo, t, b, c, d);
}

// Circ
float TE::EaseInCirc(float t, float b, float c, float d) {
    const float u = t / d;
    // t must not exceed d here: u would pass 1, the root's argument would turn negative and the
    // result would be NaN.
    return -c * (std::sqrt(1 - u * u) - 1) + b;
}
float TE::EaseOutCirc(float t, float b, float c, float d) {
    const float u = t / d - 1;
    return c * std::sqrt(1 - u * u) + b;
}
float TE::EaseInOutCirc(float t, float b, float c, float d) {
    float v = t / (d / 2);
    if (v < 1)
        return -c / 2 * (std::sqrt(1 - v * v) - 1) + b;
    v -= 2;
    return c / 2 * (std::sqrt(1 - v * v) + 1) + b;
}
float TE::EaseOutInCirc(float t, float b, float c, float d) {
    return OutIn(EaseOutCirc, EaseInCirc, t, b, c, d);
}

// Elastic: amplitude c, phase a quarter period.
float TE::EaseInElastic(float t, float b, float c, float d) {
    if (t == 0)
        return b;
    float u = t / d;
    if (u == 1)
        return b + c;
    const float p = d * 0.3f;
    const float s = p / 4;
    u -= 1;
    // As s is a quarter period, the sine at t = d is sin(-pi/2) = -1, and the leading minus turns
    // that into +c.
    return -(c * Pow2(10 * u) * std::sin((u * d - s) * kTwoPi / p)) + b;
}
float TE::EaseOutElastic(float t, float b, float c, float d) {
    if (t == 0)
        return b;
    const float u = t / d;
    if (u == 1)
        return b + c;
    const float p = d * 0.3f;
    const float s = p / 4;
    return c * Pow2(-10 * u) * std::sin((u * d - s) * kTwoPi / p) + c + b;
}
float TE::EaseInOutElastic(float t, float b, float c, float d) {
    if (t == 0)
        return b;
    float v = t / (d / 2);
    if (v == 2)
        return b + c;
    const float p = d * 0.45f;
    const float s = p / 4;
    if (v < 1) {
        v -= 1;
        return -0.5f * (c * Pow2(10 * v) * std::sin((v * d - s) * kTwoPi / p)) + b;
    }
    // Both halves have v at 0 in the middle, where the sine is -1: the first gives 0.5 c, this one
    // -0.5 c + c, so they meet.
    v -= 1;
    return c * Pow2(-10 * v) * std::sin((v * d - s) * kTwoPi / p) * 0.5f + c + b;
}
float TE::EaseOutInElastic(float t, float b, float c, float d) {
    return OutIn(EaseOutElastic, EaseInElastic, t, b, c, d);
}

// Back
float TE::EaseInBack(float t, float b, float c, float d) {
    const float u = t / d;
    // The bracket is negative until u is about 0.63, so the value first moves away from the
    // target: at u = 0.5 it is 0.25 * (1.35079 - 1.70158) c, about -0.088 c.
    return c * u * u * ((kBack + 1) * u - kBack) + b;
}
float TE::EaseOutBack(float t, float b, float c, float d) {
    const float u = t / d - 1;
    return c * (u * u * ((kBack + 1) * u + kBack) + 1) + b;
}
float TE::EaseInOutBack(float t, float b, float c, float d) {
    float v = t / (d / 2);
    if (v < 1)
        return c / 2 * (v * v * ((kBackInOut + 1) * v - kBackInOut)) + b;
    v -= 2;
    return c / 2 * (v * v * ((kBackInOut + 1) * v + kBackInOut) + 2) + b;
}
float TE::EaseOutInBack(float t, float b, float c, float d) {
    return OutIn(EaseOutBack, EaseInBack, t, b, c, d);
}

// Bounce
float TE::EaseOutBounce(float t, float b, float c, float d) {
    float u = t / d;
    // 2.75 squared is 7.5625, so each parabola reaches c where its segment ends. In the second,
    // the half-width 0.5 / 2.75 gives 0.25, and 0.75 makes it 1; in the last, 0.125 / 2.75 gives
    // 0.015625, and 0.984375 makes it 1 at t = d.
    if (u < 1 / 2.75f)
        return c * (7.5625f * u * u) + b;
    if (u < 2 / 2.75f) {
        u -= 1.5f / 2.75f;
        return c * (7.5625f * u * u + 0.75f) + b;
    }
    if (u < 2.5f / 2.75f) {
        u -= 2.25f / 2.75f;
        return c * (7.5625f * u * u + 0.9375f) + b;
    }
    u -= 2.625f / 2.75f;
    return c * (7.5625f * u * u + 0.984375f) + b;
}
float TE::EaseInBounce(float t, float b, float c, float d) {
    // Plays the out curve backwards, from time d - t, and takes the result from c. The start is
    // passed as 0 so that b is added only once.
    return c - EaseOutBounce(d - t, 0, c, d) + b;
}
float TE::EaseInOutBounce(float t, float b, float c, float d) {
    if (t < d / 2)
        return EaseInBounce(t * 2, 0, c, d) * 0.5f + b;
    return EaseOutBounce(t * 2 - d, 0, c, d) * 0.5f + c * 0.5f + b;
}
float TE::EaseOutInBounce(float t, float b, float c, float d) {
    return OutIn(EaseOutBounce, EaseInBounce, t, b, c, d);
}

}  // namespace Moorfield::Core
