// Receipt verification on the server: a receipt signed with the store's key is
// granted once per order and its retry answers the same; another account's
// reuse, a refunded order and every hostile receipt are refused with a reason
// and record nothing; promo products answer their contents; the recorded
// orders survive a restart; the program refuses a store key file it cannot use
// and, started without one, says that it refuses every receipt.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "apps/backend/BackendFixture.h"
#include "apps/backend/Database.h"
#include "apps/backend/ProgramRuns.h"
#include "apps/backend/Receipts.h"
#include "apps/backend/StoreSigning.h"

namespace server_receipts_test {

namespace {

using BackendServerTesting::BackendServerTest;
using BackendServerTesting::StorePurchase;
using BackendServerTesting::StoreSigner;
using nlohmann::json;

// Runs the server with the public half of store_, so receipts signed by store_ are genuine and
// those of another signer are not. A test takes a session from SessionOf, posts receipts through
// Verify and then looks past the reply with RecordedOrders, which reads the server's database file
// directly. The inherited now_ is the server's clock in seconds; moving it forward is how a test
// lets time pass.
class ReceiptServerTest : public BackendServerTest {
protected:
    ReceiptServerTest() {
        // The base fixture's server has no store key, so the option is set first and the restart
        // then brings up a server that has it. Members are built before the constructor's body
        // runs, so store_ already has its key pair here.
        Configure([this](Backend::ServerOptions& options) { options.storeKey = store_.PublicKey(); });
        Restart();
    }

    // A session of the device (its first load makes the player).
    std::string SessionOf(const std::string& device) { return Load(device).value("sessionKey", ""); }

    // The general form, for requests whose parts may disagree. The remaining fields are the same
    // in each request, so a different answer comes from the device, the session, the receipt, the
    // sku or the transaction identifier.
    json Verify(const std::string& device, const std::string& session, const std::string& receipt,
                const std::string& sku, const std::string& transactionIdentifier) {
        return Post("verifyReceipt", Full(device, session,
                                          {{"receipt", receipt},
                                           {"sku", sku},
                                           {"productIdentifier", "store-card-1"},
                                           {"transactionIdentifier", transactionIdentifier},
                                           {"payload", R"({"itemAmount":"100","promoUniqueId":null})"},
                                           {"level", "7"}}));
    }
    // Signs the purchase and takes the sku and the transaction identifier from it too, so the
    // three agree with each other.
    json Verify(const std::string& device, const std::string& session, const StorePurchase& purchase) {
        return Verify(device, session, store_.Receipt(purchase), purchase.productId, purchase.orderId);
    }

    // Opens a reader connection of its own for each count, beside the running server. A query
    // without a value gives -1, which matches no expected count. Subscriptions are kept in another
    // table and are not counted here.
    std::int64_t RecordedOrders() {
        Backend::Database db(databasePath(), Backend::Database::Role::Reader);
        return db.QueryInt("SELECT COUNT(*) FROM store_transactions").value_or(-1);
    }

    // A reply without the parts that change from one answer to the next.
    static json Steady(json reply) {
        // serverTime follows the clock and differs between two otherwise equal answers. The reply
        // is taken by value, so the caller's copy keeps its field.
        reply.erase("serverTime");
        return reply;
    }

