#pragma once
// The currencies of the game; the player's record names this type
// UserData::Currency.

#include <cstdint>

#include "data/RecordFields.h"

enum class UserDataCurrency : int32_t { None = -1, Cash = 0, ZoltCoins = 1, Liquor = 3, USD = 4 };
MOORFIELD_ENUM_FIELD(UserDataCurrency);
