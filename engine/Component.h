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
//   Update      every frame, while active and enabled;
//   LateUpdate  every frame, after every Update and the routines of that frame;
//   OnDisable   when it stops being active and enabled, and before OnDestroy;
//   OnDestroy   once, at the end of the frame in which Destroy was called (only for
//               components that had their Awake).
// OnApplicationPause, OnApplicationFocus and OnApplicationQuit go to every component
// whose node is active, when the host reports them. A callback that throws is
// logged as an exception with the component as context; the others still run.
//
// Threading: main thread only.

#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace Engine {

class Node;
class Runtime;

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

protected:
    // Opts this component in to (or out of) the frame's walk of Update and of
    // LateUpdate. The frame's opt-in list is coming; until it does, every
    // component is walked as before and these only state the wish.
    void SetUpdateEnabled(bool on) { (void)on; }
    void SetLateUpdateEnabled(bool on) { (void)on; }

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
    Node* node_ = nullptr;
    int routineCount_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not yet
};

}  // namespace Engine

#include "engine/Node.h"

namespace Engine {

template <class T>
T* Component::GetComponent() const {
    return node_->GetComponent<T>();
}

template <class T, class... A>
T* Component::AddComponent(A&&... args) {
    return node_->AddComponent<T>(std::forward<A>(args)...);
}

}  // namespace Engine
