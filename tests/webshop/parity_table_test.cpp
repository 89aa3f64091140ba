// The price parity table: a reply's usable entries, the entries it skips, the
// prices that empty it, a reply without one of its objects that leaves the
// previous table, and a backend failure that leaves it too.

#include <gtest/gtest.h>

#include <string>

#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/FakeWebShopBackendCalls.h"
#include "webshop/XsollaParityTable.h"

namespace parity_table_test {

namespace {

using Moorfield::Services::ExternalPayment::XsollaParityTable;

// Maps an offer id to its SKU. 44 is known but no reply here prices it, and 99 is left out, so
// "not known" and "not priced" can be tried separately.
const XsollaParityTable::ItemIdToSku kItems = {{42, "s"}, {43, "t"}, {44, "u"}};

// Starts from an empty table, so everything in the result comes from this one reply.
XsollaParityTable From(const std::string& reply) {
    XsollaParityTable table;
    table.ApplyReply(Engine::ParseJson(reply), kItems);
    return table;
}

TEST(ParityTableTest, AnOfferIdAsNumberOrTextFindsItsItemAndPrice) {
    // A product is followed in two steps: "p" has offer id 42, which gives the SKU "s" through
    // kItems and the price "4.99" through the offer prices. The price keys are texts even when the
    // offer id is a number.
    const XsollaParityTable table =
        From(R"({"productOfferList": {"p": {"offerId": 42}, "q": {"offerId": "43"}},
                                             "offerPrices": {"42": "4.99", "43": 10}})");
    std::string sku;
    double price = 0;
    ASSERT_TRUE(table.TryGetXsollaProduct("p", sku));
    EXPECT_EQ(sku, "s");
    ASSERT_TRUE(table.TryGetUsdPrice("p", price));
    EXPECT_DOUBLE_EQ(price, 4.99);
    ASSERT_TRUE(table.TryGetUsdPrice("q", price));
    EXPECT_DOUBLE_EQ(price, 10) << "a whole number price is read";
    // A failed lookup does not leave the caller's variable alone: price held 10 from the line
    // before and is now 0.
    EXPECT_FALSE(table.TryGetUsdPrice("unknown", price));
    EXPECT_EQ(price, 0);
    EXPECT_FALSE(table.TryGetXsollaProduct("unknown", sku));
}

TEST(ParityTableTest, UnusableEntriesAreLeftOutAndTheOthersStay) {
    // A bad entry costs only itself. 42.5 is not rounded to 42, and 44 has a SKU but no price.
    // Three stay: "ok" and "ok2again", which share offer 43, and "ok2" with 42. Two products may
    // therefore point at the same offer.
    const XsollaParityTable table = From(R"({"productOfferList": {
        "fraction": {"offerId": 42.5}, "unknown": {"offerId": 99}, "unpriced": {"offerId": 44},
        "noOffer": {}, "nullOffer": {"offerId": null}, "notObject": 7, "huge": {"offerId": "99999999999"},
        "ok": {"offerId": 43}, "ok2": {"offerId": 42}, "ok2again": {"offerId": 43}},
        "offerPrices": {"42": "1.5", "43": "2.5"}})");
    EXPECT_EQ(table.entries().size(), 3u);
    std::string sku;
    EXPECT_TRUE(table.TryGetXsollaProduct("ok", sku));
    EXPECT_TRUE(table.TryGetXsollaProduct("ok2", sku));
    EXPECT_FALSE(table.TryGetXsollaProduct("fraction", sku));
    EXPECT_FALSE(table.TryGetXsollaProduct("unpriced", sku));
}

