#pragma once
// The web shop the game buys from outside the app store, served by the backend
// under the path prefix "/webshop" of its own listener:
//
//   GET  /webshop/api/v2/project/PROJECT/items/virtual_items            the paid items
//   GET  /webshop/api/v2/project/PROJECT/items/virtual_currency/package the packages
//   POST /webshop/api/v2/project/PROJECT/payment/item/SKU               a payment token: a new order
//   GET  /webshop/api/v2/project/PROJECT/order/ORDER                    the order's state (its owner only)
//   POST /webshop/api/v2/project/PROJECT/order/ORDER/consume            a paid order consumed (once)
//   GET  /webshop/api/v2/project/PROJECT/payment/TOKEN                  a payment token's order (its owner
//   only) GET  /webshop/api/v2/project/PROJECT/orders?status=paid             the caller's paid, unconsumed
//   orders GET  /webshop/pay/TOKEN, POST /webshop/pay/TOKEN/pay | /cancel      the pay page GET
//   /webshop/store?user-id=UID, POST /webshop/store/claim          the free rewards page
//
// The item lists and the API routes take the player's access token (Jwt.h) as
// "Authorization: Bearer TOKEN"; the payment token, the order and consume routes
// need it. A refusal is HTTP 4xx with {"statusCode", "errorMessage": why}.
// An order keeps the price and currency the catalogue stated when it was made;
// its states are "new", then "paid" or "cancelled", and "consumed" after
// "paid". The receipt the game verifies for an order is {"Store": "xsolla",
// "TransactionID": order id as text} (ReceiptOrderId). Every function works on
// a connection the caller holds: a reader for what only reads, the writer behind
// the server's write lock for the rest. Any thread, one connection per thread.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/backend/Database.h"

namespace Backend::WebShop {

inline constexpr const char* kPathPrefix = "/webshop";
// The offer source the game asks the parity table for, and the receipt's store.
inline constexpr const char* kOfferSource = "xsolla";
// A free reward's credit source: this followed by the package's SKU.
inline constexpr const char* kCreditSourcePrefix = "xsolla_";
// The attribute values that mark a free reward and the special one-time pack.
inline constexpr const char* kFreeRewardAttribute = "login_promo";
inline constexpr const char* kSpecialRewardAttribute = "hc_otp";
inline constexpr const char* kVirtualItem = "virtual_item";
inline constexpr const char* kCurrencyPackage = "virtual_currency_package";
// The highest price of an item or offer, in cents (10,000.00).
inline constexpr std::int64_t kMaxPriceCents = 1000000;
// The largest quantity of one content entry and the most entries of an item.
inline constexpr std::int64_t kMaxQuantity = 1000000;
inline constexpr std::size_t kMaxContents = 16;
// The most claims of one free reward per player, and the most items kept.
inline constexpr std::int64_t kMaxClaimsPerPlayer = 1000;
inline constexpr std::int64_t kMaxItems = 500;
// The most orders one list of paid orders holds.
inline constexpr std::size_t kMaxListedOrders = 100;
// The longest body of the payment token request and receipt read, in bytes.
inline constexpr std::size_t kMaxPaymentBodyBytes = 16 * 1024;
inline constexpr std::size_t kMaxReceiptBytes = 4 * 1024;

// What the shop needs of the server for one request.
struct Context {
    // The key the access tokens are signed with.
    std::string key;
    // The project id the API paths must name.
    std::string projectId;
    // The shop's root as the game reaches it ("http://HOST:PORT/webshop"); pay pages are under it.
    std::string baseUrl;
    std::int64_t now = 0;
    std::function<void(const std::string&)> log;
};

struct HttpRequest {
    std::string method;  // "GET" or "POST"
    // The path after the prefix, as the HTTP library decoded it ("/items/...", "/pay/TOKEN").
    std::string path;
    std::string authorization;
    std::string body;
    std::map<std::string, std::string> query;
    // The fields of a url-encoded form body (the pay and claim pages).
    std::map<std::string, std::string> form;
};

struct HttpReply {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
};

// Whether the request only reads (it can run on a reader connection).
bool ReadsOnly(const HttpRequest& request);
// Answers one request of the shop; never throws for bad input (a refusal is a 4xx reply).
HttpReply Handle(Database& db, const HttpRequest& request, const Context& context);

// The first start's catalogue and parity table (the game's premium-currency
// packs, its first-time-buyer pack and two free rewards); kept once stored.
void EnsureDefaults(Database& writer);

// {"productOfferList": {PRODUCT: {"offerId": item id, "sku", "bonusPercent",
// "bonusAmount"}}, "offerPrices": {"ITEM ID": "4.99"}} of the offer source; both
// empty for a source the table does not hold.
nlohmann::ordered_json ParityTable(Database& db, const std::string& offerSource);

// The admin's changes: an item of the catalogue, an offer of the parity table,
// made or replaced; std::invalid_argument saying why for a bad body. Each
// answers the row as now stored.
nlohmann::ordered_json SetItem(Database& writer, const nlohmann::ordered_json& body);
nlohmann::ordered_json SetOffer(Database& writer, const nlohmann::ordered_json& body);

// The order id of a web-shop receipt ({"Store": "xsolla", "TransactionID": digits});
// none when the receipt is not one (an app store's receipt).
std::optional<std::int64_t> ReceiptOrderId(const std::string& receipt);

// What the game sends to verify a web-shop order.
struct Verification {
    std::int64_t orderId = 0;
    std::int64_t uid = 0;
    std::string transactionIdentifier;
    // The app-store product the game grants for it ("productIdentifier").
    std::string productId;
    // The purchase payload (JSON text): "productSku", "price", "currencyCode".
    std::string payload;
    std::int64_t now = 0;
};
// The reply of verifyReceipt for a web-shop order, on the writer: {"verified":
// true, ...} once granted (the same reply again to the same account), else
// {"verified": false, "reason"}. Nothing is recorded on a refusal.
nlohmann::ordered_json VerifyOrder(Database& writer, const Verification& verification);

// A price text ("4.99", "10", "0.5") in cents: digits, at most two decimals, up
// to kMaxPriceCents; none for anything else.
std::optional<std::int64_t> ParsePrice(const std::string& text);
std::string FormatPrice(std::int64_t cents);

// The payment token request's body, read: the sandbox flag and the page the
// player returns to ("settings.return_url", http or https only, else empty).
struct PaymentRequest {
    bool sandbox = false;
    std::string returnUrl;
};
struct PaymentReading {
    std::optional<PaymentRequest> request;
    std::string refusal;
};
PaymentReading ReadPaymentBody(const std::string& body);

}  // namespace Backend::WebShop
