// The backend's verification reply read strictly: the good forms give their
// values, and every malformed or hostile reply is refused with its reason,
// whatever else it holds.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Json.h"
#include "store/records/VerifyReceiptResponseData.h"
#include "support/FakePlatformProduct.h"

namespace verify_receipt_reply_test {

namespace {

Engine::Json Reply(const std::string& text) {
    return Engine::ParseJson(text);
}

// One well-formed reward, used alone, in pairs and repeated to overfill a list.
constexpr const char* kItem =
    R"({"rewardType":"hardCurrency","cardType":"","gameType":"main","dataId":"gems","displayName":"Gems","count":100})";

// Wraps the items in a reply that is otherwise good, so a refusal can only come from the contents.
std::string WithContents(const std::string& items) {
    return R"({"verified":true,"success":1,"serverTime":"05/03/2026 10:20:30","productType":"promo",)"
           R"("gameType":"main","contentsList":[)" +
           items + "]}";
}

TEST(VerifyReceiptReply, AVerifiedReplyWithoutProductTypeOrContents) {
    Testing::FakePlatformProduct product("pack", "pack.store");
    product.transaction = "store-1";
    const VerifyReceiptResponseData data(
        Reply(R"({"verified":true,"success":1,"serverTime":"05/03/2026 10:20:30"})"), &product);
    EXPECT_TRUE(data.verified);
    EXPECT_EQ(data.success, 1);
    // The server writes the day first: "05/03/2026" is the 5th of March, read as UTC.
    EXPECT_EQ(data.serverTime, Engine::DateTime(2026, 3, 5, 10, 20, 30, Engine::DateTimeKind::Utc));
    EXPECT_EQ(data.serverTime.Kind(), Engine::DateTimeKind::Utc);
    EXPECT_EQ(data.productType, "");
    // A successful reply that does not mention contents gives a list that is present but empty,
    // unlike a failed reply, whose list is absent. The main item count stays at -1 when none was
    // sent.
    ASSERT_TRUE(data.contentsList.has_value());
    EXPECT_TRUE(data.contentsList->empty());
    EXPECT_EQ(data.promoMainItemCount, -1);
    // The product has no receipt: its order id is the store's transaction id.
    EXPECT_EQ(data.transactionID, "store-1");
}

TEST(VerifyReceiptReply, APromoReplyReadsItsPromoFieldsAndContents) {
    // "success" and "promoMainItemCount" arrive as text here and are taken like the numbers 1 and
    // 2.
    const VerifyReceiptResponseData data(
        Reply(R"({"verified":true,"success":"1","serverTime":"31/12/2026 23:59:59","productType":"promo",)"
              R"("promoType":"global","promoMainItemCount":"2","gameType":"event","contentsList":[)" +
              std::string(kItem) + "," + kItem + "]}"),
        nullptr);
    EXPECT_EQ(data.productType, VerifyReceiptResponseData::PRODUCT_TYPE_PROMO);
    EXPECT_EQ(data.promoType, VerifyReceiptResponseData::PROMO_TYPE_GLOBAL);
    EXPECT_EQ(data.promoMainItemCount, 2);
    EXPECT_EQ(data.gameType, "event");
    // Stops the test if the size is wrong, since the next check indexes into the list.
    ASSERT_EQ(data.contentsList->size(), 2u);
    EXPECT_EQ((*data.contentsList)[0], ItemResponseData("hardCurrency", "", "main", "gems", "Gems", 100));
    EXPECT_EQ(data.transactionID, "");
}

// A refusal and a failure are separate answers: "verified" false comes with a reason, while any
// "success" other than 1 ends the reading at the error field.
TEST(VerifyReceiptReply, ARefusalReadsItsReasonAndASuccessOtherThanOneOnlyTheErrorField) {
    const VerifyReceiptResponseData refused(
        Reply(R"({"verified":false,"reason":"refund","success":1,"serverTime":"01/01/2026 00:00:00"})"),
        nullptr);
    EXPECT_FALSE(refused.verified);
    EXPECT_EQ(refused.reason, "refund");

    const VerifyReceiptResponseData failed(
        Reply(R"({"verified":true,"success":2,"serverTime":"01/01/2026 00:00:00","errorField":"receipt",)"
              R"("productType":"promo","contentsList":[)" +
              std::string(kItem) + "]}"),
        nullptr);
    EXPECT_EQ(failed.errorField, "receipt");
    // The reply did hold a product type and an item. An absent list lets a caller tell "not read"
    // from "nothing granted".
    EXPECT_FALSE(failed.contentsList.has_value()) << "nothing past the error field is read";
    EXPECT_EQ(failed.productType, "");
}

TEST(VerifyReceiptReply, MalformedAndHostileRepliesAreRefused) {
    // Starts with one item and appends kMaxContentsItems more, so the list is exactly one over the
    // limit.
    const std::string longList = [] {
        std::string items = kItem;
        for (size_t i = 1; i <= VerifyReceiptResponseData::kMaxContentsItems; ++i)
            items += std::string(",") + kItem;
        return items;
    }();
    // The count goes in as raw JSON, so a caller chooses its type: "-5" becomes a number, while a
    // quoted "many" stays a text.
    const auto item = [](const std::string& count) {
        return R"({"rewardType":"hardCurrency","cardType":"","gameType":"main","dataId":"gems","displayName":"G","count":)" +
               count + "}";
    };
    struct Case {
        const char* what;
        std::string reply;
        const char* reason;  // a part of the refusal's text
    };
    // Each row spoils one thing in an otherwise readable reply. 4294967297 is 2^32 + 1, which
    // would wrap to 1 and pass for a success if it were cut to 32 bits. "31/02/2026" has the right
    // form but names no real day. 1e400 is beyond the largest double, about 1.8e308.
    const Case cases[] = {
        {"not an object", "[1,2]", "no object"},
        {"no verified", R"({"success":1,"serverTime":"01/01/2026 00:00:00"})", "\"verified\""},
        {"verified a text", R"({"verified":"true","success":1,"serverTime":"01/01/2026 00:00:00"})",
         "\"verified\""},
        {"verified a number", R"({"verified":1,"success":1,"serverTime":"01/01/2026 00:00:00"})",
         "\"verified\""},
        {"no success", R"({"verified":true,"serverTime":"01/01/2026 00:00:00"})", "\"success\""},
        {"success a boolean", R"({"verified":true,"success":true,"serverTime":"01/01/2026 00:00:00"})",
         "\"success\""},
        {"success a real", R"({"verified":true,"success":1.5,"serverTime":"01/01/2026 00:00:00"})",
         "\"success\""},
        {"success a word", R"({"verified":true,"success":"yes","serverTime":"01/01/2026 00:00:00"})",
         "\"success\""},
        {"success past int32", R"({"verified":true,"success":4294967297,"serverTime":"01/01/2026 00:00:00"})",
         "\"success\""},
        {"success 0 without an error field",
         R"({"verified":true,"success":0,"serverTime":"01/01/2026 00:00:00"})", "\"errorField\""},
        {"no server time", R"({"verified":true,"success":1})", "\"serverTime\""},
        {"server time a number", R"({"verified":true,"success":1,"serverTime":12})", "\"serverTime\""},
        {"server time not a date", R"({"verified":true,"success":1,"serverTime":"31/02/2026 00:00:00"})",
         "\"serverTime\""},
        {"server time in another form",
         R"({"verified":true,"success":1,"serverTime":"2026-01-01T00:00:00Z"})", "\"serverTime\""},
        {"reason a number", R"({"verified":false,"reason":3,"success":1,"serverTime":"01/01/2026 00:00:00"})",
         "\"reason\""},
        {"product type a list",
         R"({"verified":true,"success":1,"serverTime":"01/01/2026 00:00:00","productType":[]})",
         "\"productType\""},
        {"main item count a word",
         R"({"verified":true,"success":1,"serverTime":"01/01/2026 00:00:00","productType":"promo","promoMainItemCount":"x"})",
         "\"promoMainItemCount\""},
        {"main item count negative",
         R"({"verified":true,"success":1,"serverTime":"01/01/2026 00:00:00","productType":"promo","promoMainItemCount":-7})",
         "\"promoMainItemCount\""},
        {"contents an object",
         R"({"verified":true,"success":1,"serverTime":"01/01/2026 00:00:00","contentsList":{"a":1}})",
         "no list"},
        {"contents too long", WithContents(longList), "more than"},
        {"an item without a display name",
         WithContents(
             R"({"rewardType":"hardCurrency","cardType":"","gameType":"main","dataId":"gems","count":1})"),
         "displayName"},
        {"an item that is a number", WithContents("7"), "does not read"},
        {"a count that is no number", WithContents(item(R"("many")")), "does not read"},
        {"a NaN count", WithContents(item(R"("NaN")")), "cannot be granted"},
        {"an infinite count", WithContents(item(R"("Infinity")")), "cannot be granted"},
        {"a count past the largest real", WithContents(item("1e400")), ""},
        {"a negative count", WithContents(item("-5")), "cannot be granted"},
        {"an absurd count", WithContents(item("1e12")), "cannot be granted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problem;
        // FromText() reports a bad reply through an empty result and a text in problem, so a
        // caller needs no exception handling of its own.
        const auto data = VerifyReceiptResponseData::FromText(c.reply, nullptr, problem);
        EXPECT_FALSE(data.has_value());
        EXPECT_FALSE(problem.empty());
        // Matching part of the text ties the row to its own cause; a reply refused for some other
        // reason would fail here.
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    }
}

TEST(VerifyReceiptReply, TheLargestCountIsTakenAndOversizedTextIsNotRead) {
    // 2147483647, the largest int32, is the limit itself and still accepted; the 1e12 in the table
    // above lies beyond it.
    const auto data = VerifyReceiptResponseData(
        Reply(WithContents(
            R"({"rewardType":"softCurrency","cardType":"","gameType":"main","dataId":"cash","displayName":"C","count":2147483647})")),
        nullptr);
    EXPECT_EQ((*data.contentsList)[0].count, VerifyReceiptResponseData::kMaxItemCount);

    std::string problem;
    // Trailing spaces are legal in JSON, so the reply stays well formed and only its size can be
    // the reason. The padding alone fills the limit, and the reply in front of it takes the text
    // over.
    const std::string huge =
        WithContents(kItem) + std::string(VerifyReceiptResponseData::kMaxReplyBytes, ' ');
    EXPECT_FALSE(VerifyReceiptResponseData::FromText(huge, nullptr, problem).has_value());
    EXPECT_NE(problem.find("bytes"), std::string::npos) << problem;
}

}  // namespace

}  // namespace verify_receipt_reply_test
