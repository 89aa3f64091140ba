#pragma once
// Engine::Component: behaviour attached to a Node. The engine calls the
// lifecycle callbacks below; game code overrides the ones it needs.
//
// Lifecycle, in the order the engine runs it:
//   Awake       once, when the component is added to a node that is active in the
//               hierarchy, or else when its node first becomes active;
//   OnEnable    right after Awake, and each time the component becomes enabled and
//               its node active again;
//   Start       once, before the component's first Update (at the start of the next
//               update phase; components added during an update phase start in the
//               following frame);
//   Update      every frame, while active and enabled, for a component that asked
//               for it (SetUpdateEnabled);
//   LateUpdate  every frame, after every Update and the routines of that frame, for
//               a component that asked for it (SetLateUpdateEnabled);
//   OnDisable   when it stops being active and enabled, and before OnDestroy;
//   OnDestroy   once, at the end of the frame in which Destroy was called (only for
//               components that had their Awake).
// OnApplicationPause, OnApplicationFocus and OnApplicationQuit go to every component
// whose node is active, when the host reports them. A callback that throws is
// logged as an exception with the component as context; the others still run.
//
// Update and LateUpdate are opt-in: the frame walks only the components that
// asked, so hundreds of idle components cost it nothing. A component asks with
// SetUpdateEnabled(true) / SetLateUpdateEnabled(true) from its constructor,
// Awake, OnEnable, Start or any later callback, and may stop asking at any time;
// the change takes effect when the next Update (LateUpdate) walk begins, so a
// walk in progress neither skips nor repeats anyone. Members are walked in
// creation order. A component that overrides Update (LateUpdate) and never says
// either way, by the end of its Start, is logged as an error once per class in
// DEV builds: its override would never run. A component that means to start
// idle says SetUpdateEnabled(false).
//
// Threading: main thread only.

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace Engine {

class Node;
class Runtime;
namespace Detail {
class UpdateList;
}  // namespace Detail

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    Node* node() const { return node_; }
    const std::string& name() const override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T, class... A>
    T* AddComponent(A&&... args);

    // Routines (see engine/Routine.h): the first step runs before StartRoutine
    // returns; they end with this component's node.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Notes which per-frame callbacks T declares, for the check of a forgotten
    // opt-in. The engine's creators call it (AddComponent<T>, the document
    // factory); calling it again is harmless.
    template <class T>
    static void NoteDeclaredCallbacks(T& component) {
        Component& base = component;
        base.declaresUpdate_ = DeclaresUpdate<T>();
        base.declaresLateUpdate_ = DeclaresLateUpdate<T>();
    }

protected:
    // Asks for (or stops asking for) Update / LateUpdate every frame; see the top.
    void SetUpdateEnabled(bool on);
    void SetLateUpdateEnabled(bool on);

    // Lifecycle callbacks; see the order above. Only the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Node;
    friend class Runtime;
    friend class Detail::RoutineScheduler;
    friend class Detail::UpdateList;

    // Whether T (or a base between it and Component) overrides the callback: a
    // pointer to it that names Component is the engine's own; one that names
    // another class, or one out of reach (an override declared private or
    // protected), is the class's own.
    template <class T>
    static constexpr bool DeclaresUpdate() {
        if constexpr (requires { &T::Update; })
            return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        else
            return true;
    }
    template <class T>
    static constexpr bool DeclaresLateUpdate() {
        if constexpr (requires { &T::LateUpdate; })
            return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        else
            return true;
    }

    // One per-frame callback: what the component asked for, and where the
    // runtime's list of it stands.
    struct FrameSlot {
        bool wanted : 1 = false;
        bool asked : 1 = false;   // SetUpdateEnabled was called at all, either way
        bool listed : 1 = false;  // a member of the runtime's list
        bool queued : 1 = false;  // a change is queued with the list
    };
    void SetFrameCallback(FrameSlot& slot, bool on, const char* call);
    // After Start: a callback the class overrides and never asked about.
    void CheckOptIns();

    Node* node_ = nullptr;
    uint64_t serial_ = 0;  // creation order, given at registration
    int routineCount_ = 0;
    FrameSlot update_;
    FrameSlot lateUpdate_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not yet
    bool declaresUpdate_ = false;
    bool declaresLateUpdate_ = false;
};

}  // namespace Engine

#include "engine/Node.h"

namespace Engine {

inline bool Component::isActiveAndEnabled() const {
    return enabled_ && node_ && node_->activeInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
    return node_->GetComponent<T>();
}

template <class T, class... A>
T* Component::AddComponent(A&&... args) {
    return node_->AddComponent<T>(std::forward<A>(args)...);
}

}  // namespace Engine
