// Promotions on the server: the first start's promos in the form the game
// reads, the global promo's dates, the admin's changes and refusals, the
// contents a verified purchase of a promo answers, and the promo file read at
// start (by the server and by the program).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "apps/backend/BackendFixture.h"
#include "apps/backend/Events.h"
#include "apps/backend/ProgramRuns.h"
#include "apps/backend/Promos.h"
#include "apps/backend/StoreSigning.h"

namespace server_promos_test {

namespace {

using BackendServerTesting::BackendServerTest;
using BackendServerTesting::StorePurchase;
using BackendServerTesting::StoreSigner;
using nlohmann::json;

// One day in seconds, 86400, the unit of the test clock.
constexpr std::int64_t kDay = 24 * 60 * 60;

// One entry of a contents list with all six keys the game requires. Tests that need a wrong entry
// change a copy of this one.
json Item(const std::string& dataId, std::int64_t count) {
    return json{{"rewardType", "SoftCurrency"}, {"cardType", "None"},
                {"gameType", "main"},           {"dataId", dataId},
                {"displayName", "Liquor"},      {"count", count}};
}

// A valid app-store promo for a global slot. Dates are written day first, so the default window
// runs from 1 to 8 January and is open at the test clock's start. Title, product and sku are made
// from the id, as in "pack_10" and "promo_pack_10", because two promos may not share a product.
json GlobalPromo(std::int64_t id, const std::string& start = "01/01/2026 00:00:00",
                 const std::string& end = "08/01/2026 00:00:00") {
    return json{{"title", "Pack " + std::to_string(id)},
                {"promoUniqueId", id},
                {"productId", "pack_" + std::to_string(id)},
                {"sku", "promo_pack_" + std::to_string(id)},
                {"purchaseType", "iap"},
                {"mainItemCount", 1},
                {"contentsList", json::array({Item("liquor", 100), Item("liquor", 5)})},
                {"dateStart", start},
                {"dateEnd", end}};
}

// A valid promo for a season or event list, paid in game currency: it has a cost and no product,
// and a duration with triggers in place of dates. The trigger's value is the text "3", not a
// number.
json SeasonPromo(std::int64_t id, double cost = 25) {
    return json{{"title", "Season pack " + std::to_string(id)},
                {"promoUniqueId", id},
                {"purchaseCost", cost},
                {"purchaseType", "hardCurrency"},
                {"contentsList", json::array({Item("liquor", 50)})},
                {"duration", 3600},
                {"triggers", json::array({{{"triggerType", "Milestone Index"}, {"triggerValue", "3"}}})}};
}

// What the game needs of a promo object to take it at all: the required keys
// present and not null, each item's six keys and each trigger's two.
void ExpectTheGameReadsIt(const json& promo, bool global) {
    // A failed ASSERT leaves this helper but not the test that called it; it stops here because
    // the lookups below need an object.
    ASSERT_TRUE(promo.is_object()) << promo;
    // A member, or null when it is missing (a const object cannot be indexed by a missing key).
    const auto at = [](const json& object, const char* key) {
        return object.contains(key) ? object[key] : json();
    };
    EXPECT_TRUE(at(promo, "title").is_string()) << promo;
    EXPECT_TRUE(at(promo, "promoUniqueId").is_number_integer()) << promo;
    if (global) {
        // The type is tested before the text is read, so a missing date is reported as a failure
        // instead of throwing from get().
        for (const char* key : {"dateStart", "dateEnd"})
            EXPECT_TRUE(at(promo, key).is_string() &&
                        Backend::Events::ParseServerDate(at(promo, key).get<std::string>()))
                << key << " " << promo;
        // The promos built in this file carry no "promoId", so the server has to add it when it
        // stores a global promo.
        EXPECT_EQ(at(promo, "promoId"), at(promo, "promoUniqueId"));
    }
    // The game reads any promo with a "productId" as costing nothing.
    if (at(promo, "purchaseType") == "iap") {
        EXPECT_TRUE(at(promo, "productId").is_string() && !promo.value("sku", "").empty()) << promo;
        EXPECT_FALSE(promo.contains("purchaseCost")) << promo;
    } else {
        // This is the costly direction: a currency promo sent with a "productId" would be given
        // away free by the game, whatever its cost says.
        EXPECT_FALSE(promo.contains("productId")) << promo;
        EXPECT_TRUE(at(promo, "purchaseCost").is_number() && at(promo, "purchaseCost").get<double>() >= 0)
            << promo;
    }
    const json contents = at(promo, "contentsList");
    ASSERT_TRUE(contents.is_array() && !contents.empty()) << promo;
    for (const auto& item : contents) {
        // Five of an item's six keys are texts; the sixth, "count", is a number and is checked on
        // its own below.
        for (const char* key : {"rewardType", "cardType", "gameType", "dataId", "displayName"})
            EXPECT_TRUE(at(item, key).is_string()) << key << " " << item;
        EXPECT_TRUE(at(item, "count").is_number() && at(item, "count").get<double>() > 0) << item;
    }
    // A season promo runs from a trigger for its duration, where a global one has fixed dates, so
    // these keys are asked of season promos alone.
    if (!global) {
        EXPECT_TRUE(at(promo, "duration").is_number_integer()) << promo;
        const json triggers = at(promo, "triggers");
        ASSERT_TRUE(triggers.is_array() && !triggers.empty()) << promo;
        for (const auto& trigger : triggers)
            EXPECT_TRUE(at(trigger, "triggerType").is_string() && at(trigger, "triggerValue").is_string())
                << trigger;
    }
}

// Starts the server with a store key the test can sign for and with a promo file the test can
// change. The helpers below read the promos as the game does and make admin calls and purchases.
class PromoServerTest : public BackendServerTest {
protected:
    PromoServerTest() {
        // The function reads promoFile_ through this each time the server starts, so a test just
        // assigns the member and calls Restart. Capturing a copy of the text instead would pin the
        // value from construction, and the promo file test would stop testing anything.
        Configure([this](Backend::ServerOptions& options) {
            options.storeKey = store_.PublicKey();
            options.promoFile = promoFile_;
        });
        Restart();
    }

