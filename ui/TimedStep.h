#pragma once
// The one timed step the UI effects share, written inline in their routines
// (a nested routine would cost a frame at each step):
//
//     for (UiEffects::TimedStep step(duration); step.running(); ) {
//         Apply(step.t());
//         step.Advance();
//         co_yield nullptr;
//     }
//
// Over `duration` seconds of unscaled time, t runs from 1 down towards 0 (the
// remaining share of the step), once a frame. A duration of 0 or less (or not
// a number) runs no frame.
//
// Threading: main thread.

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace UiEffects {

class TimedStep {
public:
    explicit TimedStep(float duration) : _duration(duration), _time(duration > 0 ? duration : 0) {}
    bool running() const { return _time > 0; }
    float t() const { return _time / _duration; }
    // Takes this frame's unscaled time off.
    void Advance();

private:
    float _duration;
    float _time;
};

// Stops the routine when one was started, and forgets it.
void StopRoutine(Engine::Component& owner, Engine::RoutineHandle& handle);
// Sets a node's uniform scale.
void SetUniformScale(Engine::Node* node, float scale);
float UniformScaleOf(Engine::Node* node);

}  // namespace UiEffects
