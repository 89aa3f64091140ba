#pragma once
// Moorfield::Core::TweenEquations: the easing curves of the game's tweens, the
// classic Penner equations in single precision. Every curve takes (t, b, c, d):
// t the elapsed time, b the start value, c the change (end minus start), d the
// duration, and gives the value at t. Time outside 0..d is not clamped: curves
// extrapolate.
//
// The two Expo curves that start slowly are deliberately shifted so that they
// begin exactly at b: EaseInExpo ends at b + 0.999 c and EaseOutInExpo at
// b + 0.9995 c.
//
// Threading: any thread (no state besides the curve table, built once).

#include <array>
#include <cstdint>

#include "engine/Math.h"

namespace Moorfield::Core {

// The curve families in the order of Ease, written once: the enumeration and
// the table of curves (TweenEquations::methods) are both made from this list,
// so they cannot drift apart.
#define MOORFIELD_EASE_FAMILIES(X) \
    X(Quad) X(Cubic) X(Quart) X(Quint) X(Sine) X(Expo) X(Circ) X(Elastic) X(Back) X(Bounce)

// Linear, then each family in the forms EaseIn, EaseOut, EaseInOut, EaseOutIn.
enum class Ease : int32_t {
    Linear = 0,
#define MOORFIELD_EASE_FORMS(Family) EaseIn##Family, EaseOut##Family, EaseInOut##Family, EaseOutIn##Family,
    MOORFIELD_EASE_FAMILIES(MOORFIELD_EASE_FORMS)
#undef MOORFIELD_EASE_FORMS
};

class TweenEquations {
public:
    using EaseDelegate = float (*)(float t, float b, float c, float d);
    static constexpr int kCurveCount = 41;
    static_assert(static_cast<int>(Ease::EaseOutInBounce) + 1 == kCurveCount);

    // Indexed by the Ease value; index 0 is EaseNone.
    static const std::array<EaseDelegate, kCurveCount>& methods();

    // The curve `ease` at (t, b, c, d). An ease outside the enumeration throws
    // Engine::IndexOutOfRangeException.
    static float ChangeFloat(float t, float b, float c, float d, Ease ease);
    // Each component through the curve, with the same t and d.
    static Engine::Vector3 ChangeVector(float t, const Engine::Vector3& b, const Engine::Vector3& c, float d,
                                        Ease ease);

    static float EaseNone(float t, float b, float c, float d);

    static float EaseInQuad(float t, float b, float c, float d);
    static float EaseOutQuad(float t, float b, float c, float d);
    static float EaseInOutQuad(float t, float b, float c, float d);
    static float EaseOutInQuad(float t, float b, float c, float d);

    static float EaseInCubic(float t, float b, float c, float d);
    static float EaseOutCubic(float t, float b, float c, float d);
    static float EaseInOutCubic(float t, float b, float c, float d);
    static float EaseOutInCubic(float t, float b, float c, float d);

    static float EaseInQuart(float t, float b, float c, float d);
    static float EaseOutQuart(float t, float b, float c, float d);
    static float EaseInOutQuart(float t, float b, float c, float d);
    static float EaseOutInQuart(float t, float b, float c, float d);

    static float EaseInQuint(float t, float b, float c, float d);
    static float EaseOutQuint(float t, float b, float c, float d);
    static float EaseInOutQuint(float t, float b, float c, float d);
    static float EaseOutInQuint(float t, float b, float c, float d);

    static float EaseInSine(float t, float b, float c, float d);
    static float EaseOutSine(float t, float b, float c, float d);
    static float EaseInOutSine(float t, float b, float c, float d);
    static float EaseOutInSine(float t, float b, float c, float d);

    static float EaseInExpo(float t, float b, float c, float d);
    static float EaseOutExpo(float t, float b, float c, float d);
    static float EaseInOutExpo(float t, float b, float c, float d);
    static float EaseOutInExpo(float t, float b, float c, float d);

    static float EaseInCirc(float t, float b, float c, float d);
    static float EaseOutCirc(float t, float b, float c, float d);
    static float EaseInOutCirc(float t, float b, float c, float d);
    static float EaseOutInCirc(float t, float b, float c, float d);

    static float EaseInElastic(float t, float b, float c, float d);
    static float EaseOutElastic(float t, float b, float c, float d);
    static float EaseInOutElastic(float t, float b, float c, float d);
    static float EaseOutInElastic(float t, float b, float c, float d);

    static float EaseInBack(float t, float b, float c, float d);
    static float EaseOutBack(float t, float b, float c, float d);
    static float EaseInOutBack(float t, float b, float c, float d);
    static float EaseOutInBack(float t, float b, float c, float d);

    static float EaseInBounce(float t, float b, float c, float d);
    static float EaseOutBounce(float t, float b, float c, float d);
    static float EaseInOutBounce(float t, float b, float c, float d);
    static float EaseOutInBounce(float t, float b, float c, float d);
};

}  // namespace Moorfield::Core
