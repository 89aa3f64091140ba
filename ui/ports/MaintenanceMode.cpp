/*
 * Holds one process-wide pointer, null at start, which the static accessors read and replace.
 */
#include "ui/ports/MaintenanceMode.h"

namespace {
MaintenanceMode* installedMaintenanceMode = nullptr;
}  // namespace

MaintenanceMode* MaintenanceMode::instance() {
    return installedMaintenanceMode;
}

void MaintenanceMode::SetInstance(MaintenanceMode* mode) {
    installedMaintenanceMode = mode;
}
