#pragma once
// CurrencyOffset: an amount the HUD adds to a shown balance while a credited
// reward is still flying towards it, so the currency bar does not show the
// reward before its animation lands. Runtime only, never saved; the
// player-data service pools cleared records for reuse.
//
// Premium currency and liquor are whole numbers: every amount that enters a
// record of those currencies is cut towards zero to a 32-bit integer (the
// nearest end of the range beyond it; NaN counts as 0). Cash stays fractional.
//
// Threading: main thread.

#include <cstdint>

#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"

class CurrencyOffset {
public:
    static constexpr int32_t NO_GROUP_ID = -1;
    static constexpr int32_t MIN_GROUP_ID = 0;
    static constexpr int32_t MAX_GROUP_ID = 65536;

    CurrencyOffset() = default;
    CurrencyOffset(UserDataCurrency currency, UserDataContent content, double amount,
                   int32_t groupId = NO_GROUP_ID);

    void Set(UserDataCurrency currency, UserDataContent content, double amount,
             int32_t groupId = NO_GROUP_ID);
    void AddAmount(double amount);
    // Amount 0, group -1, currency and content None.
    void Clear();

    UserDataCurrency currencyType() const { return currencyType_; }
    UserDataContent contentMode() const { return contentMode_; }
    double amount() const { return amount_; }
    int32_t groupId() const { return groupId_; }

    // The amount as a record of that currency keeps it.
    static double Normalized(UserDataCurrency currency, double amount);

private:
    UserDataCurrency currencyType_ = UserDataCurrency::None;
    UserDataContent contentMode_ = UserDataContent::None;
    double amount_ = 0;
    int32_t groupId_ = NO_GROUP_ID;
};
