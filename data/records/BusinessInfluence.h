#pragma once
// What a character's or costume's bonus acts on.

#include <cstdint>

#include "data/records/RecordFields.h"

enum class BusinessInfluence : int32_t { TapPower = 0, One = 1, All = 2, None = 3 };
MOORFIELD_ENUM_FIELD(BusinessInfluence);
