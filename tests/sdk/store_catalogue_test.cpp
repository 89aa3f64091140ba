// The stand-in store's catalogue file and prices: what reads, what is refused
// and why, and the catalogue the game ships.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Files.h"
#include "sdk/store/Catalogue.h"
#include "support/TempFolder.h"

namespace store_catalogue_test {

using namespace Sdk::Store;

// Prices are kept in whole millionths of the currency unit, so "4.99" becomes 4,990,000 with no
// floating-point rounding. A price is plain digits with at most one dot, digits on both sides of
// it and no sign, exponent or space.
TEST(StorePriceTest, DecimalTextsReadExactlyAndEverythingElseIsRefused) {
    struct Case {
        const char* text;
        // Empty means the text has to be refused.
        std::optional<int64_t> micros;
    };
    // The rows sit on the edges: "0.000001" is the smallest step, "100000" is the highest price
    // taken, and one millionth more is refused. Seven decimals are refused rather than rounded,
    // while leading zeros are accepted.
    const Case cases[] = {
        {"4.99", 4'990'000},
        {"0", 0},
        {"12", 12'000'000},
        {"0.000001", 1},
        {"100000", 100'000'000'000},
        {"007.5", 7'500'000},
        {"100000.000001", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1e3", std::nullopt},
        {"NaN", std::nullopt},
        {"inf", std::nullopt},
        {"", std::nullopt},
        {".5", std::nullopt},
        {"5.", std::nullopt},
        {"1.2345678", std::nullopt},
        {" 1", std::nullopt},
        {"1,99", std::nullopt},
        {"9999999", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto price = ParsePrice(c.text);
        // This stops the test on a mismatch, so the expected value below is read only when there
        // is one.
        ASSERT_EQ(price.has_value(), c.micros.has_value());
        if (price) {
            EXPECT_EQ(price->micros, *c.micros);
        }
    }
    // At least two decimals are written, and more only when the amount needs them: 5,000,000 gives
    // "5.00" and 125,000 gives "0.125".
    EXPECT_EQ(Price{4'990'000}.ToDecimalText(), "4.99");
    EXPECT_EQ(Price{5'000'000}.ToDecimalText(), "5.00");
    EXPECT_EQ(Price{125'000}.ToDecimalText(), "0.125");
    // Dollars get their sign in front. The yen amount is followed by its currency code instead,
    // and keeps two decimals even though yen has none in use.
    EXPECT_EQ(LocalizedPriceText(Price{990'000}, "USD"), "$0.99");
    EXPECT_EQ(LocalizedPriceText(Price{12'000'000}, "JPY"), "12.00 JPY");
}

TEST(StoreCatalogueTest, AGoodCatalogueReadsWithEveryField) {
    // Product a leaves out every optional member but the description, and b gives a store id, a
    // period and a trial, so both the defaults and the given values are covered.
    const auto reading = ReadCatalogue(R"({"products": [
        {"id": "a", "kind": "consumable", "price": "0.99", "currency": "USD", "title": "A", "description": "d"},
        {"id": "b", "storeId": "store.b", "kind": "subscription", "price": "3", "currency": "EUR", "title": "B",
         "periodSeconds": 604800, "freeTrialSeconds": 259200}]})");
    // The list is dereferenced from here on, so a refused catalogue has to end the test with its
    // reason.
    ASSERT_TRUE(reading.products) << reading.problem;
    ASSERT_EQ(reading.products->size(), 2u);
    const auto& a = (*reading.products)[0];
    EXPECT_EQ(a.definition.id, "a");
    // No storeId was given for this product, so its own id is used for the store as well.
    EXPECT_EQ(a.definition.storeSpecificId, "a");
    EXPECT_EQ(a.price.micros, 990'000);
    EXPECT_EQ(a.description, "d");
    const auto& b = (*reading.products)[1];
    EXPECT_EQ(b.definition.storeSpecificId, "store.b");
    EXPECT_EQ(b.definition.kind, ProductKind::Subscription);
    EXPECT_EQ(b.periodSeconds, 604800);
    EXPECT_EQ(b.freeTrialSeconds, 259200);
    // A product that is not a subscription reads with a period of zero.
    EXPECT_EQ(a.periodSeconds, 0);
}

// Wraps raw member text into a catalogue with a single product. The text goes in unchecked, so a
// case can pass members that are wrong on purpose and has to bring its own commas.
std::string OneProduct(const std::string& members) {
    return R"({"products": [{)" + members + "}]}";
}
// The price is left out so that each case can append its own. Used alone, these members are the
// case of a missing price.
const std::string kGoodMembers = R"("id": "a", "kind": "consumable", "currency": "USD", "title": "A")";

TEST(StoreCatalogueTest, ABadCatalogueIsRefusedWithTheReason) {
    struct Case {
        std::string text;
        const char* says;
    };
    // Each case breaks one rule and is otherwise good, so the reason can only come from that rule.
    // A null price counts as missing, while a bare number is refused because prices must be texts.
    // Product numbers in the reasons count from zero, so the repeated id is reported on product 1.
    // The last text is blank and one byte over the cap: the reason must be its size and not "not
    // JSON", so the size is checked before parsing.
    const std::vector<Case> cases = {
        {"", "not JSON"},
        {"{\"products\": [", "not JSON"},
        {"[]", "not a JSON object"},
        {"{}", "no \"products\" list"},
        {R"({"products": {}})", "no \"products\" list"},
        {R"({"products": [], "extra": 1})", "unknown member \"extra\""},
        {R"({"products": [1]})", "product 0 is not an object"},
        {OneProduct(kGoodMembers + R"(, "price": 0.99)"), "not a decimal text"},
        {OneProduct(kGoodMembers + R"(, "price": "-0.99")"), "bad price"},
        {OneProduct(kGoodMembers + R"(, "price": "NaN")"), "bad price"},
        {OneProduct(kGoodMembers + R"(, "price": "1e400")"), "bad price"},
        {OneProduct(kGoodMembers + R"(, "price": "100001")"), "bad price"},
        {OneProduct(kGoodMembers + R"(, "price": null)"), "no \"price\""},
        {OneProduct(kGoodMembers), "no \"price\""},
        {OneProduct(R"("id": "a", "kind": "consumable", "price": "1", "title": "A")"), "no \"currency\""},
        {OneProduct(R"("id": "a", "kind": "consumable", "price": "1", "currency": "usd", "title": "A")"),
         "three capital letters"},
        {OneProduct(R"("id": "a", "kind": "gift", "price": "1", "currency": "USD", "title": "A")"),
         "unknown kind \"gift\""},
        {OneProduct(R"("id": "a b", "kind": "consumable", "price": "1", "currency": "USD", "title": "A")"),
         "has an id that is not"},
        {OneProduct(R"("id": 5, "kind": "consumable", "price": "1", "currency": "USD", "title": "A")"),
         "\"id\" that is not a text"},
        {OneProduct(R"("id": "a", "kind": "consumable", "price": "1", "currency": "USD", "title": "")"),
         "empty title"},
        {OneProduct(kGoodMembers + R"(, "price": "1", "cost": "1")"), "unknown member \"cost\""},
        {R"({"products": [{)" + kGoodMembers + R"(, "price": "1"}, {)" + kGoodMembers +
             R"(, "price": "2"}]})",
         "product 1 (\"a\") repeats an id"},
        {OneProduct(kGoodMembers + R"(, "price": "1", "description": ")" + std::string(1001, 'x') + "\""),
         "over 1000 bytes"},
        {std::string(kMaxCatalogueBytes + 1, ' '), "over"},
    };
    for (const auto& c : cases) {
        // The trace is cut short because one of the texts is longer than the whole catalogue cap.
        SCOPED_TRACE(c.text.substr(0, 200));
        const auto reading = ReadCatalogue(c.text);
        EXPECT_FALSE(reading.products);
        EXPECT_NE(reading.problem.find(c.says), std::string::npos) << reading.problem;
    }
}

// A subscription must have a period from one second up to the cap. Its trial may be left out or be
// zero, and has the same cap. Any other product is refused if it carries either member.
TEST(StoreCatalogueTest, ASubscriptionsPeriodAndTrialAreBoundedAndOnlyASubscriptionHasThem) {
    const std::string subscription =
        R"("id": "s", "kind": "subscription", "price": "1", "currency": "USD", "title": "S")";
    struct Case {
        std::string members;
        const char* says;  // null: it reads
    };
    // Both limits are built from the constant, so the accepted and the refused edge move with it.
    const std::string cap = std::to_string(kMaxSubscriptionSeconds);
    const std::string overCap = std::to_string(kMaxSubscriptionSeconds + 1);
    // The value 18446744073709551615 is the largest unsigned 64-bit number. It does not fit a
    // signed one and could turn into -1 if converted carelessly, so it has to be refused as it
    // stands. A number in quotes, a fraction and a boolean are refused too, not converted.
    const std::vector<Case> cases = {
        {subscription + R"(, "periodSeconds": 1)", nullptr},
        {subscription + R"(, "periodSeconds": )" + cap + R"(, "freeTrialSeconds": )" + cap, nullptr},
        {subscription + R"(, "periodSeconds": 60, "freeTrialSeconds": 0)", nullptr},
        {subscription, "without a \"periodSeconds\""},
        {subscription + R"(, "freeTrialSeconds": 60)", "without a \"periodSeconds\""},
        {subscription + R"(, "periodSeconds": 0)", "\"periodSeconds\" that is not a whole number"},
        {subscription + R"(, "periodSeconds": -7)", "\"periodSeconds\" that is not a whole number"},
        {subscription + R"(, "periodSeconds": 60.5)", "\"periodSeconds\" that is not a whole number"},
        {subscription + R"(, "periodSeconds": "60")", "\"periodSeconds\" that is not a whole number"},
        {subscription + R"(, "periodSeconds": )" + overCap, "(400 days)"},
        {subscription + R"(, "periodSeconds": 18446744073709551615)", "\"periodSeconds\" that is not"},
        {subscription + R"(, "periodSeconds": 60, "freeTrialSeconds": -1)",
         "\"freeTrialSeconds\" that is not"},
        {subscription + R"(, "periodSeconds": 60, "freeTrialSeconds": )" + overCap,
         "\"freeTrialSeconds\" that is not"},
        {subscription + R"(, "periodSeconds": 60, "freeTrialSeconds": true)",
         "\"freeTrialSeconds\" that is not"},
        {kGoodMembers + R"(, "price": "1", "periodSeconds": 60)", "not a subscription but has a period"},
        {kGoodMembers + R"(, "price": "1", "freeTrialSeconds": 60)", "not a subscription but has a period"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.members);
        const auto reading = ReadCatalogue(OneProduct(c.members));
        // Cases without a reason are the ones that must read, and the refusal checks below do not
        // apply to them.
        if (!c.says) {
            EXPECT_TRUE(reading.products) << reading.problem;
            continue;
        }
        EXPECT_FALSE(reading.products);
        EXPECT_NE(reading.problem.find(c.says), std::string::npos) << reading.problem;
    }
}

TEST(StoreCatalogueTest, TooManyProductsAreRefused) {
    std::string text = R"({"products": [)";
    // The loop includes the cap itself, so it writes one product too many: with a cap of 500, p0
    // to p500 make 501. The ids all differ, so a repeated id cannot be the reason for the refusal.
    for (size_t i = 0; i <= kMaxCatalogueProducts; ++i)
        text += (i ? "," : "") + std::string(R"({"id": "p)") + std::to_string(i) +
                R"(", "kind": "consumable", "price": "1", "currency": "USD", "title": "P"})";
    text += "]}";
    const auto reading = ReadCatalogue(text);
    EXPECT_FALSE(reading.products);
    EXPECT_NE(reading.problem.find("over 500 products"), std::string::npos) << reading.problem;
}

TEST(StoreCatalogueTest, AFileOverTheCapIsRefusedWithoutReadingItWhole) {
    Testing::TempFolder folder;
    const std::string path = folder.dir() + "big.json";
    // Blank text would be refused for not being JSON as well, so the check on the reason below is
    // what shows that the size was caught.
    Engine::Files::WriteAtomic(path, std::string(kMaxCatalogueBytes * 4, ' '));
    const auto reading = ReadCatalogueFile(path);
    EXPECT_FALSE(reading.products);
    EXPECT_NE(reading.problem.find("is over"), std::string::npos) << reading.problem;
}

TEST(StoreCatalogueTest, TheShippedCatalogueSellsThePacksTheGameNames) {
    // This reads the real game content, so an edit to the shipped catalogue can fail this test.
    const auto reading =
        ReadCatalogueFile(std::string(MOORFIELD_CONTENT_DIR) + "/resources/Store/catalogue.json");
    ASSERT_TRUE(reading.products) << reading.problem;
    std::vector<std::string> ids;
    for (const auto& product : *reading.products) {
        // Ids are gathered in file order and compared as an ordered list, so adding, removing or
        // moving a product in the catalogue means changing the list below.
        ids.push_back(product.definition.id);
        EXPECT_EQ(product.currency, "USD") << product.definition.id;
        // The weekly subscription is the one product that may be something other than a
        // consumable. Its kind is checked on its own at the end.
        if (product.definition.id != "subscription_repeater_weekly") {
            EXPECT_EQ(product.definition.kind, ProductKind::Consumable) << product.definition.id;
        }
        // Zero is a price that reads without complaint, so a product given away by mistake is
        // caught only here.
        EXPECT_GT(product.price.micros, 0) << product.definition.id;
    }
    // The packs, the global promo and the season pass's premium our server ships, the first-time-buyer
    // pack and the subscription.
    EXPECT_EQ(ids, (std::vector<std::string>{"zoltcoins_pack_1", "zoltcoins_pack_2", "zoltcoins_pack_3",
                                             "liquor_pack_1", "liquor_pack_2", "promo_spring_market_pack",
                                             "sedge_pass_premium", "first_time_buyer_pack",
                                             "subscription_repeater_weekly"}));
    // The repeater's subscription: a week a period, the first three days free.
    const CatalogueProduct& charm = reading.products->back();
    // The product looked at is the last in the file, so these checks depend on the subscription
    // staying at the end of the catalogue.
    EXPECT_EQ(charm.definition.kind, ProductKind::Subscription);
    EXPECT_EQ(charm.definition.storeSpecificId, "subscription_repeater_weekly");
    EXPECT_EQ(charm.price.micros, 4'990'000);
    EXPECT_EQ(charm.periodSeconds, 7 * 24 * 60 * 60);
    // This is 259,200 seconds, and the period above is 604,800. Both are whole seconds, as in the
    // file.
    EXPECT_EQ(charm.freeTrialSeconds, 72 * 60 * 60);
}

}  // namespace store_catalogue_test