    json Global() { return Post("getGlobalPromo", Full("device-a", "")); }
    // The season index is taken as text because that is how the game sends it, which also lets a
    // test send "x", "-1" or an empty one.
    json Season(const std::string& contentId, const std::string& seasonIndex) {
        return Post("getSeasonPromo",
                    Full("device-a", "", {{"contentId", contentId}, {"seasonIndex", seasonIndex}}));
    }
    // The ids in the order of the reply, so comparisons check the list's order as well. A reply
    // without "promos" gives an empty list.
    std::vector<std::int64_t> SeasonIds(const std::string& contentId, const std::string& seasonIndex) {
        std::vector<std::int64_t> ids;
        const json reply = Season(contentId, seasonIndex);
        for (const auto& promo : reply.value("promos", json::array()))
            ids.push_back(promo["promoUniqueId"].get<std::int64_t>());
        return ids;
    }
    // An admin call whose refusal is expected: its status and reply.
    std::pair<int, json> AdminRaw(const std::string& action, const json& body) {
        // Without an answer the status is 0, which no test expects. The body is parsed without
        // exceptions, so a reply that is not JSON shows up as a failed check and not as a thrown
        // error.
        httplib::Client client("127.0.0.1", port_);
        auto result = client.Post(("/admin/" + action).c_str(),
                                  httplib::Headers{{"X-Admin-Key", BackendServerTesting::kAdminKey}},
                                  body.dump(), "application/json");
        if (!result)
            return {0, json()};
        return {result->status, json::parse(result->body, nullptr, false)};
    }
    // Loads the device for a session key, then reports a signed purchase as the game would. The
    // receipt, the sku and the product identifier all name the same product. The payload's
    // promoUniqueId is null, so the server has to find the promo by its product.
    json Verify(const std::string& device, const StorePurchase& purchase) {
        const std::string session = Load(device).value("sessionKey", "");
        return Post("verifyReceipt", Full(device, session,
                                          {{"receipt", store_.Receipt(purchase)},
                                           {"sku", purchase.productId},
                                           {"productIdentifier", purchase.productId},
                                           {"transactionIdentifier", purchase.orderId},
                                           {"payload", R"({"itemAmount":"1","promoUniqueId":null})"},
                                           {"level", "7"}}));
    }

