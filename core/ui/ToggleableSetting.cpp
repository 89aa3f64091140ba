/*
 * Combines a stored value with an input by replacing, adding, multiplying per component or
 * subtracting. The float and vector kinds negate the stored value on a flip and pass it to the
 * shared Combine; the quaternion kind goes through Euler angles and builds a new rotation from the
 * result. The enabled flag is not consulted, so a disabled setting still evaluates.
 */
#include "core/ui/ToggleableSetting.h"

#include <string>

#include "engine/SystemExceptions.h"

const char* ToggleableSettingBehaviourName(ToggleableSettingBehaviour behaviour) {
    switch (behaviour) {
        case ToggleableSettingBehaviour::Override:
            return "Override";
        case ToggleableSettingBehaviour::Additive:
            return "Additive";
        case ToggleableSettingBehaviour::Multiplicative:
            return "Multiplicative";
        case ToggleableSettingBehaviour::Subtractive:
            return "Subtractive";
    }
    // Reached when the enum holds a number outside its list; the null makes UnknownBehaviour print
    // that number instead of a name.
    return nullptr;
}

namespace {

[[noreturn]] void UnknownBehaviour(const char* type, ToggleableSettingBehaviour behaviour) {
    const char* name = ToggleableSettingBehaviourName(behaviour);
    throw Engine::NotImplementedException(std::string(type) + " does not know how to handle behaviour: " +
                                          (name ? name : std::to_string(int32_t(behaviour))));
}

// The input is the left operand, which matters for subtraction: input 10 and value 3 give 7. The
// product comes in as a function because each type has its own per-component form.
template <class V>
V Combine(const char* type, ToggleableSettingBehaviour behaviour, const V& input, const V& v,
          V (*mul)(V, V)) {
    switch (behaviour) {
        case ToggleableSettingBehaviour::Override:
            return v;
        case ToggleableSettingBehaviour::Additive:
            return input + v;
        case ToggleableSettingBehaviour::Multiplicative:
            return mul(input, v);
        case ToggleableSettingBehaviour::Subtractive:
            return input - v;
    }
    // Does not return, so this path needs no result value.
    UnknownBehaviour(type, behaviour);
}

}  // namespace

// A flip changes the sign under each behaviour: with input 10 and value 2, adding gives 8,
// multiplying -20 and subtracting 12.
float ToggleableFloat::Evaluate(const float& input, bool flip) const {
    return Combine<float>("ToggleableFloat", _behaviour, input, flip ? -_value : _value,
                          [](float a, float b) { return a * b; });
}

Engine::Vector2 ToggleableVector2::Evaluate(const Engine::Vector2& input, bool flip) const {
    const Engine::Vector2 v = flip ? Engine::Vector2{-_value.x, -_value.y} : _value;
    return Combine<Engine::Vector2>("ToggleableVector2", _behaviour, input, v,
                                    [](Engine::Vector2 a, Engine::Vector2 b) {
                                        return Engine::Vector2{a.x * b.x, a.y * b.y};
                                    });
}

Engine::Vector3 ToggleableVector3::Evaluate(const Engine::Vector3& input, bool flip) const {
    return Combine<Engine::Vector3>("ToggleableVector3", _behaviour, input, flip ? -_value : _value,
                                    [](Engine::Vector3 a, Engine::Vector3 b) {
                                        return Engine::Vector3{a.x * b.x, a.y * b.y, a.z * b.z};
                                    });
}

Engine::Quaternion ToggleableQuaternion::Evaluate(const Engine::Quaternion& input, bool flip) const {
    const Engine::Vector3 in = input.eulerAngles();
    const Engine::Vector3 v = _value.eulerAngles();
    // Handled ahead of Combine, since the input's angles play no part; a flip turns 30 degrees
    // into -30.
    if (_behaviour == ToggleableSettingBehaviour::Override)
        return Engine::Quaternion::Euler(flip ? -v : v);
    // Works axis by axis on the angles and does not compose rotations. Sums may leave the 0 to 360
    // range: 350 plus 20 gives 370, the same turn as 10.
    return Engine::Quaternion::Euler(Combine<Engine::Vector3>(
        "ToggleableQuaternion", _behaviour, in, v, [](Engine::Vector3 a, Engine::Vector3 b) {
            return Engine::Vector3{a.x * b.x, a.y * b.y, a.z * b.z};
        }));
}
