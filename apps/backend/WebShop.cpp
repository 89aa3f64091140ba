/*
 * Answers the web shop's API calls and HTML pages from the database: Handle runs Route, which
 * picks a handler by path and method, and turns a thrown Refusal into a JSON error. PaymentToken
 * makes an order as "new", its pay page moves it to "paid" or "cancelled", and Consume moves a
 * paid one to "consumed"; each move is an UPDATE that names the old status, so it happens once.
 * VerifyOrder records the grant of an order apart from that status. Free rewards take another
 * path, from the store page through Claim into the credits table. EnsureDefaults, SetItem and
 * SetOffer fill the catalogue and parity tables that the rest reads.
 */
#include "apps/backend/WebShop.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>
#include <vector>

#include "apps/backend/Jwt.h"
#include "apps/backend/Server.h"

namespace Backend::WebShop {

using json = nlohmann::ordered_json;

namespace {

// The deepest nesting read from a body, a payload or a stored text.
constexpr int kMaxDepth = 16;

// The currencies the shop prices in (ISO 4217 codes).
const std::set<std::string> kCurrencies = {"USD", "EUR", "GBP", "CAD", "AUD", "NZD", "CHF", "SEK",
                                           "NOK", "DKK", "PLN", "BRL", "MXN", "JPY", "KRW", "INR"};

// What a content entry may credit: the credit service's own keys.
const std::set<std::string> kCreditKeys = {"zoltCoins", "liquor", "cash"};

// The default catalogue's rows, made at the first start.
struct DefaultItem {
    // The key of the row: orders, claims and offers refer to an item by this text, not by itemId.
    const char* sku;
    std::int64_t itemId;
    const char* kind;
    const char* name;
    // In cents. EnsureDefaults derives the free flag from it, so 0 makes the item free and any
    // other price makes it a sold one.
    std::int64_t priceCents;
    const char* contentSku;
    const char* contentName;
    std::int64_t quantity;
    // Plain attribute values; EnsureDefaults wraps each in the nested form that HasAttribute
    // searches.
    std::vector<std::string> attributes;
    // 0 means no limit. A free reward needs 1 or more, or FreeRewards leaves it out.
    std::int64_t limitPerUser;
};
// The default parity table: app-store product, web-shop item, web price, bonus.
struct DefaultOffer {
    // Together with the offer source this is the key of an offer, and VerifyOrder looks up the sku
    // by it.
    const char* productId;
    const char* sku;
    std::int64_t priceCents;
    // Percent and amount are stored and sent side by side; neither is worked out from the other,
    // so a change of one needs a matching change of the other.
    std::int64_t bonusPercent;
    std::int64_t bonusAmount;
};

// Item ids must differ between rows, as ParityTable keys its prices by them. The two gifts cost 0
// and carry the free-reward attribute and a limit of 1, and FreeRewards asks for all three before
// it offers them.
std::vector<DefaultItem> DefaultItems() {
    return {
        {"hc_pack_1", 1001, kVirtualItem, "Pouch of Zoltcoins", 99, "zoltCoins", "ZoltCoins", 100, {}, 0},
        {"hc_pack_2", 1002, kVirtualItem, "Chest of Zoltcoins", 499, "zoltCoins", "ZoltCoins", 550, {}, 0},
        {"hc_pack_3", 1003, kVirtualItem, "Vault of Zoltcoins", 1999, "zoltCoins", "ZoltCoins", 2400, {}, 0},
        {"ftb_pack", 1004, kVirtualItem, "Starter Pack", 299, "liquor", "Liquor", 300, {}, 1},
        {"login_reward",
         2001,
         kCurrencyPackage,
         "Daily Gift",
         0,
         "zoltCoins",
         "ZoltCoins",
         10,
         {kFreeRewardAttribute},
         1},
        {"hc_otp_pack",
         2002,
         kCurrencyPackage,
         "Welcome Gift",
         0,
         "zoltCoins",
         "ZoltCoins",
         50,
         {kFreeRewardAttribute, kSpecialRewardAttribute},
         1},
    };
}

// The amounts follow from the quantities in DefaultItems: 10 percent of 100, 550 and 2400 coins is
// 10, 55 and 240. The starter pack carries no bonus. Each sku must be one of the default items,
// since ParityTable joins the two tables and drops an offer without its item.
std::vector<DefaultOffer> DefaultOffers() {
    // The web shop gives a tenth more premium currency than the app store's pack.
    return {{"zoltcoins_pack_1", "hc_pack_1", 99, 10, 10},
            {"zoltcoins_pack_2", "hc_pack_2", 499, 10, 55},
            {"zoltcoins_pack_3", "hc_pack_3", 1999, 10, 240},
            {"first_time_buyer_pack", "ftb_pack", 299, 0, 0}};
}

// A refusal of the shop's API: its HTTP status and why.
struct Refusal {
    // Thrown by value from any depth of a handler and caught in Handle. It does not derive from
    // std::exception, so a handler called outside Handle needs a catch of its own for it.
    int status;
    std::string why;
};

// None for a text that is not JSON or nests deeper than kMaxDepth, so callers test the result
// before they look at its type.
std::optional<json> ParseBounded(const std::string& text) {
    return ParseBoundedJson(text, kMaxDepth);
}

// Names (SKUs, product ids, offer sources): letters, digits, "_", "-" and ".", 1 to 64 of them.
bool IsName(const std::string& text) {
    // "." and ".." consist of allowed characters but are refused by name: a SKU is a segment of
    // the payment route's path, where clients resolve these two away.
    if (text.empty() || text.size() > 64 || text == "." || text == "..")
        return false;
    for (const char c : text) {
        // The cast matters, as std::isalnum is undefined for a negative value, which a byte above
        // 0x7F can be when char is signed.
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
            return false;
    }
    return true;
}

// Digits only, so signs and spaces that std::stoll would take are refused, while leading zeros
// pass ("007" gives 7). Callers must keep maxDigits at 18 or less: every 18-digit number fits in
// 64 bits, but a 19-digit one may not, and std::stoll would throw.
std::optional<std::int64_t> ParseWhole(const std::string& text, std::size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoll(text);
}

// Makes a text fit for HTML content and for quoted attribute values, which is why both kinds of
// quotes are replaced. The result is built apart from the input, so the "&" of a replacement is
// not escaped again: "a<b" becomes "a&lt;b".
std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The scheme must be written in lower case, and "javascript:" or a relative address does not pass,
// as the text ends up as a link or an image address.
bool IsWebAddress(const std::string& text) {
    if (text.size() > 2048)
        return false;
    for (const char c : text) {
        // Spaces and control characters are refused. Without the cast a signed char would make
        // every non-ASCII byte negative and so refuse it as well.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F)
            return false;
    }
    return text.rfind("https://", 0) == 0 || text.rfind("http://", 0) == 0;
}

// Makes 16 random bytes into 32 lower-case hex digits, the exact form IsToken asks for, so a
// change of length must be made in both. A byte 0xA7 gives "a7". If OpenSSL has no random bytes
// this throws, since a predictable token would open someone else's pay page.
std::string RandomToken() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw std::runtime_error("no random bytes for a payment token");
    std::string token;
    for (const unsigned char byte : bytes) {
        token += "0123456789abcdef"[byte >> 4];
        token += "0123456789abcdef"[byte & 0xF];
    }
    return token;
}

// The replace handler puts U+FFFD in place of bytes that are not UTF-8; with the default handler
// dump would throw on them, and a refusal can echo text from the request.
HttpReply JsonReply(int status, const json& body) {
    return HttpReply{status, "application/json", body.dump(-1, ' ', false, json::error_handler_t::replace)};
}

HttpReply Refused(const Refusal& refusal) {
    return JsonReply(refusal.status, json{{"statusCode", refusal.status}, {"errorMessage", refusal.why}});
}

// Only the title is escaped here. The content goes in as markup, so callers escape each stored or
// received text before they pass it.
HttpReply Page(int status, const std::string& title, const std::string& content) {
    return HttpReply{status, "text/html; charset=utf-8",
                     "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + Escape(title) +
                         "</title></head>\n<body>\n<h1>" + Escape(title) + "</h1>\n" + content +
                         "</body></html>\n"};
}

// The player an access token names: refused when it does not read, has expired,
// or names no player who still exists and is not banned.
std::int64_t PlayerOf(Database& db, const HttpRequest& request, const Context& context) {
    const std::string& header = request.authorization;
    if (header.empty())
        throw Refusal{401, "the request carries no access token"};
    if (header.rfind("Bearer ", 0) != 0)
        throw Refusal{401, "the authorization is not a bearer token"};
    // 7 is the length of "Bearer ". The token's expiry is judged against context.now, the time the
    // caller hands in, not against the machine's clock.
    const auto reading = Jwt::Read(header.substr(7), context.key, context.now);
    if (!reading.claims)
        throw Refusal{401, reading.refusal};
    // The user row is read at every call, so a ban or a deletion takes effect on tokens issued
    // before it.
    const auto rows =
        db.Query("SELECT banned, deletion_state FROM users WHERE uid = ?", {reading.claims->uid});
    if (rows.empty() || ToInt(rows[0][1]) == 2)
        throw Refusal{401, "the token's player does not exist"};
    if (ToInt(rows[0][0]) != 0)
        throw Refusal{403, "the token's player is banned"};
    return reading.claims->uid;
}

struct Item {
    std::string sku;
    std::int64_t itemId = 0;
    std::string kind;
    std::string name;
    std::int64_t priceCents = 0;
    std::string currency;
    // Stored beside the price rather than derived from it when read; SetItem and EnsureDefaults
    // keep it true exactly when the price is 0.
    bool isFree = false;
    // An array once ItemOfRow has filled it, even when the stored text does not read; the same
    // goes for the attributes.
    json contents;
    json attributes;
    std::string imageUrl;
    // The most claims per player of a free reward; 0 leaves the "limits" member out of the item's
    // JSON.
    std::int64_t limitPerUser = 0;
};

// ItemOfRow reads these by position, so a column added or moved here must be moved there too.
constexpr const char* kItemColumns =
    "sku, item_id, kind, name, price_cents, currency, is_free, contents, attributes, image_url, "
    "limit_per_user";

Item ItemOfRow(const SqlRow& row) {
    Item item;
    item.sku = ToText(row[0]);
    item.itemId = ToInt(row[1]);
    item.kind = ToText(row[2]);
    item.name = ToText(row[3]);
    item.priceCents = ToInt(row[4]);
    item.currency = ToText(row[5]);
    item.isFree = ToInt(row[6]) != 0;
    // A stored text that does not read as a list counts as an empty one, so one bad row does not
    // stop the whole catalogue from being listed.
    const auto contents = ParseBounded(ToText(row[7]));
    item.contents = contents && contents->is_array() ? *contents : json::array();
    const auto attributes = ParseBounded(ToText(row[8]));
    item.attributes = attributes && attributes->is_array() ? *attributes : json::array();
    item.imageUrl = ToText(row[9]);
    item.limitPerUser = ToInt(row[10]);
    return item;
}

// None when the catalogue has no such SKU, which can also happen for an order's item, as an order
// keeps only the SKU.
std::optional<Item> ItemOf(Database& db, const std::string& sku) {
    const auto rows =
        db.Query(std::string("SELECT ") + kItemColumns + " FROM webshop_items WHERE sku = ?", {sku});
    if (rows.empty())
        return std::nullopt;
    return ItemOfRow(rows[0]);
}

// Searches the form EnsureDefaults and SetItem store: a list of objects, each with a "values" list
// of objects, whose "external_id" is compared. Entries of another shape are passed over.
bool HasAttribute(const Item& item, const std::string& value) {
    for (const auto& attribute : item.attributes) {
        if (!attribute.is_object() || !attribute.contains("values") || !attribute["values"].is_array())
            continue;
        for (const auto& pair : attribute["values"]) {
            if (pair.is_object() && pair.value("external_id", "") == value)
                return true;
        }
    }
    return false;
}

// Counts every claim row of the player for this item and ignores when it was made, so with a limit
// of 1 the first claim uses the limit up for as long as its row exists.
std::int64_t ClaimsOf(Database& db, std::int64_t uid, const std::string& sku) {
    return db.QueryInt("SELECT COUNT(*) FROM webshop_claims WHERE uid = ? AND sku = ?", {uid, sku})
        .value_or(0);
}

// One item in the list replies' form.
json ItemJson(Database& db, const Item& item, std::int64_t uid) {
    json content = json::array();
    for (const auto& entry : item.contents)
        content.push_back(entry);
    json reply = {{"item_id", item.itemId},
                  {"sku", item.sku},
                  {"name", item.name},
                  {"type", item.kind},
                  {"content", std::move(content)},
                  {"attributes", item.attributes},
                  {"is_free", item.isFree},
                  {"price",
                   {{"amount", FormatPrice(item.priceCents)},
                    {"amount_without_discount", FormatPrice(item.priceCents)},
                    {"currency", item.currency}}},
                  {"image_url", item.imageUrl}};
    if (item.limitPerUser > 0) {
        // The claims of the token's player count against a free reward's limit.
        const std::int64_t used = uid != 0 && item.kind == kCurrencyPackage ? ClaimsOf(db, uid, item.sku) : 0;
        // Never below 0, even when the limit was lowered after claims were made: a limit of 1 with
        // 3 claims shows 0 available.
        reply["limits"] = {{"per_user",
                            {{"available", std::max<std::int64_t>(0, item.limitPerUser - used)},
                             {"total", item.limitPerUser}}}};
    }
    return reply;
}

HttpReply ListItems(Database& db, const HttpRequest& request, const Context& context,
                    const std::string& kind) {
    // The token is optional here, as the game sends none before its login; a bad one is refused.
    const std::int64_t uid = request.authorization.empty() ? 0 : PlayerOf(db, request, context);
    // All items of the kind go into one reply, so "has_more" is always false and the client has no
    // further page to ask for.
    json items = json::array();
    for (const auto& row : db.Query(
             std::string("SELECT ") + kItemColumns + " FROM webshop_items WHERE kind = ? ORDER BY item_id",
             {kind}))
        items.push_back(ItemJson(db, ItemOfRow(row), uid));
    return JsonReply(200, json{{"has_more", false}, {"items", std::move(items)}});
}

struct Order {
    std::int64_t orderId = 0;
    // Opens the order's pay page without an access token, so it is given only to the order's owner
    // and stays out of the log.
    std::string token;
    std::int64_t uid = 0;
    std::string sku;
    // Price and currency are copied from the item when the order is made; the pay page and
    // VerifyOrder use these, not the catalogue's.
    std::int64_t priceCents = 0;
    std::string currency;
    // One of "new", "paid", "cancelled" and "consumed". Only "new" can become paid or cancelled,
    // and only "paid" can become consumed.
    std::string status;
    std::string returnUrl;
    // Unset while the column is NULL, which means VerifyOrder has not granted the order yet. It is
    // not tied to the status: a consumed order may still be ungranted.
    std::optional<std::int64_t> grantedUid;
    // The JSON text of the first successful reply of VerifyOrder, kept so that a retry gets the
    // same answer.
    std::string grantedReply;
};

// The condition is pasted into the SQL, so it must be a fixed text with one "?"; anything from a
// request belongs in the value, which is bound. At most the first row is used, and callers ask by
// token or order id.
std::optional<Order> OrderWhere(Database& db, const std::string& condition, const SqlValue& value) {
    const auto rows = db.Query(
        "SELECT order_id, token, uid, sku, price_cents, currency, status, return_url, granted_uid, "
        "granted_reply "
        "FROM webshop_orders WHERE " +
            condition,
        {value});
    if (rows.empty())
        return std::nullopt;
    const auto& row = rows[0];
    Order order;
    order.orderId = ToInt(row[0]);
    order.token = ToText(row[1]);
    order.uid = ToInt(row[2]);
    order.sku = ToText(row[3]);
    order.priceCents = ToInt(row[4]);
    order.currency = ToText(row[5]);
    order.status = ToText(row[6]);
    order.returnUrl = ToText(row[7]);
    // ToInt would turn NULL into 0, so the kind is tested first to keep "not granted" apart from a
    // number.
    if (std::holds_alternative<std::int64_t>(row[8]))
        order.grantedUid = ToInt(row[8]);
    order.grantedReply = ToText(row[9]);
    return order;
}

// Leaves the payment token out on purpose of safety for shared use: PaidOrders adds it itself, and
// PaymentOrder adds the pay page's address.
json OrderJson(const Order& order) {
    return json{{"order_id", order.orderId},
                {"status", order.status},
                {"sku", order.sku},
                {"price", {{"amount", FormatPrice(order.priceCents)}, {"currency", order.currency}}}};
}

HttpReply PaymentToken(Database& db, const HttpRequest& request, const Context& context,
                       const std::string& sku) {
    // The token is checked before the body is looked at, so a caller without a valid login learns
    // nothing about the item or the body.
    const std::int64_t uid = PlayerOf(db, request, context);
    // ReadPaymentBody has the same limit, but its refusals become 400 here; testing the size first
    // lets a large body answer 413.
    if (request.body.size() > kMaxPaymentBodyBytes)
        throw Refusal{413, "the body is too large"};
    const auto body = ReadPaymentBody(request.body);
    if (!body.request)
        throw Refusal{400, body.refusal};
    if (body.request->sandbox)
        throw Refusal{400, "this shop takes no sandbox payments"};
    // Until the name is checked the SKU can have any length, so the message quotes at most 80
    // bytes of it. After this line it is at most 64 characters long and can be quoted whole.
    if (!IsName(sku))
        throw Refusal{404, "no item has the sku " + sku.substr(0, 80)};
    const auto item = ItemOf(db, sku);
    if (!item)
        throw Refusal{404, "no item has the sku " + sku};
    if (item->kind != kVirtualItem || item->isFree)
        throw Refusal{400, "the item " + sku + " is not sold: a free reward is claimed on the rewards page"};
    // The row is checked again before money is asked for, so a price or currency that got into the
    // table by another way than SetItem makes no order.
    if (item->priceCents <= 0 || item->priceCents > kMaxPriceCents)
        throw Refusal{400, "the item " + sku + " has no price in range"};
    if (kCurrencies.count(item->currency) == 0)
        throw Refusal{400, "the item " + sku + " is priced in an unknown currency"};
    const std::string token = RandomToken();
    db.Execute(
        "INSERT INTO webshop_orders (token, uid, sku, price_cents, currency, status, return_url, created_at, "
        "changed_at) VALUES (?, ?, ?, ?, ?, 'new', ?, ?, ?)",
        {token, uid, sku, item->priceCents, item->currency, body.request->returnUrl, context.now,
         context.now});
    // Must follow the INSERT on the same connection, before another insert changes the value.
    const std::int64_t orderId = db.LastInsertId();
    if (context.log)
        context.log("[WebShop] order " + std::to_string(orderId) + " of " + sku + " made");
    return JsonReply(
        200, json{{"token", token}, {"order_id", orderId}, {"url", context.baseUrl + "/pay/" + token}});
}

// The form is tested before the database is asked, and it limits the token to hex digits, which is
// why PayPage can put it in a form address without escaping.
bool IsToken(const std::string& text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The order of a payment token, for its owner only, with its pay page: the
// game's payment client follows the order it opened the page for.
HttpReply PaymentOrder(Database& db, const HttpRequest& request, const Context& context,
                       const std::string& token) {
    const std::int64_t uid = PlayerOf(db, request, context);
    // A text that is not a token is answered like an unknown one. Only an order that exists but
    // has another owner gets 403.
    const auto order = IsToken(token) ? OrderWhere(db, "token = ?", token) : std::nullopt;
    if (!order)
        throw Refusal{404, "no such payment"};
    if (order->uid != uid)
        throw Refusal{403, "the order belongs to another player"};
    json reply = OrderJson(*order);
    reply["url"] = context.baseUrl + "/pay/" + token;
    return JsonReply(200, reply);
}

// The caller's paid orders that were never consumed, oldest first, at most
// kMaxListedOrders, each with its payment token: what the game's payment
// client reports for recovery.
HttpReply PaidOrders(Database& db, const HttpRequest& request, const Context& context) {
    const std::int64_t uid = PlayerOf(db, request, context);
    const auto status = request.query.find("status");
    if (status == request.query.end() || status->second != "paid")
        throw Refusal{400, "only the paid orders are listed (status=paid)"};
    // Only the ids are picked here; each order is then loaded by OrderWhere, so the order's
    // columns are named in one place.
    const auto rows = db.Query(
        "SELECT order_id FROM webshop_orders WHERE uid = ? AND status = 'paid' ORDER BY order_id LIMIT ?",
        {uid, static_cast<std::int64_t>(kMaxListedOrders)});
    json orders = json::array();
    for (const auto& row : rows)
        if (const auto order = OrderWhere(db, "order_id = ?", ToInt(row[0]))) {
            // The owner's own payment token: the game knows its purchases by it.
            json listed = OrderJson(*order);
            listed["token"] = order->token;
            orders.push_back(std::move(listed));
        }
    return JsonReply(200, json{{"orders", orders}});
}

// The order an id names, for its owner only.
Order OwnedOrder(Database& db, const HttpRequest& request, const Context& context,
                 const std::string& idText) {
    const std::int64_t uid = PlayerOf(db, request, context);
    // An id that is not a number leads to the same 404 as an unknown one.
    const auto id = ParseWhole(idText, 18);
    const auto order = id ? OrderWhere(db, "order_id = ?", *id) : std::nullopt;
    if (!order)
        throw Refusal{404, "no such order"};
    if (order->uid != uid)
        throw Refusal{403, "the order belongs to another player"};
    return *order;
}

HttpReply Consume(Database& db, const HttpRequest& request, const Context& context,
                  const std::string& idText) {
    Order order = OwnedOrder(db, request, context, idText);
    // The status is part of the condition, so of two calls for one order only one changes a row.
    // Reading the status first and updating without the condition would let both succeed.
    db.Execute(
        "UPDATE webshop_orders SET status = 'consumed', changed_at = ? WHERE order_id = ? AND status = "
        "'paid'",
        {context.now, order.orderId});
    // Changes speaks of the last statement, so nothing may run between it and the UPDATE. With no
    // row changed, the status loaded before picks the reason for the 409.
    if (db.Changes() == 0) {
        if (order.status == "consumed")
            throw Refusal{409, "already consumed"};
        if (order.status == "cancelled")
            throw Refusal{409, "the order was cancelled"};
        throw Refusal{409, "the order is not paid"};
    }
    // The loaded copy still says "paid"; it is brought in line with the row rather than read
    // again.
    order.status = "consumed";
    return JsonReply(200, OrderJson(order));
}

// Empty when the order has no return address, so callers can append the result without a test.
std::string ReturnLink(const Order& order) {
    return order.returnUrl.empty() ? std::string()
                                   : "<p><a id=\"return-link\" href=\"" + Escape(order.returnUrl) +
                                         "\">Back to the game</a></p>\n";
}

HttpReply PayPage(Database& db, const std::string& token) {
    const auto order = IsToken(token) ? OrderWhere(db, "token = ?", token) : std::nullopt;
    if (!order)
        return Page(404, "No such payment", "<p>This payment does not exist.</p>\n");
    const auto item = ItemOf(db, order->sku);
    // Falls back to the SKU when the item has left the catalogue since the order was made; the
    // price shown is the order's own.
    std::string content = "<p id=\"item\">" + Escape(item ? item->name : order->sku) +
                          "</p>\n<p id=\"price\">" + FormatPrice(order->priceCents) + " " +
                          Escape(order->currency) + "</p>\n";
    // Only a new order gets the two buttons. In any other state the page shows the status and the
    // way back to the game.
    if (order->status == "new") {
        const std::string action = std::string(kPathPrefix) + "/pay/" + token;
        content += "<form method=\"post\" action=\"" + action +
                   "/pay\"><button id=\"pay-button\" type=\"submit\">Pay</button></form>\n"
                   "<form method=\"post\" action=\"" +
                   action + "/cancel\"><button id=\"cancel-button\" type=\"submit\">Cancel</button></form>\n";
    } else {
        content += "<p id=\"status\">" + Escape(order->status) + "</p>\n" + ReturnLink(*order);
    }
    return Page(200, "Payment", content);
}

// Pays or cancels an order from its pay page: each once, from "new" only.
HttpReply PayAction(Database& db, const std::string& token, bool pay, const Context& context) {
    const auto order = IsToken(token) ? OrderWhere(db, "token = ?", token) : std::nullopt;
    if (!order)
        return Page(404, "No such payment", "<p>This payment does not exist.</p>\n");
    // Paying and cancelling both start from "new", so whichever comes first wins and the other
    // changes no row. A second press of Pay gets a 409 page and does not pay again.
    db.Execute("UPDATE webshop_orders SET status = ?, changed_at = ? WHERE order_id = ? AND status = 'new'",
               {std::string(pay ? "paid" : "cancelled"), context.now, order->orderId});
    if (db.Changes() == 0) {
        // What the page says depends on the wanted action as well: a cancelled order answers Pay
        // with "the order was cancelled" and Cancel with "already cancelled". Every other status
        // is worded as already paid, which includes a consumed order.
        const std::string why = order->status == "cancelled"
                                    ? (pay ? "the order was cancelled" : "already cancelled")
                                    : (pay ? "already paid" : "already paid: a paid order is not cancelled");
        return Page(409, "Refused", "<p id=\"refusal\">" + Escape(why) + "</p>\n" + ReturnLink(*order));
    }
    if (context.log)
        context.log("[WebShop] order " + std::to_string(order->orderId) + (pay ? " paid" : " cancelled"));
    return Page(
        200, pay ? "Paid" : "Cancelled",
        std::string("<p id=\"status\">") + (pay ? "paid" : "cancelled") + "</p>\n" + ReturnLink(*order));
}

// What the store page offers and Claim accepts, kept in one place so that the two agree. The
// attribute sits inside stored JSON, so it is tested here and not in the query.
std::vector<Item> FreeRewards(Database& db) {
    std::vector<Item> rewards;
    for (const auto& row : db.Query(std::string("SELECT ") + kItemColumns +
                                        " FROM webshop_items WHERE kind = ? AND is_free = 1 ORDER BY item_id",
                                    {std::string(kCurrencyPackage)})) {
        Item item = ItemOfRow(row);
        // A limit of 0 means no limit elsewhere; here it shuts the item out, as such a reward
        // could be claimed without end.
        if (HasAttribute(item, kFreeRewardAttribute) && item.limitPerUser > 0)
            rewards.push_back(std::move(item));
    }
    return rewards;
}

// An unreadable number, an unknown player, a banned one and a deleted one all give none, so the
// pages answer them alike.
std::optional<std::int64_t> PlayerOfPage(Database& db, const std::string& text) {
    const auto uid = ParseWhole(text, 18);
    if (!uid || *uid <= 0)
        return std::nullopt;
    const auto rows = db.Query("SELECT banned, deletion_state FROM users WHERE uid = ?", {*uid});
    if (rows.empty() || ToInt(rows[0][0]) != 0 || ToInt(rows[0][1]) == 2)
        return std::nullopt;
    return uid;
}

HttpReply StorePage(Database& db, const HttpRequest& request) {
    const auto query = request.query.find("user-id");
    const auto uid = query == request.query.end() ? std::nullopt : PlayerOfPage(db, query->second);
    if (!uid)
        return Page(404, "Free rewards", "<p id=\"refusal\">no such player</p>\n");
    std::string content;
    for (const Item& item : FreeRewards(db)) {
        // A reward that is used up stays on the page as "(0 left)" without its button. The button
        // is only a help: Claim counts again before it gives anything.
        const std::int64_t left = std::max<std::int64_t>(0, item.limitPerUser - ClaimsOf(db, *uid, item.sku));
        content +=
            "<div class=\"reward\"><p>" + Escape(item.name) + " (" + std::to_string(left) + " left)</p>";
        if (left > 0)
            content += "<form method=\"post\" action=\"" + std::string(kPathPrefix) +
                       "/store/claim\"><input type=\"hidden\" name=\"user-id\" value=\"" +
                       std::to_string(*uid) + "\"><input type=\"hidden\" name=\"sku\" value=\"" +
                       Escape(item.sku) + "\"><button id=\"claim-" + Escape(item.sku) +
                       "\" type=\"submit\">Claim</button></form>";
        content += "</div>\n";
    }
    return Page(200, "Free rewards", content.empty() ? "<p>No free rewards today.</p>\n" : content);
}

// A claim becomes a credit of the player's, which the game collects on its next reply.
HttpReply Claim(Database& db, const HttpRequest& request, const Context& context) {
    // A missing form field reads as an empty text, which then fails as an unknown player or an
    // unknown reward.
    const auto field = [&request](const char* name) {
        const auto it = request.form.find(name);
        return it == request.form.end() ? std::string() : it->second;
    };
    const auto uid = PlayerOfPage(db, field("user-id"));
    if (!uid)
        return Page(404, "Free rewards", "<p id=\"refusal\">no such player</p>\n");
    const std::string sku = field("sku");
    std::optional<Item> reward;
    // The SKU is looked for among the offered rewards and not in the whole catalogue, so a sold
    // item cannot be claimed by its name.
    for (Item& item : FreeRewards(db)) {
        if (item.sku == sku)
            reward = std::move(item);
    }
    if (!reward)
        return Page(404, "Free rewards", "<p id=\"refusal\">no such free reward</p>\n");
    // Adds up the contents per key: entries of 10 and 5 zoltCoins give one credit of 15, cut to
    // kMaxQuantity. Entries with an unknown key or without a whole quantity are skipped. This
    // comes before the transaction, so a reward with nothing to credit can be refused without a
    // rollback.
    json creditItems = json::object();
    for (const auto& entry : reward->contents) {
        const std::string key = entry.value("sku", "");
        const auto quantity = entry.find("quantity");
        if (kCreditKeys.count(key) == 0 || quantity == entry.end() || !quantity->is_number_integer())
            continue;
        const std::int64_t sum = creditItems.value(key, std::int64_t{0}) + quantity->get<std::int64_t>();
        creditItems[key] = std::min(sum, kMaxQuantity);
    }
    if (creditItems.empty())
        return Page(409, "Free rewards", "<p id=\"refusal\">the reward holds nothing to credit</p>\n");
    // IMMEDIATE takes SQLite's write lock before the claims are counted. With a plain BEGIN two
    // connections could both count 0 and both go on to claim a reward limited to 1.
    db.Execute("BEGIN IMMEDIATE");
    try {
        const std::int64_t claims = ClaimsOf(db, *uid, sku);
        if (claims >= reward->limitPerUser) {
            // An early return is no exception, so the handler below does not run; without this the
            // connection would be left inside the transaction.
            db.Execute("ROLLBACK");
            return Page(409, "Free rewards", "<p id=\"refusal\">already claimed</p>\n");
        }
        db.Execute("INSERT INTO webshop_claims (uid, sku, claimed_at) VALUES (?, ?, ?)",
                   {*uid, sku, context.now});
        const json entry = {{"message", "Your free reward from the web shop: " + reward->name},
                            {"source", std::string(kCreditSourcePrefix) + sku},
                            {"creditItems", creditItems}};
        // The credit's id ends in the number of the claim: with no claims so far it ends in "_1",
        // with one in "_2", so repeated claims do not overwrite each other. Should an id come up
        // again, the entry is replaced and marked as not yet claimed. Claim row and credit are
        // committed together, so neither exists without the other.
        db.Execute(
            "INSERT INTO credits (uid, credit_id, entry) VALUES (?, ?, ?) "
            "ON CONFLICT(uid, credit_id) DO UPDATE SET entry = excluded.entry, claimed = 0",
            {*uid, std::string(kCreditSourcePrefix) + sku + "_" + std::to_string(claims + 1), entry.dump()});
        db.Execute("COMMIT");
    } catch (...) {
        db.Rollback();
        throw;
    }
    return Page(200, "Free rewards", "<p id=\"status\">claimed</p>\n");
}

// The API path after "/api/v2/project/": the project id, then the rest.
bool SplitProject(const std::string& path, std::string& project, std::string& rest) {
    const std::string start = "/api/v2/project/";
    if (path.rfind(start, 0) != 0)
        return false;
    // "/api/v2/project/moorfield/orders" gives the project "moorfield" and the rest "/orders",
    // with its slash kept. A path that ends after the project id gives false and falls through to
    // the 404 at the end of Route.
    const auto slash = path.find('/', start.size());
    if (slash == std::string::npos)
        return false;
    project = path.substr(start.size(), slash - start.size());
    rest = path.substr(slash);
    return true;
}

// Paths arrive without kPathPrefix, which the pages put in front of their form addresses. GET
// reads, and any other method counts as a change.
HttpReply Route(Database& db, const HttpRequest& request, const Context& context) {
    const bool get = request.method == "GET";
    // Returned and not thrown, so a 405 does not pass through the catch in Handle and is not
    // logged, unlike the refusals.
    const auto wrongMethod = [] { return Refused({405, "the route does not take this method"}); };
    std::string project, rest;
    if (SplitProject(request.path, project, rest)) {
        if (project != context.projectId)
            throw Refusal{404, "no such project"};
        if (rest == "/items/virtual_items")
            return get ? ListItems(db, request, context, kVirtualItem) : wrongMethod();
        if (rest == "/items/virtual_currency/package")
            return get ? ListItems(db, request, context, kCurrencyPackage) : wrongMethod();
        // Must stand before the "/payment/" test, which matches this path too and would take
        // "item/hc_pack_1" for a payment token. The 14 is the length of "/payment/item/".
        if (rest.rfind("/payment/item/", 0) == 0)
            return get ? wrongMethod() : PaymentToken(db, request, context, rest.substr(14));
        if (rest.rfind("/payment/", 0) == 0)
            return get ? PaymentOrder(db, request, context, rest.substr(9)) : wrongMethod();
        if (rest == "/orders")
            return get ? PaidOrders(db, request, context) : wrongMethod();
        if (rest.rfind("/order/", 0) == 0) {
            const std::string tail = rest.substr(7);
            // "42" asks for the order itself; "42/consume" splits into the id "42" and the action
            // "/consume". Any other tail falls through to the 404.
            const auto slash = tail.find('/');
            if (slash == std::string::npos)
                return get ? JsonReply(200, OrderJson(OwnedOrder(db, request, context, tail)))
                           : wrongMethod();
            if (tail.substr(slash) == "/consume")
                return get ? wrongMethod() : Consume(db, request, context, tail.substr(0, slash));
        }
        throw Refusal{404, "no such route"};
    }
    if (request.path.rfind("/pay/", 0) == 0) {
        const std::string tail = request.path.substr(5);
        const auto slash = tail.find('/');
        if (slash == std::string::npos)
            return get ? PayPage(db, tail) : wrongMethod();
        const std::string action = tail.substr(slash);
        if (action == "/pay" || action == "/cancel")
            return get ? wrongMethod() : PayAction(db, tail.substr(0, slash), action == "/pay", context);
        // An unknown action is refused before its token is looked up.
        throw Refusal{404, "no such route"};
    }
    if (request.path == "/store")
        return get ? StorePage(db, request) : wrongMethod();
    if (request.path == "/store/claim")
        return get ? wrongMethod() : Claim(db, request, context);
    throw Refusal{404, "no such route"};
}

// A required text member.
std::string TextMember(const json& body, const char* name) {
    // A missing member, a null and a number are all refused. An empty text passes, so callers that
    // need content test for it.
    const auto it = body.find(name);
    if (it == body.end() || !it->is_string())
        throw std::invalid_argument(std::string("\"") + name + "\" must be a text");
    return it->get<std::string>();
}

// The fallback serves only a member that is absent; a null or a wrong kind is refused even when a
// fallback is given.
std::int64_t WholeMember(const json& body, const char* name, std::int64_t least, std::int64_t most,
                         std::optional<std::int64_t> fallback = std::nullopt) {
    const auto it = body.find(name);
    if (it == body.end()) {
        if (fallback)
            return *fallback;
        throw std::invalid_argument(std::string("\"") + name + "\" is missing");
    }
    const std::string range = " from " + std::to_string(least) + " to " + std::to_string(most);
    // Floating-point numbers such as 5.0 are refused too. An unsigned value is compared before it
    // is read as signed, since a huge one would wrap: 18446744073709551615 would read as -1.
    if (!it->is_number_integer() ||
        (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(most)) ||
        it->get<std::int64_t>() < least || it->get<std::int64_t>() > most)
        throw std::invalid_argument(std::string("\"") + name + "\" must be a whole number" + range);
    return it->get<std::int64_t>();
}

// Takes a text only. A JSON number with decimals would arrive as a floating-point value, while
// "4.99" is turned into 499 cents exactly.
std::int64_t PriceMember(const json& body, const char* name) {
    const auto it = body.find(name);
    if (it == body.end() || !it->is_string())
        throw std::invalid_argument(std::string("\"") + name + "\" must be a price text such as \"4.99\"");
    const auto cents = ParsePrice(it->get<std::string>());
    if (!cents)
        throw std::invalid_argument(std::string("\"") + name + "\" must be a price from 0 to " +
                                    FormatPrice(kMaxPriceCents) + " with at most two decimals");
    return *cents;
}

// Read back from the table, so the admin sees what was stored. With the player 0 no claims are
// counted and the full limit shows.
json ItemRowJson(Database& db, const std::string& sku) {
    const auto item = ItemOf(db, sku);
    return item ? ItemJson(db, *item, 0) : json();
}

}  // namespace

// Works on digits only, without floating point: "4" gives 400, "4.9" gives 490 and "4.99" gives
// 499. "4.", ".5", "4.999" and signs are refused, as is a result above kMaxPriceCents.
std::optional<std::int64_t> ParsePrice(const std::string& text) {
    const auto dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    // At most 7 digits keep both the conversion and the multiplication by 100 far from
    // overflowing. Without a dot, substr takes the whole text.
    if (whole.empty() || whole.size() > 7 || whole.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    if (dot != std::string::npos && (fraction.empty() || fraction.size() > 2 ||
                                     fraction.find_first_not_of("0123456789") != std::string::npos))
        return std::nullopt;
    std::int64_t cents = std::stoll(whole) * 100;
    // A single digit stands for tenths, hence the 10: in "4.9" the 9 is worth 90 cents.
    if (!fraction.empty())
        cents += std::stoll(fraction) * (fraction.size() == 1 ? 10 : 1);
    if (cents > kMaxPriceCents)
        return std::nullopt;
    return cents;
}

// Pads the cents to two digits, so 5 gives "0.05" and 1999 gives "19.99". A negative amount is
// shown as "0.00". ParsePrice reads the result back to the same cents within its range.
std::string FormatPrice(std::int64_t cents) {
    if (cents < 0)
        cents = 0;
    const std::string part = std::to_string(cents % 100);
    return std::to_string(cents / 100) + "." + (part.size() == 1 ? "0" + part : part);
}

// The result has either a request or a refusal: the request is set at the very end, after each
// check has passed. Members other than the ones read here are ignored.
PaymentReading ReadPaymentBody(const std::string& body) {
    PaymentReading reading;
    if (body.size() > kMaxPaymentBodyBytes) {
        reading.refusal = "the body is too large";
        return reading;
    }
    // Both members are optional, so an empty body counts as "{}" and gives a payment with no
    // return address and the default sandbox value.
    const auto parsed = ParseBounded(body.empty() ? "{}" : body);
    if (!parsed || !parsed->is_object()) {
        reading.refusal = "the body is not a JSON object";
        return reading;
    }
    PaymentRequest request;
    if (const auto sandbox = parsed->find("sandbox"); sandbox != parsed->end()) {
        if (!sandbox->is_boolean()) {
            reading.refusal = "\"sandbox\" must be true or false";
            return reading;
        }
        request.sandbox = sandbox->get<bool>();
    }
    // A null counts as absent for "settings" and "return_url", but not for "sandbox", which must
    // be a boolean when it is there.
    if (const auto settings = parsed->find("settings"); settings != parsed->end() && !settings->is_null()) {
        if (!settings->is_object()) {
            reading.refusal = "\"settings\" must be an object";
            return reading;
        }
        if (const auto url = settings->find("return_url"); url != settings->end() && !url->is_null()) {
            if (!url->is_string()) {
                reading.refusal = "\"settings.return_url\" must be a text";
                return reading;
            }
            // Only a web address becomes the pay page's link back; the others are dropped.
            if (IsWebAddress(url->get<std::string>()))
                request.returnUrl = url->get<std::string>();
        }
    }
    reading.request = request;
    return reading;
}

// Holds as long as no GET handler in Route writes. A handler that changes the database must be
// reached by another method, or this answer is wrong for it.
bool ReadsOnly(const HttpRequest& request) {
    return request.method == "GET";
}

HttpReply Handle(Database& db, const HttpRequest& request, const Context& context) {
    // Only a Refusal is turned into a reply. Other exceptions, such as one from the database or
    // from RandomToken, go on to the caller.
    try {
        return Route(db, request, context);
    } catch (const Refusal& refusal) {
        // A pay page's address is its key: it never goes to the log.
        const std::string path =
            request.path.rfind("/pay/", 0) == 0 ? "/pay/..." : request.path.substr(0, 120);
        if (context.log)
            context.log("[WebShop] " + request.method + " " + path + " -> " + std::to_string(refusal.status) +
                        " " + refusal.why);
        return Refused(refusal);
    }
}

void EnsureDefaults(Database& writer) {
    // Once: an admin's later change of the tables is kept at every start.
    if (writer.Setting("webShopSeeded"))
        return;
    // Rows and the "webShopSeeded" mark are committed as one, so a start that fails halfway leaves
    // neither and the next start seeds afresh.
    writer.Execute("BEGIN IMMEDIATE");
    try {
        for (const auto& item : DefaultItems()) {
            // Each value becomes a "Promo" attribute whose "values" list holds one object with the
            // value twice. SetItem writes the same form, and HasAttribute depends on it.
            json attributes = json::array();
            for (const auto& value : item.attributes)
                attributes.push_back({{"external_id", "promo"},
                                      {"name", "Promo"},
                                      {"values", json::array({{{"external_id", value}, {"value", value}}})}});
            const json contents = json::array(
                {{{"sku", item.contentSku}, {"name", item.contentName}, {"quantity", item.quantity}}});
            writer.Execute(
                "INSERT INTO webshop_items (sku, item_id, kind, name, price_cents, currency, is_free, "
                "contents, "
                "attributes, image_url, limit_per_user) VALUES (?, ?, ?, ?, ?, 'USD', ?, ?, ?, '', ?) "
                "ON CONFLICT(sku) DO NOTHING",
                {std::string(item.sku), item.itemId, std::string(item.kind), std::string(item.name),
                 item.priceCents, std::int64_t{item.priceCents == 0 ? 1 : 0}, contents.dump(),
                 attributes.dump(), item.limitPerUser});
        }
        for (const auto& offer : DefaultOffers())
            writer.Execute(
                "INSERT INTO webshop_offers (offer_source, product_id, sku, price_cents, bonus_percent, "
                "bonus_amount) VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING",
                {std::string(kOfferSource), std::string(offer.productId), std::string(offer.sku),
                 offer.priceCents, offer.bonusPercent, offer.bonusAmount});
        writer.SetSetting("webShopSeeded", "1");
        writer.Execute("COMMIT");
    } catch (...) {
        writer.Rollback();
        throw;
    }
}

// For the default offers of kOfferSource, "zoltcoins_pack_1" maps to offerId 1001 with a bonus of
// 10 percent and 10 coins, and "offerPrices" holds "0.99" under "1001". An offer whose item is
// gone is left out by the join.
json ParityTable(Database& db, const std::string& offerSource) {
    json offers = json::object();
    json prices = json::object();
    for (const auto& row :
         db.Query("SELECT o.product_id, i.item_id, o.sku, o.price_cents, o.bonus_percent, o.bonus_amount "
                  "FROM webshop_offers o JOIN webshop_items i ON i.sku = o.sku WHERE o.offer_source = ? "
                  "ORDER BY o.product_id",
                  {offerSource})) {
        // Prices are keyed by item, not by product: when two offers share an item, the one with
        // the later product id sets the price.
        const std::string itemId = std::to_string(ToInt(row[1]));
        offers[ToText(row[0])] = {{"offerId", ToInt(row[1])},
                                  {"sku", ToText(row[2])},
                                  {"bonusPercent", ToInt(row[4])},
                                  {"bonusAmount", ToInt(row[5])}};
        // A text: the game reads a price only from a text or a whole number.
        prices[itemId] = FormatPrice(ToInt(row[3]));
    }
    return json{{"productOfferList", std::move(offers)}, {"offerPrices", std::move(prices)}};
}

// Adds an item or replaces the one with the same SKU. Every check throws std::invalid_argument
// before the single write, so a refused body leaves the table as it was. Members left out of a
// replacement do not keep their old values: the optional ones return to their defaults.
json SetItem(Database& writer, const json& body) {
    const std::string sku = TextMember(body, "sku");
    if (!IsName(sku))
        throw std::invalid_argument("\"sku\" must be 1 to 64 letters, digits, \"_\", \"-\" or \".\"");
    const std::int64_t itemId = WholeMember(body, "itemId", 1, 2147483647);
    const std::string kind = TextMember(body, "kind");
    if (kind != kVirtualItem && kind != kCurrencyPackage)
        throw std::invalid_argument("\"kind\" must be \"virtual_item\" or \"virtual_currency_package\"");
    const std::string name = TextMember(body, "name");
    if (name.empty() || name.size() > 200)
        throw std::invalid_argument("\"name\" must be 1 to 200 bytes");
    const std::int64_t price = PriceMember(body, "price");
    const std::string currency = TextMember(body, "currency");
    if (kCurrencies.count(currency) == 0)
        throw std::invalid_argument("\"currency\" is not a currency the shop knows");
    bool isFree = false;
    if (const auto it = body.find("isFree"); it != body.end()) {
        if (!it->is_boolean())
            throw std::invalid_argument("\"isFree\" must be true or false");
        isFree = it->get<bool>();
    }
    // Refuses both mismatches: a free item with a price and a paid item that costs 0. PaymentToken
    // and the listings rely on the two agreeing.
    if (isFree != (price == 0))
        throw std::invalid_argument("a free item has the price \"0\", and only a free item");
    const std::int64_t limit = WholeMember(body, "limitPerUser", 0, kMaxClaimsPerPlayer, 0);
    const auto contentsIt = body.find("contents");
    if (contentsIt == body.end() || !contentsIt->is_array() || contentsIt->empty() ||
        contentsIt->size() > kMaxContents)
        throw std::invalid_argument("\"contents\" must be a list of 1 to 16 entries");
    // The list is built anew from the three checked members, so nothing else from the body reaches
    // the table or the game.
    json contents = json::array();
    for (const auto& entry : *contentsIt) {
        if (!entry.is_object())
            throw std::invalid_argument("each entry of \"contents\" must be an object");
        const std::string key = TextMember(entry, "sku");
        if (kCreditKeys.count(key) == 0)
            throw std::invalid_argument("a content's \"sku\" must be zoltCoins, liquor or cash");
        const std::string entryName = TextMember(entry, "name");
        if (entryName.empty() || entryName.size() > 200)
            throw std::invalid_argument("a content's \"name\" must be 1 to 200 bytes");
        contents.push_back({{"sku", key},
                            {"name", entryName},
                            {"quantity", WholeMember(entry, "quantity", 1, kMaxQuantity)}});
    }
    json attributes = json::array();
    if (const auto it = body.find("attributes"); it != body.end()) {
        if (!it->is_array() || it->size() > 8)
            throw std::invalid_argument("\"attributes\" must be a list of at most 8 texts");
        for (const auto& value : *it) {
            if (!value.is_string() || !IsName(value.get<std::string>()))
                throw std::invalid_argument("each attribute must be a name such as \"login_promo\"");
            attributes.push_back({{"external_id", "promo"},
                                  {"name", "Promo"},
                                  {"values", json::array({{{"external_id", value}, {"value", value}}})}});
        }
    }
    std::string imageUrl;
    if (body.contains("imageUrl")) {
        imageUrl = TextMember(body, "imageUrl");
        if (!imageUrl.empty() && !IsWebAddress(imageUrl))
            throw std::invalid_argument("\"imageUrl\" must be an http or https address");
    }
    // Checked here because FreeRewards passes over a reward without a limit, and the item would be
    // stored but never offered.
    if (isFree && kind == kCurrencyPackage && limit == 0)
        throw std::invalid_argument("a free package needs \"limitPerUser\" of 1 or more");
    // The upsert below settles a clash of SKUs only, so an id in use by another item is refused
    // first. An item may keep its own id when it is replaced.
    if (const auto other = writer.QueryText("SELECT sku FROM webshop_items WHERE item_id = ?", {itemId});
        other && *other != sku)
        throw std::invalid_argument("the item id " + std::to_string(itemId) + " is the item " + *other +
                                    "'s");
    // The cap counts for new SKUs alone, so existing items can still be changed when the catalogue
    // is full.
    if (!ItemOf(writer, sku) &&
        writer.QueryInt("SELECT COUNT(*) FROM webshop_items").value_or(0) >= kMaxItems)
        throw std::invalid_argument("the catalogue holds its most items already");
    writer.Execute(
        "INSERT INTO webshop_items (sku, item_id, kind, name, price_cents, currency, is_free, contents, "
        "attributes, "
        "image_url, limit_per_user) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(sku) DO UPDATE SET "
        "item_id = excluded.item_id, kind = excluded.kind, name = excluded.name, price_cents = "
        "excluded.price_cents, currency = excluded.currency, is_free = excluded.is_free, contents = "
        "excluded.contents, attributes = excluded.attributes, image_url = excluded.image_url, limit_per_user "
        "= "
        "excluded.limit_per_user",
        {sku, itemId, kind, name, price, currency, std::int64_t{isFree ? 1 : 0}, contents.dump(),
         attributes.dump(), imageUrl, limit});
    return ItemRowJson(writer, sku);
}

json SetOffer(Database& writer, const json& body) {
    const std::string source = TextMember(body, "offerSource");
    const std::string productId = TextMember(body, "productId");
    const std::string sku = TextMember(body, "sku");
    if (!IsName(source) || !IsName(productId))
        throw std::invalid_argument("\"offerSource\" and \"productId\" must be names of 1 to 64 characters");
    // The item must exist already and be sold, as a free one cannot be ordered through
    // PaymentToken. So items are set before the offers that name them.
    const auto item = ItemOf(writer, sku);
    if (!item || item->kind != kVirtualItem || item->isFree)
        throw std::invalid_argument("\"sku\" must be a paid item of the catalogue");
    // Without a price the offer takes the item's price of this moment; a later change of the item
    // does not reach it.
    const std::int64_t price = body.contains("price") ? PriceMember(body, "price") : item->priceCents;
    if (price <= 0)
        throw std::invalid_argument("an offer's price must be above 0");
    const std::int64_t percent = WholeMember(body, "bonusPercent", 0, 1000, 0);
    const std::int64_t amount = WholeMember(body, "bonusAmount", 0, kMaxQuantity, 0);
    // Like the cap on items, this stops new pairs of source and product only; an existing pair can
    // still be replaced at the limit.
    if (writer.QueryInt("SELECT COUNT(*) FROM webshop_offers").value_or(0) >= kMaxItems * 4 &&
        !writer.QueryInt("SELECT 1 FROM webshop_offers WHERE offer_source = ? AND product_id = ?",
                         {source, productId}))
        throw std::invalid_argument("the parity table holds its most offers already");
    writer.Execute(
        "INSERT INTO webshop_offers (offer_source, product_id, sku, price_cents, bonus_percent, "
        "bonus_amount) "
        "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT(offer_source, product_id) DO UPDATE SET sku = excluded.sku, "
        "price_cents = excluded.price_cents, bonus_percent = excluded.bonus_percent, bonus_amount = "
        "excluded.bonus_amount",
        {source, productId, sku, price, percent, amount});
    return json{{"offerSource", source},       {"productId", productId},  {"sku", sku},
                {"price", FormatPrice(price)}, {"bonusPercent", percent}, {"bonusAmount", amount}};
}

// None means the receipt is not one of the web shop's; 0 means it is, but names no readable order,
// and VerifyOrder refuses that. A receipt whose "Store" is kOfferSource and whose "TransactionID"
// is the text "42" gives 42.
std::optional<std::int64_t> ReceiptOrderId(const std::string& receipt) {
    if (receipt.size() > kMaxReceiptBytes || !JsonDepthWithin(receipt, 1))
        return std::nullopt;
    // Parsed without exceptions: a bad text gives a discarded value, which is no object. "Store"
    // is compared as JSON, so a number there is simply unequal and does not throw.
    const json parsed = json::parse(receipt, nullptr, false);
    if (!parsed.is_object() || parsed.value("Store", json()) != kOfferSource)
        return std::nullopt;
    const auto id = parsed.find("TransactionID");
    if (id == parsed.end() || !id->is_string())
        return std::int64_t{0};
    // An id that does not read is no order: 0 is never one.
    return ParseWhole(id->get<std::string>(), 18).value_or(0);
}

// Compares the receipt's order with the caller, the payload and the parity table, then stores the
// reply with the order. Refusals are replies with "verified" false and a reason, and they change
// nothing. The order's status is left alone; that is Consume's part.
json VerifyOrder(Database& writer, const Verification& verification) {
    const auto refused = [](const std::string& reason) {
        return json{{"verified", false}, {"reason", reason}};
    };
    if (verification.orderId <= 0)
        return refused("no such web-shop order");
    // Compared as texts, so the identifier must be the plain number: a receipt with "042" reads as
    // order 42, but only "42" matches it.
    if (std::to_string(verification.orderId) != verification.transactionIdentifier)
        return refused("the receipt's order is not the transaction identifier");
    const auto order = OrderWhere(writer, "order_id = ?", verification.orderId);
    if (!order)
        return refused("no such web-shop order");
    if (order->uid != verification.uid)
        return refused("the order belongs to another account");
    // Stands after the owner check, so nobody else gets the stored reply, and before the status
    // and payload checks, so a later change of the catalogue cannot turn a retry into a refusal.
    if (order->grantedUid) {
        // The client retries: the same account gets exactly its first reply again.
        if (auto stored = ParseBounded(order->grantedReply); stored && stored->is_object())
            return std::move(*stored);
        // Going on would verify the order a second time, so an unreadable stored reply is an error
        // and not a fresh grant.
        throw std::runtime_error("the stored reply of web-shop order " + std::to_string(order->orderId) +
                                 " does not read");
    }
    // Only these two states are refused. A consumed order passes like a paid one, so the game may
    // consume before it verifies.
    if (order->status == "new")
        return refused("the order is not paid");
    if (order->status == "cancelled")
        return refused("the order was cancelled");
    const auto payload = ParseBounded(verification.payload);
    if (!payload || !payload->is_object())
        return refused("the payload is not a JSON object");
    // A missing member or one of another kind reads as an empty text, which then fails the
    // comparison it is used in.
    const auto text = [&payload](const char* name) {
        const auto it = payload->find(name);
        return it != payload->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (text("productSku") != order->sku)
        return refused("the payload's item is not the order's");
    // The order keeps the price it was made with; the catalogue may have changed since.
    const auto price = ParsePrice(text("price"));
    // Prices are compared in cents, so "4.9" and "4.90" are the same; a text that ParsePrice
    // refuses counts as a mismatch.
    if (!price || *price != order->priceCents || text("currencyCode") != order->currency)
        return refused("the payload's price is not the order's");
    // Ties the product to what was paid for: without it a cheap order could be presented with the
    // product id of a dearer pack.
    const auto offerSku =
        writer.QueryText("SELECT sku FROM webshop_offers WHERE offer_source = ? AND product_id = ?",
                         {std::string(kOfferSource), verification.productId});
    if (!offerSku || *offerSku != order->sku)
        return refused("the product is not sold as the order's item");
    json reply = Receipts::VerifiedReply(writer, verification.productId);
    // The stored text is what the branch for granted orders returns on a retry, so it must be
    // written before the reply goes out. The NULL test keeps a grant that is already there from
    // being overwritten.
    writer.Execute(
        "UPDATE webshop_orders SET granted_uid = ?, granted_reply = ?, changed_at = ? WHERE order_id = ? AND "
        "granted_uid IS NULL",
        {verification.uid, reply.dump(), verification.now, order->orderId});
    return reply;
}

}  // namespace Backend::WebShop
