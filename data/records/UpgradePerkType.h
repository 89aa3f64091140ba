#pragma once
// The kinds of perk an upgrade level grants.

#include <cstdint>

#include "data/records/RecordFields.h"

enum class UpgradePerkType : int32_t {
    Payout = 0,
    TimerReduction = 1,
    Discount = 2,
    TapPower = 3,
    Reward = 4
};
MOORFIELD_ENUM_FIELD(UpgradePerkType);
