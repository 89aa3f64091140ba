/*
 * Plays one of two curves onto a node's uniform scale. Grow and Shrink differ only in their curve;
 * both go through Transition, which stops the running routine before starting the next, so two
 * never write the scale at once.
 */
#include "ui/ScaleTransitionUI.h"

#include "engine/Fields.h"
#include "engine/Node.h"
#include "ui/TimedStep.h"

void ScaleTransitionUI::Awake() {
    _normalSize = UiEffects::UniformScaleOf(node());
}

// The scale stays where the transition had got to; it is not put back to _normalSize.
void ScaleTransitionUI::OnDisable() {
    UiEffects::StopRoutine(*this, _fadeRoutine);
}

Engine::RoutineHandle ScaleTransitionUI::Grow() {
    return Transition(_scaleUpCurve);
}

Engine::RoutineHandle ScaleTransitionUI::Shrink() {
    return Transition(_scaleDownCurve);
}

Engine::RoutineHandle ScaleTransitionUI::Transition(const Engine::AnimationCurve& curve) {
    UiEffects::StopRoutine(*this, _fadeRoutine);
    _fadeRoutine = StartRoutine(Run(curve));
    return _fadeRoutine;
}

// The curve is taken by value because the routine outlives the call that starts it.
Engine::Routine ScaleTransitionUI::Run(Engine::AnimationCurve curve) {
    Engine::Node* self = node();
    for (UiEffects::TimedStep step(_fadeDuration); step.running();) {
        // step.t() counts down from 1 to 0, so 1 - t reads the curve forwards: t = 0.75 reads it
        // at 0.25.
        UiEffects::SetUniformScale(self, curve.Evaluate(1 - step.t()));
        step.Advance();
        co_yield nullptr;
    }
    // Lands exactly on the curve's end, also when the loop ran no step at all.
    UiEffects::SetUniformScale(self, curve.Evaluate(1));
}

void ScaleTransitionUI::RegisterFields() {
    static const bool once = [] {
        using F = Engine::Fields;
        F::Register<ScaleTransitionUI, Engine::SerializableComponent>(
            "ScaleTransitionUI", {F::Field("_fadeDuration", &ScaleTransitionUI::_fadeDuration, 1.0f),
                                  F::Field("_scaleUpCurve", &ScaleTransitionUI::_scaleUpCurve),
                                  F::Field("_scaleDownCurve", &ScaleTransitionUI::_scaleDownCurve)});
        return true;
    }();
    (void)once;
}
