#pragma once
// Moorfield::Core::GlobalUpdateManagerLinkedList: a global update manager (see
// core/IGlobalUpdateManager.h) whose registrations are doubly linked lists: a pass moves to the successor of
// each object after its call, so an object added during a pass is called in that same pass.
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

class GlobalUpdateManagerLinkedList : public Engine::FixedUpdateBehaviour, public IGlobalUpdateManager {
public:
    GlobalUpdateManagerLinkedList() = default;
    ~GlobalUpdateManagerLinkedList() override = default;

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
    Detail::UpdateLinkedList<IUpdateable> _objectsToUpdate;
    Detail::UpdateLinkedList<IFixedUpdateable> _objectsToFixedUpdate;
    Detail::UpdateLinkedList<ILateUpdateable> _objectsToUpdateLate;
};

}  // namespace Moorfield::Core