    // Each test object has its own signer, and it lives as long as the fixture, so receipts made
    // before and after a Restart carry the same key's signature.
    StoreSigner store_;
};

TEST_F(ReceiptServerTest, AGoodReceiptIsGrantedOnceAndItsRetryAnswersTheSame) {
    const std::string session = SessionOf("device-a");
    // A default purchase is a complete, valid one. Tests change single fields of it to get another
    // order or product.
    const StorePurchase purchase;
    const json first = Verify("device-a", session, purchase);
    EXPECT_EQ(first["success"], 1);
    // Checked first because get<bool>() throws on a value of another type, and a 1 or a "true"
    // would not do here.
    ASSERT_TRUE(first["verified"].is_boolean()) << first;
    EXPECT_TRUE(first["verified"].get<bool>());
    EXPECT_FALSE(first.contains("reason")) << first;
    // Not a promo product: no product type, no contents.
    EXPECT_FALSE(first.contains("productType"));
    EXPECT_FALSE(first.contains("contentsList"));
    EXPECT_EQ(first["serverTime"], Backend::FormatServerDate(now_));
    EXPECT_EQ(RecordedOrders(), 1);

    // Moves the clock by 90 seconds, so a retry that merely replayed the stored reply would show
    // the old serverTime. The new time with the rest unchanged shows that only the time is made
    // afresh.
    now_ += 90;
    const json retry = Verify("device-a", session, purchase);
    EXPECT_EQ(Steady(retry), Steady(first));
    EXPECT_EQ(retry["serverTime"], Backend::FormatServerDate(now_));
    // Still one row: the retry found the recorded order and added no second one.
    EXPECT_EQ(RecordedOrders(), 1);

    // Looks at the row itself, since the reply does not show what was stored for a later refund or
    // reuse.
    Backend::Database db(databasePath(), Backend::Database::Role::Reader);
    const auto rows =
        db.Query("SELECT product_id, purchase_time, refunded FROM store_transactions WHERE order_id = ?",
                 {purchase.orderId});
    // Must stop the test when no row is found, as the next lines read rows[0].
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::get<std::string>(rows[0][0]), purchase.productId);
    // Stored exactly as the receipt states it, in milliseconds. std::get throws if the column
    // holds another type, so the type is checked along with the value.
    EXPECT_EQ(std::get<std::int64_t>(rows[0][1]), purchase.purchaseTime);
    EXPECT_EQ(std::get<std::int64_t>(rows[0][2]), 0);
}

TEST_F(ReceiptServerTest, AnotherAccountCannotReuseAnOrder) {
    const StorePurchase purchase;
    const std::string sessionA = SessionOf("device-a");
    ASSERT_EQ(Verify("device-a", sessionA, purchase)["verified"], true);

    // A refused receipt is still a request that was answered: "success" stays 1, and the refusal
    // is in "verified" and "reason". The receipt is the very one that device-a was granted, so its
    // signature is good and the account alone makes the difference.
    const json reuse = Verify("device-b", SessionOf("device-b"), purchase);
    EXPECT_EQ(reuse["success"], 1);
    EXPECT_EQ(reuse["verified"], false);
    EXPECT_NE(reuse.value("reason", "").find("another account"), std::string::npos) << reuse;
    // The order stays the first account's.
    EXPECT_EQ(Verify("device-a", sessionA, purchase)["verified"], true);
    // The refused reuse left no row of its own.
    EXPECT_EQ(RecordedOrders(), 1);
}

TEST_F(ReceiptServerTest, ARefundTurnsTheNextAnswerIntoRefund) {
    const StorePurchase purchase;
    // Differs from the first purchase in its order id alone, so the test can tell a refund of one
    // order from a refund of the product or of the account.
    StorePurchase other;
    other.orderId = "MF.9999-0000";
    const std::string session = SessionOf("device-a");
    ASSERT_EQ(Verify("device-a", session, purchase)["verified"], true);
    ASSERT_EQ(Verify("device-a", session, other)["verified"], true);

    // The admin names the order by the id that the receipt carried and the server recorded.
    EXPECT_EQ(Admin("refund", {{"transactionId", purchase.orderId}})["ok"], true);
    const json refunded = Verify("device-a", session, purchase);
    EXPECT_EQ(refunded["success"], 1);
    EXPECT_EQ(refunded["verified"], false);
    EXPECT_EQ(refunded.value("reason", ""), "refund");
    // Only that order.
    EXPECT_EQ(Verify("device-a", session, other)["verified"], true);

    // An order the server never granted cannot be refunded, and the refusal says so.
    httplib::Client client("127.0.0.1", port_);
    // Posts directly because both the HTTP status and the text of the refusal are checked.
    const auto unknown =
        client.Post("/admin/refund", httplib::Headers{{"X-Admin-Key", BackendServerTesting::kAdminKey}},
                    json{{"transactionId", "MF.never-sold"}}.dump(), "application/json");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 400);
    // The reason repeats the unknown id, so the admin can see which order was meant.
    EXPECT_NE(unknown->body.find("MF.never-sold"), std::string::npos) << unknown->body;
    // An id that is a number and not a text must be answered with 400 as well, like any other bad
    // request.
    const auto untyped =
        client.Post("/admin/refund", httplib::Headers{{"X-Admin-Key", BackendServerTesting::kAdminKey}},
                    json{{"transactionId", 5}}.dump(), "application/json");
    ASSERT_TRUE(untyped);
    EXPECT_EQ(untyped->status, 400);
}

// One hostile request: the receipt, the sku and the transaction identifier it goes with.
struct Hostile {
    // Shown by SCOPED_TRACE when a check of this case fails.
    std::string name;
    // What the refusal's reason says.
    std::string says;
    // Fills in the request through its references. The receipt arrives empty and must be set; the
    // sku and the transaction identifier arrive as the good purchase's, so a case touches them
    // only when they are what it is about.
    std::function<void(const StoreSigner& store, const StoreSigner& stranger, std::string& receipt,
                       std::string& sku, std::string& transactionIdentifier)>
        make;
};

// Changes the first occurrence only and returns the text as it was when there is none: "a-b-b"
// with "b" replaced by "c" gives "a-c-b". A search that missed would leave a genuine receipt,
// which the server accepts, so the hostile case would fail loudly and not pass by accident.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// A receipt whose signed text the test writes itself, signed with the store's key.
std::string SignedReceipt(const StoreSigner& store, const std::string& signedText) {
    // The signature is made over exactly the text given, so it holds even when that text is
    // malformed. A refusal must then come from a check other than the signature's.
    return StoreSigner::ReceiptText(
        StorePurchase{},
        StoreSigner::PayloadText(signedText, Backend::Receipts::EncodeBase64(store.Signature(signedText))));
}

