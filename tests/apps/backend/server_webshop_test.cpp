// The web shop served by the backend, over real HTTP: the access token of the
// signed login route, the catalogue lists, a payment token making an order at
// the catalogue's price, the pay page's two buttons, the order's state for its
// owner, consume once, the verification of a web-shop order through the receipt
// route (granted once, the same reply again, refused with a reason otherwise),
// the parity table, the free rewards page whose claims arrive as credits, the
// admin's catalogue changes, and a table of hostile requests.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "apps/backend/BackendFixture.h"
#include "apps/backend/Database.h"
#include "apps/backend/Jwt.h"
#include "apps/backend/WebShop.h"

namespace server_webshop_test {

namespace {

using BackendServerTesting::BackendServerTest;
using BackendServerTesting::kStart;
using nlohmann::json;

constexpr const char* kApi = "/webshop/api/v2/project/moorfield";

struct Reply {
    int status = 0;
    std::string body;
    json Json() const { return json::parse(body, nullptr, false); }
};

class WebShopTest : public BackendServerTest {
protected:
    // A player with a session: its device, session and access token.
    struct Player {
        std::string device;
        std::string session;
        std::string token;
        std::int64_t uid = 0;
    };
    Player Join(const std::string& device) {
        Player player;
        player.device = device;
        const json load = Load(device);
        player.session = load.value("sessionKey", "");
        player.uid = load["user"].value("uid", std::int64_t{0});
        const json login = Post("xsollaLogin", Full(device, player.session));
        EXPECT_EQ(login.value("success", 0), 1) << login.dump();
        player.token = login.value("token", "");
        return player;
    }

    Reply Get(const std::string& path, const std::string& token = "") {
        httplib::Client client("127.0.0.1", port_);
        httplib::Headers headers;
        if (!token.empty())
            headers.emplace("Authorization", "Bearer " + token);
        auto result = client.Get(path.c_str(), headers);
        return result ? Reply{result->status, result->body} : Reply{};
    }
    Reply PostTo(const std::string& path, const std::string& body, const std::string& token = "",
                 const std::string& type = "application/json") {
        httplib::Client client("127.0.0.1", port_);
        httplib::Headers headers;
        if (!token.empty())
            headers.emplace("Authorization", "Bearer " + token);
        auto result = client.Post(path.c_str(), headers, body, type.c_str());
        return result ? Reply{result->status, result->body} : Reply{};
    }
    // The game's payment token request for an item: the order's id and its pay page.
    json Buy(const Player& player, const std::string& sku) {
        const Reply reply =
            PostTo(std::string(kApi) + "/payment/item/" + sku,
                   R"({"sandbox":false,"settings":{"return_url":"https://game.invalid/back",)"
                   R"("redirect_policy":{"redirect_conditions":"none","delay":0,)"
                   R"("status_for_manual_redirection":"none","redirect_button_caption":"Back"},)"
                   R"("ui":{"desktop":{"header":{"close_button":false}},)"
                   R"("mobile":{"header":{"close_button":false}}}}})",
                   player.token);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.Json();
    }
    // The pay page's path of an order (its "url" without the server's root).
    static std::string PagePath(const json& order) {
        const std::string url = order.value("url", "");
        return url.substr(url.find("/webshop/"));
    }
    Reply Press(const json& order, const std::string& button) {
        return PostTo(PagePath(order) + "/" + button, "", "", "application/x-www-form-urlencoded");
    }
    std::string OrderId(const json& order) {
        return std::to_string(order.value("order_id", std::int64_t{0}));
    }
    json Verify(const Player& player, const std::string& orderId, const std::string& productId,
                const std::string& sku, const std::string& price, const std::string& transaction = "") {
        const json receipt = {{"Store", "xsolla"}, {"TransactionID", orderId}};
        const json payload = {{"itemAmount", nullptr},          {"currencyCode", "USD"}, {"price", price},
                              {"itemName", "a pack"},           {"productSku", sku},     {"itemType", "hc"},
                              {"placePurchasedFrom", "xsolla"}, {"promoUniqueId", 0}};
        return Post("verifyReceipt",
                    Full(player.device, player.session,
                         {{"receipt", receipt.dump()},
                          {"sku", productId},
                          {"productIdentifier", productId},
                          {"transactionIdentifier", transaction.empty() ? orderId : transaction},
                          {"payload", payload.dump()},
                          {"level", "3"}}));
    }
    Reply AdminRaw(const std::string& action, const json& body) {
        httplib::Client client("127.0.0.1", port_);
        auto result = client.Post(("/admin/" + action).c_str(),
                                  httplib::Headers{{"X-Admin-Key", BackendServerTesting::kAdminKey}},
                                  body.dump(), "application/json");
        return result ? Reply{result->status, result->body} : Reply{};
    }
    json SetPrice(const std::string& sku, const std::string& price) {
        return Admin("webShopItem",
                     {{"sku", sku},
                      {"itemId", 1002},
                      {"kind", "virtual_item"},
                      {"name", "Chest of Zoltcoins"},
                      {"price", price},
                      {"currency", "USD"},
                      {"contents", {{{"sku", "zoltCoins"}, {"name", "ZoltCoins"}, {"quantity", 605}}}}});
    }
};

// The whole purchase as the game and a player's browser make it.
TEST_F(WebShopTest, AnOrderIsMadePaidVerifiedOnceAndConsumedOnce) {
    const Player player = Join("device-a");
    ASSERT_FALSE(player.token.empty());
    const auto claims = Backend::Jwt::Read(player.token, "not the key", kStart);
    EXPECT_FALSE(claims.claims) << "a token must not read under another key";

    const json items = Get(std::string(kApi) + "/items/virtual_items", player.token).Json();
    ASSERT_TRUE(items.is_object());
    EXPECT_EQ(items["has_more"], false);
    bool found = false;
    for (const auto& item : items["items"]) {
        if (item["sku"] == "hc_pack_2") {
            found = true;
            EXPECT_EQ(item["item_id"], 1002);
            EXPECT_EQ(item["price"]["amount"], "4.99");
            EXPECT_EQ(item["price"]["currency"], "USD");
            EXPECT_EQ(item["is_free"], false);
        }
    }
    EXPECT_TRUE(found) << items.dump();

    const json parity =
        Post("getProductOfferList", Full(player.device, player.session, {{"offerSource", "xsolla"}}));
    EXPECT_EQ(parity["productOfferList"]["zoltcoins_pack_2"]["offerId"], 1002) << parity.dump();
    EXPECT_EQ(parity["offerPrices"]["1002"], "4.99");

    const json order = Buy(player, "hc_pack_2");
    ASSERT_FALSE(order.value("token", "").empty()) << order.dump();
    const Reply page = Get(PagePath(order));
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("id=\"pay-button\""), std::string::npos) << page.body;
    EXPECT_NE(page.body.find("id=\"cancel-button\""), std::string::npos);
    EXPECT_NE(page.body.find("4.99 USD"), std::string::npos);

