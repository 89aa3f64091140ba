#pragma once
// The order id of a purchase, read from the store receipt: what the backend
// checks and records a purchase under.
//
// The receipt is a JSON object whose "Payload" is a JSON text, whose "json"
// is again a JSON text, which holds "orderId". Each level is read bounded: a
// receipt over kMaxReceiptBytes is not read.
//
// Threading: main thread.

#include <cstddef>
#include <optional>
#include <string>

class PlatformProduct;

class PurchasingCustomExtensions {
public:
    static constexpr std::size_t kMaxReceiptBytes = 16 * 1024;

    // On Android, the Google order id of the product's receipt when it has one
    // that is not empty, else the store's transaction id (logged); on other
    // platforms the store's transaction id. Empty without a product.
    static std::string GetReceiptOrderID(const PlatformProduct* product);
    // None for an empty receipt, or one whose levels do not read (logged, with
    // the key that is missing).
    static std::optional<std::string> GetGoogleOrderID(const std::string& receipt);
};