// Each case spoils one thing and names the fragment of the reason it expects, which tells which
// check refused it. Without the fragment, a case could pass because some other check failed first.
TEST_F(ReceiptServerTest, HostileReceiptsAreRefusedAndRecordNothing) {
    const StorePurchase good;
    const std::string goodReceipt = store_.Receipt(good);
    const std::string signedText = StoreSigner::SignedText(good);
    const std::string signature = Backend::Receipts::EncodeBase64(store_.Signature(signedText));
    // Puts an altered text beside the signature of the unaltered one, as when a receipt is edited
    // after signing.
    const auto withSigned = [&](const std::string& text) {
        return StoreSigner::ReceiptText(good, StoreSigner::PayloadText(text, signature));
    };
    // The opposite: the genuine text with another signature. An Ed25519 signature is 64 bytes, so
    // 88 base64 characters ending in "==". Its first 44 characters are still proper base64, for 33
    // bytes, and fail as a signature; without the last 2 characters, 86 are left, which is not a
    // multiple of 4, and the decoding itself fails.
    const auto withSignature = [&](const std::string& base64) {
        return StoreSigner::ReceiptText(good, StoreSigner::PayloadText(signedText, base64));
    };
    // Changes the parsed purchase and signs the result again. The signature holds, so these cases
    // reach the checks on size, field types and missing fields. The oversize one adds 17 * 1024 =
    // 17408 characters, which alone is over the cap of 16384.
    const auto innerWith = [&](const std::function<void(json&)>& change) {
        json inner = json::parse(signedText);
        change(inner);
        return SignedReceipt(store_, inner.dump());
    };
    const auto set = [](std::string& slot, std::string value) { slot = std::move(value); };

    // The cases run in this order against one server and one account, so none may depend on a
    // record left by another.
    std::vector<Hostile> cases = {
        {"signed with another key", "not the store's",
         [&](const StoreSigner&, const StoreSigner& stranger, std::string& r, std::string&, std::string&) {
             set(r, stranger.Receipt(good));
         }},
        {"json altered after signing", "not the store's",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             set(r, withSigned(Replace(signedText, good.purchaseToken, "token-of-another")));
         }},
        {"product id altered to another after signing", "not the store's",
         [&](auto&, auto&, std::string& r, std::string& sku, auto&) {
             set(r, withSigned(Replace(signedText, good.productId, "zoltcoins_pack_9")));
             set(sku, "zoltcoins_pack_9");
         }},
        {"signature of another purchase", "not the store's",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             // The signature taken from this copy is truly the store's, but for a text with
             // another order id. It shows that a valid signature cannot be moved to a different
             // purchase.
             StorePurchase other = good;
             other.orderId = "MF.other";
             set(r, withSignature(
                        Backend::Receipts::EncodeBase64(store_.Signature(StoreSigner::SignedText(other)))));
         }},
        {"genuine receipt under another sku", "another product",
         [&](auto&, auto&, std::string& r, std::string& sku, auto&) {
             set(r, goodReceipt);
             set(sku, "zoltcoins_pack_9");
         }},
        {"transaction identifier of another order", "not the transaction identifier",
         [&](auto&, auto&, std::string& r, auto&, std::string& t) {
             set(r, goodReceipt);
             set(t, "MF.other");
         }},
        {"empty receipt", "receipt is not a flat JSON object",
         [&](auto&, auto&, std::string& r, auto&, auto&) { set(r, ""); }},
        {"truncated to 1 byte", "receipt is not a flat JSON object",
         [&](auto&, auto&, std::string& r, auto&, auto&) { set(r, goodReceipt.substr(0, 1)); }},
        {"truncated to half", "receipt is not a flat JSON object",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             set(r, goodReceipt.substr(0, goodReceipt.size() / 2));
         }},
        {"truncated by 1 byte", "receipt is not a flat JSON object",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             set(r, goodReceipt.substr(0, goodReceipt.size() - 1));
         }},
        {"signature truncated", "not the store's",
         [&](auto&, auto&, std::string& r, auto&, auto&) { set(r, withSignature(signature.substr(0, 44))); }},
        {"signed json truncated and signed again", "\"json\" is not a flat JSON object",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             set(r, SignedReceipt(store_, signedText.substr(0, signedText.size() - 1)));
         }},
        {"over the size cap, though signed", "over 16384 bytes",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             set(r, innerWith([](json& inner) { inner["developerPayload"] = std::string(17 * 1024, 'x'); }));
         }},
        {"purchaseTime as a text", "\"purchaseTime\"",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             set(r,
                 innerWith([&](json& inner) { inner["purchaseTime"] = std::to_string(good.purchaseTime); }));
         }},
        {"negative purchaseTime", "\"purchaseTime\"",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             set(r, innerWith([](json& inner) { inner["purchaseTime"] = -1; }));
         }},
        {"orderId as a number", "\"json\" lacks",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             set(r, innerWith([](json& inner) { inner["orderId"] = 1111; }));
         }},
        {"Payload as a number", "receipt lacks",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             set(r, json{{"Store", good.store}, {"TransactionID", good.storeTransactionId}, {"Payload", 5}}
                        .dump());
         }},
        {"Payload as an object", "receipt is not a flat JSON object",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             set(r, json{{"Store", good.store},
                         {"TransactionID", good.storeTransactionId},
                         {"Payload", json::parse(StoreSigner::PayloadText(signedText, signature))}}
                        .dump());
         }},
        {"receipt as an array", "receipt is not a flat JSON object",
         [&](auto&, auto&, std::string& r, auto&, auto&) { set(r, json::array({goodReceipt}).dump()); }},
        {"no Payload", "receipt lacks",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             set(r, json{{"Store", good.store}, {"TransactionID", good.storeTransactionId}}.dump());
         }},
        {"no Store", "receipt lacks",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             // The outer object is not covered by the signature, so a field can be dropped from it
             // while the signed part stays genuine.
             json receipt = json::parse(goodReceipt);
             receipt.erase("Store");
             set(r, receipt.dump());
         }},
        {"no signature", "\"Payload\" lacks",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             set(r, StoreSigner::ReceiptText(good, json{{"json", signedText}}.dump()));
         }},
        {"no json", "\"Payload\" lacks",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             set(r, StoreSigner::ReceiptText(good, json{{"signature", signature}}.dump()));
         }},
        {"no orderId", "\"json\" lacks",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             set(r, innerWith([](json& inner) { inner.erase("orderId"); }));
         }},
        {"no purchaseToken", "\"json\" lacks",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             set(r, innerWith([](json& inner) { inner.erase("purchaseToken"); }));
         }},
        {"no productId", "\"json\" lacks",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             set(r, innerWith([](json& inner) { inner.erase("productId"); }));
         }},
        {"signature not base64", "not base64",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             set(r, withSignature(Replace(signature, signature.substr(0, 4), "!@#$")));
         }},
        {"signature without its padding", "not base64",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             set(r, withSignature(signature.substr(0, signature.size() - 2)));
         }},
        {"signature with a line break", "not base64",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             set(r, withSignature(signature.substr(0, 40) + "\n" + signature.substr(40)));
         }},
        {"signed json nests deeper than the form", "\"json\" is not a flat JSON object",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             set(r, innerWith([](json& inner) { inner["extra"] = json{{"deeper", json::array({1})}}; }));
         }},
        {"receipt nests deeper than the form", "receipt is not a flat JSON object",
         [&](auto&, auto&, std::string& r, auto&, auto&) {
             json receipt = json::parse(goodReceipt);
             // Adds [[[]]] as an extra member beside an untouched Payload, so the nesting is the
             // one thing wrong with the receipt.
             receipt["Extra"] = json::array({json::array({json::array()})});
             set(r, receipt.dump());
         }},
    };

    // A second signer with a key of its own, which the server was never given.
    const StoreSigner stranger;
    const std::string session = SessionOf("device-a");
    for (const auto& hostile : cases) {
        SCOPED_TRACE(hostile.name);
        // The matching sku and transaction identifier are put back for each case, so changes made
        // by one do not carry over to the next.
        std::string receipt, sku = good.productId, transactionIdentifier = good.orderId;
        hostile.make(store_, stranger, receipt, sku, transactionIdentifier);
        const json reply = Verify("device-a", session, receipt, sku, transactionIdentifier);
        // The request itself is well formed in each case, so the route reports success and refuses
        // the receipt in "verified".
        EXPECT_EQ(reply["success"], 1) << reply;
        EXPECT_EQ(reply["verified"], false) << reply;
        EXPECT_NE(reply.value("reason", "").find(hostile.says), std::string::npos) << reply;
        EXPECT_FALSE(reply.contains("contentsList")) << reply;
        // Counted inside the loop, so that a refusal which still recorded an order is reported
        // under the name of its case.
        EXPECT_EQ(RecordedOrders(), 0);
    }
    // The receipt every case was made from is good.
    EXPECT_EQ(Verify("device-a", session, good)["verified"], true);
}

