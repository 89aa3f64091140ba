/*
 * Numbers the kinds of content a crate item can hold and gives each number a readable name.
 */
#pragma once
// What a crate item holds.

#include <cstdint>

#include "data/records/RecordFields.h"

// The numbers are explicit, so reordering the lines changes none of them; a new kind also needs a
// case in CrateContentTypeName.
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

// The member's name, as analytics and logs write it (`outside` for a value outside the enumeration).
inline const char* CrateContentTypeName(CrateContentType type, const char* outside = "None") {
    // There is no default case: a number outside the enumeration, such as 10, matches nothing and
    // drops to the return below.
    switch (type) {
        case CrateContentType::Cash:
            return "Cash";
        case CrateContentType::ZoltCoins:
            return "ZoltCoins";
        case CrateContentType::Card:
            return "Card";
        case CrateContentType::Character:
            return "Character";
        case CrateContentType::Liquors:
            return "Liquors";
        case CrateContentType::Costume:
            return "Costume";
        case CrateContentType::Shard:
            return "Shard";
        case CrateContentType::Repeater:
            return "Repeater";
        case CrateContentType::Avatar:
            return "Avatar";
        case CrateContentType::SeasonPassPoints:
            return "SeasonPassPoints";
    }
    // This is the caller's own pointer, so its text must outlive the result's use.
    return outside;
}
