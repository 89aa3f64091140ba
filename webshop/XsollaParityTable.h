#pragma once
// XsollaParityTable: which web-shop item sells the same offer as an app-store
// product, and the offer's price in US dollars. The catalogue fills it once per
// start-up from our backend's parity reply for the offer source "xsolla":
//
//   {"productOfferList": {PRODUCT: {"offerId": item id, ...}}, "offerPrices": {"ITEM ID": "4.99"}}
//
// An entry needs its offer id (a text, a whole number or a boolean, read as a
// 32-bit integer), an item the catalogue knows under that id and a price;
// entries that lack one are skipped, and the first entry of a product wins. A
// price that does not read as a number from 0 to kMaxUsdPrice empties the
// whole table (logged), so the table is complete for the usable entries of one
// reply, empty, or the previous one (a reply without either object leaves it).
//
// Threading: main thread.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/Async.h"
#include "engine/Json.h"

class WebShopBackendCalls;

namespace Moorfield::Services::ExternalPayment {

class XsollaParityTable {
public:
    static constexpr const char* JSON_OFFER_LIST_KEY = "productOfferList";
    static constexpr const char* JSON_OFFER_PRICE_KEY = "offerPrices";
    static constexpr const char* XSOLLA_PRODUCT_ID_KEY = "offerId";
    static constexpr const char* kOfferSource = "xsolla";
    // The dearest offer the table takes, in US dollars.
    static constexpr double kMaxUsdPrice = 100000;

    using ItemIdToSku = std::map<int32_t, std::string>;
    struct Entry {
        std::string sku;
        double usdPrice = 0;
    };
    using Table = std::unordered_map<std::string, Entry>;

    XsollaParityTable() = default;

    // Asks the backend for the reply and rebuilds the table from it. A backend
    // error or a cancellation fails the fetch and leaves the table; the empty
    // token stands for the application's exit.
    Engine::Async<void> FetchParityTable(WebShopBackendCalls& backend, ItemIdToSku itemIdToSku,
                                         Engine::CancellationToken token);
    // Rebuilds the table from a reply as the fetch does (see the top).
    void ApplyReply(const Engine::Json& reply, const ItemIdToSku& itemIdToSku);

    bool HasProducts() const { return !_parityTable.empty(); }
    bool TryGetXsollaProduct(const std::string& productId, std::string& sku) const;
    bool TryGetUsdPrice(const std::string& productId, double& usdPrice) const;
    const Table& entries() const { return _parityTable; }

    // The text of a string, a whole number in decimal digits, a boolean "True"
    // or "False"; none for any other kind and for no value.
    static std::optional<std::string> GetStringValue(const Engine::Json* value);

private:
    Table _parityTable;
};

}  // namespace Moorfield::Services::ExternalPayment
