#pragma once
// The purchase payload that goes with every receipt verification to the
// backend, as one JSON object text.
//
// Threading: a value type; any thread.

#include <cstdint>
#include <optional>
#include <string>

class IPurchasePayload {
public:
    virtual ~IPurchasePayload() = default;
    virtual std::string ToJsonString() const = 0;
};

class PurchasePayload final : public IPurchasePayload {
public:
    // An unset text is written as JSON null.
    std::optional<std::string> itemName;
    std::optional<std::string> price;
    std::optional<std::string> itemAmount;
    std::optional<std::string> currencyCode;
    std::optional<std::string> productSku;
    std::optional<std::string> itemType;
    std::optional<std::string> placePurchasedFrom;
    std::optional<int32_t> promoId;
    std::optional<std::string> promoName;
    std::optional<std::string> gameLocation;

    // Exactly the keys "itemAmount", "currencyCode", "price", "itemName",
    // "productSku", "itemType", "placePurchasedFrom", "promoUniqueId" (the
    // promo id as a number, or null), "promoName", "gameLocation", in that order.
    std::string ToJsonString() const override;

    // A price as the payload writes it: the shortest en-US text that reads back
    // the same ("4.99"); "0" for a price that is not a finite number.
    static std::string PriceText(double price);
};
