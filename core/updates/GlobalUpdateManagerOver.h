#pragma once
// The body shared by the two global update managers (see core/updates/IGlobalUpdateManager.h):
// they differ only in their registrations (core/updates/UpdateRegistrations.h).
//
// Each pass reads the time steps once and calls the objects first registered
// first. An object removed during a pass is not called after its removal; a
// callback that throws is logged and the pass goes on; a null registration is
// refused with an error.
//
// Threading: main thread only.

#include "core/Debug.h"
#include "core/updates/IGlobalUpdateManager.h"
#include "core/updates/UpdateRegistrations.h"
#include "engine/FixedStep.h"
#include "engine/Time.h"

namespace Moorfield::Core {

template <template <class> class Registrations>
class GlobalUpdateManagerOver : public Engine::FixedUpdateBehaviour, public IGlobalUpdateManager {
public:
    GlobalUpdateManagerOver() {
        SetUpdateEnabled(true);
        SetLateUpdateEnabled(true);
    }
    void AddToUpdate(IUpdateable* updateable) override { AddChecked(_objectsToUpdate, updateable); }
    void RemoveFromUpdate(IUpdateable* updateable) override { _objectsToUpdate.Remove(updateable); }
    void AddToFixedUpdate(IFixedUpdateable* updateable) override {
        AddChecked(_objectsToFixedUpdate, updateable);
    }
    void RemoveFromFixedUpdate(IFixedUpdateable* updateable) override {
        _objectsToFixedUpdate.Remove(updateable);
    }
    void AddToLateUpdate(ILateUpdateable* updateable) override {
        AddChecked(_objectsToLateUpdate, updateable);
    }
    void RemoveFromLateUpdate(ILateUpdateable* updateable) override {
        _objectsToLateUpdate.Remove(updateable);
    }

    void Update() override {
        const float deltaTime = static_cast<float>(Engine::Time::deltaTime());
        const float unscaledDeltaTime = static_cast<float>(Engine::Time::unscaledDeltaTime());
        _objectsToUpdate.ForEach([&](IUpdateable* object) {
            Detail::CallLogged([&] { object->DoUpdate(deltaTime, unscaledDeltaTime); }, this);
        });
    }

    void FixedUpdate() override {
        const float fixedDeltaTime = static_cast<float>(Engine::FixedStep::fixedDeltaTime());
        _objectsToFixedUpdate.ForEach([&](IFixedUpdateable* object) {
            Detail::CallLogged([&] { object->DoFixedUpdate(fixedDeltaTime); }, this);
        });
    }

    void LateUpdate() override {
        const float deltaTime = static_cast<float>(Engine::Time::deltaTime());
        const float unscaledDeltaTime = static_cast<float>(Engine::Time::unscaledDeltaTime());
        _objectsToLateUpdate.ForEach([&](ILateUpdateable* object) {
            Detail::CallLogged([&] { object->DoLateUpdate(deltaTime, unscaledDeltaTime); }, this);
        });
    }

private:
    template <class Container, class T>
    void AddChecked(Container& container, T* object) {
        if (!object) {
            Debug::LogError("[GlobalUpdateManager] A null object cannot be registered.", this);
            return;
        }
        container.Add(object);
    }

    Registrations<IUpdateable> _objectsToUpdate;
    Registrations<IFixedUpdateable> _objectsToFixedUpdate;
    Registrations<ILateUpdateable> _objectsToLateUpdate;
};

}  // namespace Moorfield::Core
