/*
 * Hands out the last pointer set; a second SetInstance replaces the first without deleting it.
 */
#include "economy/ports/CostTables.h"

namespace {
CostTables* installedCostTables = nullptr;
}  // namespace

CostTables* CostTables::instance() {
    return installedCostTables;
}

void CostTables::SetInstance(CostTables* service) {
    installedCostTables = service;
}
