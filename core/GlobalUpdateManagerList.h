#pragma once
// Moorfield::Core::GlobalUpdateManagerList: a global update manager (see
// core/IGlobalUpdateManager.h) whose registrations are growable arrays: a pass covers the objects registered
// when it began; objects added during a pass are first called in the next one.
//
// Each pass reads the time steps once and calls the objects first registered
// first. An object removed during a pass is not called after its removal; a
// callback that throws is logged and the pass goes on.
//
// Threading: main thread only.

#include "core/IGlobalUpdateManager.h"
#include "core/UpdateRegistrations.h"
#include "engine/FixedStep.h"

namespace Moorfield::Core {

class GlobalUpdateManagerList : public Engine::FixedUpdateBehaviour, public IGlobalUpdateManager {
public:
    GlobalUpdateManagerList() = default;
    ~GlobalUpdateManagerList() override = default;

    void AddToUpdate(IUpdateable* updateable) override;
    void RemoveFromUpdate(IUpdateable* updateable) override;
    void AddToFixedUpdate(IFixedUpdateable* updateable) override;
    void RemoveFromFixedUpdate(IFixedUpdateable* updateable) override;
    void AddToLateUpdate(ILateUpdateable* updateable) override;
    void RemoveFromLateUpdate(ILateUpdateable* updateable) override;

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    Detail::UpdateArray<IUpdateable> _objectsToUpdate;
    Detail::UpdateArray<IFixedUpdateable> _objectsToFixedUpdate;
    Detail::UpdateArray<ILateUpdateable> _objectsToLateUpdate;
};

}  // namespace Moorfield::Core
