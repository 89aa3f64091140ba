/*
 * Maps a server currency name to the player data's currency by exact, case-sensitive comparison,
 * so "Cash" with a capital gives None, like an unknown name.
 */
#include "promos/records/PromoResponse.h"

namespace Features::Promos {

UserDataCurrency ParseServerCurrencyType(const std::string& purchaseType) {
    if (purchaseType == "hardCurrency")
        return UserDataCurrency::ZoltCoins;
    if (purchaseType == "softCurrency")
        return UserDataCurrency::Liquor;
    if (purchaseType == "cash")
        return UserDataCurrency::Cash;
    if (purchaseType == "iap")
        return UserDataCurrency::USD;
    return UserDataCurrency::None;
}

}  // namespace Features::Promos
