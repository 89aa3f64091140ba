/*
 * Evaluates keyframe curves and the fixed easing functions. Curves are built through the sorting
 * constructor, and Evaluate relies on that order to find the two keys around a time by binary
 * search. The easing functions keep no state and work on a clamped 0..1 input.
 */
#include "engine/ui/Curve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

// The sort is stable, so keys with equal times keep the order they were given in. Code that edits
// the public keys directly has to keep them sorted by time itself.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at the same time have no slope; 0 avoids the division by zero. With both inner
    // tangents equal to the slope, the cubic reduces to a straight line.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    // Flat tangents leave the blend 3t^2 - 2t^3: a quarter of the way in time is 0.15625 of the
    // way in value.
    return AnimationCurve({Keyframe(t0, v0, 0, 0), Keyframe(t1, v1, 0, 0)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty())
        return 0;
    // NaN fails every comparison, so without this test it would pass both range checks and the
    // search would return end(), which is then dereferenced.
    if (std::isnan(time) || time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // The time now lies strictly between the first and last key, so the search finds neither
    // begin() nor end() and both neighbours exist.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float dt = b.time - a.time;
    // Written as a negation so that a NaN gap is caught too, before it becomes the divisor.
    if (!(dt > 0))
        return b.value;
    // An infinite tangent is a step: the value holds until the next key.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent))
        return a.value;
    const float t = (time - a.time) / dt;
    const float t2 = t * t, t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    // Tangents are in value per unit of time, and dt converts them to the 0..1 segment. Linear(0,
    // 0, 2, 10) has slope 5; at time 1 the terms are 0 + 1.25 + 5 - 1.25 = 5.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

void AnimationCurve::RegisterFields() {
    Fields::Register<Keyframe>("Keyframe", {Fields::Field("time", &Keyframe::time, 0.0f),
                                            Fields::Field("value", &Keyframe::value, 0.0f),
                                            Fields::Field("inTangent", &Keyframe::inTangent, 0.0f),
                                            Fields::Field("outTangent", &Keyframe::outTangent, 0.0f)});
    Fields::Register<AnimationCurve>("AnimationCurve",
                                     {Fields::Field("keys", &AnimationCurve::keys, std::vector<Keyframe>())});
}

float Evaluate(Ease ease, float t) {
    t = std::isnan(t) ? 0 : std::clamp(t, 0.0f, 1.0f);
    constexpr float pi = std::numbers::pi_v<float>;
    constexpr float back = 1.70158f;
    // Four parabolas joined where they reach 1. As n equals d squared, the first hits 1 at x =
    // 1/d; the second, centred on 1.5/d, dips to 0.75 and is back at 1 at 2/d. The constants
    // depend on one another.
    auto bounceOut = [](float x) {
        constexpr float n = 7.5625f, d = 2.75f;
        if (x < 1 / d)
            return n * x * x;
        if (x < 2 / d) {
            x -= 1.5f / d;
            return n * x * x + 0.75f;
        }
        if (x < 2.5f / d) {
            x -= 2.25f / d;
            return n * x * x + 0.9375f;
        }
        x -= 2.625f / d;
        return n * x * x + 0.984375f;
    };
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * pi / 2);
        case Ease::OutSine:
            return std::sin(t * pi / 2);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InBack:
            // Leaves the 0..1 range on the way: at t = 0.5 it is about -0.088, so callers must
            // accept values outside it.
            return (back + 1) * t * t * t - back * t * t;
        case Ease::OutBack:
            return 1 + (back + 1) * std::pow(t - 1, 3.0f) + back * std::pow(t - 1, 2.0f);
        case Ease::InOutBack: {
            // The halves meet at 0.5, where both formulas give 0.5.
            constexpr float c = back * 1.525f;
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
        }
        case Ease::OutBounce:
            return bounceOut(t);
    }
    // Reached for a value outside the enum, which then eases linearly.
    return t;
}

}  // namespace Engine