    const std::string id = OrderId(order);
    EXPECT_EQ(Get(std::string(kApi) + "/order/" + id, player.token).Json()["status"], "new");
    EXPECT_EQ(Verify(player, id, "zoltcoins_pack_2", "hc_pack_2", "4.99")["reason"], "the order is not paid");

    const Reply paid = Press(order, "pay");
    EXPECT_EQ(paid.status, 200) << paid.body;
    EXPECT_NE(paid.body.find("https://game.invalid/back"), std::string::npos) << "the link back to the game";
    EXPECT_EQ(Get(std::string(kApi) + "/order/" + id, player.token).Json()["status"], "paid");

    const json granted = Verify(player, id, "zoltcoins_pack_2", "hc_pack_2", "4.99");
    EXPECT_EQ(granted.value("verified", false), true) << granted.dump();
    const json again = Verify(player, id, "zoltcoins_pack_2", "hc_pack_2", "4.99");
    EXPECT_EQ(again, granted) << "a retry gets the same reply";

    const Reply consumed = PostTo(std::string(kApi) + "/order/" + id + "/consume", "", player.token);
    EXPECT_EQ(consumed.status, 200) << consumed.body;
    EXPECT_EQ(consumed.Json()["status"], "consumed");
    const Reply twice = PostTo(std::string(kApi) + "/order/" + id + "/consume", "", player.token);
    EXPECT_EQ(twice.status, 409);
    EXPECT_EQ(twice.Json()["errorMessage"], "already consumed");
    // A retry after the consume still gets the grant's reply.
    EXPECT_EQ(Verify(player, id, "zoltcoins_pack_2", "hc_pack_2", "4.99"), granted);
}

// The token lasts as long as a session (the fixture's is an hour).
TEST_F(WebShopTest, TheTokenSurvivesARestartAndExpiresWithTheSessionsLifetime) {
    const Player player = Join("device-a");
    Restart();
    EXPECT_EQ(Get(std::string(kApi) + "/items/virtual_items", player.token).status, 200)
        << "the key made at the first start is kept";
    now_ += 3599;
    EXPECT_EQ(Get(std::string(kApi) + "/items/virtual_items", player.token).status, 200);
    now_ += 1;
    const Reply expired = Get(std::string(kApi) + "/items/virtual_items", player.token);
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(expired.Json()["errorMessage"], "the token has expired");
}

TEST_F(WebShopTest, ALoginWithoutTheSessionGetsNoToken) {
    Load("device-a");
    const json login = Post("xsollaLogin", Full("device-a", "not-a-session"));
    EXPECT_EQ(login.value("error", ""), "INVALID_SESSION_KEY");
    EXPECT_FALSE(login.contains("token"));
}

// Tokens that must not open an order, each refused with its reason.
TEST_F(WebShopTest, HostileTokensAreRefusedWithTheirReason) {
    const Player owner = Join("device-a");
    const Player other = Join("device-b");
    const json order = Buy(owner, "hc_pack_1");
    const std::string path = std::string(kApi) + "/order/" + OrderId(order);
    const std::string forged =
        Backend::Jwt::Sign(Backend::Jwt::Claims{owner.uid, kStart, kStart + 3600}, "a key of somebody else");
    // The owner's claims with the signature of another player's token.
    const std::string spliced =
        owner.token.substr(0, owner.token.rfind('.')) + other.token.substr(other.token.rfind('.'));
    const std::string none =
        Backend::Jwt::EncodeBase64Url(R"({"alg":"none","typ":"JWT"})") + "." +
        owner.token.substr(owner.token.find('.') + 1, owner.token.rfind('.') - owner.token.find('.'));
    struct Case {
        const char* name;
        std::string header;
        int status;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"no token", "", 401, "the request carries no access token"},
        {"another scheme", "Basic " + owner.token, 401, "the authorization is not a bearer token"},
        {"forged signature", "Bearer " + forged, 401, "the token's signature does not match"},
        {"spliced signature", "Bearer " + spliced, 401, "the token's signature does not match"},
        {"algorithm none", "Bearer " + none, 401, "the token's header is not HS256"},
        {"two parts", "Bearer abc.def", 401, "the token is not three parts"},
        {"not base64url", "Bearer a+b.c.d", 401, "the token's signature is not base64url"},
        {"too long", "Bearer " + std::string(5000, 'a'), 401, "the token is too long"},
        {"another player's token", "Bearer " + other.token, 403, "the order belongs to another player"},
    };
    for (const auto& c : cases) {
        httplib::Client client("127.0.0.1", port_);
        httplib::Headers headers;
        if (!c.header.empty())
            headers.emplace("Authorization", c.header);
        auto result = client.Get(path.c_str(), headers);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->status, c.status) << c.name << ": " << result->body;
        EXPECT_EQ(json::parse(result->body, nullptr, false).value("errorMessage", ""), c.reason) << c.name;
        auto consume = client.Post((path + "/consume").c_str(), headers, "", "application/json");
        ASSERT_TRUE(consume) << c.name;
        EXPECT_EQ(consume->status, c.status) << c.name;
    }
    EXPECT_EQ(Get(path, owner.token).Json()["status"], "new") << "nothing changed the order";
}

