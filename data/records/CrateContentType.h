#pragma once
// What a crate item holds.

#include <cstdint>

#include "data/records/RecordFields.h"

enum class CrateContentType : int32_t {
    Cash = 0,
    ZoltCoins = 1,
    Card = 2,
    Character = 3,
    Liquors = 4,
    Costume = 5,
    Shard = 6,
    Repeater = 7,
    Avatar = 8,
    SeasonPassPoints = 9
};
MOORFIELD_ENUM_FIELD(CrateContentType);
