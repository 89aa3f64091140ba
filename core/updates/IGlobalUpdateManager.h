#pragma once
// Moorfield::Core::IGlobalUpdateManager: one component that receives the
// engine's per-frame, fixed-step and late callbacks and passes them on to any
// number of registered objects (components or plain objects), so that they need
// no engine callback of their own.
//
// Each object is held at most once per callback, in registration order, and
// compared by identity; removing an object that is not registered is ignored.
// The manager does not own what it calls: an object must unregister before it
// goes away.
//
// Threading: main thread only.

#include "core/updates/Updateables.h"

namespace Moorfield::Core {

class IGlobalUpdateManager {
public:
    virtual ~IGlobalUpdateManager() = default;
    virtual void AddToUpdate(IUpdateable* updateable) = 0;
    virtual void RemoveFromUpdate(IUpdateable* updateable) = 0;
    virtual void AddToFixedUpdate(IFixedUpdateable* updateable) = 0;
    virtual void RemoveFromFixedUpdate(IFixedUpdateable* updateable) = 0;
    virtual void AddToLateUpdate(ILateUpdateable* updateable) = 0;
    virtual void RemoveFromLateUpdate(ILateUpdateable* updateable) = 0;
};

}  // namespace Moorfield::Core
