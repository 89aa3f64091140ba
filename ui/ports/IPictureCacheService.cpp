/*
 * Holds the picture service in one file-local pointer; it starts null, so callers must test
 * instance().
 */
#include "ui/ports/IPictureCacheService.h"

namespace {
IPictureCacheService* installedIPictureCacheService = nullptr;
}  // namespace

IPictureCacheService* IPictureCacheService::instance() {
    return installedIPictureCacheService;
}

void IPictureCacheService::SetInstance(IPictureCacheService* service) {
    installedIPictureCacheService = service;
}
