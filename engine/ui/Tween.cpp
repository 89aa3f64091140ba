/*
 * Advances values over time during the Update phase and gives callers handles that hold only an
 * id. TweenSystem owns the top-level tweens; its Step adds the frame's time to each, and Goto
 * turns that time into a loop, a direction and an eased progress, then sets a value or plays the
 * parts of a sequence. A tween put into a sequence is owned by it and follows its clock. Handles
 * look their tween up on each call and do nothing once it has ended. Ended tweens are only marked
 * dead and are erased at the end of a step, so callbacks may add or kill tweens during it.
 */
#include "engine/ui/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/host/HostAccess.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PerRuntime.h"

namespace Engine {

namespace Detail {

struct TweenCore {
    uint64_t id = 0;
    float duration = 0;
    float delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    Ease ease = Ease::OutQuad;
    std::optional<AnimationCurve> curve;
    // Kept apart from target to tell a tween that never had an object from one whose object was
    // destroyed.
    bool hasTarget = false;
    Ref<Object> target;
    // Reads the start value (first start only).
    std::function<void()> start;
    // Sets the value at eased progress p in loop `increment` (Incremental only).
    std::function<void(float p, int increment)> apply;
    std::function<void()> onComplete, onUpdate;

    // A sequence's parts.
    struct Part {
        float at = 0;
        std::unique_ptr<TweenCore> tween;
        std::function<void()> callback;
    };
    std::vector<Part> parts;
    bool isSequence = false;

    float elapsed = 0;
    float lastTime = -1;  // the sequence time last played, for its callbacks
    bool started = false;
    bool paused = false;
    bool dead = false;
    bool nested = false;

    // The length of one loop, without the tween's own delay. A sequence lasts until its latest
    // part ends: a part at 1 with delay 0.5, duration 2 and two loops ends at 1 + 0.5 + 4 = 5.5. A
    // callback has no length of its own.
    float Length() const {
        if (!isSequence)
            return duration;
        float end = 0;
        for (const Part& p : parts)
            end = std::max(end, p.at + (p.tween ? p.tween->delay + p.tween->Total() : 0));
        return end;
    }
    float Total() const {
        const float length = Length();
        return loops < 0 ? std::numeric_limits<float>::infinity() : length * float(std::max(1, loops));
    }
    // A curve, when set, wins over the ease.
    float Progress(float position) const {
        return curve ? curve->Evaluate(position) : Evaluate(ease, position);
    }

    // Plays the tween at time t (after its delay), loops included; true once it is at its end.
    bool Goto(float t, int outerIncrement) {
        // The start value is read when the tween first plays, not when it is made, so a delayed
        // tween sets off from wherever its object is by then.
        if (!started) {
            started = true;
            if (start)
                start();
        }
        const float length = Length();
        const int loopCount = loops < 0 ? std::numeric_limits<int>::max() : std::max(1, loops);
        // A time past the end lands on the end of the last loop, since local keeps its initial
        // value of one full length. A tween of zero length with finite loops is finished on its
        // first play. An endless one never is.
        const bool finished = loops >= 0 && t >= length * float(loopCount);
        int loop = 0;
        float local = length;
        if (length > 0 && !finished) {
            // With length 2, three loops and t = 5, index is 2 and local is 5 - 4 = 1: halfway
            // through the third loop.
            const float index = std::floor(t / length);
            // Compared as floats first, because converting a float too large for an int is
            // undefined.
            loop = index >= float(loopCount) ? loopCount - 1 : int(index);
            local = t - float(loop) * length;
        } else if (finished) {
            loop = loopCount - 1;
        }
        // Odd loops run backwards, so a yoyo of two loops finishes at its start value.
        const bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
        // The number of whole steps to add to the value. The outer count comes from an enclosing
        // sequence, so its incremental loops push its parts onwards as well.
        const int increment = (loopType == LoopType::Incremental ? loop : 0) + outerIncrement;
        if (!isSequence) {
            float position = length > 0 ? std::clamp(local / length, 0.0f, 1.0f) : 1.0f;
            if (backwards)
                position = 1 - position;
            if (apply)
                apply(Progress(position), increment);
        } else {
            // Loops passed since the last frame are played to their ends first,
            // so what lies at a loop's end (a callback) happens in each.
            for (int passed = std::max(0, lastLoop); lastLoop >= 0 && passed < loop && passed - lastLoop < 64;
                 ++passed) {
                // A loop played backwards ends at time 0, not at the full length.
                const bool back = loopType == LoopType::Yoyo && passed % 2 == 1;
                PlayParts(back ? 0 : length,
                          (loopType == LoopType::Incremental ? passed : 0) + outerIncrement, passed);
            }
            const float time = backwards ? length - local : local;
            PlayParts(time, increment, loop);
        }
        return finished;
    }