    // One signer supplies both the public key the server is given and the receipts in Verify,
    // which is why the server accepts them.
    StoreSigner store_;
    // The text of the promo file itself, not a path to it.
    std::string promoFile_;
};

TEST_F(PromoServerTest, TheFirstStartOffersTheDefaultPromosInTheFormTheGameReads) {
    json global = Global();
    EXPECT_EQ(global["success"], 1);
    ASSERT_TRUE(global.contains("main") && global.contains("event")) << global;
    // An empty slot is sent as null and not left out: the line above requires both keys to be
    // present.
    EXPECT_TRUE(global["event"].is_null());
    json& main = global["main"];
    ExpectTheGameReadsIt(main, true);
    EXPECT_EQ(main["purchaseType"], "iap");
    EXPECT_EQ(main["sku"], Backend::Promos::kDefaultGlobalSku);
    EXPECT_EQ(main["dateStart"], "01/01/2026 00:00:00");
    // Thirty days after the first start: 1 January plus 30 days is 31 January.
    EXPECT_EQ(main["dateEnd"], "31/01/2026 00:00:00");

    // The app store stand-in sells its product.
    std::ifstream in(std::string(MOORFIELD_CONTENT_DIR) + "/resources/Store/catalogue.json");
    std::stringstream text;
    text << in.rdbuf();
    bool listed = false;
    // Parsed without exceptions; a broken catalogue gives a value that is not an object and stops
    // at the assertion below.
    const json catalogue = json::parse(text.str(), nullptr, false);
    ASSERT_TRUE(catalogue.is_object() && catalogue.contains("products"));
    for (const auto& product : catalogue["products"])
        listed = listed || (product["id"] == main["sku"] && product["kind"] == "consumable");
    EXPECT_TRUE(listed) << "the catalogue has no " << main["sku"];

    json season = Season("MainGame", "0");
    // Two promos are read by position below, the paid one first and the free one second, so the
    // count has to hold before going on.
    ASSERT_EQ(season["promos"].size(), 2u) << season;
    for (const auto& promo : season["promos"])
        ExpectTheGameReadsIt(promo, false);
    json& paid = season["promos"][0];
    EXPECT_EQ(paid["purchaseType"], "hardCurrency");
    EXPECT_GT(paid["purchaseCost"].get<double>(), 1);
    EXPECT_EQ(paid["triggers"], json::array({{{"triggerType", "Build Business"}, {"triggerValue", "Mill"}}}));
    // Free as the game counts it: game currency, a cost below 1.
    json& gift = season["promos"][1];
    EXPECT_EQ(gift["purchaseType"], "hardCurrency");
    // The game rounds the cost down, so 0.5 counts as 0 and is free, while 1 is not. The paid
    // promo above must cost more than 1 to stay on the other side of that line.
    EXPECT_EQ(std::floor(gift["purchaseCost"].get<double>()), 0);

    // Other seasons, the event and a season index that is not a number hold none.
    for (const auto& [contentId, index] :
         std::vector<std::pair<std::string, std::string>>{{"MainGame", "1"},
                                                          {"MainGame", "x"},
                                                          {"MainGame", "-1"},
                                                          {"MainGame", ""},
                                                          {"LanternFair", "0"}})
        EXPECT_EQ(Season(contentId, index)["promos"], json::array()) << contentId << " " << index;
    // The route needs both fields.
    EXPECT_EQ(Post("getSeasonPromo", Full("device-a", "", {{"contentId", "MainGame"}}))["error"],
              "MISSING_PARAMETERS");
}

TEST_F(PromoServerTest, TheDefaultsAreMadeOnceAndAnAdminsRemovalIsKept) {
    // Removes the global default and one of the two season defaults, leaving the other as proof
    // that the restart kept the remaining list and did not just empty it. Defaults made again at
    // each start would bring the removed ones back.
    Admin("removePromo", {{"promoUniqueId", Backend::Promos::kDefaultGlobalId}});
    Admin("removePromo", {{"promoUniqueId", Backend::Promos::kDefaultFreeId}});
    Restart();
    EXPECT_TRUE(Global()["main"].is_null());
    EXPECT_EQ(SeasonIds("MainGame", "0"), std::vector<std::int64_t>{Backend::Promos::kDefaultSeasonId});
}

TEST_F(PromoServerTest, ANewDatabaseStartedWithoutDefaultsOffersNoneButTakesTheFile) {
    // A file entry has the same shape as the body of the admin's promo call: the list it belongs
    // to, here a season index, and the promo.
    const std::string season =
        json{{"promos", json::array({{{"seasonIndex", 0}, {"promo", SeasonPromo(77)}}})}}.dump();
    Configure([&](Backend::ServerOptions& options) {
        options.defaultPromos = false;
        options.promoFile = season;
    });
    Restart();  // the new settings; then a new database
    // The server has to let go of the database before its files are deleted. SQLite's "-wal" and
    // "-shm" files go with it, since a log left behind does not belong to the new database.
    server().Stop();
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(databasePath() + suffix);
    Restart();
    // The defaults belong to a database's first start, so the switch can be seen only on a new
    // one; promo 77 shows that the file is read all the same.
    EXPECT_TRUE(Global()["main"].is_null());
    EXPECT_EQ(SeasonIds("MainGame", "0"), std::vector<std::int64_t>{77});
}

TEST_F(PromoServerTest, AGlobalPromoIsSentFromItsStartUntilItsEnd) {
    Admin("promo",
          {{"global", "event"}, {"promo", GlobalPromo(7, "02/01/2026 00:00:00", "03/01/2026 00:00:00")}});
    // The promo's start, "02/01/2026", is 2 January, one day after the clock's start; the end is a
    // day later.
    const std::int64_t start = BackendServerTesting::kStart + kDay;
    // The start belongs to the window and the end does not: at start - 1 nothing is sent, at start
    // and at start + kDay - 1 the promo is sent, and at start + kDay it is gone again.
    for (const auto& [at, sent] : std::vector<std::pair<std::int64_t, bool>>{
             {start - 1, false}, {start, true}, {start + kDay - 1, true}, {start + kDay, false}}) {
        now_ = at;
        json reply = Global();
        EXPECT_EQ(reply["event"].is_object(), sent) << at << " " << reply;
        // Outside the window "event" is null, so its id is read only when the promo should be
        // there.
        if (sent) {
            EXPECT_EQ(reply["event"]["promoUniqueId"], 7);
        }
    }
    // The default of the permanent game ends 30 days after the first start.
    now_ = BackendServerTesting::kStart + 30 * kDay;
    // The same rule for the end date: at exactly 30 days the default is no longer sent.
    EXPECT_TRUE(Global()["main"].is_null());
}

TEST_F(PromoServerTest, AdminChangesReplaceAndRemovePromos) {
    // A new global promo of a content replaces the one there, and its product is sold instead.
    const json stored = Admin("promo", {{"global", "main"}, {"promo", GlobalPromo(10)}})["promo"];
    // The admin's reply holds the promo as the server stored it, with what it added, and not the
    // body that was sent. The game must get exactly this form, before and after a restart.
    ExpectTheGameReadsIt(stored, true);
    EXPECT_EQ(Global()["main"], stored);
    const json products = Post("getRemoteStoreProductSettings", Full("device-a", ""))["productIdList"];
    // The list has just the new promo's product, so the product of the replaced default is no
    // longer offered.
    EXPECT_EQ(products, json::array({"promo_pack_10"}));

    // Season lists: in the order first set; a replacement keeps its place and takes the new text.
    for (const std::int64_t id : {31, 32, 33})
        Admin("promo", {{"seasonIndex", 3}, {"promo", SeasonPromo(id)}});
    json changed = SeasonPromo(31);
    changed["title"] = "Changed";
    Admin("promo", {{"seasonIndex", 3}, {"promo", changed}});
    // Setting 31 again does not move it to the end, although 32 and 33 were set after it the first
    // time.
    EXPECT_EQ(SeasonIds("MainGame", "3"), (std::vector<std::int64_t>{31, 32, 33}));
    EXPECT_EQ(Season("MainGame", "3")["promos"][0]["title"], "Changed");
    Admin("removePromo", {{"promoUniqueId", 32}});
    EXPECT_EQ(SeasonIds("MainGame", "3"), (std::vector<std::int64_t>{31, 33}));
    // A promo moved to an event's list leaves the season's.
    Admin("promo", {{"eventId", "LanternFair"}, {"promo", SeasonPromo(33)}});
    // A promo's id belongs to one list at a time: setting 33 in the event's list takes it out of
    // the season's without a separate removal.
    EXPECT_EQ(SeasonIds("MainGame", "3"), std::vector<std::int64_t>{31});
    EXPECT_EQ(SeasonIds("LanternFair", "0"), std::vector<std::int64_t>{33});

    // The admin's list holds what is on offer; all of it survives a restart.
    const json list = Admin("promos", json::object())["promos"];
    std::vector<std::int64_t> offered;
    for (const auto& entry : list)
        offered.push_back(entry["promoUniqueId"].get<std::int64_t>());
    // The two defaults left in season 0 come first, then the others in the order they were set.
    // Promo 10 took the global slot but stands after them, so it counts as a new entry; 32 was
    // removed and is absent.
    EXPECT_EQ(offered, (std::vector<std::int64_t>{2001, 2002, 10, 31, 33})) << list;
    Restart();
    EXPECT_EQ(Global()["main"], stored);
    EXPECT_EQ(SeasonIds("LanternFair", "0"), std::vector<std::int64_t>{33});
}

TEST_F(PromoServerTest, AVerifiedPurchaseOfAPromoAnswersItsContentsFromThePromoTable) {
    StorePurchase purchase;
    purchase.productId = Backend::Promos::kDefaultGlobalSku;
    json reply = Verify("device-a", purchase);
    ASSERT_EQ(reply["verified"], true) << reply;
    EXPECT_EQ(reply["productType"], "promo");
    EXPECT_EQ(reply["gameType"], "main");
    EXPECT_EQ(reply["promoType"], "global");
    // What the purchase answers is compared with what the offer shows, so the player gets the
    // contents that were advertised.
    EXPECT_EQ(reply["promoMainItemCount"], Global()["main"]["mainItemCount"]);
    EXPECT_EQ(reply["contentsList"], Global()["main"]["contentsList"]);

    // An app-store promo of an event's season list belongs to that event's content.
    json eventPromo = GlobalPromo(40);
    // Turns the global promo into one for a list: the dates go, and a duration and a trigger come
    // in. It stays an app-store promo, so it can be bought with a receipt.
    for (const char* key : {"dateStart", "dateEnd"})
        eventPromo.erase(key);
    eventPromo["duration"] = 600;
    eventPromo["triggers"] =
        json::array({{{"triggerType", "Goal Reached"}, {"triggerValue", "BuildTheToffeeCart"}}});
    Admin("promo", {{"eventId", "LanternFair"}, {"promo", eventPromo}});
    purchase.productId = "promo_pack_40";
    // Each purchase in this test gets its own order id, so none of them is a repeat of an earlier
    // one.
    purchase.orderId = "MF.2222-3333-4444-55555";
    json seasonReply = Verify("device-a", purchase);
    // For a list promo the game type is the event's id and not "main", and the promo type tells it
    // apart from a global one.
    EXPECT_EQ(seasonReply["gameType"], "LanternFair");
    EXPECT_EQ(seasonReply["promoType"], "season");
    EXPECT_EQ(seasonReply["contentsList"], eventPromo["contentsList"]);

    // A purchase made before the promo was taken off the offer still grants its contents.
    Admin("removePromo", {{"promoUniqueId", 40}});
    purchase.orderId = "MF.3333-4444-5555-66666";
    // The promo is off the offer by now, so its contents have to be kept somewhere the purchase
    // can still find them. Dropping them on removal would leave a player who has paid with
    // nothing.
    EXPECT_EQ(Verify("device-b", purchase)["contentsList"], eventPromo["contentsList"]);
    // Another product is no promo.
    purchase.productId = "zoltcoins_pack_1";
    purchase.orderId = "MF.4444-5555-6666-77777";
    const json coins = Verify("device-a", purchase);
    EXPECT_EQ(coins["verified"], true);
    // An ordinary product is still verified, but its reply has no contents, so the game does not
    // take it for a promo.
    EXPECT_FALSE(coins.contains("contentsList")) << coins;
}

TEST_F(PromoServerTest, EveryWrongBodyIsRefusedWithItsReasonAndChangesNothing) {
    // Returns a changed copy: the promo is taken by value, so the valid originals below stay as
    // they are for the next case. A discarded value means the key is to be removed.
    const auto with = [](json promo, const std::string& key, json value) {
        if (value.is_discarded())
            promo.erase(key);
        else
            promo[key] = std::move(value);
        return promo;
    };
    // A discarded value marks "remove this key". Null could not serve as the mark, because it is a
    // value a promo can really carry.
    const json gone = json(json::value_t::discarded);
    // Valid promos on which the cases are built. Each case makes one thing wrong, so the reason in
    // the reply can be tied to that change.
    const json global = GlobalPromo(50);
    const json season = SeasonPromo(60);
    json tooMany = json::array();
    // 101 items, one more than a contents list may hold.
    for (int i = 0; i < 101; ++i)
        tooMany.push_back(Item("liquor", 1));
    // The same idea for a single item: a contents list with one entry in which one key is changed
    // or removed.
    const auto item = [](const std::string& key, json value) {
        json entry = Item("liquor", 1);
        if (value.is_discarded())
            entry.erase(key);
        else
            entry[key] = std::move(value);
        return json::array({entry});
    };
    // Each case has its name, its body and a piece of the reason expected. Some sit right on a
    // limit: the id 2147483648 is one past int32, an end equal to the start is refused, and a main
    // count of 2 exceeds the single item listed. The last two use the new id 52 in the "event"
    // slot with a product already taken, so they are not replacements but a second promo for the
    // same product.
    const std::vector<std::tuple<std::string, json, std::string>> cases = {
        {"no list", {{"promo", global}}, "exactly one list"},
        {"two lists", {{"global", "main"}, {"seasonIndex", 1}, {"promo", season}}, "exactly one list"},
        {"unknown content", {{"global", "side"}, {"promo", global}}, "\"global\" must be"},
        {"bad event id", {{"eventId", "a b"}, {"promo", season}}, "\"eventId\""},
        {"no promo", {{"global", "main"}}, "\"promo\" is missing"},
        {"unknown member",
         {{"global", "main"}, {"promo", with(global, "purchaseCosts", 5)}},
         "purchaseCosts"},
        {"no title", {{"global", "main"}, {"promo", with(global, "title", gone)}}, "\"title\" is missing"},
        {"empty title", {{"global", "main"}, {"promo", with(global, "title", "")}}, "\"title\" is empty"},
        {"long title",
         {{"global", "main"}, {"promo", with(global, "title", std::string(1001, 't'))}},
         "longer"},
        {"id 0", {{"global", "main"}, {"promo", with(global, "promoUniqueId", 0)}}, "\"promoUniqueId\""},
        {"id negative",
         {{"global", "main"}, {"promo", with(global, "promoUniqueId", -5)}},
         "\"promoUniqueId\""},
        {"id too large",
         {{"global", "main"}, {"promo", with(global, "promoUniqueId", 2147483648LL)}},
         "from 1 to"},
        {"id a text", {{"global", "main"}, {"promo", with(global, "promoUniqueId", "50")}}, "whole number"},
        {"id a real", {{"global", "main"}, {"promo", with(global, "promoUniqueId", 50.5)}}, "whole number"},
        {"unknown purchase",
         {{"global", "main"}, {"promo", with(global, "purchaseType", "gold")}},
         "purchaseType"},
        {"iap without reference",
         {{"global", "main"}, {"promo", with(global, "productId", gone)}},
         "productId"},
        {"iap without sku", {{"global", "main"}, {"promo", with(global, "sku", gone)}}, "\"sku\""},
        {"iap with a cost",
         {{"global", "main"}, {"promo", with(global, "purchaseCost", 5)}},
         "no \"purchaseCost\""},
        {"currency with a reference",
         {{"seasonIndex", 1}, {"promo", with(season, "productId", "p")}},
         "free"},
        {"currency without cost",
         {{"seasonIndex", 1}, {"promo", with(season, "purchaseCost", gone)}},
         "purchaseCost"},
        {"negative cost", {{"seasonIndex", 1}, {"promo", with(season, "purchaseCost", -1)}}, "from 0"},
        {"huge cost", {{"seasonIndex", 1}, {"promo", with(season, "purchaseCost", 1e13)}}, "from 0"},
        {"cost a text", {{"seasonIndex", 1}, {"promo", with(season, "purchaseCost", "5")}}, "a number"},
        {"negative multiplier",
         {{"seasonIndex", 1}, {"promo", with(season, "priceMultiplier", -2)}},
         "from 0"},
        {"no contents",
         {{"seasonIndex", 1}, {"promo", with(season, "contentsList", json::array())}},
         "1 to 100"},
        {"too many items",
         {{"seasonIndex", 1}, {"promo", with(season, "contentsList", tooMany)}},
         "1 to 100"},
        {"item without count",
         {{"seasonIndex", 1}, {"promo", with(season, "contentsList", item("count", gone))}},
         "item 0 of \"contentsList\": \"count\" is missing"},
        {"count 0",
         {{"seasonIndex", 1}, {"promo", with(season, "contentsList", item("count", 0))}},
         "from 1"},
        {"count negative",
         {{"seasonIndex", 1}, {"promo", with(season, "contentsList", item("count", -3))}},
         "from 1"},
        {"count a real",
         {{"seasonIndex", 1}, {"promo", with(season, "contentsList", item("count", 1.5))}},
         "whole"},
        {"item member",
         {{"seasonIndex", 1}, {"promo", with(season, "contentsList", item("extra", 1))}},
         "extra"},
        {"main count over the items",
         {{"seasonIndex", 1}, {"promo", with(season, "mainItemCount", 2)}},
         "from 0 to 1"},
        {"colour name", {{"seasonIndex", 1}, {"promo", with(season, "colour", "red")}}, "must be a colour"},
        {"colour digits",
         {{"seasonIndex", 1}, {"promo", with(season, "timerColor", "#12345")}},
         "must be a colour"},
        {"fallback key",
         {{"seasonIndex", 1}, {"promo", with(season, "fallbackAssociations", {{"a", 0}})}},
         "position"},
        {"fallback value",
         {{"seasonIndex", 1}, {"promo", with(season, "fallbackAssociations", {{"0", 4}})}},
         "position"},
        {"both names",
         {{"seasonIndex", 1}, {"promo", with(with(season, "promoName", "a"), "internalTitle", "b")}},
         "not both"},
        {"date form",
         {{"global", "main"}, {"promo", with(global, "dateStart", "2026-01-01 00:00:00")}},
         "UTC date"},
        {"no such day",
         {{"global", "main"}, {"promo", with(global, "dateEnd", "31/02/2026 00:00:00")}},
         "UTC date"},
        {"before 1970",
         {{"global", "main"}, {"promo", with(global, "dateStart", "31/12/1969 23:59:59")}},
         "UTC date"},
        {"no end", {{"global", "main"}, {"promo", with(global, "dateEnd", gone)}}, "\"dateEnd\" is missing"},
        {"end before start",
         {{"global", "main"}, {"promo", with(global, "dateEnd", "01/01/2026 00:00:00")}},
         "after"},
        {"other promo id", {{"global", "main"}, {"promo", with(global, "promoId", 51)}}, "\"promoId\""},
        {"season member on a global",
         {{"global", "main"}, {"promo", with(global, "duration", 5)}},
         "duration"},
        {"no triggers", {{"seasonIndex", 1}, {"promo", with(season, "triggers", json::array())}}, "trigger"},
        {"unknown trigger",
         {{"seasonIndex", 1},
          {"promo", with(season, "triggers", json::array({{{"triggerType", "X"}, {"triggerValue", "1"}}}))}},
         "trigger 0: \"triggerType\""},
        {"milestone not a number",
         {{"seasonIndex", 1},
          {"promo", with(season, "triggers",
                         json::array({{{"triggerType", "Milestone Index"}, {"triggerValue", "five"}}}))}},
         "decimal"},
        {"duration 0", {{"seasonIndex", 1}, {"promo", with(season, "duration", 0)}}, "\"duration\""},
        {"duration over a year",
         {{"seasonIndex", 1}, {"promo", with(season, "duration", 400 * kDay)}},
         "\"duration\""},
        {"sku of another promo",
         {{"global", "event"},
          {"promo", with(with(global, "promoUniqueId", 52), "sku", "promo_spring_market_pack")}},
         "another promo"},
        {"reference of another promo",
         {{"global", "event"},
          {"promo", with(with(global, "promoUniqueId", 52), "productId", "spring_market_pack")}},
         "another promo"},
    };
    // The whole list as it stands before the refusals; comparing it afterwards would show an
    // added, changed or removed promo alike.
    const json before = Admin("promos", json::object());
    for (const auto& [name, body, says] : cases) {
        SCOPED_TRACE(name);
        const auto [status, reply] = AdminRaw("promo", body);
        EXPECT_EQ(status, 400) << reply;
        // The default is true, so a refusal that does not say "ok": false fails here and does not
        // slip through.
        EXPECT_EQ(reply.value("ok", true), false);
        EXPECT_NE(reply.value("error", "").find(says), std::string::npos) << reply;
    }
    EXPECT_EQ(Admin("promos", json::object()), before);
    // Removing an unknown promo is an error as well, and the reason names the id, so the admin can
    // see which number was wrong.
    const auto [status, reply] = AdminRaw("removePromo", {{"promoUniqueId", 999}});
    EXPECT_EQ(status, 400);
    EXPECT_NE(reply.value("error", "").find("no promo 999"), std::string::npos) << reply;
    // Without the admin key nothing is set.
    httplib::Client client("127.0.0.1", port_);
    // The promo is valid and no key header is sent, so the 403 can only be about the key.
    const auto refused =
        client.Post("/admin/promo", json{{"global", "main"}, {"promo", global}}.dump(), "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 403);
    EXPECT_EQ(Admin("promos", json::object()), before);
}

// Checks the promo without a server, because JSON text cannot carry such numbers: written out,
// they would become null and be refused for another reason.
TEST(PromoCheckTest, NumbersThatAreNotFiniteAreRefused) {
    for (const double bad :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        for (const char* key : {"purchaseCost", "priceMultiplier"}) {
            json promo = SeasonPromo(70);
            promo[key] = bad;
            try {
                Backend::Promos::Checked(promo, false);
                // Reached only when the check throws nothing, that is, when the number was
                // accepted.
                ADD_FAILURE() << key << " " << bad << " was taken";
            } catch (const std::invalid_argument& e) {
                EXPECT_NE(std::string(e.what()).find("finite"), std::string::npos) << e.what();
            }
        }
    }
    // A checked promo checks again as itself: what is stored is what was checked.
    const nlohmann::ordered_json checked = Backend::Promos::Checked(GlobalPromo(71), true);
    EXPECT_EQ(Backend::Promos::Checked(checked, true), checked);
}

TEST_F(PromoServerTest, APromoListHasItsBounds) {
    // Fills season 4 with ids from 100 up to the limit. The 200 tried next must not be among them,
    // or it would be a replacement and be accepted.
    for (std::int64_t id = 100; id < 100 + Backend::Promos::kMaxListPromos; ++id)
        Admin("promo", {{"seasonIndex", 4}, {"promo", SeasonPromo(id)}});
    const auto [status, reply] = AdminRaw("promo", {{"seasonIndex", 4}, {"promo", SeasonPromo(200)}});
    EXPECT_EQ(status, 400);
    EXPECT_NE(reply.value("error", "").find("already"), std::string::npos) << reply;
    // Replacing one of them is no addition.
    json changed = SeasonPromo(100, 30);
    // The new cost in the reply shows that the replacement was really stored in the full list and
    // not just let through.
    EXPECT_EQ(Admin("promo", {{"seasonIndex", 4}, {"promo", changed}})["promo"]["purchaseCost"], 30);
    EXPECT_EQ(SeasonIds("MainGame", "4").size(), static_cast<std::size_t>(Backend::Promos::kMaxListPromos));
}

TEST_F(PromoServerTest, ThePromoFileSetsItsPromosAtEveryStartOrNoneAtAll) {
    // Two entries for different lists, an event slot and a season, so that both kinds are seen to
    // be set from the file.
    promoFile_ = json{{"promos", json::array({{{"global", "event"}, {"promo", GlobalPromo(80)}},
                                              {{"seasonIndex", 2}, {"promo", SeasonPromo(81)}}})}}
                     .dump();
    Restart();
    EXPECT_EQ(Global()["event"]["promoUniqueId"], 80);
    EXPECT_EQ(SeasonIds("MainGame", "2"), std::vector<std::int64_t>{81});
    // An admin's change lasts until the next start, which sets the file's promo again.
    json changed = SeasonPromo(81);
    changed["title"] = "Changed";
    Admin("promo", {{"seasonIndex", 2}, {"promo", changed}});
    Restart();
    // The title is the file's again: a promo in the file wins over the admin's change at each
    // start, where the built-in defaults are made once and then left alone.
    EXPECT_EQ(Season("MainGame", "2")["promos"][0]["title"], "Season pack 81");

    // One refused entry: the start fails with the entry and the reason, and nothing of the file is set.
    const json before = Admin("promos", json::object());
    // In the first two files entry 0 is good and entry 1 is not, so promos 90 and 92 would remain
    // if entries were stored one by one. Entries are counted from 0. An id may appear once in a
    // file, even for different seasons. The 20000 nested brackets must end in an ordinary refusal
    // and not exhaust the parser.
    for (const auto& [file, says] : std::vector<std::pair<std::string, std::string>>{
             {json{{"promos", json::array({{{"seasonIndex", 5}, {"promo", SeasonPromo(90)}},
                                           {{"seasonIndex", 5}, {"promo", SeasonPromo(91, -4)}}})}}
                  .dump(),
              "entry 1: \"purchaseCost\""},
             {json{{"promos", json::array({{{"seasonIndex", 5}, {"promo", SeasonPromo(92)}},
                                           {{"seasonIndex", 6}, {"promo", SeasonPromo(92)}}})}}
                  .dump(),
              "entry 1: an earlier entry"},
             {"{\"promos\": [", "not a JSON object"},
             {std::string(20000, '[') + std::string(20000, ']'), "not a JSON object"},
             {"[]", "not a JSON object"},
             {R"({"promo": []})", "unknown member"},
             {std::string(Backend::Promos::kMaxFileBytes + 1, ' '), "larger than"}}) {
        SCOPED_TRACE(says);
        promoFile_ = file;
        // A refused file makes the start itself throw, so Restart has to fail. Another type of
        // exception is not caught here and fails the test.
        try {
            Restart();
            ADD_FAILURE() << "the server started";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("the promo file is refused"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
        }
    }
    promoFile_.clear();
    // After a failed start there is no server to ask, so the list can be compared only now, once a
    // start without the refused file has succeeded.
    Restart();
    EXPECT_EQ(Admin("promos", json::object()), before);
}

// The program's --promo-file: a file it cannot take stops it and says why; a good one is served.
TEST(PromoFileProgramTest, TheProgramReadsItsPromoFileOrStopsWithTheReason) {
    // The process id in the name keeps test programs running at the same time apart; a folder left
    // by an earlier process with the same id is cleared first.
    const auto folder = std::filesystem::temp_directory_path() / ("promo-file-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto write = [&](const std::string& name, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this line, before
        // the program is started on the file. Binary mode writes the text byte for byte.
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    };
    const std::string keyFile = write("key", "program-key\n");
    // Starts the program with the given promo file and a log of its own, so the output of one case
    // is not searched for the message of another. Port 0 lets the system choose a free one. The
    // runs share one database file, so each has to end before the next begins.
    const auto run = [&](const std::string& name, const std::string& path) {
        const auto log = folder / (name + ".log");
        auto child = ProgramRuns::Spawn(
            {MOORFIELD_BACKEND_PROGRAM, "--port", "0", "--db", (folder / "backend.db").string(), "--key-file",
             keyFile, "--promo-file", path},
            log);
        return std::make_pair(child, log);
    };
    // The exit code tells the two kinds of failure apart: 2 when the file cannot be used at all,
    // being missing, empty or too large, and 1 when it was read but the server refused what it
    // says.
    for (const auto& [name, path, code, says] :
         std::vector<std::tuple<std::string, std::string, int, std::string>>{
             {"missing", (folder / "absent.json").string(), 2, "cannot read the promo file"},
             {"empty", write("empty.json", ""), 2, "is empty"},
             {"too large", write("large.json", std::string(Backend::Promos::kMaxFileBytes + 1, ' ')), 2,
              "larger"},
             {"refused", write("bad.json", R"({"promos": [{"seasonIndex": 1, "promo": {"title": "x"}}]})"), 1,
              "the promo file is refused: promo file entry 0"}}) {
        SCOPED_TRACE(name);
        auto [child, log] = run(name, path);
        const auto status = child.Wait(30);
        // A program that took the file and went on serving would not end within the wait and would
        // leave no status; the line below needs one.
        ASSERT_TRUE(status.has_value());
        // WIFEXITED comes first because an exit code means something only when the program ended
        // by itself; a crash by signal must not count as a refusal.
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == code) << *status;
        EXPECT_NE(ProgramRuns::ReadFile(log).find(says), std::string::npos) << ProgramRuns::ReadFile(log);
    }
    auto [child, log] =
        run("good",
            write("good.json",
                  json{{"promos", json::array({{{"seasonIndex", 9}, {"promo", SeasonPromo(95)}}})}}.dump()));
    // With a good file the program keeps running, so the test waits for its message and not for
    // its end. The count of 1 in the message matches the single entry.
    EXPECT_TRUE(ProgramRuns::WaitForOutput(child.pid, log, [](const std::string& text) {
        return text.find("the promo file set 1 promos") != std::string::npos;
    })) << ProgramRuns::ReadFile(log);
    // The program has to be told to stop. Waiting for it afterwards lets it finish with the
    // database and the log before their folder is removed.
    child.Signal(SIGTERM);
    child.Wait(30);
    std::filesystem::remove_all(folder);
}

}  // namespace

}  // namespace server_promos_test
