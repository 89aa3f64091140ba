/*
 * Play moves the element's position and alpha from their start values to the destination over
 * _duration. Stop and Run both go through Init, which puts the element back at its start, so each
 * pass begins from the same state. OnEnable starts the animation when _autoPlay is set, and
 * OnDisable stops it and thereby resets the element.
 */
#include "ui/FloatingUI.h"

#include <algorithm>

#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/ui/UiFields.h"
#include "ui/TimedStep.h"

void FloatingUI::Init() {
    // The start values are read only while _layoutRect is unset. Reading them again during an
    // animation would take a half-moved position and a faded alpha for the start.
    if (!_layoutRect && node() != nullptr) {
        _canvasGroup = node()->GetComponent<Engine::CanvasGroup>();
        _layoutRect = node()->GetComponent<Engine::RectTransform>();
        if (Engine::RectTransform* rect = _layoutRect.Get())
            _startPosition = rect->anchoredPosition();
        if (Engine::CanvasGroup* group = _canvasGroup.Get())
            _alphaStart = group->alpha;
    }
    Place(_startPosition, _alphaStart);
}

void FloatingUI::Place(Engine::Vector2 position, float alpha) {
    if (Engine::RectTransform* rect = _layoutRect.Get())
        rect->SetAnchoredPosition(position);
    if (Engine::CanvasGroup* group = _canvasGroup.Get())
        group->alpha = alpha;
}

void FloatingUI::OnEnable() {
    if (_autoPlay)
        Play();
}

void FloatingUI::OnDisable() {
    Stop();
}

Engine::RoutineHandle FloatingUI::Play() {
    // An earlier run has to end first, or two routines would write the same position and alpha.
    Stop();
    _animationRoutine = StartRoutine(Run());
    return _animationRoutine;
}

Engine::RoutineHandle FloatingUI::Play(const std::string& text) {
    Stop();
    if (Engine::RichText* label = _text.Get())
        label->SetText(text);
    return Play();
}

void FloatingUI::Stop() {
    UiEffects::StopRoutine(*this, _animationRoutine);
    Init();
}

Engine::Routine FloatingUI::Run() {
    Init();
    for (UiEffects::TimedStep step(_duration); step.running();) {
        const float share = std::clamp(step.t(), 0.0f, 1.0f);
        // The share is the weight of the start values: 1 gives the start, 0 the destination. At
        // 0.25, an alpha going from 1 to 0 is 0.25, and an x going from 0 to 40 is 30.
        Place(_destination + (_startPosition - _destination) * share,
              _alphaDestination + (_alphaStart - _alphaDestination) * share);
        step.Advance();
        co_yield nullptr;
    }
    // Sets the exact end values, since the last step drawn in the loop may have stopped short of
    // them.
    Place(_destination, _alphaDestination);
    // A loop starts a new routine for its next pass, so the handle a caller got from Play covers
    // one pass, while _animationRoutine moves on to the current one.
    if (_loop)
        Play();
}

void FloatingUI::RegisterFields() {
    static const bool once = [] {
        using F = Engine::Fields;
        F::Register<FloatingUI, Engine::SerializableComponent>(
            "FloatingUI",
            {F::Field("_duration", &FloatingUI::_duration, 1.0f),
             F::Field("_destination", &FloatingUI::_destination),
             F::Field("_alphaDestination", &FloatingUI::_alphaDestination, 0.0f),
             F::Field("_text", &FloatingUI::_text), F::Field("_autoPlay", &FloatingUI::_autoPlay, false),
             F::Field("_loop", &FloatingUI::_loop, false)});
        return true;
    }();
    (void)once;
}
