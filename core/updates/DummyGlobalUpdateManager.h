#pragma once
// Moorfield::Core::DummyGlobalUpdateManager: a global update manager that
// accepts every registration and never calls anybody; for places that need a
// manager but must not update.
//
// Threading: any.

#include "core/updates/IGlobalUpdateManager.h"

namespace Moorfield::Core {

class DummyGlobalUpdateManager : public IGlobalUpdateManager {
public:
    void AddToUpdate(IUpdateable*) override {}
    void RemoveFromUpdate(IUpdateable*) override {}
    void AddToFixedUpdate(IFixedUpdateable*) override {}
    void RemoveFromFixedUpdate(IFixedUpdateable*) override {}
    void AddToLateUpdate(ILateUpdateable*) override {}
    void RemoveFromLateUpdate(ILateUpdateable*) override {}
};

}  // namespace Moorfield::Core
