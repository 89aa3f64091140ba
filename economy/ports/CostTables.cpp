#include "economy/ports/CostTables.h"

namespace {
CostTables* installed = nullptr;
}  // namespace

CostTables* CostTables::instance() {
    return installed;
}

void CostTables::SetInstance(CostTables* service) {
    installed = service;
}
