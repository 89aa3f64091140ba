/*
 * Writes the purchase payload as one JSON object in which every key is present, with null for
 * unset values. Prices travel as text, which PriceText prepares for the price field.
 */
#include "store/records/PurchasePayload.h"

#include <cmath>

#include "engine/Format.h"
#include "engine/Json.h"

namespace {

// Unset and empty stay distinct: no value gives null, an empty string gives "".
Engine::Json PayloadText(const std::optional<std::string>& text) {
    return text ? Engine::Json(*text) : Engine::Json(nullptr);
}

}  // namespace

std::string PurchasePayload::ToJsonString() const {
    Engine::Json json = Engine::Json::object();
    json["itemAmount"] = PayloadText(itemAmount);
    json["currencyCode"] = PayloadText(currencyCode);
    json["price"] = PayloadText(price);
    json["itemName"] = PayloadText(itemName);
    json["productSku"] = PayloadText(productSku);
    json["itemType"] = PayloadText(itemType);
    json["placePurchasedFrom"] = PayloadText(placePurchasedFrom);
    // Tests presence, not value, so a promo id of 0 is written as 0.
    json["promoUniqueId"] = promoId ? Engine::Json(*promoId) : Engine::Json(nullptr);
    json["promoName"] = PayloadText(promoName);
    json["gameLocation"] = PayloadText(gameLocation);
    return Engine::WriteJson(json);
}

std::string PurchasePayload::PriceText(double price) {
    if (!std::isfinite(price))
        return "0";
    return Engine::FormatArg(price).ToString("R");
}
