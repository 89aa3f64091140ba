#pragma once
// ScaleTransitionUI: scales an element in or out along designer-drawn curves
// whose values are the scale factors, read from 0 to 1 over _fadeDuration of
// unscaled time. A new transition replaces a running one where it stands.
//
// Threading: main thread.

#include "engine/Documents.h"
#include "engine/Routine.h"
#include "engine/ui/Curve.h"

class ScaleTransitionUI : public Engine::SerializableComponent {
public:
    float _fadeDuration = 1;
    Engine::AnimationCurve _scaleUpCurve;
    Engine::AnimationCurve _scaleDownCurve;

    Engine::RoutineHandle Grow();
    Engine::RoutineHandle Shrink();
    float normalSize() const { return _normalSize; }

    static void RegisterFields();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Engine::RoutineHandle Transition(const Engine::AnimationCurve& curve);
    Engine::Routine Run(Engine::AnimationCurve curve);

    float _normalSize = 1;
    Engine::RoutineHandle _fadeRoutine;
};
