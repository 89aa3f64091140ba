// The web shop's item lists as the game reads them: the rules for absent and
// null keys, the texts of numbers and booleans, and the replies that are
// refused whole (missing keys, wrong kinds, huge numbers, deep nesting, a cut
// reply) with an error that says where.

#include <gtest/gtest.h>

#include <string>

#include "webshop/records/XsollaStoreItems.h"

namespace item_model_test {

namespace {

using namespace Moorfield::Services::ExternalPayment;

// Both steps can refuse a reply with XsollaReplyError: the parse, and the constructor that turns
// the document into the list. The document is a local that ends on return, so the tests see what
// the list keeps for itself.
XsollaStoreItems Read(const std::string& body) {
    const Engine::Json json = ParseXsollaReply(body);
    return XsollaStoreItems(&json);
}

// Wraps one item's text in an otherwise valid reply, so whatever the item reads as comes from its
// own text. The checks are EXPECT and not ASSERT because gtest's ASSERT macros return without a
// value, which a function returning an item cannot do. The item is returned by value, since the
// list ends here.
XsollaStoreItem ReadItem(const std::string& item) {
    const XsollaStoreItems list = Read(R"({"has_more": false, "items": [)" + item + "]}");
    EXPECT_TRUE(list.Items.has_value());
    EXPECT_EQ(list.Items->size(), 1u);
    return list.Items->at(0);
}

// The keys a plain item carries, without the surrounding braces, so that a test can add more.
// Callers put the opening brace in front, and whatever they append begins with a comma.
const std::string kBase =
    R"("item_id": 1001, "sku": "hc_pack_1", "name": "Pile", "is_free": false, "image_url": "u")";

TEST(ItemModelTest, AFullItemReadsEveryPart) {
    // Counts and dates arrive here in both spellings: "available" is the number 2 while "total" is
    // the text "3", and the reset date is a text too. All of them must come out as integers.
    const XsollaStoreItem item = ReadItem("{" + kBase + R"(,
        "price": {"amount": "4.99", "amount_without_discount": "5.99", "currency": "USD"},
        "content": [{"name": "ZoltCoins", "quantity": 550}, null],
        "attributes": [{"external_id": "tags", "name": "Tags", "values": [{"external_id": "login_promo", "value": "yes"}, {}]}],
        "limits": {"per_user": {"available": 2, "total": "3", "recurrent_schedule": {"interval_type": "daily", "reset_next_date": "1767225600"}}}})");
    EXPECT_EQ(item.ItemID, 1001);
    EXPECT_EQ(item.SKU, "hc_pack_1");
    EXPECT_FLOAT_EQ(item.Price.GetAmount(), 4.99f);
    EXPECT_FLOAT_EQ(item.Price.GetAmountWithoutDiscount(), 5.99f);
    EXPECT_EQ(item.Price.Currency(), "USD");
    // ASSERT rather than EXPECT, because the next line indexes element 0 and must not run on an
    // empty list. The same holds for the other size and has_value checks that come before an index
    // or an arrow.
    ASSERT_EQ(item.Content.size(), 1u) << "a null content element is skipped";
    EXPECT_EQ(item.Content[0].Quantity, 550);
    ASSERT_EQ(item.Attributes.size(), 1u);
    ASSERT_EQ(item.Attributes[0].Values.size(), 2u);
    EXPECT_EQ(item.Attributes[0].Values[0].ExternalID, "login_promo");
    EXPECT_FALSE(item.Attributes[0].Values[1].ExternalID.has_value()) << "an empty pair keeps both unset";
    EXPECT_FALSE(item.Attributes[0].Values[1].Value.has_value());
    ASSERT_TRUE(item.Limits.PerUser.has_value());
    EXPECT_EQ(item.Limits.PerUser->Available, 2);
    EXPECT_EQ(item.Limits.PerUser->Total, 3);
    ASSERT_TRUE(item.Limits.PerUser->RecurrentSchedule.has_value());
    EXPECT_EQ(item.Limits.PerUser->RecurrentSchedule->IntervalType, "daily");
    EXPECT_EQ(item.Limits.PerUser->RecurrentSchedule->ResetNextDate, 1767225600);
}

TEST(ItemModelTest, AbsentAndNullKeysReadAsTheirRulesSay) {
    // Price has three distinct states. With the key absent or null, Amount() and Currency() are
    // unset, though GetAmount() still gives 0. With the object present but its values null, as in
    // nullAmounts below, they are set, to "0" and "". Code that tells "no price" from "a price of
    // nothing" depends on this.
    const XsollaStoreItem noPrice = ReadItem("{" + kBase + "}");
    EXPECT_FLOAT_EQ(noPrice.Price.GetAmount(), 0);
    EXPECT_FALSE(noPrice.Price.Currency().has_value());
    EXPECT_FALSE(noPrice.Limits.PerUser.has_value()) << "no limits: no per-user limit at all";

    const XsollaStoreItem nullPrice = ReadItem("{" + kBase + R"(, "price": null})");
    EXPECT_FALSE(nullPrice.Price.Amount().has_value());

    const XsollaStoreItem nullAmounts = ReadItem(
        "{" + kBase + R"(, "price": {"amount": null, "amount_without_discount": null, "currency": null}})");
    EXPECT_EQ(nullAmounts.Price.Amount(), "0");
    EXPECT_EQ(nullAmounts.Price.Currency(), "");

    // An object that is present fills in one level below itself and no further. An empty "limits"
    // gives a PerUser with zero counts and no schedule, while an empty "per_user" gives a schedule
    // with no interval type and a date of 0.
    const XsollaStoreItem emptyLimits = ReadItem("{" + kBase + R"(, "limits": {}})");
    ASSERT_TRUE(emptyLimits.Limits.PerUser.has_value());
    EXPECT_EQ(emptyLimits.Limits.PerUser->Available, 0);
    EXPECT_EQ(emptyLimits.Limits.PerUser->Total, 0);
    EXPECT_FALSE(emptyLimits.Limits.PerUser->RecurrentSchedule.has_value());

    const XsollaStoreItem emptyPerUser = ReadItem("{" + kBase + R"(, "limits": {"per_user": {}}})");
    ASSERT_TRUE(emptyPerUser.Limits.PerUser->RecurrentSchedule.has_value());
    EXPECT_FALSE(emptyPerUser.Limits.PerUser->RecurrentSchedule->IntervalType.has_value());
    EXPECT_EQ(emptyPerUser.Limits.PerUser->RecurrentSchedule->ResetNextDate, 0);

    const XsollaStoreItem nullLimits = ReadItem("{" + kBase + R"(, "limits": null})");
    EXPECT_FALSE(nullLimits.Limits.PerUser.has_value());

    // Null and absent differ for the required keys: a null "sku" reads as the empty text, while a
    // reply whose item has no "sku" key is refused whole in the table of refused replies below.
    const XsollaStoreItem nullTexts =
        ReadItem(R"({"item_id": null, "sku": null, "name": null, "is_free": null, "image_url": null})");
    EXPECT_EQ(nullTexts.ItemID, 0);
    EXPECT_EQ(nullTexts.SKU, "");
    EXPECT_FALSE(nullTexts.IsFree);

    // A null item still takes its place in the list, unlike a null content element, so ReadItem
    // finds one entry and that entry holds defaults.
    const XsollaStoreItem nullItem = ReadItem("null");
    EXPECT_EQ(nullItem.SKU, "");
}

TEST(ItemModelTest, TextsOfNumbersAndBooleansReadAsTheirText) {
    // Kinds are swapped on purpose: numbers and a boolean where texts belong, texts where numbers
    // and a boolean belong. 77 becomes "77", 4.5 becomes "4.5", 10 becomes "10" with no decimals,
    // and true becomes "True" with a capital.
    const XsollaStoreItem item = ReadItem(
        R"({"item_id": "1002", "sku": 77, "name": true, "is_free": "TRUE", "image_url": "u",
            "price": {"amount": 4.5, "amount_without_discount": 10, "currency": "EUR"},
            "limits": {"per_user": {"available": "lots", "recurrent_schedule": {"interval_type": "x", "reset_next_date": "soon"}}}})");
    EXPECT_EQ(item.ItemID, 1002);
    EXPECT_EQ(item.SKU, "77");
    EXPECT_EQ(item.Name, "True");
    EXPECT_TRUE(item.IsFree) << "any letter case";
    EXPECT_EQ(item.Price.Amount(), "4.5");
    EXPECT_EQ(item.Price.AmountWithoutDiscount(), "10");
    // Limits are lenient where the item's own number is strict: "lots" here and the "soon" below
    // become 0, but an "item_id" of "ten" makes the whole reply fail.
    EXPECT_EQ(item.Limits.PerUser->Available, 0) << "a count that is no integer reads as 0";
    EXPECT_EQ(item.Limits.PerUser->RecurrentSchedule->ResetNextDate, 0);
}

