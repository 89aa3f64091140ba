#include "ui/ports/MaintenanceMode.h"

namespace {
MaintenanceMode* installed = nullptr;
}  // namespace

MaintenanceMode* MaintenanceMode::instance() {
    return installed;
}

void MaintenanceMode::SetInstance(MaintenanceMode* mode) {
    installed = mode;
}
