/*
 * Keeps one process-wide, non-owning service pointer; instance() returns null until SetInstance
 * has installed one.
 */
#include "backend/ports/PictureCacheService.h"

namespace {
PictureCacheService* installed = nullptr;
}  // namespace

PictureCacheService* PictureCacheService::instance() {
    return installed;
}

void PictureCacheService::SetInstance(PictureCacheService* service) {
    installed = service;
}