TEST_F(ReceiptServerTest, APromoProductAnswersItsContents) {
    // Two kinds of reward, to be given back in this order and with these fields unchanged.
    const json contents = json::array({{{"rewardType", "HardCurrency"},
                                        {"cardType", "None"},
                                        {"gameType", "main"},
                                        {"dataId", "zoltCoins"},
                                        {"displayName", "ZoltCoins"},
                                        {"count", 120}},
                                       {{"rewardType", "Card"},
                                        {"cardType", "Character"},
                                        {"gameType", "main"},
                                        {"dataId", "baker"},
                                        {"displayName", "Baker Bell"},
                                        {"count", 5}}});
    {
        // Writes to the database file while the server runs; the server uses the new promo without
        // a restart. The block closes this connection before the first request is sent.
        Backend::Database writer(databasePath());
        Backend::Receipts::SetPromo(writer, "promo_pack_1", "main", contents);
        // The contents must be an array of objects. A text inside the array and, below, an object
        // in place of the array are both refused by an exception.
        EXPECT_THROW(Backend::Receipts::SetPromo(writer, "promo_pack_2", "main", json::array({"coins"})),
                     std::invalid_argument);
        EXPECT_THROW(Backend::Receipts::SetPromo(writer, "promo_pack_2", "main", json::object()),
                     std::invalid_argument);
    }
    StorePurchase purchase;
    // The product id is what ties the purchase to the promo table; the receipt itself says nothing
    // about contents.
    purchase.productId = "promo_pack_1";
    const std::string session = SessionOf("device-a");
    const json reply = Verify("device-a", session, purchase);
    EXPECT_EQ(reply["verified"], true);
    EXPECT_EQ(reply["productType"], "promo");
    EXPECT_EQ(reply["gameType"], "main");
    // Compares the whole array, so a dropped field or a changed order of the rewards fails too.
    EXPECT_EQ(reply["contentsList"], contents);

    // The retry answers what the purchase was granted, whatever the table says now.
    {
        Backend::Database writer(databasePath());
        // Empties the promo's contents, which is allowed: an empty array passes where an empty
        // object throws. If the retry's answer were built from this table, its contentsList would
        // now be empty.
        Backend::Receipts::SetPromo(writer, "promo_pack_1", "main", json::array());
    }
    EXPECT_EQ(Steady(Verify("device-a", session, purchase)), Steady(reply));
}

