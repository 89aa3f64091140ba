/*
 * Plays a relative move as a looping tween sequence, rebuilt on each enable and killed on disable.
 */
#include "core/ui/MoveAnimation.h"

#include <algorithm>

#include "engine/Transform.h"

namespace Utilities {

void MoveAnimation::Awake() {
    _originalPosition = Engine::GetTransform(node())->localPosition;
}

void MoveAnimation::OnEnable() {
    Engine::Transform* transform = Engine::GetTransform(node());
    // The move is relative, so starting from anywhere else would shift its whole path.
    transform->localPosition = _originalPosition;
    _sequence.Kill();
    Engine::Sequence sequence;
    sequence.Append(Engine::Tweens::LocalMoveBy(transform, _moveAmount, _duration).SetEase(_ease));
    // A duration of 1 and an interval of 3 give a rest of 2; an interval shorter than the move
    // gives none.
    sequence.AppendInterval(std::max(_loopInterval - _duration, 0.0f));
    _sequence = sequence.handle();
    _sequence.SetTarget(node()).SetLoops(_loops, _loopType);
}

void MoveAnimation::OnDisable() {
    _sequence.Kill(false);
}

}  // namespace Utilities
