#pragma once
// Utilities::MoveAnimation: a looping move. While enabled, the node moves by
// _moveAmount (relative, in local space) over _duration with the _ease curve,
// then rests until _loopInterval has passed since the move began, and repeats
// _loops times (-1: for ever) by _loopType. Enabling starts again from the
// position the node had when it was created; disabling stops the move where
// it is.
//
// Threading: main thread only.

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Curve.h"
#include "engine/ui/Tween.h"

namespace Utilities {

class MoveAnimation : public Engine::Component {
public:
    Engine::Vector3 _moveAmount{};
    float _duration = 1;
    Engine::AnimationCurve _ease = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float _loopInterval = 0;
    int32_t _loops = -1;
    Engine::LoopType _loopType = Engine::LoopType::Restart;

    bool isPlaying() const { return _sequence.IsActive(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::TweenHandle _sequence;
    Engine::Vector3 _originalPosition{};
};

}  // namespace Utilities