TEST_F(ReceiptServerTest, TheRemoteProductListIsThePromoProductsTheServerSells) {
    const std::string session = SessionOf("device-a");
    // Checks the shape of the reply on each call and hands back only the product ids, so the
    // comparisons below are about the list alone.
    const auto list = [&] {
        const json reply = Post("getRemoteStoreProductSettings", Full("device-a", session, {}));
        EXPECT_EQ(reply["success"], 1);
        EXPECT_TRUE(reply["productIdsAndSKUs"].is_object());
        EXPECT_TRUE(reply["enabledWappierCountries"].is_array());
        return reply["productIdList"];
    };
    // The first start's global promo is sold through the app store.
    EXPECT_EQ(list(), json::array({"promo_spring_market_pack"}));
    {
        Backend::Database writer(databasePath());
        // Written in the order 2, 1 and with two game types. The list must still come back sorted
        // by product id and hold both, next to the one that was there from the start.
        Backend::Receipts::SetPromo(writer, "promo_pack_2", "event", json::array());
        Backend::Receipts::SetPromo(writer, "promo_pack_1", "main", json::array());
    }
    EXPECT_EQ(list(), json::array({"promo_pack_1", "promo_pack_2", "promo_spring_market_pack"}));
}

TEST_F(ReceiptServerTest, RecordedOrdersSurviveARestart) {
    const StorePurchase purchase;
    // Kept whole, to be compared with the answer after the restart.
    const json first = Verify("device-a", SessionOf("device-a"), purchase);
    ASSERT_EQ(first["verified"], true);
    Restart();
    EXPECT_EQ(RecordedOrders(), 1);
    // Takes a session anew from the restarted server, as a device does when it loads again.
    const std::string session = SessionOf("device-a");
    // The full answer comes back from the database, without a second grant.
    EXPECT_EQ(Steady(Verify("device-a", session, purchase)), Steady(first));
    // The link between the order and its account was stored as well, so another account is still
    // turned away.
    EXPECT_EQ(Verify("device-b", SessionOf("device-b"), purchase)["verified"], false);
    EXPECT_EQ(Admin("refund", {{"transactionId", purchase.orderId}})["ok"], true);
    // A second restart, now with the refund on record, shows that the refunded state is stored and
    // not just held in memory.
    Restart();
    EXPECT_EQ(Verify("device-a", SessionOf("device-a"), purchase)["reason"], "refund");
}

TEST_F(ReceiptServerTest, TheRouteNeedsASessionAndItsFields) {
    // A good purchase, so the refusals below can only be about the request around it.
    const StorePurchase purchase;
    // No session: the session error, nothing recorded.
    SessionOf("device-a");
    // device-a already has an account at this point, so the made-up session key is the one thing
    // wrong.
    EXPECT_EQ(Verify("device-a", "not-a-session", purchase)["error"], "INVALID_SESSION_KEY");
    // A missing field: the missing-parameters error form.
    const json missing =
        Post("verifyReceipt", Full("device-a", SessionOf("device-a"),
                                   {{"receipt", store_.Receipt(purchase)}, {"sku", purchase.productId}}));
    // Here "success" is 0, unlike for a refused receipt: the request was incomplete, so no receipt
    // was judged. The receipt and sku sent are good ones, and the other fields are left out.
    EXPECT_EQ(missing["success"], 0);
    EXPECT_EQ(missing["error"], "MISSING_PARAMETERS");
    EXPECT_EQ(RecordedOrders(), 0);
}

// Uses the base fixture and not ReceiptServerTest, because the latter's constructor would give the
// server a key.
TEST_F(BackendServerTest, WithoutAStoreKeyEveryReceiptIsRefused) {
    const StoreSigner store;
    const StorePurchase purchase;
    const std::string session = Load("device-a").value("sessionKey", "");
    // The receipt is properly signed and agrees with its fields, so the missing key is the only
    // ground for refusing it.
    const json reply = Post("verifyReceipt", Full("device-a", session,
                                                  {{"receipt", store.Receipt(purchase)},
                                                   {"sku", purchase.productId},
                                                   {"productIdentifier", "store-card-1"},
                                                   {"transactionIdentifier", purchase.orderId},
                                                   {"payload", "{}"},
                                                   {"level", "1"}}));
    // The route still answers in its usual form, with a reason, and does not fail as a request.
    EXPECT_EQ(reply["success"], 1);
    EXPECT_EQ(reply["verified"], false);
    EXPECT_NE(reply.value("reason", "").find("no store key"), std::string::npos) << reply;
}

TEST(StoreKeyTest, OnlyAnEd25519PublicKeyReads) {
    const StoreSigner store;
    // FromPem writes its reason here when it refuses a text. The same string serves the whole
    // test.
    std::string problem;
    EXPECT_TRUE(Backend::Receipts::StoreKey::FromPem(store.PublicPem(), problem)) << problem;

    // An X25519 key is a 25519 key too, but not one that signs.
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
        EVP_PKEY_CTX_new_id(EVP_PKEY_X25519, nullptr), &EVP_PKEY_CTX_free);
    // The key generation allocates the key and leaves it to the caller, so it is freed by hand
    // once its PEM text has been written to the memory BIO.
    EVP_PKEY* exchange = nullptr;
    ASSERT_TRUE(context && EVP_PKEY_keygen_init(context.get()) == 1 &&
                EVP_PKEY_keygen(context.get(), &exchange) == 1);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_PUBKEY(bio.get(), exchange);
    EVP_PKEY_free(exchange);
    char* data = nullptr;
    const std::string exchangePem(data, static_cast<std::size_t>(BIO_get_mem_data(bio.get(), &data)));

    const std::string pem = store.PublicPem();
    // The X25519 text is a well-formed PEM public key, so it gets past the reading and is refused
    // for its type. The oversize text begins with a good key and adds kMaxKeyFileBytes line
    // breaks, so only its length is wrong. The text cut in half lacks its closing line.
    for (const auto& [name, text, says] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"empty", "", "not a PEM public key"},
             {"not PEM", "ed25519 please", "not a PEM public key"},
             {"cut short", pem.substr(0, pem.size() / 2), "not a PEM public key"},
             {"X25519", exchangePem, "not an Ed25519"},
             {"too large", pem + std::string(Backend::Receipts::kMaxKeyFileBytes, '\n'), "over"}}) {
        SCOPED_TRACE(name);
        // Cleared each time, so that a message left by the case before cannot satisfy the search
        // below.
        problem.clear();
        EXPECT_FALSE(Backend::Receipts::StoreKey::FromPem(text, problem));
        EXPECT_NE(problem.find(says), std::string::npos) << problem;
    }
}

