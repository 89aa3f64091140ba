/*
 * Drives registered objects through the update, fixed-update and late-update passes, each with its
 * own array. The arrays are independent, so registering or removing an object for one pass leaves
 * the others unchanged. Time steps are read at the start of a pass and handed to every object in
 * it.
 */
#include "core/GlobalUpdateManagerList.h"

#include "engine/Time.h"

namespace Moorfield::Core {
namespace {

// Rejects null before it reaches an array, because the passes dereference each entry unchecked.
// The error names the manager as its context, and the caller gets no exception.
template <class Container, class T>
void AddChecked(Container& container, T* object, const Engine::Object* manager) {
    if (!object) {
        Debug::LogError("[GlobalUpdateManager] A null object cannot be registered.", manager);
        return;
    }
    container.Add(object);
}

}  // namespace

void GlobalUpdateManagerList::AddToUpdate(IUpdateable* updateable) {
    AddChecked(_objectsToUpdate, updateable, this);
}
void GlobalUpdateManagerList::RemoveFromUpdate(IUpdateable* updateable) {
    _objectsToUpdate.Remove(updateable);
}

void GlobalUpdateManagerList::AddToFixedUpdate(IFixedUpdateable* updateable) {
    AddChecked(_objectsToFixedUpdate, updateable, this);
}
void GlobalUpdateManagerList::RemoveFromFixedUpdate(IFixedUpdateable* updateable) {
    _objectsToFixedUpdate.Remove(updateable);
}

void GlobalUpdateManagerList::AddToLateUpdate(ILateUpdateable* updateable) {
    AddChecked(_objectsToLateUpdate, updateable, this);
}
void GlobalUpdateManagerList::RemoveFromLateUpdate(ILateUpdateable* updateable) {
    _objectsToLateUpdate.Remove(updateable);
}

void GlobalUpdateManagerList::Update() {
    const float deltaTime = static_cast<float>(Engine::Time::deltaTime());
    const float unscaledDeltaTime = static_cast<float>(Engine::Time::unscaledDeltaTime());
    // With A and B registered, a C that A adds during its call waits until the next pass, so
    // adding objects from a callback cannot lengthen the current one.
    _objectsToUpdate.ForEach([&](IUpdateable* object) {
        // The guard sits inside the loop so that one throwing object does not cost the later ones
        // their call.
        Detail::CallLogged([&] { object->DoUpdate(deltaTime, unscaledDeltaTime); }, this);
    });
}

void GlobalUpdateManagerList::FixedUpdate() {
    const float fixedDeltaTime = static_cast<float>(Engine::FixedStep::fixedDeltaTime());
    // The lambda captures by reference, which is sound because ForEach uses it only while this
    // pass's locals are alive.
    _objectsToFixedUpdate.ForEach([&](IFixedUpdateable* object) {
        Detail::CallLogged([&] { object->DoFixedUpdate(fixedDeltaTime); }, this);
    });
}

void GlobalUpdateManagerList::LateUpdate() {
    const float deltaTime = static_cast<float>(Engine::Time::deltaTime());
    const float unscaledDeltaTime = static_cast<float>(Engine::Time::unscaledDeltaTime());
    _objectsToLateUpdate.ForEach([&](ILateUpdateable* object) {
        Detail::CallLogged([&] { object->DoLateUpdate(deltaTime, unscaledDeltaTime); }, this);
    });
}

}  // namespace Moorfield::Core
