/*
 * Moves a TimedStep on by one frame and holds the small node and routine helpers that UI effects
 * share.
 */
#include "ui/TimedStep.h"

#include <cmath>

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace UiEffects {

// With a duration of 0.5 and a frame of 0.1, _time goes to 0.4 and t() to 0.8. A long frame may
// take _time below 0; running() then ends the loop before t() is read again.
void TimedStep::Advance() {
    const double step = Engine::Time::unscaledDeltaTime();
    // A step that is no number would hold the effect for ever.
    if (std::isfinite(step) && step > 0)
        _time -= float(step);
}

void StopRoutine(Engine::Component& owner, Engine::RoutineHandle& handle) {
    if (handle)
        owner.StopRoutine(handle);
    handle = {};
}

void SetUniformScale(Engine::Node* node, float scale) {
    if (Engine::Transform* transform = Engine::GetTransform(node))
        transform->localScale = {scale, scale, scale};
}

float UniformScaleOf(Engine::Node* node) {
    const Engine::Transform* transform = Engine::GetTransform(node);
    // Without a transform the node counts as unscaled.
    return transform != nullptr ? transform->localScale.x : 1.0f;
}

}  // namespace UiEffects
