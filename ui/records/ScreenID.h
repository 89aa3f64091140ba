#pragma once
// The screens the screen manager switches between; also the key of the HUD
// button settings.

#include <cstdint>

#include "data/records/RecordFields.h"

enum class ScreenID : int32_t {
    None = 0,
    Map = 1,
    Swag = 2,
    BusinessUpgrade = 3,
    Character = 4,
    Store = 5,
    SeasonPass = 6
};
MOORFIELD_ENUM_FIELD(ScreenID);
