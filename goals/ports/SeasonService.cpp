/*
 * Holds one process-wide pointer to the running season service, unowned and null until set.
 */
#include "goals/ports/SeasonService.h"

namespace {
SeasonService* installed = nullptr;
}  // namespace

SeasonService* SeasonService::instance() {
    return installed;
}

void SeasonService::SetInstance(SeasonService* service) {
    installed = service;
}
