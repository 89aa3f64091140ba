/*
 * Holds one pending amount with its currency, content and group, and passes amounts through
 * Normalized on the way in, so Set and AddAmount follow the same rounding rule.
 */
#include "player/CurrencyOffset.h"

#include "player/CurrencyAmounts.h"

CurrencyOffset::CurrencyOffset(UserDataCurrency currency, UserDataContent content, double amount,
                               int32_t groupId) {
    Set(currency, content, amount, groupId);
}

double CurrencyOffset::Normalized(UserDataCurrency currency, double amount) {
    if (currency == UserDataCurrency::ZoltCoins || currency == UserDataCurrency::Liquor)
        return double(CurrencyAmounts::WholeAmount(amount));
    return amount;
}

void CurrencyOffset::Set(UserDataCurrency currency, UserDataContent content, double amount, int32_t groupId) {
    currencyType_ = currency;
    contentMode_ = content;
    amount_ = Normalized(currency, amount);
    groupId_ = groupId;
}

// Each addition is cut before it is added: 0.6 of Liquor added twice changes nothing. After Clear
// the currency is None, so amounts stay fractional until Set names one.
void CurrencyOffset::AddAmount(double amount) {
    amount_ = CurrencyAmounts::FiniteSum(amount_, Normalized(currencyType_, amount));
}

void CurrencyOffset::Clear() {
    amount_ = 0;
    groupId_ = NO_GROUP_ID;
    currencyType_ = UserDataCurrency::None;
    contentMode_ = UserDataContent::None;
}
