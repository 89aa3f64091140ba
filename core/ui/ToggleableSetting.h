#pragma once
// ToggleableSetting<T>: one prepared adjustment of a device-adaptive transform
// (core/ui/DeviceTransformBase.h): a value, whether it applies at all, how it
// combines with the current value (override, add, multiply, subtract), and
// whether it is first re-based on the top or bottom unsafe band of the screen.
// The concrete kinds are ToggleableFloat, ToggleableVector2, ToggleableVector3
// and ToggleableQuaternion (which combines Euler angles in degrees).
//
// Threading: main thread only.

#include <cstdint>

#include "engine/Math.h"
#include "engine/Quaternion.h"

enum class ToggleableSettingBehaviour : int32_t {
    Override = 0,
    Additive = 1,
    Multiplicative = 2,
    Subtractive = 3
};

const char* ToggleableSettingBehaviourName(ToggleableSettingBehaviour behaviour);

// Marks fields of the toggleable kinds for the editor; no behaviour at run time.
struct ToggleableSettingAttribute {};

template <class T>
class ToggleableSetting {
public:
    ToggleableSetting() = default;
    explicit ToggleableSetting(ToggleableSettingBehaviour behaviour) : _behaviour(behaviour) {}
    ToggleableSetting(ToggleableSettingBehaviour behaviour, T value) : _behaviour(behaviour), _value(value) {}
    virtual ~ToggleableSetting() = default;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool on) { _enabled = on; }
    bool UseTopExtraSpace() const { return _useTopExtraSpace; }
    bool UseBottomExtraSpace() const { return _useBottomExtraSpace; }
    ToggleableSettingBehaviour behaviour() const { return _behaviour; }
    const T& value() const { return _value; }
    void SetValue(const T& value) { _value = value; }

    // The stored value (negated when flip) combined with the input by the
    // behaviour. A behaviour outside the list throws Engine::NotImplementedException.
    virtual T Evaluate(const T& input, bool flip) const = 0;

    // Editor data, filled by documents and tests.
    bool _enabled = false;
    bool _useTopExtraSpace = false;
    bool _useBottomExtraSpace = false;
    ToggleableSettingBehaviour _behaviour = ToggleableSettingBehaviour::Override;
    T _value{};
};

class ToggleableFloat final : public ToggleableSetting<float> {
public:
    using ToggleableSetting::ToggleableSetting;
    explicit ToggleableFloat(float value) : ToggleableSetting(ToggleableSettingBehaviour::Override, value) {}
    float Evaluate(const float& input, bool flip) const override;
};

class ToggleableVector2 final : public ToggleableSetting<Engine::Vector2> {
public:
    using ToggleableSetting::ToggleableSetting;
    explicit ToggleableVector2(Engine::Vector2 value)
        : ToggleableSetting(ToggleableSettingBehaviour::Override, value) {}
    Engine::Vector2 Evaluate(const Engine::Vector2& input, bool flip) const override;
};

class ToggleableVector3 final : public ToggleableSetting<Engine::Vector3> {
public:
    using ToggleableSetting::ToggleableSetting;
    explicit ToggleableVector3(Engine::Vector3 value)
        : ToggleableSetting(ToggleableSettingBehaviour::Override, value) {}
    Engine::Vector3 Evaluate(const Engine::Vector3& input, bool flip) const override;
};

class ToggleableQuaternion final : public ToggleableSetting<Engine::Quaternion> {
public:
    ToggleableQuaternion() { _value = Engine::Quaternion::identity(); }
    explicit ToggleableQuaternion(ToggleableSettingBehaviour behaviour) : ToggleableQuaternion() {
        _behaviour = behaviour;
    }
    ToggleableQuaternion(ToggleableSettingBehaviour behaviour, Engine::Quaternion value)
        : ToggleableSetting(behaviour, value) {}
    explicit ToggleableQuaternion(Engine::Quaternion value)
        : ToggleableSetting(ToggleableSettingBehaviour::Override, value) {}
    // On the Euler angles (degrees, each in 0..360) of input and value.
    Engine::Quaternion Evaluate(const Engine::Quaternion& input, bool flip) const override;
};
