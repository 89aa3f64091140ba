#pragma once
// The screens the screen manager switches between. The design data keys the
// HUD button settings by it, so it lives with the design data.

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

// The member's name, as analytics and logs write it; "None" for a value that names none.
inline const char* ScreenIDName(ScreenID id) {
    switch (id) {
        case ScreenID::None:
            return "None";
        case ScreenID::Map:
            return "Map";
        case ScreenID::Swag:
            return "Swag";
        case ScreenID::BusinessUpgrade:
            return "BusinessUpgrade";
        case ScreenID::Character:
            return "Character";
        case ScreenID::Store:
            return "Store";
        case ScreenID::SeasonPass:
            return "SeasonPass";
    }
    return "None";
}
