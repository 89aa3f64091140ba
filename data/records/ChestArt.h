#pragma once
// The art a crate dialog shows its chest with; the crate dialog names this type
// CrateDialog::ChestArt. A crate's design data names its chest art and the core
// configuration finds the chest icons by it, so it lives with the design data.

#include <cstdint>

#include "data/records/RecordFields.h"

enum class CrateDialogChestArt : int32_t {
    None = 0,
    Bronze = 1,
    Silver = 2,
    Gold = 3,
    Police01 = 4,
    Police02 = 5,
    Police03 = 6,
    Police04 = 7,
    Timed = 8,
    Legendary = 9,
    Promo = 10
};
MOORFIELD_ENUM_FIELD(CrateDialogChestArt);
