#pragma once
// The backend's maintenance state for tests: installs itself while it lives;
// Set changes it and raises the change.

#include "ui/ports/MaintenanceMode.h"

namespace Testing {

class FakeMaintenanceMode final : public MaintenanceMode {
public:
    FakeMaintenanceMode() { SetInstance(this); }
    ~FakeMaintenanceMode() override { SetInstance(nullptr); }

    bool isInMaintenanceMode() const override { return inMaintenance; }
    Engine::Subscribable<bool>& onMaintenanceModeChanged() override { return changed; }
    void Set(bool on) {
        inMaintenance = on;
        changed.Invoke(on);
    }

    bool inMaintenance = false;
    Engine::Event<bool> changed;
};

}  // namespace Testing
