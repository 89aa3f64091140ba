#pragma once
// The tween definitions an EngineTween plays: a duration, a delay and a curve,
// with the end value of one of three kinds (position, rotation as Euler angles
// in degrees, alpha). The editor fills the definitions; the component records on
// them when they were registered, whether they have started and whether they
// have ended.
//
// Threading: main thread only.

#include <cstdint>
#include <string>

#include "core/tween/TweenEquations.h"
#include "engine/Math.h"

namespace Moorfield::Core {

enum class TweenType : int32_t { TweenPosition = 0, TweenRotation = 1, TweenAlpha = 2 };

class BaseTweenObject {
public:
    virtual ~BaseTweenObject() = default;

    // Seconds; 0 jumps straight to the end value.
    float totalTime = 0;
    // Seconds from registration to the start.
    float delay = 0;
    Ease ease = Ease::Linear;

    TweenType tweenType() const { return _tweenType; }
    void SetTweenType(TweenType type) { _tweenType = type; }
    float startTime() const { return _startTime; }
    void SetStartTime(float time) { _startTime = time; }
    bool ended() const { return _ended; }
    void SetEnded(bool value) { _ended = value; }
    bool canStart() const { return _canStart; }
    void SetCanStart(bool value) { _canStart = value; }
    const std::string& id() const { return _id; }
    void SetId(std::string value) { _id = std::move(value); }

    // Names the tween after the current engine time: tweens registered in the
    // same frame share an id.
    void Init();
    // Takes duration, delay, curve and kind from another tween.
    void CopyTween(const BaseTweenObject& other);

protected:
    explicit BaseTweenObject(TweenType type) : _tweenType(type) {}

    TweenType _tweenType;
    float _startTime = 0;
    bool _ended = false;
    bool _canStart = false;
    std::string _id;
};

// Moves the node's world position to tweenValue.
class TweenPositionObject : public BaseTweenObject {
public:
    TweenPositionObject() : BaseTweenObject(TweenType::TweenPosition) {}
    Engine::Vector3 tweenValue;
    const Engine::Vector3& startValue() const { return _startValue; }
    void SetStartValue(const Engine::Vector3& value) { _startValue = value; }

private:
    Engine::Vector3 _startValue;
};

// Turns the node to the Euler angles (degrees) of tweenValue.
class TweenRotationObject : public BaseTweenObject {
public:
    TweenRotationObject() : BaseTweenObject(TweenType::TweenRotation) {}
    Engine::Vector3 tweenValue;
    const Engine::Vector3& startValue() const { return _startValue; }
    void SetStartValue(const Engine::Vector3& value) { _startValue = value; }

private:
    Engine::Vector3 _startValue;
};

// Fades the alpha of the node's image (or of its renderer's material) to tweenValue.
class TweenAlphaObject : public BaseTweenObject {
public:
    TweenAlphaObject() : BaseTweenObject(TweenType::TweenAlpha) {}
    float tweenValue = 0;
    float startValue() const { return _startValue; }
    void SetStartValue(float value) { _startValue = value; }

private:
    float _startValue = 0;
};

}  // namespace Moorfield::Core