    // Puts each part, in the order added, at the given time of the sequence. Where two parts move
    // the same value, the later one has the last word.
    void PlayParts(float time, int increment, int loop) {
        // Callbacks fire once per loop, when the play head passes them going forward.
        const float previous = lastTime;
        const bool newLoop = loop != lastLoop;
        lastTime = time;
        lastLoop = loop;
        for (size_t i = 0; i < parts.size(); ++i) {
            Part& part = parts[i];
            if (part.tween) {
                if (part.tween->dead)
                    continue;
                // A part's clock starts at its place in the sequence plus its own delay.
                const float t = time - part.at - part.tween->delay;
                // A part that has not begun is left alone until its time comes, so its start value
                // is not read too early. Once begun, it is also played when the head lies before
                // it, at time 0, which puts its value back when a sequence restarts or runs
                // backwards.
                if (t >= 0 || part.tween->started)
                    part.tween->Goto(std::max(0.0f, t), increment);
            } else if (part.callback && time >= part.at && (newLoop || previous < part.at)) {
                // Called through a copy: the callback may append to this sequence, and the growing
                // vector would move the stored function while it runs. The loop goes by index for
                // the same reason.
                const std::function<void()> callback = part.callback;
                callback();
            }
        }
    }
    int lastLoop = -1;
};

class TweenSystem {
public:
    explicit TweenSystem(Runtime& runtime) {
        tweens_.reserve(32);
        update_ = HostAccess(runtime).OnPhase(FramePhase::Update).Subscribe([this] { Step(); });
    }

    // Looks among the top-level tweens first, then among the parts of sequences, so a handle still
    // reaches its tween after it was inserted. Dead ones are not found, even before they are
    // erased.
    TweenCore* Find(uint64_t id) const {
        for (const auto& t : tweens_)
            if (t->id == id && !t->dead)
                return t.get();
        for (TweenCore* n : nested_)
            if (n->id == id && !n->dead)
                return n;
        return nullptr;
    }

    // Ids start at 1, which leaves 0 for a handle without a tween. Each tween has its own
    // allocation, so a reference to it stays valid when the vector grows.
    TweenCore& Add() {
        tweens_.push_back(std::make_unique<TweenCore>());
        tweens_.back()->id = ++lastId_;
        return *tweens_.back();
    }

    // Moves a tween into a sequence.
    std::unique_ptr<TweenCore> Take(uint64_t id) {
        for (auto& t : tweens_)
            if (t && t->id == id && !t->dead) {
                std::unique_ptr<TweenCore> taken = std::move(t);
                // A dead placeholder keeps the slot, so indices do not shift under a running Step;
                // a later cleanup removes it.
                t = std::make_unique<TweenCore>();
                t->dead = true;
                taken->nested = true;
                // A plain pointer for Find; the part that receives the returned pointer is the
                // owner.
                nested_.push_back(taken.get());
                return taken;
            }
        return nullptr;
    }

    // A part of a sequence is only marked dead, whatever complete says: the sequence skips it from
    // then on, but its stretch of time stays in the length.
    void Kill(TweenCore& core, bool complete) {
        if (core.dead)
            return;
        if (core.nested) {
            core.dead = true;
            return;
        }
        // Completing calls the setter, which reaches into the target, so a tween whose target is
        // gone just dies, without onComplete.
        if (complete && (!core.hasTarget || core.target)) {
            // An endless tween has no end to jump to, so it goes to the end of its first loop. The
            // jump ignores any delay still running and reads the start value first if the tween
            // never played.
            core.Goto(core.loops < 0 ? core.Length() : core.Total(), 0);
            Finish(core);
        } else {
            core.dead = true;
        }
        dirty_ = true;
    }