TEST_F(WebShopTest, ThePayPageActsOnceAndRefusesTheRest) {
    const Player player = Join("device-a");
    const json paid = Buy(player, "hc_pack_1");
    const json cancelled = Buy(player, "hc_pack_1");
    EXPECT_EQ(Press(cancelled, "cancel").status, 200);
    EXPECT_EQ(Press(paid, "pay").status, 200);
    struct Case {
        const char* name;
        const json& order;
        const char* button;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"pay twice", paid, "pay", "already paid"},
        {"cancel a paid order", paid, "cancel", "already paid: a paid order is not cancelled"},
        {"pay a cancelled order", cancelled, "pay", "the order was cancelled"},
        {"cancel twice", cancelled, "cancel", "already cancelled"},
    };
    for (const auto& c : cases) {
        const Reply reply = Press(c.order, c.button);
        EXPECT_EQ(reply.status, 409) << c.name;
        EXPECT_NE(reply.body.find(c.refusal), std::string::npos) << c.name << ": " << reply.body;
    }
    EXPECT_EQ(Get(std::string(kApi) + "/order/" + OrderId(paid), player.token).Json()["status"], "paid");
    EXPECT_EQ(Get(std::string(kApi) + "/order/" + OrderId(cancelled), player.token).Json()["status"],
              "cancelled");
    EXPECT_EQ(Get("/webshop/pay/0123456789abcdef0123456789abcdef").status, 404);
    EXPECT_EQ(Press(paid, "refund").status, 404);
    // A pay page's address is the key to it, and the access token the player's: neither is logged.
    for (const auto& line : Logs()) {
        EXPECT_EQ(line.find(paid.value("token", "")), std::string::npos) << line;
        EXPECT_EQ(line.find(player.token), std::string::npos) << line;
    }
    EXPECT_EQ(Get("/webshop/pay/<script>").status, 404);
    const Reply consume =
        PostTo(std::string(kApi) + "/order/" + OrderId(cancelled) + "/consume", "", player.token);
    EXPECT_EQ(consume.status, 409);
    EXPECT_EQ(consume.Json()["errorMessage"], "the order was cancelled");
}

