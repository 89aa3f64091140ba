/*
 * Moves, turns and fades a node over time. Registered tweens wait in one list until their delay
 * has run out, then take the node's current value as their start, end the others of their type and
 * are applied on each update until they end. Each update first starts the tweens that are due and
 * then applies the running ones, both with the same time. Ended tweens stay in the list, so that a
 * looping set can be restarted together.
 */
#include "core/tween/EngineTween.h"

#include "core/Debug.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Moorfield::Core {

namespace {

float Now() {
    return static_cast<float>(Engine::Time::time());
}

// Seconds since the tween's delay ran out, and whether it has run past its end.
struct Progress {
    float elapsed;
    bool pastEnd;
};

Progress ProgressOf(const BaseTweenObject& tween, float now) {
    // With a start time of 2, a delay of 0.5 and a total time of 1, now = 3 gives 0.5 elapsed; the
    // end is passed only after 3.5, not at it.
    const float begin = tween.startTime() + tween.delay;
    return {now - begin, now > begin + tween.totalTime};
}

}  // namespace

void EngineTween::Register(std::shared_ptr<BaseTweenObject> tween) {
    // An empty slot is reported and skipped, so the loops over _tweens can dereference each entry
    // without a test.
    if (!tween) {
        Debug::LogError("[EngineTween] A tween slot is empty on " + node()->name() + ".", this);
        return;
    }
    tween->SetStartTime(Now());
    tween->Init();
    _tweens.push_back(std::move(tween));
}

void EngineTween::TweenPosition(std::shared_ptr<TweenPositionObject> tween) {
    Register(std::move(tween));
}
void EngineTween::TweenRotation(std::shared_ptr<TweenRotationObject> tween) {
    Register(std::move(tween));
}
void EngineTween::TweenAlpha(std::shared_ptr<TweenAlphaObject> tween) {
    Register(std::move(tween));
}

void EngineTween::AddTweens() {
    // The list and _tweens share the same objects, so the running state set during play shows in
    // both.
    for (const auto& t : positions)
        TweenPosition(t);
    for (const auto& t : rotations)
        TweenRotation(t);
    for (const auto& t : alphas)
        TweenAlpha(t);
}

void EngineTween::EndTween(BaseTweenObject& tween) {
    tween.SetEnded(true);
}

void EngineTween::ClearTweensSameType(const BaseTweenObject& tween) {
    // Compares ids, not pointers: entries that carry the same id do not end each other.
    for (const auto& other : _tweens)
        if (other->id() != tween.id() && other->tweenType() == tween.tweenType())
            EndTween(*other);
}

void EngineTween::Awake() {
    SetUpdateEnabled(true);
    // Emptied first, so that a second call does not register the same tweens twice.
    _tweens.clear();
    AddTweens();
}

void EngineTween::Update() {
    const float now = Now();
    StartCheck(now);
    UpdateTweens(now);
}

void EngineTween::StartCheck(float now) {
    // Index loop: a start never adds tweens, but stays safe if a subclass does.
    for (size_t i = 0; i < _tweens.size(); ++i) {
        BaseTweenObject& tween = *_tweens[i];
        // Passes over tweens already started, which keeps their start value from being captured
        // again. The comparison is strict, so a tween without delay starts at the first update
        // whose time is later than its registration.
        if (tween.canStart() || !(now > tween.startTime() + tween.delay))
            continue;
        // The start value is read now rather than at registration, because another tween may have
        // changed the node during the delay.
        Capture(tween);
        ClearTweensSameType(tween);
        tween.SetCanStart(true);
    }
}

