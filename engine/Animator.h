#pragma once
// Engine::Animator: plays a node's animation state machine.
//
// The controller (an asset, "AnimatorController") holds the clips, the
// parameters (triggers, bools, ints, floats), the states (each playing one
// clip at a speed, with the state behaviours named for it) and the
// transitions. A transition leaves its state (or any state, when `from` is
// empty) when all its conditions hold and, with an exit time, when the state's
// normalised time passes that exit time (each loop, for an exit time below 1).
// A transition with neither conditions nor exit time never fires. Transitions
// are tried any-state ones first, then in list order; the first that fires
// wins, and the triggers its conditions read are used up. Over its duration
// both states play; the new state is entered when the transition starts and
// the old one exited when it ends (at once for a duration of 0).
//
// Clips carry animation events (a time and a function name with parameters),
// sent to every component of the node that receives them
// (IAnimationEventReceiver) when the clip's time passes them, and curves that
// set properties of the node or of a node below it (a path of child names):
// localPosition.x/y/z, localScale.x/y/z, anchoredPosition.x/y, sizeDelta.x/y,
// alpha (CanvasGroup), color.r/g/b/a (its graphic), active (above 0.5).
//
// State behaviours (StateMachineBehaviour, registered by name) hear OnStateEnter,
// OnStateUpdate and OnStateExit of their state.
//
// It runs in Update on the frame clock, scaled or unscaled (updateMode); Advance
// moves it by hand. Behaviours and receivers may set parameters, play states or
// destroy the node; the step they interrupt then ends.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Bundles.h"
#include "engine/Documents.h"
#include "engine/ui/Curve.h"

namespace Engine {

struct AnimationEvent : Record {
    float time = 0;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int32_t intParameter = 0;
};

struct AnimationCurveBinding : Record {
    std::string path;  // child names joined by '/'; empty for the animator's node
    std::string property;
    AnimationCurve curve;
};

class AnimationClip : public AssetStub {
public:
    AnimationClip() = default;
    AnimationClip(std::string clipName, float clipLength) : length(clipLength) { name = std::move(clipName); }
    float length = 0;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;
    std::vector<AnimationCurveBinding> curves;
};

struct AnimatorParameter : Record {
    enum class Type : uint8_t { Float, Int, Bool, Trigger };
    std::string name;
    Type type = Type::Trigger;
    float defaultFloat = 0;
    int32_t defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition : Record {
    enum class Mode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0;
};

struct AnimatorTransition : Record {
    std::string from;  // empty: any state
    std::string to;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised
    float duration = 0;  // seconds
    bool canTransitionToSelf = false;
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorState : Record {
    std::string name;
    std::string clip;
    float speed = 1;
    std::vector<std::string> behaviours;
};

class AnimatorController : public AssetStub {
public:
    std::vector<AnimationClip> animationClips;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first state

    const AnimationClip* FindClip(std::string_view clipName) const;
};

class Animator;

struct AnimatorStateInfo {
    const AnimatorState* state = nullptr;
    float normalizedTime = 0;
    float length = 0;
    bool IsName(std::string_view stateName) const { return state && state->name == stateName; }
};

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&) {}
};

class StateMachineBehaviours {
public:
    template <class T>
    static void Register(std::string typeName) {
        Add(std::move(typeName), [] { return std::unique_ptr<StateMachineBehaviour>(new T()); });
    }
    // Null for a name nobody registered.
    static std::unique_ptr<StateMachineBehaviour> Create(std::string_view typeName);

private:
    static void Add(std::string typeName, std::function<std::unique_ptr<StateMachineBehaviour>()> factory);
};

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

class Animator : public SerializableComponent {
public:
    enum class UpdateMode : uint8_t { Normal, UnscaledTime };

    std::shared_ptr<const AnimatorController> runtimeAnimatorController;
    UpdateMode updateMode = UpdateMode::Normal;
    float speed = 1;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int32_t value);
    int32_t GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // Starts a state now, at a normalised time (no transition, no exit time).
    void Play(std::string_view stateName, float normalizedTime = 0);
    // Moves the state machine on by `seconds` of its time.
    void Advance(float seconds);
    // Puts the controller's defaults back and enters its default state.
    void Rebind();

    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    AnimatorStateInfo GetNextAnimatorStateInfo() const;
    bool IsInTransition() const { return next_ >= 0; }

    template <class T>
    T* GetBehaviour() const {
        for (const auto& perState : behaviours_)
            for (const auto& b : perState)
                if (auto* t = dynamic_cast<T*>(b.get()))
                    return t;
        return nullptr;
    }

    static void RegisterFields();

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Value {
        float f = 0;
        int32_t i = 0;
        bool b = false;
    };
    bool Ready();
    int StateIndex(std::string_view stateName) const;
    int ParameterIndex(std::string_view name, AnimatorParameter::Type type) const;
    AnimatorStateInfo Info(int state, float time) const;
    const AnimationClip* ClipOf(int state) const;
    float LengthOf(int state) const;
    // False when a callback changed the machine (or destroyed the node): stop.
    bool Enter(int state, float time);
    bool Exit(int state, float time);
    bool PlayEvents(int state, float from, float to);
    void ApplyCurves(int state, float time);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimePassed(const AnimatorTransition& t, float from, float to) const;
    bool TryTransitions(float previous);
    void UseTriggers(const AnimatorTransition& t);

    const AnimatorController* bound_ = nullptr;
    std::vector<Value> values_;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
    int current_ = -1, next_ = -1;
    float time_ = 0, nextTime_ = 0, transitionTime_ = 0, transitionDuration_ = 0;
    uint64_t serial_ = 0;  // counts changes of state, to tell a callback changed it
};

}  // namespace Engine