TEST_F(WebShopTest, VerificationRefusesWhatIsNotAPaidOrderOfTheCaller) {
    const Player owner = Join("device-a");
    const Player other = Join("device-b");
    const json paid = Buy(owner, "hc_pack_2");
    Press(paid, "pay");
    const json unpaid = Buy(owner, "hc_pack_2");
    const json cancelled = Buy(owner, "hc_pack_2");
    Press(cancelled, "cancel");
    const std::string id = OrderId(paid);
    struct Case {
        const char* name;
        const Player& player;
        std::string orderId, productId, sku, price, transaction, reason;
    };
    const std::vector<Case> cases = {
        {"unpaid", owner, OrderId(unpaid), "zoltcoins_pack_2", "hc_pack_2", "4.99", "",
         "the order is not paid"},
        {"cancelled", owner, OrderId(cancelled), "zoltcoins_pack_2", "hc_pack_2", "4.99", "",
         "the order was cancelled"},
        {"unknown", owner, "99999", "zoltcoins_pack_2", "hc_pack_2", "4.99", "", "no such web-shop order"},
        {"not a number", owner, "12x", "zoltcoins_pack_2", "hc_pack_2", "4.99", "12x",
         "no such web-shop order"},
        {"another account", other, id, "zoltcoins_pack_2", "hc_pack_2", "4.99", "",
         "the order belongs to another account"},
        {"another transaction", owner, id, "zoltcoins_pack_2", "hc_pack_2", "4.99", "7",
         "the receipt's order is not the transaction identifier"},
        {"another item", owner, id, "zoltcoins_pack_2", "hc_pack_3", "4.99", "",
         "the payload's item is not the order's"},
        {"a lower price", owner, id, "zoltcoins_pack_2", "hc_pack_2", "0.99", "",
         "the payload's price is not the order's"},
        {"a price that is no number", owner, id, "zoltcoins_pack_2", "hc_pack_2", "NaN", "",
         "the payload's price is not the order's"},
        {"a dearer product", owner, id, "zoltcoins_pack_3", "hc_pack_2", "4.99", "",
         "the product is not sold as the order's item"},
    };
    for (const auto& c : cases) {
        const json reply = Verify(c.player, c.orderId, c.productId, c.sku, c.price, c.transaction);
        EXPECT_EQ(reply.value("success", 0), 1) << c.name;
        EXPECT_EQ(reply.value("verified", true), false) << c.name << ": " << reply.dump();
        EXPECT_EQ(reply.value("reason", ""), c.reason) << c.name;
    }
    // None of the refusals granted it: the owner's own verification still does, once.
    EXPECT_EQ(Verify(owner, id, "zoltcoins_pack_2", "hc_pack_2", "4.99").value("verified", false), true);
    EXPECT_EQ(Verify(other, id, "zoltcoins_pack_2", "hc_pack_2", "4.99").value("reason", ""),
              "the order belongs to another account");
}

