#pragma once
// Tweens: values moved from where they are to where they should be over time,
// on the frame clock (scaled time, or unscaled with SetUpdate(true)).
//
//   Tweens::LocalMoveBy(transform, {0, 20, 0}, 0.5f).SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Yoyo);
//
// A tween starts after its delay, in the frame update, reading its start value
// then (relative tweens add to it); each frame it sets the eased value; at its
// end it sets the end value exactly and calls OnComplete. Loops repeat it
// (-1: for ever): Restart from the start, Yoyo back and forth, Incremental on
// from where the last loop ended. A Sequence plays tweens, intervals and
// callbacks one after another (or inserted at a time) as one tween.
//
// A tween with a target (the component or node it moves; the helpers set it)
// dies silently with it. Kill(complete) ends a tween now, at its end value and
// with OnComplete when `complete`. Callbacks may kill, create or destroy
// anything, the tween itself included.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/Curve.h"

namespace Engine {

class Transform;
class RectTransform;
class CanvasGroup;
class Graphic;

enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

namespace Detail {
struct TweenCore;
}

// A handle to a tween; it reads as inactive once the tween ended or was killed.
class TweenHandle {
public:
    TweenHandle() = default;
    // The tween with that id (the engine makes handles; an unknown id is inactive).
    explicit TweenHandle(uint64_t id) : id_(id) {}
    bool IsActive() const;
    uint64_t id() const { return id_; }

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetEase(AnimationCurve curve);
    TweenHandle& SetDelay(float seconds);
    // count < 0 loops for ever; 0 and 1 play once.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    TweenHandle& SetUpdate(bool unscaledTime);
    TweenHandle& SetTarget(Object* target);
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& OnUpdate(std::function<void()> callback);
    void Kill(bool complete = false);
    void Pause();
    void Play();

private:
    friend class Tweens;
    friend class Sequence;
    Detail::TweenCore* core() const;
    uint64_t id_ = 0;
};

class Sequence {
public:
    Sequence();
    // Plays `tween` after what is there (the tween leaves the frame loop and
    // runs as part of the sequence).
    Sequence& Append(TweenHandle tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& Insert(float atSeconds, TweenHandle tween);
    TweenHandle handle() const { return handle_; }
    operator TweenHandle() const { return handle_; }

private:
    TweenHandle handle_;
};

class Tweens {
public:
    // From the getter's value at the start to `end`.
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end,
                          float duration);
    static TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                          float duration);
    static TweenHandle LocalMove(Transform* transform, Vector3 end, float duration);
    static TweenHandle LocalMoveBy(Transform* transform, Vector3 by, float duration);
    static TweenHandle Scale(Transform* transform, Vector3 end, float duration);
    static TweenHandle AnchorPos(RectTransform* rect, Vector2 end, float duration);
    static TweenHandle Fade(CanvasGroup* group, float end, float duration);
    static TweenHandle Fade(Graphic* graphic, float end, float duration);

    // Kills every tween whose target is `target`; returns how many.
    static int Kill(const Object* target, bool complete = false);
    // Tweens alive (running, waiting or paused) in the running runtime.
    static size_t Count();
};

}  // namespace Engine
