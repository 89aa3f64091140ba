#pragma once
// The backend's answer to a receipt verification, read strictly: the reply is
// outside data, and what it lists is granted. A reply that lacks a required
// member or holds another kind of value in one does not read (the constructor
// throws VerifyReceiptReplyException saying what is wrong), and neither does
// one whose contents list is too long or holds a count that is not a finite
// number in [0, kMaxItemCount]. Nothing is defaulted where the reply is wrong.
//
// Required: "verified" (a JSON boolean), "success" (a whole number, or a text
// of one), "serverTime" ("dd/MM/yyyy HH:mm:ss", UTC). When "success" is not 1,
// "errorField" (a text) is required and nothing else is read. Otherwise
// "productType", "gameType", "promoType" are texts when present,
// "promoMainItemCount" a whole number (or its text) when present, and
// "contentsList" an array of item objects when present.
//
// Threading: a value type; any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Json.h"
#include "rewards/records/ItemResponseData.h"

class PlatformProduct;

class VerifyReceiptReplyException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class VerifyReceiptResponseData {
public:
    static constexpr const char* PRODUCT_TYPE_PROMO = "promo";
    static constexpr const char* PROMO_TYPE_GLOBAL = "global";
    // The most items a reply may grant, and the largest count of one.
    static constexpr std::size_t kMaxContentsItems = 100;
    static constexpr double kMaxItemCount = 2147483647.0;
    // The longest reply text FromText reads.
    static constexpr std::size_t kMaxReplyBytes = 256 * 1024;

    VerifyReceiptResponseData() = default;
    // `product`: the store product whose order id becomes transactionID (may be null).
    VerifyReceiptResponseData(const Engine::Json& reply, const PlatformProduct* product);
    // The reply's text, bounded; none (with the reason) when it does not read.
    static std::optional<VerifyReceiptResponseData> FromText(const std::string& text,
                                                             const PlatformProduct* product,
                                                             std::string& problem);

    bool verified = false;
    std::string reason;
    int32_t success = 0;
    Engine::DateTime serverTime;
    std::string errorField;
    std::string productType;
    std::string gameType;
    std::string promoType;
    int32_t promoMainItemCount = -1;
    // None when "success" is not 1.
    std::optional<std::vector<ItemResponseData>> contentsList;
    std::string transactionID;
};
