/*
 * Plays a scale animation on the text's node as a routine that moves on once per frame-style
 * yield. Awake records the node's resting size, Animate replaces the running routine with a new
 * one, and Run scales between that size and _maxScale. The one stored handle lets a restart or a
 * disable stop the current pass.
 */
#include "ui/AnimatedText.h"

#include <algorithm>

#include "engine/Fields.h"
#include "engine/Node.h"
#include "ui/TimedStep.h"

using UiEffects::SetUniformScale;

void AnimatedText::Awake() {
    // The resting size must be read before Animate, since Run begins by setting it.
    _text = node()->GetComponent<Engine::RichText>();
    _normalSize = UiEffects::UniformScaleOf(node());
    if (_playOnAwake)
        Animate();
}

// Stopping leaves the scale where it was; the next pass resets it.
void AnimatedText::OnDisable() {
    UiEffects::StopRoutine(*this, _animationRoutine);
}

Engine::RoutineHandle AnimatedText::Animate() {
    UiEffects::StopRoutine(*this, _animationRoutine);
    _animationRoutine = StartRoutine(Run());
    return _animationRoutine;
}

// Without animate a running animation goes on and the returned handle is empty.
Engine::RoutineHandle AnimatedText::UpdateText(const std::string& text, bool animate) {
    if (Engine::RichText* label = _text.Get())
        label->SetText(text);
    return animate ? Animate() : Engine::RoutineHandle();
}

Engine::Routine AnimatedText::Run() {
    Engine::Node* self = node();
    SetUniformScale(self, _normalSize);
    for (UiEffects::TimedStep step(_growDuration); step.running();) {
        // A t of 1 gives the normal size and 0 gives _maxScale: from 1 to 1.5, a t of 0.5 gives
        // 1.25.
        SetUniformScale(self, _maxScale + (_normalSize - _maxScale) * std::clamp(step.t(), 0.0f, 1.0f));
        step.Advance();
        co_yield nullptr;
    }
    SetUniformScale(self, _maxScale);
    for (UiEffects::TimedStep step(_waitDuration); step.running();) {
        step.Advance();
        co_yield nullptr;
    }
    for (UiEffects::TimedStep step(_shrinkDuration); step.running();) {
        SetUniformScale(self, _normalSize + (_maxScale - _normalSize) * std::clamp(step.t(), 0.0f, 1.0f));
        step.Advance();
        co_yield nullptr;
    }
    SetUniformScale(self, _normalSize);
    for (UiEffects::TimedStep step(_delay); step.running();) {
        step.Advance();
        co_yield nullptr;
    }
    // Each repeat is a new routine, so a handle from an earlier Animate covers one pass only.
    if (_loop)
        Animate();
}

void AnimatedText::RegisterFields() {
    static const bool once = [] {
        using F = Engine::Fields;
        F::Register<AnimatedText, Engine::SerializableComponent>(
            "AnimatedText", {F::Field("_growDuration", &AnimatedText::_growDuration, 1.0f),
                             F::Field("_waitDuration", &AnimatedText::_waitDuration, 1.0f),
                             F::Field("_shrinkDuration", &AnimatedText::_shrinkDuration, 1.0f),
                             F::Field("_delay", &AnimatedText::_delay, 0.0f),
                             F::Field("_maxScale", &AnimatedText::_maxScale, 1.0f),
                             F::Field("_playOnAwake", &AnimatedText::_playOnAwake, false),
                             F::Field("_loop", &AnimatedText::_loop, false)});
        return true;
    }();
    (void)once;
}
