/*
 * Runs a state machine over animation clips. Each update moves the current state's time, writes
 * its curves into the node tree, sends the events passed and calls the state's behaviours; then it
 * either carries a running transition on or looks for a new one. Events and behaviours can change
 * the machine or destroy the animator, so steps that call them hold a Ref, remember serial_ and
 * stop as soon as either shows a change. Parameter values and behaviours sit in lists indexed like
 * the controller's own, which Rebind fills and Ready keeps matched to the assigned controller.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFields.h"

namespace Engine {

namespace {

// A function-local static exists from its first use, so registration also works from static
// initializers in other source files. The transparent std::less<> allows lookup by string_view
// without building a string.
std::map<std::string, std::function<std::unique_ptr<StateMachineBehaviour>()>, std::less<>>& Factories() {
    static std::map<std::string, std::function<std::unique_ptr<StateMachineBehaviour>()>, std::less<>>
        factories;
    return factories;
}

// Follows child names separated by '/': "Chest/Glow" finds the child Chest, then its child Glow.
// An empty path is the node itself, the first of several children with the same name wins, and a
// missing part gives null.
Node* FindPath(Node* node, std::string_view path) {
    while (node && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        Node* found = nullptr;
        for (size_t i = 0; i < node->childCount(); ++i)
            if (node->GetChild(i)->name() == part) {
                found = node->GetChild(i);
                break;
            }
        node = found;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

// Writes one curve value to the property it names. Unknown names, missing components and
// non-finite values change nothing.
void SetProperty(Node* node, std::string_view property, float v) {
    if (!std::isfinite(v))
        return;
    // Gives 0, 1 or 2 when the property is the prefix plus x, y or z, otherwise -1: "localScale.y"
    // gives 1 for "localScale.", while "localScale.xy" fails on its length.
    auto axis = [&](std::string_view prefix) -> int {
        if (!property.starts_with(prefix) || property.size() != prefix.size() + 1)
            return -1;
        const char c = property.back();
        return c == 'x' ? 0 : c == 'y' ? 1 : c == 'z' ? 2 : -1;
    };
    if (property == "active") {
        // A curve is continuous but a node is on or off, so the switch lies above one half;
        // exactly 0.5 is off.
        node->SetActive(v > 0.5f);
    } else if (int a = axis("localPosition."); a >= 0) {
        Vector3& p = GetTransform(node)->localPosition;
        (a == 0 ? p.x : a == 1 ? p.y : p.z) = v;
    } else if (int s = axis("localScale."); s >= 0) {
        Vector3& p = GetTransform(node)->localScale;
        (s == 0 ? p.x : s == 1 ? p.y : p.z) = v;
    } else if (int ap = axis("anchoredPosition."); ap >= 0 && ap < 2) {
        if (RectTransform* rect = node->GetComponent<RectTransform>()) {
            // Reads both axes and writes both back, so the one without a curve keeps its value.
            Vector2 p = rect->anchoredPosition();
            (ap == 0 ? p.x : p.y) = v;
            rect->SetAnchoredPosition(p);
        }
    } else if (int sd = axis("sizeDelta."); sd >= 0 && sd < 2) {
        if (RectTransform* rect = node->GetComponent<RectTransform>()) {
            Vector2 p = rect->sizeDelta();
            (sd == 0 ? p.x : p.y) = v;
            rect->SetSizeDelta(p);
        }
    } else if (property == "alpha") {
        if (CanvasGroup* group = node->GetComponent<CanvasGroup>())
            group->alpha = v;
    } else if (property.starts_with("color.") && property.size() == 7) {
        if (Graphic* graphic = node->GetComponent<Graphic>()) {
            Color& c = graphic->color;
            switch (property.back()) {
                case 'r':
                    c.r = v;
                    break;
                case 'g':
                    c.g = v;
                    break;
                case 'b':
                    c.b = v;
                    break;
                case 'a':
                    c.a = v;
                    break;
                default:
                    break;
            }
        }
    }
}

}  // namespace

// --- controller ------------------------------------------------------------------------

const AnimationClip* AnimatorController::FindClip(std::string_view clipName) const {
    // The first clip of that name wins. The pointer goes into the vector and lasts only until that
    // changes.
    for (const AnimationClip& clip : animationClips)
        if (clip.name == clipName)
            return &clip;
    return nullptr;
}

void StateMachineBehaviours::Add(std::string typeName,
                                 std::function<std::unique_ptr<StateMachineBehaviour>()> factory) {
    // Registering a name again replaces its factory; behaviours already made stay as they are.
    Factories()[std::move(typeName)] = std::move(factory);
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviours::Create(std::string_view typeName) {
    auto it = Factories().find(typeName);
    // Null for an unknown name, which Rebind reports.
    return it == Factories().end() ? nullptr : it->second();
}

// --- animator --------------------------------------------------------------------------

void Animator::OnEnable() {
    SetUpdateEnabled(true);
    // Binds at once, so the first pose, the events at time 0 and OnStateEnter need not wait for an
    // update. Enabling again with the same controller keeps the state and its time.
    Ready();
}

void Animator::Update() {
    // Unscaled time keeps the animator moving while game time is slowed or stopped.
    const double dt = updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Advance(float(dt));
}

// Called before the machine is used. A different controller pointer triggers a rebind; edits
// inside the same controller do not, so its parameters and states must keep their number and order
// once bound.
bool Animator::Ready() {
    const AnimatorController* controller = runtimeAnimatorController.get();
    if (controller == nullptr || controller->states.empty())
        return false;
    if (controller == bound_ && current_ >= 0)
        return true;
    Rebind();
    return current_ >= 0;
}

// Starts from nothing: parameters return to their defaults, behaviours are made anew and the start
// state is entered. The state that was current gets no OnStateExit.
void Animator::Rebind() {
    const AnimatorController* controller = runtimeAnimatorController.get();
    bound_ = controller;
    current_ = next_ = -1;
    values_.clear();
    behaviours_.clear();
    if (controller == nullptr || controller->states.empty())
        return;
    // One value per parameter in the same order, so an index from ParameterIndex fits both lists.
    for (const AnimatorParameter& p : controller->parameters)
        values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    for (const AnimatorState& state : controller->states) {
        // Added even for a state without behaviours, so a state's index is valid here too.
        auto& list = behaviours_.emplace_back();
        for (const std::string& name : state.behaviours) {
            if (auto behaviour = StateMachineBehaviours::Create(name))
                list.push_back(std::move(behaviour));
            else
                Log(LogType::Error,
                    "[Animator] No state behaviour named \"" + name + "\" (state \"" + state.name + "\")",
                    this);
        }
    }
    // No default state means the first one, and so does a name that is not found. StateIndex reads
    // bound_, which is why that is set first.
    int start = controller->defaultState.empty() ? 0 : StateIndex(controller->defaultState);
    if (start < 0)
        start = 0;
    current_ = start;
    time_ = 0;
    // Raised before Enter, which takes the new number as its baseline, while a step still running
    // further up the stack sees the difference and stops.
    ++serial_;
    Enter(start, 0);
}

int Animator::StateIndex(std::string_view stateName) const {
    if (bound_ == nullptr)
        return -1;
    for (size_t i = 0; i < bound_->states.size(); ++i)
        if (bound_->states[i].name == stateName)
            return int(i);
    return -1;
}

// The type must match as well as the name, so SetBool on an Int parameter finds nothing and has no
// effect.
int Animator::ParameterIndex(std::string_view name, AnimatorParameter::Type type) const {
    if (bound_ == nullptr)
        return -1;
    for (size_t i = 0; i < bound_->parameters.size(); ++i)
        if (bound_->parameters[i].name == name && bound_->parameters[i].type == type)
            return int(i);
    return -1;
}

// A trigger is a flag that stays set until a transition with it among its conditions is taken, or
// until ResetTrigger or a rebind. Set during a running transition, it waits for that to end.
void Animator::SetTrigger(std::string_view name) {
    Ready();
    if (int i = ParameterIndex(name, AnimatorParameter::Type::Trigger); i >= 0)
        values_[size_t(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    Ready();
    if (int i = ParameterIndex(name, AnimatorParameter::Type::Trigger); i >= 0)
        values_[size_t(i)].b = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    Ready();
    if (int i = ParameterIndex(name, AnimatorParameter::Type::Bool); i >= 0)
        values_[size_t(i)].b = value;
}

// Being const, the getters cannot bind: before the first binding they return false or 0, not the
// parameter's default.
bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameter::Type::Bool);
    return i >= 0 && values_[size_t(i)].b;
}

void Animator::SetInteger(std::string_view name, int32_t value) {
    Ready();
    if (int i = ParameterIndex(name, AnimatorParameter::Type::Int); i >= 0)
        values_[size_t(i)].i = value;
}

int32_t Animator::GetInteger(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameter::Type::Int);
    return i >= 0 ? values_[size_t(i)].i : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    Ready();
    // Non-finite values are dropped and the old value stays, so conditions compare real numbers
    // only.
    if (int i = ParameterIndex(name, AnimatorParameter::Type::Float); i >= 0 && std::isfinite(value))
        values_[size_t(i)].f = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = ParameterIndex(name, AnimatorParameter::Type::Float);
    return i >= 0 ? values_[size_t(i)].f : 0;
}

const AnimationClip* Animator::ClipOf(int state) const {
    if (bound_ == nullptr || state < 0)
        return nullptr;
    return bound_->FindClip(bound_->states[size_t(state)].clip);
}

// 0 stands for no clip or no usable length; callers check for it before dividing.
float Animator::LengthOf(int state) const {
    const AnimationClip* clip = ClipOf(state);
    return clip && std::isfinite(clip->length) && clip->length > 0 ? clip->length : 0;
}

AnimatorStateInfo Animator::Info(int state, float time) const {
    AnimatorStateInfo info;
    if (bound_ == nullptr || state < 0)
        return info;
    info.state = &bound_->states[size_t(state)];
    info.length = LengthOf(state);
    // Counted in loops and not wrapped: time 5 in a clip of length 2 gives 2.5. Without a length
    // the state reports 1, as if finished.
    info.normalizedTime = info.length > 0 ? time / info.length : 1;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    return Info(current_, time_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo() const {
    return Info(next_, nextTime_);
}

// Sets the pose first, then sends events, then calls the behaviours, so callbacks see the node
// already posed. False means the machine changed or the animator is gone, and the caller must
// return without touching members.
bool Animator::Enter(int state, float time) {
    // The caller counted the change; a callback that changes the machine again ends this step.
    const uint64_t serial = serial_;
    const Ref<Animator> alive(this);
    ApplyCurves(state, time);
    // PlayEvents leaves out its lower bound, so starting just below 0 lets an event at time 0
    // through. Entering at 0.5 also sends the events before that point.
    if (!PlayEvents(state, -1e-6f, time))
        return false;
    // The order of the tests matters: alive comes before any member is read, and serial_ before
    // the list, which a rebind clears.
    for (size_t i = 0; alive && serial_ == serial && i < behaviours_[size_t(state)].size(); ++i)
        behaviours_[size_t(state)][i]->OnStateEnter(*this, Info(state, time));
    return alive && serial_ == serial;
}

// Guarded like Enter, but it only calls the behaviours: no curves are applied and no events sent.
bool Animator::Exit(int state, float time) {
    const uint64_t serial = serial_;
    const Ref<Animator> alive(this);
    for (size_t i = 0; alive && serial_ == serial && i < behaviours_[size_t(state)].size(); ++i)
        behaviours_[size_t(state)][i]->OnStateExit(*this, Info(state, time));
    return alive && serial_ == serial;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!Ready())
        return;
    const int state = StateIndex(stateName);
    if (state < 0) {
        Log(LogType::Warning, "[Animator] No state named \"" + std::string(stateName) + "\"", this);
        return;
    }
    // normalizedTime is a share of the target's length: 0.5 in a clip of length 2 starts at 1.
    // Negative or non-finite values start at 0.
    const float start = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) * LengthOf(state) : 0;
    // In the middle of a transition the incoming state is the one told to exit, with its own time.
    const int old = next_ >= 0 ? next_ : current_;
    const float oldTime = next_ >= 0 ? nextTime_ : time_;
    next_ = -1;
    // Raised before Exit, so the step that led here stops. If OnStateExit calls Play itself, the
    // number rises again, Exit returns false and the inner call's state stands.
    ++serial_;
    if (old >= 0 && !Exit(old, oldTime))
        return;
    current_ = state;
    time_ = start;
    Enter(state, start);
}

// Sends the events after from and up to and including to, so consecutive steps neither repeat nor
// lose one on the border. Returns false once a receiver has changed the machine or destroyed the
// animator.
bool Animator::PlayEvents(int state, float from, float to) {
    const AnimationClip* clip = ClipOf(state);
    if (clip == nullptr || clip->events.empty() || !(to > from))
        return true;
    const float length = LengthOf(state);
    const uint64_t serial = serial_;
    const Ref<Animator> alive(this);
    auto send = [&](const AnimationEvent& event) {
        Node* n = node();
        // Goes by index and asks for the count each time, because a receiver may add or remove
        // components.
        for (size_t i = 0; alive && serial_ == serial && i < n->componentCount(); ++i) {
            Component* c = n->GetComponentAt(i);
            if (auto* receiver = dynamic_cast<IAnimationEventReceiver*>(c);
                receiver && c->isActiveAndEnabled() && !c->IsDestroyRequested())
                receiver->OnAnimationEvent(event);
        }
        return alive && serial_ == serial;
    };
    if (!clip->loop || length <= 0) {
        // Compared with the state's time, which keeps growing past the end, so without a loop each
        // event goes out once.
        for (const AnimationEvent& e : clip->events)
            if (e.time > from && e.time <= to && !send(e))
                return false;
        return true;
    }
    // A looping clip passes its events once per loop, in time order.
    const float firstLoop = std::floor(std::max(0.0f, from) / length);
    const float lastLoop = std::floor(to / length);
    // With length 1 and an event at 0.5, a step from 0.4 to 2.6 covers loops 0 to 2 and sends it
    // at 0.5, 1.5 and 2.5. The limit of 1000 loops bounds the work of one huge step.
    for (float loop = firstLoop; loop <= lastLoop && loop - firstLoop < 1000; loop += 1)
        for (const AnimationEvent& e : clip->events) {
            // The event's time counted from the state's start. An event at or past the clip's
            // length is left out, since that moment already belongs to the next loop.
            const float t = loop * length + e.time;
            if (t > from && t <= to && e.time < length && !send(e))
                return false;
        }
    return true;
}

void Animator::ApplyCurves(int state, float time) {
    const AnimationClip* clip = ClipOf(state);
    if (clip == nullptr || clip->curves.empty())
        return;
    const float length = LengthOf(state);
    float t = time;
    // With length 1, time 2.25 becomes 0.25 in a loop, while without one it stays at 1 and holds
    // the last pose. A clip without a usable length is evaluated at the raw time.
    if (length > 0)
        t = clip->loop ? std::fmod(time, length) : std::min(time, length);
    // Paths are resolved on every call, so renamed or moved nodes are followed, and bindings
    // without a target are skipped.
    for (const AnimationCurveBinding& binding : clip->curves)
        if (Node* target = FindPath(node(), binding.path))
            SetProperty(target, binding.property, binding.curve.Evaluate(t));
}

// All conditions must hold, and an empty list does; TryTransitions admits an empty list only
// together with an exit time.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        int index = -1;
        AnimatorParameter::Type type = AnimatorParameter::Type::Trigger;
        // Searched by name alone, because the type found decides how the value is read. An unknown
        // parameter fails the whole transition.
        for (size_t i = 0; i < bound_->parameters.size(); ++i)
            if (bound_->parameters[i].name == c.parameter) {
                index = int(i);
                type = bound_->parameters[i].type;
                break;
            }
        if (index < 0)
            return false;
        const Value& v = values_[size_t(index)];
        const float number = type == AnimatorParameter::Type::Float ? v.f : float(v.i);
        bool holds = false;
        switch (c.mode) {
            case AnimatorCondition::Mode::If:
                holds = v.b;
                break;
            case AnimatorCondition::Mode::IfNot:
                holds = !v.b;
                break;
            case AnimatorCondition::Mode::Greater:
                holds = number > c.threshold;
                break;
            case AnimatorCondition::Mode::Less:
                holds = number < c.threshold;
                break;
            case AnimatorCondition::Mode::Equals:
                // Equality is for Int parameters only, and the threshold loses its fraction: 2.9
                // matches 2. For other types both Equals and NotEqual are false.
                holds = type == AnimatorParameter::Type::Int && v.i == int32_t(c.threshold);
                break;
            case AnimatorCondition::Mode::NotEqual:
                holds = type == AnimatorParameter::Type::Int && v.i != int32_t(c.threshold);
                break;
        }
        if (!holds)
            return false;
    }
    return true;
}

bool Animator::ExitTimePassed(const AnimatorTransition& t, float from, float to) const {
    const float length = LengthOf(current_);
    // Without a length the first step from time 0 counts as going from 0 to 1, and later ones stay
    // at 1, so an exit time of 1 is crossed once.
    const float n0 = length > 0 ? from / length : (from > 0 ? 1.0f : 0.0f);
    const float n1 = length > 0 ? to / length : 1.0f;
    if (!std::isfinite(t.exitTime) || t.exitTime < 0)
        return false;
    // From 1 upwards the exit time names one point in the state's whole run: 2.5 is crossed once,
    // halfway through the third loop.
    if (t.exitTime >= 1)
        return n0 < t.exitTime && n1 >= t.exitTime;
    // Below 1: at that point of every loop.
    const float crossing = std::floor(n1 - t.exitTime) + t.exitTime;
    // crossing is the latest such point not after n1. For exit time 0.75 and a step from 1.7 to
    // 1.8 it is 1.75, which lies inside. At n1 = 0.5 it would be -0.25, before the state began, so
    // negatives are refused.
    return crossing >= 0 && n0 < crossing && n1 >= crossing;
}

void Animator::UseTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (int i = ParameterIndex(c.parameter, AnimatorParameter::Type::Trigger); i >= 0)
            values_[size_t(i)].b = false;
}

// Takes at most one transition per call. False means that none was taken or that a callback
// changed the machine on the way.
bool Animator::TryTransitions(float previous) {
    const std::string& currentName = bound_->states[size_t(current_)].name;
    // The first pass looks at transitions with an empty from, which apply in any state, the second
    // at those from the current state. Within a pass the controller's order decides.
    for (int pass = 0; pass < 2; ++pass)
        for (const AnimatorTransition& t : bound_->transitions) {
            const bool anyState = t.from.empty();
            if ((pass == 0) != anyState || (!anyState && t.from != currentName))
                continue;
            // With neither an exit time nor a condition there is nothing to start it, so it is
            // never taken.
            if (!t.hasExitTime && t.conditions.empty())
                continue;
            const int target = StateIndex(t.to);
            if (target < 0 || (target == current_ && !t.canTransitionToSelf))
                continue;
            // The exit time must be crossed in this very step, with the conditions true at that
            // moment. If they become true later, an exit time below 1 gets another chance in the
            // next loop.
            if (t.hasExitTime && !ExitTimePassed(t, previous, time_))
                continue;
            if (!ConditionsHold(t))
                continue;
            // Cleared before any callback runs, so a trigger set again in OnStateEnter is kept for
            // a later transition.
            UseTriggers(t);
            const float duration = std::isfinite(t.duration) && t.duration > 0 ? t.duration : 0;
            const int source = current_;
            const float sourceTime = time_;
            next_ = target;
            nextTime_ = 0;
            transitionTime_ = 0;
            transitionDuration_ = duration;
            ++serial_;
            // The target is entered before the source exits, and next_ already names it, so
            // callbacks can read both states.
            if (!Enter(target, 0))
                return false;
            // Without a duration the change completes here instead of in Advance. current_ stays
            // on the source during Exit; if OnStateExit calls Play, the return below leaves Play's
            // state in place.
            if (duration == 0) {
                next_ = -1;
                if (!Exit(source, sourceTime))
                    return false;
                current_ = target;
                time_ = nextTime_;
            }
            return true;
        }
    return false;
}

void Animator::Advance(float seconds) {
    if (!Ready() || !std::isfinite(seconds) || seconds < 0)
        return;
    // A negative or non-finite speed counts as 0. The step still runs then: curves are applied and
    // OnStateUpdate is called, only time stands still.
    const float dt = seconds * (std::isfinite(speed) ? std::max(0.0f, speed) : 0.0f);
    // Read after Ready, which may itself bind and enter a state.
    const uint64_t serial = serial_;
    const Ref<Animator> alive(this);
    auto stateSpeed = [this](int state) {
        const float s = bound_->states[size_t(state)].speed;
        return std::isfinite(s) ? std::max(0.0f, s) : 0.0f;
    };
    const float previous = time_;
    // Both speeds multiply: 0.1 seconds at animator speed 2 and state speed 0.5 move the state by
    // 0.1.
    time_ += dt * stateSpeed(current_);
    ApplyCurves(current_, time_);
    if (!PlayEvents(current_, previous, time_))
        return;
    for (size_t i = 0; alive && serial_ == serial && i < behaviours_[size_t(current_)].size(); ++i)
        behaviours_[size_t(current_)][i]->OnStateUpdate(*this, Info(current_, time_));
    if (!alive || serial_ != serial)
        return;
    if (next_ >= 0) {
        const float nextPrevious = nextTime_;
        nextTime_ += dt * stateSpeed(next_);
        // Moves with the animator's speed but not the state's. A duration of 0.25 with steps of
        // 0.1 ends on the third step.
        transitionTime_ += dt;
        // Applied after the current state's curves, so where both drive the same property the
        // incoming state wins; values are not blended.
        ApplyCurves(next_, nextTime_);
        if (!PlayEvents(next_, nextPrevious, nextTime_))
            return;
        if (transitionTime_ >= transitionDuration_) {
            const int source = current_;
            const float sourceTime = time_;
            // The target keeps the time it gathered during the transition and is not entered
            // again. All members are settled before Exit, whose callbacks may change the machine,
            // and nothing is touched after it.
            current_ = next_;
            time_ = nextTime_;
            next_ = -1;
            ++serial_;
            Exit(source, sourceTime);
        }
        // No new transition is looked for while one is running, nor in the step that ends it.
        return;
    }
    TryTransitions(previous);
}

// Gives each type's fields a name, a member and a default, with element types ahead of the types
// that hold lists of them.
void Animator::RegisterFields() {
    AnimationCurve::RegisterFields();
    Fields::Register<AnimationEvent>(
        "AnimationEvent", {Fields::Field("time", &AnimationEvent::time, 0.0f),
                           Fields::Field("functionName", &AnimationEvent::functionName, std::string()),
                           Fields::Field("stringParameter", &AnimationEvent::stringParameter, std::string()),
                           Fields::Field("floatParameter", &AnimationEvent::floatParameter, 0.0f),
                           Fields::Field("intParameter", &AnimationEvent::intParameter, 0)});
    Fields::Register<AnimationCurveBinding>(
        "AnimationCurveBinding", {Fields::Field("path", &AnimationCurveBinding::path, std::string()),
                                  Fields::Field("property", &AnimationCurveBinding::property, std::string()),
                                  Fields::Field("curve", &AnimationCurveBinding::curve, AnimationCurve())});
    Fields::Register<AnimationClip, AssetStub>(
        "AnimationClip",
        {Fields::Field("name", &Asset::name, std::string()),
         Fields::Field("length", &AnimationClip::length, 0.0f),
         Fields::Field("loop", &AnimationClip::loop, false),
         Fields::Field("events", &AnimationClip::events, std::vector<AnimationEvent>()),
         Fields::Field("curves", &AnimationClip::curves, std::vector<AnimationCurveBinding>())});
    // The 4 equals the number of parameter types used above, as the 6 below does for condition
    // modes; check them when adding an enumerator.
    Fields::Register<AnimatorParameter>(
        "AnimatorParameter",
        {Fields::Field("name", &AnimatorParameter::name, std::string()),
         EnumField<4>("type", &AnimatorParameter::type, AnimatorParameter::Type::Trigger),
         Fields::Field("defaultFloat", &AnimatorParameter::defaultFloat, 0.0f),
         Fields::Field("defaultInt", &AnimatorParameter::defaultInt, 0),
         Fields::Field("defaultBool", &AnimatorParameter::defaultBool, false)});
    Fields::Register<AnimatorCondition>(
        "AnimatorCondition", {Fields::Field("parameter", &AnimatorCondition::parameter, std::string()),
                              EnumField<6>("mode", &AnimatorCondition::mode, AnimatorCondition::Mode::If),
                              Fields::Field("threshold", &AnimatorCondition::threshold, 0.0f)});
    Fields::Register<AnimatorTransition>(
        "AnimatorTransition",
        {Fields::Field("from", &AnimatorTransition::from, std::string()),
         Fields::Field("to", &AnimatorTransition::to, std::string()),
         Fields::Field("hasExitTime", &AnimatorTransition::hasExitTime, false),
         Fields::Field("exitTime", &AnimatorTransition::exitTime, 1.0f),
         Fields::Field("duration", &AnimatorTransition::duration, 0.0f),
         Fields::Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf, false),
         Fields::Field("conditions", &AnimatorTransition::conditions, std::vector<AnimatorCondition>())});
    Fields::Register<AnimatorState>(
        "AnimatorState",
        {Fields::Field("name", &AnimatorState::name, std::string()),
         Fields::Field("clip", &AnimatorState::clip, std::string()),
         Fields::Field("speed", &AnimatorState::speed, 1.0f),
         Fields::Field("behaviours", &AnimatorState::behaviours, std::vector<std::string>())});
    Fields::Register<AnimatorController, AssetStub>(
        "AnimatorController",
        {Fields::Field("animationClips", &AnimatorController::animationClips, std::vector<AnimationClip>()),
         Fields::Field("parameters", &AnimatorController::parameters, std::vector<AnimatorParameter>()),
         Fields::Field("states", &AnimatorController::states, std::vector<AnimatorState>()),
         Fields::Field("transitions", &AnimatorController::transitions, std::vector<AnimatorTransition>()),
         Fields::Field("defaultState", &AnimatorController::defaultState, std::string())});
    Fields::Register<Animator, SerializableComponent>(
        "Animator", {EnumField<2>("updateMode", &Animator::updateMode, UpdateMode::Normal),
                     Fields::Field("speed", &Animator::speed, 1.0f)});
}

}  // namespace Engine