// --- subscriptions -------------------------------------------------------------

// A subscription's receipt whose current period ends `secondsLeft` after the server's now.
StorePurchase Subscription(std::int64_t now, std::int64_t secondsLeft,
                           const std::string& order = "MF.SUB-1") {
    // Takes seconds and writes milliseconds, the unit in which receipts state their times. The
    // purchase lies an hour before `now`. A negative secondsLeft gives a period that is already
    // over: -60 ended a minute ago.
    StorePurchase purchase;
    purchase.orderId = order;
    purchase.productId = "subscription_repeater_weekly";
    purchase.purchaseTime = (now - 3600) * 1000;
    purchase.expiryTime = (now + secondsLeft) * 1000;
    return purchase;
}

// The counterpart of RecordedOrders for the table of subscriptions, again with -1 when there is no
// value. It stands outside the fixture, so it is given the path.
std::int64_t RecordedSubscriptions(const std::string& path) {
    Backend::Database db(path, Backend::Database::Role::Reader);
    return db.QueryInt("SELECT COUNT(*) FROM store_subscriptions").value_or(-1);
}

TEST_F(ReceiptServerTest, AnActiveSubscriptionIsVerifiedGrantsNothingAndStatesItsPeriod) {
    // A week is left, so the server's clock is well inside the period.
    const StorePurchase purchase = Subscription(now_, 7 * 24 * 3600);
    const json reply = Verify("device-a", SessionOf("device-a"), purchase);
    EXPECT_EQ(reply["success"], 1);
    EXPECT_EQ(reply["verified"], true) << reply;
    EXPECT_EQ(reply["productType"], "subscription");
    // The reply repeats the end of the period as the receipt states it, in milliseconds, not
    // converted to the server's seconds.
    EXPECT_EQ(reply["expiryTime"], *purchase.expiryTime);
    EXPECT_EQ(reply["autoRenewing"], true);
    EXPECT_FALSE(reply.contains("contentsList")) << "a subscription grants nothing here";
    EXPECT_FALSE(reply.contains("credits"));
    // Subscriptions go into a table of their own, so the rule that binds an order to one account
    // does not reach them.
    EXPECT_EQ(RecordedOrders(), 0) << "not an order granted once";
    EXPECT_EQ(RecordedSubscriptions(databasePath()), 1);
}

TEST_F(ReceiptServerTest, ASubscriptionIsAcceptedAgainFromAnyAccountWhileActiveAndRefusedExpiredAfter) {
    // One hour is left. The restores below happen ten minutes later, still within it.
    const StorePurchase purchase = Subscription(now_, 3600);
    const std::string sessionA = SessionOf("device-a");
    ASSERT_EQ(Verify("device-a", sessionA, purchase)["verified"], true);
    // A restore on the same device, then on a fresh device with a new game account.
    now_ += 600;
    // Repeating a subscription is accepted as a fresh verification each time, where a pack's retry
    // repeats its first grant.
    EXPECT_EQ(Verify("device-a", sessionA, purchase)["verified"], true);
    const std::string sessionB = SessionOf("device-b");
    // Another account sends the same receipt and is accepted, which for a pack would be refused as
    // another account's order.
    const json restored = Verify("device-b", sessionB, purchase);
    EXPECT_EQ(restored["verified"], true) << restored;
    EXPECT_EQ(RecordedSubscriptions(databasePath()), 1) << "one subscription, however often verified";
    {
        Backend::Database db(databasePath(), Backend::Database::Role::Reader);
        // The single row remembers the first and the latest account and counts the verifications.
        // Three were made so far: two by device-a and one by device-b. The count must be read
        // before the loop below, which adds more.
        const auto rows =
            db.Query("SELECT first_uid, last_uid, verifications FROM store_subscriptions WHERE order_id = ?",
                     {purchase.orderId});
        ASSERT_EQ(rows.size(), 1u);
        // The first account is device-a and the latest is device-b, so the two ids must differ.
        EXPECT_NE(std::get<std::int64_t>(rows[0][0]), std::get<std::int64_t>(rows[0][1]));
        EXPECT_EQ(std::get<std::int64_t>(rows[0][2]), 3);
    }

    // Its period ends by the server's clock: every account is refused, with the reason.
    struct Step {
        std::int64_t now;
        bool verified;
    };
    // From the receipt's milliseconds to the seconds that now_ counts in.
    const std::int64_t end = *purchase.expiryTime / 1000;
    // The end itself no longer belongs to the period: one second before it the receipt is
    // accepted, at the exact second it is refused, and a day later it still is.
    for (const auto& step : {Step{end - 1, true}, Step{end, false}, Step{end + 86400, false}}) {
        // Shows the distance from the end in a failure message: -1, 0 or 86400.
        SCOPED_TRACE(step.now - end);
        // Sets the server's clock outright. The steps go forward in time, so the clock does not
        // run backwards.
        now_ = step.now;
        for (const std::string device : {"device-a", "device-b"}) {
            const json reply = Verify(device, SessionOf(device), purchase);
            EXPECT_EQ(reply["success"], 1);
            EXPECT_EQ(reply["verified"], step.verified) << reply;
            if (!step.verified) {
                // The word alone, the same for both accounts, so whoever restores late gets the
                // same answer.
                EXPECT_EQ(reply.value("reason", ""), "expired");
            }
        }
    }
    // The renewal's receipt states a later end and is accepted again.
    StorePurchase renewed = purchase;
    // now_ stands a day past the old end here, so a week from now_ is a new period. The order id
    // stays the same, which shows that an expired subscription is not refused for good once a
    // later end is signed.
    renewed.expiryTime = (now_ + 7 * 24 * 3600) * 1000;
    EXPECT_EQ(Verify("device-b", SessionOf("device-b"), renewed)["verified"], true);
}