TEST(ParityTableTest, APriceThatDoesNotReadEmptiesTheWholeTable) {
    // The first row is a bare 4.99: a price with a fraction has to come as text, although a bare
    // whole number such as 10 is accepted. "-1" and "1e300" are numbers, yet no usable price.
    for (const char* price : {R"(4.99)", R"("letters")", R"("NaN")", R"("-1")", R"("1e300")", R"({})"}) {
        Engine::Testing::LogCapture log;
        // The entry "q" has a good price in every row and still goes. A bad price is treated as a
        // fault of the whole reply, unlike a bad offer entry.
        const XsollaParityTable table =
            From(std::string(R"({"productOfferList": {"p": {"offerId": 42}, "q": {"offerId": 43}},
                                 "offerPrices": {"43": "1.00", "42": )") +
                 price + "}}");
        EXPECT_FALSE(table.HasProducts()) << price;
        EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "parity table")) << price;
    }
}

TEST(ParityTableTest, AReplyMissingAnObjectKeepsThePreviousTable) {
    XsollaParityTable table =
        From(R"({"productOfferList": {"p": {"offerId": 42}}, "offerPrices": {"42": "1"}})");
    ASSERT_TRUE(table.HasProducts());
    // The offer list is present and empty, but without the prices the reply is ignored and does
    // not clear the table. The next reply shows that a null object counts as a missing one.
    table.ApplyReply(Engine::ParseJson(R"({"productOfferList": {}})"), kItems);
    EXPECT_TRUE(table.HasProducts());
    table.ApplyReply(Engine::ParseJson(R"({"offerPrices": {}, "productOfferList": null})"), kItems);
    EXPECT_TRUE(table.HasProducts());
    table.ApplyReply(Engine::ParseJson(R"({"productOfferList": {}, "offerPrices": {}})"), kItems);
    EXPECT_FALSE(table.HasProducts()) << "both present and empty: the table empties";
}

TEST(ParityTableTest, GetStringValueWritesTheKindsItReads) {
    // The value is a named local because GetStringValue takes a pointer, and null is a legal
    // argument for it.
    const auto text = [](const char* json) {
        const Engine::Json value = Engine::ParseJson(json);
        return XsollaParityTable::GetStringValue(&value);
    };
    EXPECT_EQ(text(R"("42")"), "42");
    EXPECT_EQ(text("42"), "42");
    EXPECT_EQ(text("-3"), "-3");
    EXPECT_EQ(text("true"), "True");
    EXPECT_EQ(text("false"), "False");
    // A number with a fraction gives no text at all, while whole numbers and booleans do. An unset
    // result is different from an empty text.
    EXPECT_EQ(text("4.5"), std::nullopt);
    EXPECT_EQ(text("[]"), std::nullopt);
    EXPECT_EQ(XsollaParityTable::GetStringValue(nullptr), std::nullopt);
}

TEST(ParityTableTest, TheFetchAsksForTheWebShopSourceAndABackendErrorLeavesTheTable) {
    Engine::Testing::FrameDriver driver;
    Testing::FakeWebShopBackendCalls backend;
    // The replies are used in the order they are added: the first fetch gets the table and the
    // second gets the failure.
    backend.parity.push_back(Testing::FakeWebShopBackendCalls::Reply(
        Engine::ParseJson(R"({"productOfferList": {"p": {"offerId": 42}}, "offerPrices": {"42": "3"}})")));
    backend.parity.push_back(Testing::FakeWebShopBackendCalls::Fail(std::runtime_error("[WWW] down - x")));
    XsollaParityTable table;
    auto first = table.FetchParityTable(backend, kItems, {});
    driver.Step(3);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    // Checked before the second fetch, while the list of sources still has a single entry.
    EXPECT_EQ(backend.offerSources, std::vector<std::string>{"xsolla"});
    auto second = table.FetchParityTable(backend, kItems, {});
    driver.Step(3);
    // The error stays in the task until Result() is asked for, and comes out there with the type
    // the backend threw.
    ASSERT_TRUE(second.IsFaulted());
    EXPECT_THROW(second.Result(), std::runtime_error);
    EXPECT_TRUE(table.HasProducts()) << "a failed fetch leaves the table";
}

}  // namespace

}  // namespace parity_table_test
