#pragma once
// Whether the backend has told the client it is in maintenance, and when that
// changes: what the screens read of the backend client's reply handling.
//
// The backend-client subsystem installs the implementation; with none
// installed the backend counts as not in maintenance.
//
// Threading: main thread.

#include "engine/Event.h"

class MaintenanceMode {
public:
    virtual ~MaintenanceMode() = default;

    static MaintenanceMode* instance();
    // Installs the implementation (null removes it); the caller keeps ownership.
    static void SetInstance(MaintenanceMode* mode);

    virtual bool isInMaintenanceMode() const = 0;
    // Raised with the new state when it changes.
    virtual Engine::Subscribable<bool>& onMaintenanceModeChanged() = 0;
};
