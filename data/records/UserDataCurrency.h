#pragma once
// The currencies of the game; the player's record names this type
// UserData::Currency.

#include <cstdint>
#include <string>

#include "data/records/RecordFields.h"

enum class UserDataCurrency : int32_t { None = -1, Cash = 0, ZoltCoins = 1, Liquor = 3, USD = 4 };
MOORFIELD_ENUM_FIELD(UserDataCurrency);

// The name of a currency's enumeration member; null for a value that has none.
inline const char* CurrencyMemberName(UserDataCurrency currency) {
    switch (currency) {
        case UserDataCurrency::None:
            return "None";
        case UserDataCurrency::Cash:
            return "Cash";
        case UserDataCurrency::ZoltCoins:
            return "ZoltCoins";
        case UserDataCurrency::Liquor:
            return "Liquor";
        case UserDataCurrency::USD:
            return "USD";
    }
    return nullptr;
}

// The currency as the enumeration prints it: the member's name, or the number
// for a value without one.
inline std::string CurrencyEnumName(UserDataCurrency currency) {
    const char* member = CurrencyMemberName(currency);
    return member != nullptr ? member : std::to_string(int32_t(currency));
}