// The catalogue's price changes after the game read its parity table: the order
// keeps the price it was made with, and verification checks that one.
TEST_F(WebShopTest, AnOrderKeepsThePriceItWasMadeWith) {
    const Player player = Join("device-a");
    const json before = Buy(player, "hc_pack_2");
    SetPrice("hc_pack_2", "5.99");
    const json after = Buy(player, "hc_pack_2");
    Press(before, "pay");
    Press(after, "pay");
    EXPECT_EQ(Get(std::string(kApi) + "/order/" + OrderId(before), player.token).Json()["price"]["amount"],
              "4.99");
    EXPECT_EQ(Get(std::string(kApi) + "/order/" + OrderId(after), player.token).Json()["price"]["amount"],
              "5.99");
    EXPECT_EQ(
        Verify(player, OrderId(before), "zoltcoins_pack_2", "hc_pack_2", "4.99").value("verified", false),
        true);
    EXPECT_EQ(Verify(player, OrderId(after), "zoltcoins_pack_2", "hc_pack_2", "4.99").value("reason", ""),
              "the payload's price is not the order's");
    EXPECT_EQ(
        Verify(player, OrderId(after), "zoltcoins_pack_2", "hc_pack_2", "5.99").value("verified", false),
        true);
}

TEST_F(WebShopTest, MalformedPaymentRequestsAreRefused) {
    const Player player = Join("device-a");
    struct Case {
        const char* name;
        std::string sku, body;
        int status;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"not JSON", "hc_pack_1", "{\"sandbox\":", 400, "the body is not a JSON object"},
        {"an array", "hc_pack_1", "[1]", 400, "the body is not a JSON object"},
        {"nested past the limit", "hc_pack_1", std::string(200, '[') + std::string(200, ']'), 400,
         "the body is not a JSON object"},
        {"sandbox not a flag", "hc_pack_1", R"({"sandbox":"yes"})", 400, "\"sandbox\" must be true or false"},
        {"sandbox", "hc_pack_1", R"({"sandbox":true})", 400, "this shop takes no sandbox payments"},
        {"settings not an object", "hc_pack_1", R"({"settings":5})", 400, "\"settings\" must be an object"},
        {"return address not a text", "hc_pack_1", R"({"settings":{"return_url":1}})", 400,
         "\"settings.return_url\" must be a text"},
        {"too large", "hc_pack_1", "{\"a\":\"" + std::string(20000, 'x') + "\"}", 413,
         "the body is too large"},
        {"unknown item", "no_such_pack", "{}", 404, "no item has the sku no_such_pack"},
        // The game sends a SKU percent-encoded as one path segment.
        {"path tricks", "a%2F..%2Fb%3Fx", "{}", 404, "no item has the sku a/../b?x"},
        {"a free reward", "login_reward", "{}", 400,
         "the item login_reward is not sold: a free reward is claimed on the rewards page"},
    };
    for (const auto& c : cases) {
        const std::string path = std::string(kApi) + "/payment/item/" + c.sku;
        const Reply reply = PostTo(path, c.body, player.token);
        EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.body;
        EXPECT_EQ(reply.Json().value("errorMessage", ""), c.reason) << c.name;
    }
    // A return address that is no web address is dropped, not linked.
    const Reply order = PostTo(std::string(kApi) + "/payment/item/hc_pack_1",
                               R"x({"settings":{"return_url":"javascript:alert(1)"}})x", player.token);
    ASSERT_EQ(order.status, 200);
    const Reply paid = Press(order.Json(), "pay");
    EXPECT_EQ(paid.body.find("javascript:"), std::string::npos) << paid.body;
    Backend::Database db(databasePath(), Backend::Database::Role::Reader);
    EXPECT_EQ(db.QueryInt("SELECT COUNT(*) FROM webshop_orders").value_or(-1), 1)
        << "only the good request made one";
}

