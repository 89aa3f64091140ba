#pragma once
// One web-shop item's identity and price as it goes into receipt verification
// and the purchase analytics; converts to the store's PurchasePayload. The
// place of purchase is always "xsolla".
//
// Threading: a value type; any thread.

#include <cstdint>
#include <string>

#include "store/records/PurchasePayload.h"

namespace Moorfield::Services::ExternalPayment {

class XsollaProductPayload {
public:
    std::string ItemName;
    // The price amount as the catalogue gave it ("4.99").
    std::string Price;
    std::string CurrencyCode;
    std::string Sku;
    std::string ItemType;
    int32_t PromoUniqueID = 0;
    std::string PromoName;
    std::string GameLocation;

    XsollaProductPayload() = default;
    XsollaProductPayload(std::string itemName, std::string price, std::string currencyCode, std::string sku)
        : ItemName(std::move(itemName)),
          Price(std::move(price)),
          CurrencyCode(std::move(currencyCode)),
          Sku(std::move(sku)) {}

    static constexpr const char* PlacePurchaseFrom = "xsolla";

    // Field by field; the item amount stays unset, the promo id is always present.
    PurchasePayload ToPurchasePayload() const {
        PurchasePayload payload;
        payload.itemName = ItemName;
        payload.price = Price;
        payload.currencyCode = CurrencyCode;
        payload.productSku = Sku;
        payload.itemType = ItemType;
        payload.placePurchasedFrom = std::string(PlacePurchaseFrom);
        payload.promoId = PromoUniqueID;
        payload.promoName = PromoName;
        payload.gameLocation = GameLocation;
        return payload;
    }
};

}  // namespace Moorfield::Services::ExternalPayment