TEST_F(ReceiptServerTest, ATamperedSubscriptionReceiptIsRefusedAndRecordsNothing) {
    // Ended a minute ago, so the server refuses it even when its receipt is genuine; the forgery
    // below tries to get round that.
    const StorePurchase expired = Subscription(now_, -60);
    const std::string session = SessionOf("device-a");
    // A later end written into an expired one's signed text: the signature no longer holds.
    const std::string signedText = StoreSigner::SignedText(expired);
    const std::string signature = Backend::Receipts::EncodeBase64(store_.Signature(signedText));
    // Written in milliseconds like the value it replaces, one day after the server's now.
    const std::string later = std::to_string((now_ + 86400) * 1000);
    std::string forgedText = signedText;
    const std::string old = std::to_string(*expired.expiryTime);
    // Replaces the digits of the end in place. They differ from those of the purchase time, an
    // hour before now. If they were not found, replace would throw std::out_of_range, so the test
    // cannot go on with an unaltered text.
    forgedText.replace(forgedText.find(old), old.size(), later);
    const std::string forged =
        StoreSigner::ReceiptText(expired, StoreSigner::PayloadText(forgedText, signature));
    json reply = Verify("device-a", session, forged, expired.productId, expired.orderId);
    EXPECT_EQ(reply["verified"], false);
    // The reason is the signature and not "expired": the new end was not believed.
    EXPECT_NE(reply.value("reason", "").find("not the store's"), std::string::npos) << reply;

    // Signed, but its subscription state does not read.
    for (const auto& [name, change] : std::vector<std::pair<std::string, std::function<void(json&)>>>{
             {"no expiry", [](json& j) { j.erase("expiryTime"); }},
             {"an expiry as text", [](json& j) { j["expiryTime"] = "next week"; }},
             {"a negative expiry", [](json& j) { j["expiryTime"] = -5; }},
             {"an expiry beyond 64 bits", [](json& j) { j["expiryTime"] = 18446744073709551615ull; }},
             {"a fractional expiry", [](json& j) { j["expiryTime"] = 1.5e12; }},
             {"auto-renew as a number", [](json& j) { j["autoRenewing"] = 1; }},
             {"a product type that is no text", [](json& j) { j["productType"] = 7; }}}) {
        SCOPED_TRACE(name);
        // Starts from a subscription with an hour left, which would be accepted as it stands, so
        // each refusal is due to the one change. 18446744073709551615 is 2^64 - 1, too large for a
        // signed 64-bit number; 1.5e12 has a whole value but is written as a floating-point
        // number, and that is refused too.
        json inner = json::parse(StoreSigner::SignedText(Subscription(now_, 3600)));
        change(inner);
        // The sku and the order id are the ones Subscription sets, so the receipt agrees with the
        // request and those comparisons cannot be what refuses it.
        reply = Verify("device-a", session, SignedReceipt(store_, inner.dump()),
                       "subscription_repeater_weekly", "MF.SUB-1");
        EXPECT_EQ(reply["verified"], false) << reply;
        // The reasons differ from case to case, so it is only required that one is given.
        EXPECT_FALSE(reply.value("reason", "").empty());
    }
    // The same purchase with its genuine signature is refused for its date. It is not recorded
    // either, as the counts below show: a subscription that was already over when first seen
    // leaves no row.
    EXPECT_EQ(Verify("device-a", session, expired)["reason"], "expired");
    EXPECT_EQ(RecordedSubscriptions(databasePath()), 0);
    EXPECT_EQ(RecordedOrders(), 0);
}

TEST_F(ReceiptServerTest, ARefundedSubscriptionIsRefusedAndConsumablesKeepTheirOnceRule) {
    // A day is left, so a refusal must come from the refund and not from the end of the period.
    const StorePurchase subscription = Subscription(now_, 86400);
    const std::string session = SessionOf("device-a");
    ASSERT_EQ(Verify("device-a", session, subscription)["verified"], true);
    // The same admin action serves packs and subscriptions, though they are recorded in different
    // tables.
    EXPECT_EQ(Admin("refund", {{"transactionId", subscription.orderId}})["ok"], true);
    // Asked from an account that had not used it before: the refund holds for the subscription,
    // not just for the account that first verified it.
    EXPECT_EQ(Verify("device-b", SessionOf("device-b"), subscription)["reason"], "refund");
    // A consumable's order is still granted to one account only.
    const StorePurchase pack;
    // The same account whose subscription was refunded can still buy a pack.
    ASSERT_EQ(Verify("device-a", session, pack)["verified"], true);
    const json reuse = Verify("device-b", SessionOf("device-b"), pack);
    EXPECT_EQ(reuse["verified"], false);
    EXPECT_NE(reuse.value("reason", "").find("another account"), std::string::npos) << reuse;
}

