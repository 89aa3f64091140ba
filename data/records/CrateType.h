#pragma once
// The kinds of crate (trunk) by where they come from.

#include <cstdint>

#include "data/records/RecordFields.h"

enum class CrateType : int32_t {
    None = 0,
    StoreBronze = 1,
    StoreSilver = 2,
    StoreGold = 3,
    Timer = 4,
    Cash = 5,
    Breakpoint = 6,
    StoreLegendary = 7,
    GoalBronze = 8,
    GoalSilver = 9,
    GoalGold = 10,
    GoalLegendary = 11,
    Boss = 12,
    Promo = 13
};
MOORFIELD_ENUM_FIELD(CrateType);