    int KillTarget(const Object* target, bool complete) {
        int killed = 0;
        // By index with the size read anew, because a completion callback may add tweens; one
        // added on the same target is killed as well. Parts are not searched: they go with their
        // sequence.
        for (size_t i = 0; i < tweens_.size(); ++i) {
            TweenCore& core = *tweens_[i];
            if (!core.dead && core.hasTarget && core.target.Get() == target) {
                Kill(core, complete);
                ++killed;
            }
        }
        return killed;
    }

    size_t Count() const {
        return size_t(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->dead; }));
    }

private:
    void Finish(TweenCore& core) {
        // Dead before the callback runs, so the handle already reads as inactive there and killing
        // it again does nothing.
        core.dead = true;
        dirty_ = true;
        if (core.onComplete) {
            const std::function<void()> callback = core.onComplete;
            callback();
        }
    }

    void Step() {
        const float scaled = float(Time::deltaTime());
        const float unscaled = float(Time::unscaledDeltaTime());
        // By index and id: callbacks may add tweens (they wait for the next frame) or kill any.
        const size_t count = tweens_.size();
        for (size_t i = 0; i < count; ++i) {
            TweenCore* core = tweens_[i].get();
            if (core->dead || core->paused)
                continue;
            // A tween that loses its object ends quietly: neither onUpdate nor onComplete is
            // raised.
            if (core->hasTarget && !core->target) {
                core->dead = true;  // its object is gone: nothing more to move
                dirty_ = true;
                continue;
            }
            const uint64_t id = core->id;
            core->elapsed += core->unscaled ? unscaled : scaled;
            // The delay is part of elapsed, so no time is lost at the start: with a delay of 0.5
            // and 0.6 elapsed, the tween plays at 0.1.
            if (core->elapsed < core->delay)
                continue;
            const bool finished = core->Goto(core->elapsed - core->delay, 0);
            // Goto has run setters and perhaps a sequence's callbacks, so the slot is looked up
            // again and its id compared. A tween killed in them gets no further callbacks.
            core = i < tweens_.size() && tweens_[i]->id == id ? tweens_[i].get() : nullptr;
            if (core == nullptr || core->dead)
                continue;
            // Raised on the last frame too, before onComplete, and followed by the same lookup
            // because it may kill the tween.
            if (core->onUpdate) {
                const std::function<void()> callback = core->onUpdate;
                callback();
                core = i < tweens_.size() && tweens_[i]->id == id ? tweens_[i].get() : nullptr;
                if (core == nullptr || core->dead)
                    continue;
            }
            if (finished)
                Finish(*core);
        }
        // The one place where tweens are erased, after the pass, so indices hold during it. Parts
        // of dead sequences leave nested_ in the same cleanup that frees them, or Find would
        // follow dangling pointers.
        if (dirty_) {
            dirty_ = false;
            std::erase_if(nested_, [this](TweenCore* n) { return !Owned(n); });
            std::erase_if(tweens_, [](const std::unique_ptr<TweenCore>& t) { return t->dead; });
        }
    }

    bool Owned(const TweenCore* nested) const {
        for (const auto& t : tweens_)
            if (!t->dead)
                for (const auto& part : t->parts)
                    if (part.tween.get() == nested)
                        return true;
        return false;
    }

    std::vector<std::unique_ptr<TweenCore>> tweens_;
    std::vector<TweenCore*> nested_;
    uint64_t lastId_ = 0;
    bool dirty_ = false;
    Subscription update_;
};

}  // namespace Detail

