#pragma once
// The rarity of a card, character, repeater or costume.

#include <cstdint>

#include "data/records/RecordFields.h"

enum class ItemRarity : int32_t { None = -1, Common = 0, Rare = 1, Epic = 2, Legendary = 3, Costume = 4 };
MOORFIELD_ENUM_FIELD(ItemRarity);

// The rarity's name as the code spells it ("Common" ...); null for a value outside the enumeration.
inline const char* ItemRarityName(ItemRarity rarity) {
    switch (rarity) {
        case ItemRarity::None:
            return "None";
        case ItemRarity::Common:
            return "Common";
        case ItemRarity::Rare:
            return "Rare";
        case ItemRarity::Epic:
            return "Epic";
        case ItemRarity::Legendary:
            return "Legendary";
        case ItemRarity::Costume:
            return "Costume";
    }
    return nullptr;
}