TEST_F(WebShopTest, TheAdminsCatalogueChangesAreChecked) {
    const json good = {{"sku", "hc_pack_9"},
                       {"itemId", 1009},
                       {"kind", "virtual_item"},
                       {"name", "Mountain of Zoltcoins"},
                       {"price", "49.99"},
                       {"currency", "USD"},
                       {"contents", {{{"sku", "zoltCoins"}, {"name", "ZoltCoins"}, {"quantity", 7000}}}}};
    struct Case {
        const char* name;
        const char* member;
        json value;
    };
    const std::vector<Case> cases = {
        {"a negative price", "price", "-1"},
        {"a price with an exponent", "price", "1e3"},
        {"three decimals", "price", "4.999"},
        {"a price out of range", "price", "100000000"},
        {"a price as a number", "price", 4.99},
        {"an unknown currency", "currency", "XXX"},
        {"a free price on a paid item", "price", "0"},
        {"a quantity below one", "contents", {{{"sku", "zoltCoins"}, {"name", "Z"}, {"quantity", -5}}}},
        {"a quantity past 64 bits",
         "contents",
         {{{"sku", "zoltCoins"}, {"name", "Z"}, {"quantity", 18446744073709551615u}}}},
        {"an unknown content", "contents", {{{"sku", "gold"}, {"name", "Gold"}, {"quantity", 5}}}},
        {"another item's id", "itemId", 1001},
        {"a sku with a slash", "sku", "a/b"},
        {"an unknown kind", "kind", "bundle"},
    };
    for (const auto& c : cases) {
        json body = good;
        body[c.member] = c.value;
        const Reply reply = AdminRaw("webShopItem", body);
        EXPECT_EQ(reply.status, 400) << c.name << ": " << reply.body;
        EXPECT_FALSE(reply.Json().value("error", "").empty()) << c.name;
    }
    EXPECT_EQ(AdminRaw("webShopItem", good).status, 200);
    const Reply offer = AdminRaw("webShopOffer", {{"offerSource", "xsolla"},
                                                  {"productId", "zoltcoins_pack_9"},
                                                  {"sku", "hc_pack_9"},
                                                  {"bonusPercent", 15},
                                                  {"bonusAmount", 1050}});
    EXPECT_EQ(offer.status, 200) << offer.body;
    EXPECT_EQ(
        AdminRaw("webShopOffer", {{"offerSource", "xsolla"}, {"productId", "p"}, {"sku", "login_reward"}})
            .status,
        400)
        << "a free reward is sold by no offer";
    const Player player = Join("device-a");
    const json parity =
        Post("getProductOfferList", Full(player.device, player.session, {{"offerSource", "xsolla"}}));
    EXPECT_EQ(parity["productOfferList"]["zoltcoins_pack_9"]["bonusPercent"], 15);
    EXPECT_EQ(parity["offerPrices"]["1009"], "49.99");
}

TEST_F(WebShopTest, AnUnknownOfferSourceHasAnEmptyTableAndAnEmptyOneIsRefused) {
    const Player player = Join("device-a");
    const json unknown =
        Post("getProductOfferList", Full(player.device, player.session, {{"offerSource", "elsewhere"}}));
    EXPECT_EQ(unknown.value("success", 0), 1);
    EXPECT_EQ(unknown["productOfferList"], json::object());
    EXPECT_EQ(unknown["offerPrices"], json::object());
    const json empty =
        Post("getProductOfferList", Full(player.device, player.session, {{"offerSource", ""}}));
    EXPECT_EQ(empty.value("error", ""), "MISSING_PARAMETERS");
    // No longer a canned route: a stored reply is refused.
    EXPECT_EQ(AdminRaw("setting", {{"key", "reply:getProductOfferList"}, {"value", json::object()}}).status,
              400);
    EXPECT_EQ(AdminRaw("setting", {{"key", "reply:xsollaLogin"}, {"value", json::object()}}).status, 400);
}

// A free reward claimed on the page becomes a credit the game's next reply carries.
TEST_F(WebShopTest, AFreeRewardClaimedOnThePageArrivesAsACredit) {
    const Player player = Join("device-a");
    const std::string uid = std::to_string(player.uid);
    const Reply page = Get("/webshop/store?user-id=" + uid);
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("id=\"claim-login_reward\""), std::string::npos) << page.body;
    EXPECT_NE(page.body.find("id=\"claim-hc_otp_pack\""), std::string::npos);

    const Reply claimed = PostTo("/webshop/store/claim", "user-id=" + uid + "&sku=login_reward", "",
                                 "application/x-www-form-urlencoded");
    EXPECT_EQ(claimed.status, 200) << claimed.body;
    const Reply twice = PostTo("/webshop/store/claim", "user-id=" + uid + "&sku=login_reward", "",
                               "application/x-www-form-urlencoded");
    EXPECT_EQ(twice.status, 409);
    EXPECT_NE(twice.body.find("already claimed"), std::string::npos);

    const json reply = Post("getUserSeason", Full(player.device, player.session));
    ASSERT_TRUE(reply.contains("credits")) << reply.dump();
    ASSERT_EQ(reply["credits"].size(), 1u);
    const json credit = reply["credits"].begin().value();
    EXPECT_EQ(credit["source"], "xsolla_login_reward");
    EXPECT_EQ(credit["creditItems"]["zoltCoins"], 10);

    const json packages = Get(std::string(kApi) + "/items/virtual_currency/package", player.token).Json();
    for (const auto& item : packages["items"]) {
        if (item["sku"] == "login_reward") {
            EXPECT_EQ(item["limits"]["per_user"]["available"], 0) << item.dump();
        } else if (item["sku"] == "hc_otp_pack") {
            EXPECT_EQ(item["limits"]["per_user"]["available"], 1);
        }
    }
    struct Case {
        const char* name;
        std::string body;
    };
    for (const auto& c : std::vector<Case>{{"no player", "user-id=999999&sku=hc_otp_pack"},
                                           {"not a uid", "user-id=1%262&sku=hc_otp_pack"},
                                           {"a paid item", "user-id=" + uid + "&sku=hc_pack_1"},
                                           {"nothing", ""}}) {
        const Reply refused = PostTo("/webshop/store/claim", c.body, "", "application/x-www-form-urlencoded");
        EXPECT_EQ(refused.status, 404) << c.name << ": " << refused.body;
    }
}