namespace {

Detail::TweenSystem& System() {
    return PerRuntime<Detail::TweenSystem>::Get();
}

// Negative, infinite and NaN times become 0. As a duration that means a jump to the end on the
// first play, as a delay no wait at all.
float SaneDuration(float seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

// Does not clamp t, so a curve that goes past 1 carries the value beyond its end.
template <class V>
V LerpValue(const V& a, const V& b, float t) {
    return a + (b - a) * t;
}

// Builds a tween from a getter, a setter and endFrom, which works out the end value from the start
// value. That one function serves both fixed ends, by ignoring its argument, and relative moves.
template <class V>
TweenHandle MakeTween(std::function<V()> getter, std::function<void(V)> setter, std::function<V(V)> endFrom,
                      float duration, Object* target) {
    Detail::TweenCore& core = System().Add();
    core.duration = SaneDuration(duration);
    if (target) {
        core.hasTarget = true;
        core.target = target;
    }
    struct Values {
        V from{}, to{};
    };
    // Shared, because start writes the two values and apply reads them, and each is a separate
    // function holding its own copy of the pointer.
    auto values = std::make_shared<Values>();
    core.start = [values, getter, endFrom] {
        values->from = getter();
        values->to = endFrom(values->from);
    };
    core.apply = [values, setter](float p, int increment) {
        const V step = values->to - values->from;
        // From 0 to 10 at progress 0.5 with increment 2, the setter gets 5 + 10 * 2 = 25.
        setter(LerpValue(values->from, values->to, p) + step * float(increment));
    };
    return TweenHandle(core.id);
}

}  // namespace

// --- handle -------------------------------------------------------------------------------

Detail::TweenCore* TweenHandle::core() const {
    // Without a current runtime there is no tween system to ask, so the handle reads as inactive.
    if (id_ == 0 || Runtime::current() == nullptr)
        return nullptr;
    return System().Find(id_);
}

bool TweenHandle::IsActive() const {
    return core() != nullptr;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* c = core()) {
        c->ease = ease;
        // The curve would otherwise go on hiding the new ease.
        c->curve.reset();
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(AnimationCurve curve) {
    if (auto* c = core())
        c->curve = std::move(curve);
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* c = core())
        c->delay = SaneDuration(seconds);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (auto* c = core()) {
        // Any negative count means endless, and 0 counts as one loop.
        c->loops = count < 0 ? -1 : std::max(1, count);
        c->loopType = type;
        // The length is judged now, so a sequence needs its parts before it is made endless: while
        // empty it has length 0 and is set to play once.
        if (c->loops < 0 && c->Length() <= 0) {
            // An endless loop of nothing would never end nor move: play it once.
            Log(LogType::Warning, "[Tween] An endless loop of zero length plays once");
            c->loops = 1;
        }
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
    if (auto* c = core())
        c->unscaled = unscaledTime;
    return *this;
}

// Binds the tween's life to an object, so it ends with it and Tweens::Kill finds it; what the
// tween moves stays the same. Null removes the binding.
TweenHandle& TweenHandle::SetTarget(Object* target) {
    if (auto* c = core()) {
        c->hasTarget = target != nullptr;
        c->target = target;
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto* c = core())
        c->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (auto* c = core())
        c->onUpdate = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (auto* c = core())
        System().Kill(*c, complete);
}

void TweenHandle::Pause() {
    if (auto* c = core())
        c->paused = true;
}

void TweenHandle::Play() {
    if (auto* c = core())
        c->paused = false;
}

// --- sequence -------------------------------------------------------------------------------

Sequence::Sequence() {
    // Registered at once as a top-level tween, so Step drives it without a start call.
    Detail::TweenCore& core = System().Add();
    core.isSequence = true;
    core.ease = Ease::Linear;
    handle_ = TweenHandle(core.id);
}

Sequence& Sequence::Insert(float atSeconds, TweenHandle tween) {
    Detail::TweenCore* self = handle_.core();
    // A sequence cannot hold itself: it would own its own memory.
    if (self == nullptr || tween.id() == handle_.id())
        return *this;
    // Moves ownership, so the tween stops running by itself. A tween that has ended, or is already
    // in a sequence, cannot be taken and leaves this one unchanged.
    std::unique_ptr<Detail::TweenCore> taken = System().Take(tween.id());
    if (taken == nullptr)
        return *this;
    self = handle_.core();
    self->parts.push_back({SaneDuration(atSeconds), std::move(taken), {}});
    return *this;
}

// Starts at the current end: after a tween of 2 seconds the next begins at 2, plus its own delay.
Sequence& Sequence::Append(TweenHandle tween) {
    Detail::TweenCore* self = handle_.core();
    return self ? Insert(self->Length(), tween) : *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (Detail::TweenCore* self = handle_.core()) {
        // An interval is a tween that moves nothing.
        auto gap = std::make_unique<Detail::TweenCore>();
        // Only its length counts: after a tween of 1 second, an interval of 0.5 makes the next
        // append start at 1.5. It has no id, so no handle reaches it.
        gap->duration = SaneDuration(seconds);
        gap->nested = true;
        self->parts.push_back({self->Length(), std::move(gap), {}});
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // Placed at the current end without moving it, so several in a row share one time and fire in
    // the order they were appended.
    if (Detail::TweenCore* self = handle_.core())
        self->parts.push_back({self->Length(), nullptr, std::move(callback)});
    return *this;
}

// --- helpers ----------------------------------------------------------------------------------

TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                       float duration) {
    // No target is given, so what the two functions use must live until the tween ends, unless the
    // caller ties it to an object with SetTarget.
    return MakeTween<float>(
        std::move(getter), std::move(setter), [end](float) { return end; }, duration, nullptr);
}

TweenHandle Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                       float duration) {
    return MakeTween<Vector3>(
        std::move(getter), std::move(setter), [end](Vector3) { return end; }, duration, nullptr);
}

TweenHandle Tweens::LocalMove(Transform* transform, Vector3 end, float duration) {
    if (transform == nullptr)
        return {};
    const Ref<Transform> t(transform);
    // Passing the transform as the target lets Step drop the tween once the transform is
    // destroyed.
    return MakeTween<Vector3>([t] { return t->localPosition; }, [t](Vector3 v) { t->localPosition = v; },
                              [end](Vector3) { return end; }, duration, transform);
}

TweenHandle Tweens::LocalMoveBy(Transform* transform, Vector3 by, float duration) {
    if (transform == nullptr)
        return {};
    const Ref<Transform> t(transform);
    // The end follows from the position at the first play: from x = 1, a move by 2 ends at 3, even
    // if the object was elsewhere when the tween was made.
    return MakeTween<Vector3>([t] { return t->localPosition; }, [t](Vector3 v) { t->localPosition = v; },
                              [by](Vector3 from) { return from + by; }, duration, transform);
}

TweenHandle Tweens::Scale(Transform* transform, Vector3 end, float duration) {
    if (transform == nullptr)
        return {};
    const Ref<Transform> t(transform);
    return MakeTween<Vector3>([t] { return t->localScale; }, [t](Vector3 v) { t->localScale = v; },
                              [end](Vector3) { return end; }, duration, transform);
}

TweenHandle Tweens::AnchorPos(RectTransform* rect, Vector2 end, float duration) {
    if (rect == nullptr)
        return {};
    const Ref<RectTransform> r(rect);
    // The 2D position travels as a Vector3 with z 0, and is written through its setter rather than
    // to a field.
    return MakeTween<Vector3>(
        [r] {
            const Vector2 p = r->anchoredPosition();
            return Vector3{p.x, p.y, 0};
        },
        [r](Vector3 v) {
            r->SetAnchoredPosition({v.x, v.y});
        },
        [end](Vector3) {
            return Vector3{end.x, end.y, 0};
        },
        duration, rect);
}

TweenHandle Tweens::Fade(CanvasGroup* group, float end, float duration) {
    if (group == nullptr)
        return {};
    const Ref<CanvasGroup> g(group);
    return MakeTween<float>([g] { return g->alpha; }, [g](float a) { g->alpha = a; },
                            [end](float) { return end; }, duration, group);
}

TweenHandle Tweens::Fade(Graphic* graphic, float end, float duration) {
    if (graphic == nullptr)
        return {};
    const Ref<Graphic> g(graphic);
    // Only alpha is written, so the other colour channels can change while the fade runs.
    return MakeTween<float>([g] { return g->color.a; }, [g](float a) { g->color.a = a; },
                            [end](float) { return end; }, duration, graphic);
}

int Tweens::Kill(const Object* target, bool complete) {
    // Null matches nothing, so tweens without a target cannot be killed in bulk this way.
    return target ? System().KillTarget(target, complete) : 0;
}

size_t Tweens::Count() {
    // A sequence counts as one, however many parts it has.
    return Runtime::current() ? System().Count() : 0;
}

}  // namespace Engine
