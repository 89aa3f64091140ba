#include "ui/ports/IPictureCacheService.h"

namespace {
IPictureCacheService* installed = nullptr;
}  // namespace

IPictureCacheService* IPictureCacheService::instance() {
    return installed;
}

void IPictureCacheService::SetInstance(IPictureCacheService* service) {
    installed = service;
}