void EngineTween::UpdateTweens(float now) {
    size_t endedCount = 0;
    for (size_t i = 0; i < _tweens.size(); ++i) {
        BaseTweenObject& tween = *_tweens[i];
        if (tween.canStart() && !tween.ended()) {
            // The casts are unchecked, so tweenType must match the object's real class.
            switch (tween.tweenType()) {
                case TweenType::TweenPosition:
                    UpdatePosition(static_cast<TweenPositionObject&>(tween), now);
                    break;
                case TweenType::TweenRotation:
                    UpdateRotation(static_cast<TweenRotationObject&>(tween), now);
                    break;
                case TweenType::TweenAlpha:
                    UpdateAlpha(static_cast<TweenAlphaObject&>(tween), now);
                    break;
            }
        }
        if (tween.ended())
            ++endedCount;
        // The count can reach the size only at the last index, so the reset cannot hit tweens that
        // are still to be visited in this pass.
        if (endedCount == _tweens.size() && loopArray) {
            for (const auto& t : _tweens) {
                t->SetEnded(false);
                t->SetCanStart(false);
                // Delays count again from this moment, and the cleared start flag makes StartCheck
                // capture new start values for the next round.
                t->SetStartTime(now);
            }
        }
    }
}

void EngineTween::Capture(BaseTweenObject& tween) {
    Engine::Transform* transform = Engine::GetTransform(node());
    switch (tween.tweenType()) {
        case TweenType::TweenPosition:
            static_cast<TweenPositionObject&>(tween).SetStartValue(transform->position());
            break;
        case TweenType::TweenRotation:
            static_cast<TweenRotationObject&>(tween).SetStartValue(transform->eulerAngles());
            break;
        case TweenType::TweenAlpha:
            // Without a colour the start value is left alone; UpdateAlpha then logs the error and
            // ends the tween.
            if (const Engine::Color* color = TintColor())
                static_cast<TweenAlphaObject&>(tween).SetStartValue(color->a);
            break;
    }
}

void EngineTween::UpdatePosition(TweenPositionObject& tween, float now) {
    Engine::Transform* transform = Engine::GetTransform(node());
    // Without a duration there is nothing to interpolate, so the target is set at once.
    if (tween.totalTime == 0) {
        EndTween(tween);
        transform->SetPosition(tween.tweenValue);
        return;
    }
    const Progress p = ProgressOf(tween, now);
    // The value is still written below in the frame that ends the tween.
    if (p.pastEnd)
        EndTween(tween);
    // The equation takes the change, not the target: from 2 to 5 it gets a start of 2 and a change
    // of 3.
    transform->SetPosition(TweenEquations::ChangeVector(
        p.elapsed, tween.startValue(), tween.tweenValue - tween.startValue(), tween.totalTime, tween.ease));
}

void EngineTween::UpdateRotation(TweenRotationObject& tween, float now) {
    Engine::Transform* transform = Engine::GetTransform(node());
    if (tween.totalTime == 0) {
        EndTween(tween);
        transform->SetEulerAngles(tween.tweenValue);
        return;
    }
    const Progress p = ProgressOf(tween, now);
    if (p.pastEnd)
        EndTween(tween);
    // The plain difference of the angles: 350 to 10 turns back through 180.
    transform->SetEulerAngles(TweenEquations::ChangeVector(
        p.elapsed, tween.startValue(), tween.tweenValue - tween.startValue(), tween.totalTime, tween.ease));
}

void EngineTween::UpdateAlpha(TweenAlphaObject& tween, float now) {
    Engine::Color* color = TintColor();
    if (!color) {
        Debug::LogError("[EngineTween] " + node()->name() + " has neither an image nor a renderer to fade.",
                        this);
        // Ending the tween keeps the error from being logged again on every update.
        EndTween(tween);
        return;
    }
    if (tween.totalTime == 0) {
        EndTween(tween);
        color->a = tween.tweenValue;
        return;
    }
    const Progress p = ProgressOf(tween, now);
    color->a = TweenEquations::ChangeFloat(
        p.elapsed, tween.startValue(), tween.tweenValue - tween.startValue(), tween.totalTime, tween.ease);
    if (p.pastEnd)
        EndTween(tween);
}

// An image wins over a renderer when the node has both. The result points at the colour itself, so
// a write to its alpha takes effect there; it is looked up again for each use instead of being
// kept.
Engine::Color* EngineTween::TintColor() const {
    if (auto* image = node()->GetComponent<Engine::Image>())
        return &image->color;
    if (auto* renderer = node()->GetComponent<Engine::Renderer>())
        return &renderer->material.color;
    return nullptr;
}

}  // namespace Moorfield::Core
