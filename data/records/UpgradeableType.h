#pragma once
// The kinds of upgradeable design data: the key of the data look-ups and of the
// cost tables.

#include <cstdint>

#include "data/records/RecordFields.h"

enum class UpgradeableType : int32_t { Business = 1, Character = 2, Costume = 3, Repeater = 4 };
MOORFIELD_ENUM_FIELD(UpgradeableType);
