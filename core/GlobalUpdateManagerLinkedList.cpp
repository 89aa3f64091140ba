/*
 * Drives registered objects through the update, fixed-update and late-update passes, each with its
 * own linked list. Registration goes through a shared null check, while removal goes straight to
 * the list. An object wanting several kinds of call must be added to, and removed from, each list
 * separately.
 */
#include "core/GlobalUpdateManagerLinkedList.h"

#include "engine/Time.h"

namespace Moorfield::Core {
namespace {

// Shared by the three Add methods. A null is logged against the manager and dropped, so the passes
// can call their objects without checking.
template <class Container, class T>
void AddChecked(Container& container, T* object, const Engine::Object* manager) {
    if (!object) {
        Debug::LogError("[GlobalUpdateManager] A null object cannot be registered.", manager);
        return;
    }
    container.Add(object);
}

}  // namespace

void GlobalUpdateManagerLinkedList::AddToUpdate(IUpdateable* updateable) {
    AddChecked(_objectsToUpdate, updateable, this);
}
void GlobalUpdateManagerLinkedList::RemoveFromUpdate(IUpdateable* updateable) {
    _objectsToUpdate.Remove(updateable);
}

void GlobalUpdateManagerLinkedList::AddToFixedUpdate(IFixedUpdateable* updateable) {
    AddChecked(_objectsToFixedUpdate, updateable, this);
}
void GlobalUpdateManagerLinkedList::RemoveFromFixedUpdate(IFixedUpdateable* updateable) {
    _objectsToFixedUpdate.Remove(updateable);
}

void GlobalUpdateManagerLinkedList::AddToLateUpdate(ILateUpdateable* updateable) {
    AddChecked(_objectsToUpdateLate, updateable, this);
}
void GlobalUpdateManagerLinkedList::RemoveFromLateUpdate(ILateUpdateable* updateable) {
    _objectsToUpdateLate.Remove(updateable);
}

void GlobalUpdateManagerLinkedList::Update() {
    const float deltaTime = static_cast<float>(Engine::Time::deltaTime());
    const float unscaledDeltaTime = static_cast<float>(Engine::Time::unscaledDeltaTime());
    // With A and B registered, a C that A adds during its call runs after B in this same pass. A
    // callback that keeps adding new objects therefore keeps extending the pass.
    _objectsToUpdate.ForEach([&](IUpdateable* object) {
        // Wrapping each call separately, not the whole loop, confines an exception to the object
        // that threw it.
        Detail::CallLogged([&] { object->DoUpdate(deltaTime, unscaledDeltaTime); }, this);
    });
}

void GlobalUpdateManagerLinkedList::FixedUpdate() {
    // Fixed passes take their step from FixedStep, not Time, and pass on no unscaled value.
    const float fixedDeltaTime = static_cast<float>(Engine::FixedStep::fixedDeltaTime());
    _objectsToFixedUpdate.ForEach([&](IFixedUpdateable* object) {
        Detail::CallLogged([&] { object->DoFixedUpdate(fixedDeltaTime); }, this);
    });
}

void GlobalUpdateManagerLinkedList::LateUpdate() {
    // Read again instead of reusing values from Update, as the passes share no stored time.
    const float deltaTime = static_cast<float>(Engine::Time::deltaTime());
    const float unscaledDeltaTime = static_cast<float>(Engine::Time::unscaledDeltaTime());
    _objectsToUpdateLate.ForEach([&](ILateUpdateable* object) {
        Detail::CallLogged([&] { object->DoLateUpdate(deltaTime, unscaledDeltaTime); }, this);
    });
}

}  // namespace Moorfield::Core
