/*
 * Ties a priority to its economy, held weakly, and asks that economy for the rank, which is 0 once
 * the economy is gone.
 */
#include "economy/records/EconomyModifierPriority.h"

#include "economy/records/Economy.h"

std::shared_ptr<EconomyModifierPriority> EconomyModifierPriority::Create(
    const std::shared_ptr<Economy>& economy) {
    auto priority = std::make_shared<EconomyModifierPriority>();
    priority->_economy = economy;
    return priority;
}

int32_t EconomyModifierPriority::rank() const {
    const std::shared_ptr<Economy> owner = economy();
    return owner ? owner->GetPriorityRank(this) : 0;
}
