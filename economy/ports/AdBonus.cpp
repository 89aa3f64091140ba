/*
 * Holds one borrowed pointer that SetInstance swaps and instance() hands out.
 */
#include "economy/ports/AdBonus.h"

namespace {
AdBonus* installed = nullptr;
}  // namespace

AdBonus* AdBonus::instance() {
    return installed;
}

void AdBonus::SetInstance(AdBonus* bonus) {
    installed = bonus;
}
