#pragma once
// Curves for animation: Engine::AnimationCurve, keyframes with tangents,
// evaluated as cubic Hermite segments and held at the first and last key
// outside them; and Engine::Ease, the named easing functions of tweens.
//
// Threading: any thread (values).

#include <cstdint>
#include <vector>

#include "engine/Fields.h"

namespace Engine {

struct Keyframe : Record {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    Keyframe() = default;
    Keyframe(float t, float v, float in = 0, float out = 0)
        : time(t), value(v), inTangent(in), outTangent(out) {}
};

class AnimationCurve : public Record {
public:
    std::vector<Keyframe> keys;  // by time

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keyframes);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    // 0 for a curve without keys; a time that is not a number reads the first key.
    float Evaluate(float time) const;
    bool empty() const { return keys.empty(); }

    // Registers Keyframe and AnimationCurve with Fields. Idempotent.
    static void RegisterFields();
};

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
};

// The eased value of t in 0..1 (t is clamped); 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

}  // namespace Engine