TEST(ItemModelTest, NoDocumentGivesNoItems) {
    // Items stays unset rather than becoming an empty list, so a caller can tell that there was no
    // document from a shop that answered with no items.
    const XsollaStoreItems list(nullptr);
    EXPECT_FALSE(list.HasMore);
    EXPECT_FALSE(list.Items.has_value());
}

// One reply that must not be read. The name labels a failure in the test output, and says is a
// piece of text that the error's message has to contain, usually the key at fault.
struct Refused {
    const char* name;
    std::string body;
    const char* says;
};

TEST(ItemModelTest, HostileRepliesAreRefusedWholeWithAClearError) {
    const std::string item = "{" + kBase + "}";
    const auto list = [&](const std::string& items) {
        return R"({"has_more": false, "items": [)" + items + "]}";
    };
    // Forty arrays inside each other. They sit under an extra key beside a valid "has_more" and
    // "items", so the depth alone can be the reason for the refusal.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    // Each row breaks one thing in an otherwise good reply, so the message can be tied to it. In
    // "an item a number" the first item is good and the 5 after it still refuses everything. In
    // "cut short" the first 30 characters are the list's opening and the other 30 end inside the
    // SKU's text, at "hc_p. In "item_id past 32 bits", 99999999999 is above 2147483647, and it is
    // refused rather than cut to fit.
    const Refused cases[] = {
        {"no has_more", R"({"items": []})", "has_more"},
        {"has_more a text", R"({"has_more": "no", "items": []})", "has_more"},
        {"no items", R"({"has_more": false})", "items"},
        {"items an object", R"({"has_more": false, "items": {}})", "items"},
        {"the reply an array", "[]", "reply"},
        {"an item a number", list(item + ", 5"), "item"},
        {"no sku", list(R"({"item_id": 1, "name": "n", "is_free": false, "image_url": "u"})"), "sku"},
        {"no image_url", list(R"({"item_id": 1, "sku": "s", "name": "n", "is_free": false})"), "image_url"},
        {"item_id letters",
         list(R"({"item_id": "ten", "sku": "s", "name": "n", "is_free": false, "image_url": "u"})"),
         "item_id"},
        {"item_id past 32 bits",
         list(R"({"item_id": 99999999999, "sku": "s", "name": "n", "is_free": false, "image_url": "u"})"),
         "item_id"},
        {"item_id a huge real",
         list(R"({"item_id": 1e300, "sku": "s", "name": "n", "is_free": false, "image_url": "u"})"),
         "item_id"},
        {"is_free a word",
         list(R"({"item_id": 1, "sku": "s", "name": "n", "is_free": "maybe", "image_url": "u"})"), "is_free"},
        {"sku an object",
         list(R"({"item_id": 1, "sku": {}, "name": "n", "is_free": false, "image_url": "u"})"), "sku"},
        {"price without currency",
         list("{" + kBase + R"(, "price": {"amount": "1", "amount_without_discount": "1"}})"), "currency"},
        {"price a text", list("{" + kBase + R"(, "price": "1.00"})"), "price"},
        {"content without quantity", list("{" + kBase + R"(, "content": [{"name": "x"}]})"), "quantity"},
        {"a negative quantity", list("{" + kBase + R"(, "content": [{"name": "x", "quantity": -5}]})"),
         "quantity"},
        {"an attribute without name", list("{" + kBase + R"(, "attributes": [{"external_id": "a"}]})"),
         "name"},
        {"a pair with only a value",
         list("{" + kBase +
              R"(, "attributes": [{"external_id": "a", "name": "b", "values": [{"value": "v"}]}]})"),
         "external_id"},
        {"a schedule without interval",
         list("{" + kBase + R"(, "limits": {"per_user": {"recurrent_schedule": {"reset_next_date": 1}}}})"),
         "interval_type"},
        {"nested too deep", R"({"has_more": false, "items": [], "x": )" + deep + "}", "deeper"},
        {"cut short", list(item).substr(0, 60), "not JSON"},
        {"trailing bytes", R"({"has_more": false, "items": []} {})", "not JSON"},
        {"larger than the cap", std::string(kMaxXsollaReplyBytes + 1, ' '), "larger"},
    };
    // Only XsollaReplyError is caught. Another kind of exception leaves the loop and fails the
    // test, so this also holds the reader to one error type. ADD_FAILURE is reached only when Read
    // returns normally.
    for (const Refused& c : cases) {
        try {
            Read(c.body);
            ADD_FAILURE() << c.name << ": was read";
        } catch (const XsollaReplyError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(ItemModelTest, AmountsThatAreNoNumberFailTheirRead) {
    XsollaPrice price;
    // SetAmount takes the text as it is, and the failure comes only when GetAmount turns it into a
    // number. "NaN", "Infinity" and "1e999" are listed because common number parsers accept the
    // first two and overflow on the third, and none of them is a usable price.
    for (const char* text : {"4,99.x", "NaN", "Infinity", "1e999", "abc"}) {
        price.SetAmount(std::string(text));
        EXPECT_THROW(price.GetAmount(), std::invalid_argument) << text;
    }
    // The empty text is the exception: it counts as 0 and does not throw.
    price.SetAmount(std::string(""));
    EXPECT_FLOAT_EQ(price.GetAmount(), 0);
}

}  // namespace

}  // namespace item_model_test
