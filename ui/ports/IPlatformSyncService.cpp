/*
 * Holds the sync service in one file-local pointer that is null before installation and after
 * SetInstance(nullptr).
 */
#include "ui/ports/IPlatformSyncService.h"

namespace {
IPlatformSyncService* installedIPlatformSyncService = nullptr;
}  // namespace

IPlatformSyncService* IPlatformSyncService::instance() {
    return installedIPlatformSyncService;
}

void IPlatformSyncService::SetInstance(IPlatformSyncService* service) {
    installedIPlatformSyncService = service;
}