// The token reader on tokens signed with the right key but wrong inside, and
// on broken writings: each refused with its reason, none read.
TEST(WebShopTokenTest, SignedButWrongTokensAreRefused) {
    const std::string key = "a key of the shop of 32 bytes or more";
    const auto signedToken = [&key](const std::string& header, const std::string& claims) {
        const std::string text =
            Backend::Jwt::EncodeBase64Url(header) + "." + Backend::Jwt::EncodeBase64Url(claims);
        return text + "." + Backend::Jwt::EncodeBase64Url(Backend::Jwt::HmacSha256(key, text));
    };
    const std::string header = R"({"alg":"HS256","typ":"JWT"})";
    const std::int64_t now = kStart;
    const std::string good = Backend::Jwt::Sign(Backend::Jwt::Claims{7, now, now + 60}, key);
    ASSERT_TRUE(Backend::Jwt::Read(good, key, now).claims);
    EXPECT_EQ(Backend::Jwt::Read(good, key, now).claims->uid, 7);
    struct Case {
        const char* name;
        std::string token;
        std::string reason;
    };
    const std::string past = std::to_string(now - 10), later = std::to_string(now + 60);
    const std::vector<Case> cases = {
        {"expired", Backend::Jwt::Sign(Backend::Jwt::Claims{7, now - 120, now - 60}, key),
         "the token has expired"},
        {"expiring now", Backend::Jwt::Sign(Backend::Jwt::Claims{7, now - 60, now}, key),
         "the token has expired"},
        {"issued in the future", Backend::Jwt::Sign(Backend::Jwt::Claims{7, now + 600, now + 900}, key),
         "the token is issued in the future"},
        {"expiring before it is issued", Backend::Jwt::Sign(Backend::Jwt::Claims{7, now, now - 1}, key),
         "the token expires before it is issued"},
        {"no player", Backend::Jwt::Sign(Backend::Jwt::Claims{0, now, now + 60}, key),
         "the token's claims are not whole numbers"},
        {"a player that is no number",
         signedToken(header, R"({"sub":"7x","iat":)" + past + R"(,"exp":)" + later + "}"),
         "the token names no player"},
        {"a player as a number",
         signedToken(header, R"({"sub":7,"iat":)" + past + R"(,"exp":)" + later + "}"),
         "the token names no player"},
        {"a fraction of a time", signedToken(header, R"({"sub":"7","iat":1.5,"exp":)" + later + "}"),
         "the token's claims are not whole numbers"},
        {"a time past 64 bits",
         signedToken(header, R"({"sub":"7","iat":)" + past + R"(,"exp":18446744073709551615})"),
         "the token's claims are not whole numbers"},
        {"nested claims", signedToken(header, R"({"sub":"7","x":[[[1]]],"iat":)" + past + "}"),
         "the token's claims are not a flat JSON object"},
        {"claims not JSON", signedToken(header, "{not json"), "the token's claims are not a JSON object"},
        {"another header", signedToken(R"({"typ":"JWT","alg":"HS256"})", "{}"),
         "the token's header is not HS256"},
        {"the algorithm none", signedToken(R"({"alg":"none","typ":"JWT"})", "{}"),
         "the token's header is not HS256"},
        {"padding", good + "=", "the token's signature is not base64url"},
        {"a changed signature", good.substr(0, good.size() - 1) + (good.back() == 'A' ? "B" : "A"),
         "the token's signature does not match"},
        {"empty", "", "the token is empty"},
        {"four parts", good + ".x", "the token is not three parts"},
    };
    for (const auto& c : cases) {
        const auto reading = Backend::Jwt::Read(c.token, key, now);
        EXPECT_FALSE(reading.claims) << c.name;
        EXPECT_EQ(reading.refusal, c.reason) << c.name;
    }
    // Base64url's last character carries no stray bits: "AB" is not a writing of one byte.
    EXPECT_FALSE(Backend::Jwt::DecodeBase64Url("AB"));
    EXPECT_EQ(Backend::Jwt::DecodeBase64Url("AA"), std::string(1, '\0'));
}

