/*
 * Drives one node's uniform scale through timed grow, hold and shrink phases in a single routine.
 * Play first calls Stop and then starts Run, so one routine at a time owns the scale. Run and Stop
 * both go back to _normalSize, which Awake reads from the node; until then it is 1, so Awake has
 * to come before the first Play. When looping, Run ends by calling Play, which makes every round a
 * new routine with a new handle.
 */
#include "ui/PulseUI.h"

#include <algorithm>

#include "engine/Fields.h"
#include "engine/Node.h"
#include "ui/TimedStep.h"

// The clamp keeps a step that overshoots its duration from pushing the scale past either end.
void PulseUI::Scale(Engine::Node* node, float from, float to, float t) {
    UiEffects::SetUniformScale(node, from + (to - from) * std::clamp(t, 0.0f, 1.0f));
}

void PulseUI::Awake() {
    _normalSize = UiEffects::UniformScaleOf(node());
}

void PulseUI::OnEnable() {
    if (_autoPlay)
        Play();
}

// A plain disable goes through Stop, so the element is at its normal size when it is enabled
// again.
void PulseUI::OnDisable() {
    // Being destroyed: the node's scale no longer matters, and asking for its
    // transform then would add one to a node that is being torn down.
    if (IsDestroyRequested()) {
        _isPlaying = false;
        UiEffects::StopRoutine(*this, _animationRoutine);
        return;
    }
    Stop();
}

Engine::RoutineHandle PulseUI::Play() {
    Stop();
    _animationRoutine = StartRoutine(Run());
    return _animationRoutine;
}

// The scale is reset last, after the routine is stopped, so no later step can overwrite it.
void PulseUI::Stop() {
    _isPlaying = false;
    UiEffects::StopRoutine(*this, _animationRoutine);
    UiEffects::SetUniformScale(node(), _normalSize);
}

// _isPlaying is set here, in the routine's body, and not by Play.
Engine::Routine PulseUI::Run() {
    Engine::Node* self = node();
    _isPlaying = true;
    UiEffects::SetUniformScale(self, _normalSize);
    if (_waitOnStart) {
        for (UiEffects::TimedStep step(_delay); step.running();) {
            step.Advance();
            co_yield nullptr;
        }
    }
    for (int32_t pulse = 0; pulse < _pulseCount; ++pulse) {
        // step.t() runs down from 1 to 0, which is why the peak is passed as "from". With normal
        // size 1 and _maxScale 1.2, t = 0.75 gives 1.2 - 0.2 * 0.75 = 1.05. _maxScale is an
        // absolute scale, not a factor of the normal size.
        for (UiEffects::TimedStep step(_growDuration); step.running();) {
            Scale(self, _maxScale, _normalSize, step.t());
            step.Advance();
            co_yield nullptr;
        }
        // Sets the exact peak, since the last step of the loop may stop short of it.
        UiEffects::SetUniformScale(self, _maxScale);
        for (UiEffects::TimedStep step(_waitDuration); step.running();) {
            step.Advance();
            co_yield nullptr;
        }
        for (UiEffects::TimedStep step(_shrinkDuration); step.running();) {
            Scale(self, _normalSize, _maxScale, step.t());
            step.Advance();
            co_yield nullptr;
        }
        UiEffects::SetUniformScale(self, _normalSize);
        // This delay follows the last pulse too, so it also adds to the gap between two rounds.
        for (UiEffects::TimedStep step(_intermediateDelay); step.running();) {
            step.Advance();
            co_yield nullptr;
        }
    }
    if (!_loop) {
        Stop();
        co_return;
    }
    // With _waitOnStart set, the next Run waits _delay again: a _delay of 0.5 puts 1 second
    // between rounds, besides _intermediateDelay.
    for (UiEffects::TimedStep step(_delay); step.running();) {
        step.Advance();
        co_yield nullptr;
    }
    Play();
}

void PulseUI::RegisterFields() {
    static const bool once = [] {
        using F = Engine::Fields;
        // The last argument of each field repeats the member's initial value in the header; change
        // both together.
        F::Register<PulseUI, Engine::SerializableComponent>(
            "PulseUI",
            {F::Field("_growDuration", &PulseUI::_growDuration, 1.0f),
             F::Field("_waitDuration", &PulseUI::_waitDuration, 1.0f),
             F::Field("_shrinkDuration", &PulseUI::_shrinkDuration, 1.0f),
             F::Field("_intermediateDelay", &PulseUI::_intermediateDelay, 0.0f),
             F::Field("_delay", &PulseUI::_delay, 0.0f),
             F::Field("_pulseCount", &PulseUI::_pulseCount, int32_t(1)),
             F::Field("_maxScale", &PulseUI::_maxScale, 1.0f),
             F::Field("_autoPlay", &PulseUI::_autoPlay, false), F::Field("_loop", &PulseUI::_loop, false),
             F::Field("_waitOnStart", &PulseUI::_waitOnStart, false)});
        return true;
    }();
    (void)once;
}
