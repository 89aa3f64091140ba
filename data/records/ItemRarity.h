#pragma once
// The rarity of a card, character, repeater or costume.

#include <cstdint>

#include "data/records/RecordFields.h"

enum class ItemRarity : int32_t { None = -1, Common = 0, Rare = 1, Epic = 2, Legendary = 3, Costume = 4 };
MOORFIELD_ENUM_FIELD(ItemRarity);