TEST(StoreKeyTest, Base64IsReadStrictly) {
    // The explicit length keeps the leading zero byte, at which a plain C string would end.
    const std::string bytes = std::string("\x00\xff\x10 receipt", 10);
    // Lengths 0 to 10 cover the three forms of padding: none, as for 3 bytes, "==" as for 1 byte
    // and "=" as for 2. Length 0 must decode to an empty string, which is not the same as a
    // failure.
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        const std::string part = bytes.substr(0, length);
        EXPECT_EQ(Backend::Receipts::DecodeBase64(Backend::Receipts::EncodeBase64(part)), part) << length;
    }
    // "QQ==" would be right, and the list departs from it: padding missing, short, excessive or
    // followed by more text, and a space or line break inside. "QR==" is subtler: one byte uses
    // only 8 of the 12 bits in "QR", and the 4 left over are 0001 where they must be zero. "-_8="
    // uses the alphabet for URLs.
    for (const std::string bad : {"QQ", "QQ=", "Q===", "QQ==QQ==", "QR==", "QQ=A", "Q Q=", "QQ\n==", "-_8="})
        EXPECT_FALSE(Backend::Receipts::DecodeBase64(bad)) << bad;
}

// The program's --store-key-file: a file it cannot use stops it with status 2 and says why.
TEST(StoreKeyProgramTest, AKeyFileItCannotUseStopsTheProgram) {
    // The process id in the name keeps test runs at the same time apart. A folder left by an
    // earlier process with the same id is removed first.
    const auto folder = std::filesystem::temp_directory_path() / ("store-key-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Writes the file and returns its path. The stream is a temporary that closes at the end of
    // its statement, so the text is on disk before the path reaches the program.
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    };
    // A usable key file for the program's other option, given in each run, so that only the store
    // key file can be what stops it.
    const std::string keyFile = write("key", "program-key\n");
    const StoreSigner store;
    // absent.pem is never written. The large file is 65536 letters.
    for (const auto& [name, path, says] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"missing", (folder / "absent.pem").string(), "cannot read the store key file"},
             {"not a key", write("text.pem", "hello"), "not a PEM public key"},
             {"too large", write("large.pem", std::string(64 * 1024, 'A')), "too large"}}) {
        SCOPED_TRACE(name);
        const auto log = folder / (name + ".log");
        // Port 0 lets the system choose a free port, so the test does not collide with other
        // servers.
        auto child = ProgramRuns::Spawn(
            {MOORFIELD_BACKEND_PROGRAM, "--port", "0", "--db", (folder / "backend.db").string(), "--key-file",
             keyFile, "--store-key-file", path},
            log);
        // The wait is bounded, so a program that started in spite of the bad file fails the check
        // below and does not hang the test.
        const auto status = child.Wait(30);
        ASSERT_TRUE(status.has_value());
        // The program must exit by itself with status 2. Being ended by a signal, as in a crash,
        // does not count.
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2);
        EXPECT_NE(ProgramRuns::ReadFile(log).find(says), std::string::npos) << ProgramRuns::ReadFile(log);
    }
    // A good key: it listens.
    const auto log = folder / "good.log";
    auto child = ProgramRuns::Spawn(
        {MOORFIELD_BACKEND_PROGRAM, "--port", "0", "--db", (folder / "backend.db").string(), "--key-file",
         keyFile, "--store-key-file", write("store.pem", store.PublicPem())},
        log);
    // Waits until the line shows up in the log, since the program keeps running here and has no
    // exit status to wait for.
    EXPECT_TRUE(ProgramRuns::WaitForOutput(child.pid, log, [](const std::string& text) {
        return text.find("listening on") != std::string::npos;
    }));
    EXPECT_EQ(ProgramRuns::ReadFile(log).find("no store key"), std::string::npos);
    // Stops this program and waits for it before the next one is started on the same database
    // file.
    child.Signal(SIGTERM);
    child.Wait(30);
    // Without a key it starts too, and says once, after its first line, that it refuses every receipt.
    const auto keyless = folder / "keyless.log";
    child = ProgramRuns::Spawn({MOORFIELD_BACKEND_PROGRAM, "--port", "0", "--db",
                                (folder / "backend.db").string(), "--key-file", keyFile},
                               keyless);
    // Waits for the later of the two messages. By then the "listening on" line is in the log too,
    // and both can be checked in one reading.
    EXPECT_TRUE(ProgramRuns::WaitForOutput(child.pid, keyless, [](const std::string& text) {
        return text.find("no store key") != std::string::npos;
    }));
    const std::string said = ProgramRuns::ReadFile(keyless);
    // rfind with position 0 looks only at the very start, so this holds when the text begins with
    // "listening on". A script that reads the first line still finds it there.
    EXPECT_EQ(said.rfind("listening on", 0), 0u) << said;
    EXPECT_EQ(ProgramRuns::Count(said, "no store key"), 1u) << said;
    child.Signal(SIGTERM);
    child.Wait(30);
    // Done after the last program was told to stop and waited for, as the folder holds its
    // database and log.
    std::filesystem::remove_all(folder);
}

}  // namespace

}  // namespace server_receipts_test