// Two presses of "Pay" at once pay the order once.
TEST_F(WebShopTest, TwoPaysAtOnceMakeOnePayment) {
    const Player player = Join("device-a");
    const json order = Buy(player, "hc_pack_1");
    std::vector<int> statuses(8, 0);
    std::vector<std::thread> presses;
    for (std::size_t i = 0; i < statuses.size(); ++i)
        presses.emplace_back([&, i] { statuses[i] = Press(order, "pay").status; });
    for (auto& press : presses)
        press.join();
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 1);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 409), 7);
}

// What the game's payment client follows: a payment token's order with its pay
// page, and the caller's paid orders not yet consumed; both for the owner only.
TEST_F(WebShopTest, APaymentTokensOrderAndThePaidOrdersAreTheOwnersOnly) {
    const Player player = Join("device-a");
    const Player other = Join("device-b");
    const json order = Buy(player, "hc_pack_1");
    const std::string token = order.value("token", "");
    const Reply mine = Get(std::string(kApi) + "/payment/" + token, player.token);
    ASSERT_EQ(mine.status, 200) << mine.body;
    EXPECT_EQ(mine.Json()["order_id"], order["order_id"]);
    EXPECT_EQ(mine.Json()["status"], "new");
    EXPECT_EQ(mine.Json()["sku"], "hc_pack_1");
    EXPECT_EQ(mine.Json()["url"], order["url"]);
    EXPECT_EQ(Get(std::string(kApi) + "/payment/" + token, other.token).status, 403);
    EXPECT_EQ(Get(std::string(kApi) + "/payment/" + token).status, 401);
    EXPECT_EQ(Get(std::string(kApi) + "/payment/" + std::string(32, '0'), player.token).status, 404);
    EXPECT_EQ(Get(std::string(kApi) + "/payment/..%2F..", player.token).status, 404);
    EXPECT_EQ(PostTo(std::string(kApi) + "/payment/" + token, "", player.token).status, 405);

    const json second = Buy(player, "hc_pack_2");
    const json third = Buy(player, "hc_pack_3");
    const json cancelled = Buy(player, "hc_pack_1");
    const json others = Buy(other, "hc_pack_1");
    for (const json* paid : {&order, &second, &third, &others})
        EXPECT_EQ(Press(*paid, "pay").status, 200);
    EXPECT_EQ(Press(cancelled, "cancel").status, 200);
    EXPECT_EQ(PostTo(std::string(kApi) + "/order/" + OrderId(second) + "/consume", "", player.token).status,
              200);

    const Reply list = Get(std::string(kApi) + "/orders?status=paid", player.token);
    ASSERT_EQ(list.status, 200) << list.body;
    std::vector<std::string> ids;
    const json orders = list.Json();
    for (const auto& listed : orders["orders"]) {
        EXPECT_EQ(listed["status"], "paid");
        EXPECT_EQ(listed.value("token", "").size(), 32u) << "the owner's payment token";
        ids.push_back(std::to_string(listed.value("order_id", std::int64_t{0})));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{OrderId(order), OrderId(third)}))
        << "paid and unconsumed, the caller's own, oldest first: " << list.body;
    EXPECT_EQ(Get(std::string(kApi) + "/orders?status=paid").status, 401);
    EXPECT_EQ(Get(std::string(kApi) + "/orders", player.token).status, 400);
    EXPECT_EQ(Get(std::string(kApi) + "/orders?status=new", player.token).status, 400);
    EXPECT_EQ(PostTo(std::string(kApi) + "/orders?status=paid", "", player.token).status, 405);
}

TEST_F(WebShopTest, TheMetadataNamesTheShopsRoot) {
    const json metadata = Post("getServerMetadata", Common({}));
    EXPECT_EQ(metadata.value("webShopUrl", ""), "http://127.0.0.1:" + std::to_string(port_) + "/webshop");
}

}  // namespace

}  // namespace server_webshop_test
