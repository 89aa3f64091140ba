/*
 * Holds one non-owning pointer for the process; a later SetInstance replaces it, and null clears
 * it.
 */
#include "backend/ports/PlatformSyncService.h"

namespace {
PlatformSyncService* installed = nullptr;
}  // namespace

PlatformSyncService* PlatformSyncService::instance() {
    return installed;
}

void PlatformSyncService::SetInstance(PlatformSyncService* service) {
    installed = service;
}
