#include "ui/ports/IPlatformSyncService.h"

namespace {
IPlatformSyncService* installed = nullptr;
}  // namespace

IPlatformSyncService* IPlatformSyncService::instance() {
    return installed;
}

void IPlatformSyncService::SetInstance(IPlatformSyncService* service) {
    installed = service;
}
