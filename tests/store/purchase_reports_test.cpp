// The small purchase types and what the store reports: the payload's JSON,
// the purchase errors of failed verifications, the order id read from a
// receipt, the failed and refunded purchase events and the social network's
// purchase parameters.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Json.h"
#include "engine/testing/LogCapture.h"
#include "store/PurchaseReports.h"
#include "store/records/PurchaseRequest.h"
#include "store/records/PurchasingCustomExtensions.h"
#include "support/FakeBugSnag.h"
#include "support/FakePlatformProduct.h"
#include "support/FakeTelvar.h"

namespace purchase_reports_test {

namespace {

using ErrorType = VerifyReceiptServiceError::VerifyReceiptServiceErrorType;

// Builds a receipt in three layers, each inner one stored as text and not as a nested object: the
// signed JSON is written to a string under "json", that object is written again and becomes the
// string under "Payload". For {"orderId":"GPA.42"} a reader has to parse the receipt, then the
// payload, then the "json" text before it reaches GPA.42.
std::string Receipt(const Engine::Json& signedJson) {
    const std::string payload = Engine::WriteJson(Engine::Json{{"json", Engine::WriteJson(signedJson)}});
    return Engine::WriteJson(Engine::Json{{"Store", "GooglePlay"}, {"Payload", payload}});
}

// The id "pack_1" and the store's id "com.moorfield.pack_1" differ on purpose, so that a test can
// tell which of the two ended up in a report. No receipt is set here; tests that need one assign
// receiptText themselves.
std::shared_ptr<Testing::FakePlatformProduct> Product() {
    auto product = std::make_shared<Testing::FakePlatformProduct>("pack_1", "com.moorfield.pack_1");
    product->transaction = "store-7";
    product->meta = {"Coins", "A pile of coins", "$4.99", 4.99, "USD"};
    return product;
}

TEST(PurchasePayload, WritesItsKeysInOrderWithNullForWhatIsUnset) {
    PurchasePayload payload;
    // The whole text is compared, so the order of the keys and the explicit nulls are both part of
    // what is expected. The promoId member is written under the key "promoUniqueId".
    EXPECT_EQ(
        payload.ToJsonString(),
        R"({"itemAmount":null,"currencyCode":null,"price":null,"itemName":null,"productSku":null,)"
        R"("itemType":null,"placePurchasedFrom":null,"promoUniqueId":null,"promoName":null,"gameLocation":null})");
    // The promo id goes out as a JSON number while the amount, held as a string, goes out as the
    // text "100".
    payload.promoId = 12;
    payload.itemAmount = "100";
    const Engine::Json written = Engine::ParseJson(payload.ToJsonString());
    EXPECT_EQ(written["promoUniqueId"], 12) << "the promo id is a number";
    EXPECT_EQ(written["itemAmount"], "100");
    EXPECT_EQ(PurchasePayload::PriceText(4.99), "4.99");
    // A price that is not a number turns into the text "0", so no "nan" reaches the payload.
    EXPECT_EQ(PurchasePayload::PriceText(std::nan("")), "0");
}

// Both calls use the same product and differ only in the held arguments. The held amount 250 and
// the fallback 9 are unequal, so the result shows which source was used.
TEST(PurchasePayload, TheStoresPayloadTakesTheHeldArgumentsOrTheFallbackAmount) {
    const auto product = std::make_shared<VerifiableProduct>(
        PurchaseEventArgs{Product()}, "card", "ZoltCoins", "spring", 3, VerifiableProduct::Rewards{}, false);
    const PurchaseArgs held(250, "7", nullptr, nullptr, "StoreScreen");
    const PurchasePayload withArguments =
        PurchaseReports::GetPurchasePayload(*product, &held, 9, "ZoltCoins", "mainGame");
    EXPECT_EQ(withArguments.itemAmount, "250");
    EXPECT_EQ(withArguments.placePurchasedFrom, "StoreScreen");
    // The item name and the price come from the product's metadata, the price as text, and the SKU
    // is the store's id and not "pack_1".
    EXPECT_EQ(withArguments.itemName, "Coins");
    EXPECT_EQ(withArguments.price, "4.99");
    EXPECT_EQ(withArguments.productSku, "com.moorfield.pack_1");
    EXPECT_EQ(withArguments.promoId, 3);
    EXPECT_EQ(withArguments.promoName, "spring");
    EXPECT_EQ(withArguments.gameLocation, "mainGame");
    // With no held arguments the fallback 9 becomes "9". The place of purchase is then an empty
    // string, not the null that a payload left untouched would write.
    const PurchasePayload without =
        PurchaseReports::GetPurchasePayload(*product, nullptr, 9, "ZoltCoins", "mainGame");
    EXPECT_EQ(without.itemAmount, "9");
    EXPECT_EQ(without.placePurchasedFrom, "");
}

TEST(PurchaseError, EachFailedVerificationHasItsPurchaseErrorAndMessage) {
    struct Case {
        ErrorType verification;
        PurchaseError::Type type;
        const char* message;
    };
    // Service and Backend share one outcome, the Unknown type with the general message; the other
    // three verification errors each have a type of their own.
    const Case cases[] = {
        {ErrorType::Refund, PurchaseError::Type::Refund, PurchaseError::PURCHASE_REFUND_ERROR},
        {ErrorType::InvalidReciept, PurchaseError::Type::SignatureInvalid,
         PurchaseError::VERIFY_RECEIPT_ERROR},
        {ErrorType::Connection, PurchaseError::Type::ConnectionError, PurchaseError::CONNECTION_ERROR},
        {ErrorType::Service, PurchaseError::Type::Unknown, PurchaseError::UNKNOWN_VERIFY_RECIPT_ERROR},
        {ErrorType::Backend, PurchaseError::Type::Unknown, PurchaseError::UNKNOWN_VERIFY_RECIPT_ERROR},
    };
    for (const Case& c : cases) {
        // Names the row in a failure's output, since the expectations in the loop carry no
        // message.
        SCOPED_TRACE(VerifyReceiptServiceError::TypeName(c.verification));
        const PurchaseError error = PurchaseError::FromVerifyReceiptError(c.verification);
        EXPECT_EQ(error.type, c.type);
        EXPECT_EQ(error.message, c.message);
    }
    EXPECT_EQ(PurchaseError::TypeName(PurchaseError::Type::UserCancelled), "UserCancelled");
    // A value outside the enum is written as its number, so an unexpected type can still be read
    // in a report.
    EXPECT_EQ(PurchaseError::TypeName(PurchaseError::Type(42)), "42");
}

// GetGoogleOrderID answers only from the receipt's text and may have no value. GetReceiptOrderID
// builds on a product and falls back to its transaction, so the test checks both on the same
// receipt.
TEST(PurchasingCustomExtensions, TheOrderIdComesFromTheReceiptOrElseTheTransaction) {
    const auto product = Product();
    product->receiptText = Receipt({{"orderId", "GPA.42"}});
    EXPECT_EQ(PurchasingCustomExtensions::GetReceiptOrderID(product.get()), "GPA.42");

    Engine::Testing::LogCapture log;
    // A "Payload" whose decoded text has no "json": no order id, the transaction id instead.
    product->receiptText = Engine::WriteJson(Engine::Json{{"Payload", R"({"signature":"x"})"}});
    EXPECT_FALSE(PurchasingCustomExtensions::GetGoogleOrderID(product->receiptText).has_value());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "\"json\""));
    // The same receipt that gave no order id above now yields the product's transaction id
    // "store-7".
    EXPECT_EQ(PurchasingCustomExtensions::GetReceiptOrderID(product.get()), "store-7");

    // Each receipt stops the reading at a different point: empty text, text that is no JSON, an
    // order id that is a number and not a string, a signed JSON without "orderId", and a text one
    // byte over kMaxReceiptBytes.
    for (const std::string& receipt :
         {std::string(), std::string("not json"), Receipt({{"orderId", 5}}), Receipt({{"order", "GPA.1"}}),
          std::string(PurchasingCustomExtensions::kMaxReceiptBytes + 1, '{')}) {
        // Only the first 40 characters go into the trace, because the last receipt is longer than
        // the size limit and would flood the output.
        SCOPED_TRACE(receipt.substr(0, 40));
        EXPECT_FALSE(PurchasingCustomExtensions::GetGoogleOrderID(receipt).has_value());
    }
    // A null product has neither receipt nor transaction to fall back on, so the answer is an
    // empty string.
    EXPECT_EQ(PurchasingCustomExtensions::GetReceiptOrderID(nullptr), "");
}

TEST(PurchaseReports, AFailureWithoutAProductCarriesOnlyTheReason) {
    // The fakes are not passed to PurchaseReports, which finds them by itself, so they have to be
    // alive before the first event is sent.
    Testing::FakeTelvar telvar;
    Testing::FakeBugSnag bugsnag;
    PurchaseReports::SendFailedPurchaseEvent("StoreService", nullptr, PurchaseRejected(), "UserCancelled");
    ASSERT_EQ(telvar.sent.size(), 1u);
    EXPECT_EQ(telvar.sent[0].name, "purchaseFailed");
    EXPECT_EQ(telvar.sent[0].fields.value("failureReason", ""), "UserCancelled");
    // The default "?" separates a missing key from an empty value: the event must contain
    // "transactionId" and it must be "". A default of "" would hide a missing key.
    EXPECT_EQ(telvar.sent[0].fields.value("transactionId", "?"), "") << telvar.sent[0].fields;
    EXPECT_EQ(bugsnag.breadcrumbs, std::vector<std::string>{"[StoreService] SendFailedPurchaseEvent."});
    EXPECT_EQ(bugsnag.breadcrumbMetadata.back(),
              (std::map<std::string, std::string>{{"reason", "UserCancelled"}}));

    // The refund's breadcrumb says that the product is null, while the failure's breadcrumb above
    // stays the same short text and only its metadata holds the reason.
    PurchaseReports::SendRefundPurchaseEvent("StoreService", nullptr, PurchaseRejected(), "Refund");
    EXPECT_EQ(telvar.sent.back().name, "purchaseRefund");
    EXPECT_EQ(bugsnag.breadcrumbs.back(), "[StoreService] SendRefundPurchaseEvent. product is null");
}

TEST(PurchaseReports, AFailureWithAProductCarriesTheRejectedRecord) {
    Testing::FakeTelvar telvar;
    Testing::FakeBugSnag bugsnag;
    const auto product = Product();
    const PurchaseArgs held(250, "7", nullptr, nullptr, "StoreScreen");
    // The record takes its currency, price and ids from the product and its amount from the held
    // arguments; 250 appears nowhere else in this test.
    const PurchaseRejected rejected = PurchaseReports::GetPurchaseErrorFromProduct(
        product.get(), &held, 0, nullptr, StorePurchaseData::PurchaseType::ZoltCoins);
    EXPECT_EQ(rejected.currencyCode, "USD");
    // The price is compared as a float with a small tolerance, since 4.99 has no exact binary form
    // and the metadata starts from a wider literal.
    EXPECT_FLOAT_EQ(rejected.price, 4.99f);
    EXPECT_EQ(rejected.transactionId, "store-7");
    EXPECT_EQ(rejected.productId, "com.moorfield.pack_1");
    EXPECT_EQ(rejected.itemAmount, 250);
    EXPECT_EQ(rejected.itemType, "ZoltCoins");
    // Without a purchase type the record says "None" instead of leaving the item type empty.
    EXPECT_EQ(PurchaseReports::GetPurchaseErrorFromProduct(product.get(), nullptr, 0, nullptr, std::nullopt)
                  .itemType,
              "None");

    PurchaseReports::SendRefundPurchaseEvent("StoreService", product.get(), rejected, "Refund");
    ASSERT_EQ(telvar.sent.size(), 1u);
    // Here the transaction id is filled from the rejected record, and the reason is found under
    // "refundReason", where a failed purchase uses "failureReason".
    EXPECT_EQ(telvar.sent[0].name, "purchaseRefund");
    EXPECT_EQ(telvar.sent[0].fields.value("transactionId", ""), "store-7");
    EXPECT_EQ(telvar.sent[0].fields.value("refundReason", ""), "Refund");
    // The metadata is a map of strings, so the amount 250 is read back as "250". The store's id
    // and the product's own id sit under separate keys and must not be swapped.
    const auto& metadata = bugsnag.breadcrumbMetadata.back();
    EXPECT_EQ(metadata.at("PurchaseRejected itemAmount"), "250");
    EXPECT_EQ(metadata.at("product storeSpecificId"), "com.moorfield.pack_1");
    EXPECT_EQ(metadata.at("productId"), "pack_1");
    EXPECT_EQ(metadata.at("reason"), "Refund");
}

TEST(PurchaseReports, TheSocialNetworksPurchaseParameters) {
    const auto product = Product();
    // Month, day and hour have one digit here to show the padding: the date is written as 3/5/2026
    // without zeros, the time as 07:08:09 with them. The 250 milliseconds become the seven-digit
    // fraction .2500000.
    const auto parameters = PurchaseReports::FacebookPurchaseParameters(
        *product, std::string("Coins"),
        Engine::DateTime(2026, 3, 5, 7, 8, 9, 250, Engine::DateTimeKind::Utc));
    EXPECT_EQ(parameters.at("fb_iap_transaction_date"), "3/5/2026 UTC");
    EXPECT_EQ(parameters.at("fb_iap_purchase_time"), "07:08:09.2500000 UTC");
    EXPECT_EQ(parameters.at("fb_iap_package_name"), "com.moorfield.pack_1");
    EXPECT_EQ(parameters.at("fb_iap_product_id"), "pack_1");
    EXPECT_EQ(parameters.at("fb_iap_product_title"), "Coins");
    EXPECT_EQ(parameters.at("fb_iap_product_type"), "Consumable");
    EXPECT_EQ(parameters.at("fb_transaction_id"), "store-7");
    // Without a title the key is left out altogether; it is not sent with an empty value.
    EXPECT_FALSE(PurchaseReports::FacebookPurchaseParameters(*product, std::nullopt, Engine::DateTime())
                     .contains("fb_iap_product_title"));
}

TEST(PurchaseRequest, TheConstructorsLeaveWhatTheyDoNotTakeEmpty) {
    const std::shared_ptr<const IProduct> product = std::make_shared<AppStoreProduct>(Product());
    EXPECT_EQ(product->productId(), "pack_1");
    // Passing 12 in the fifth place selects the constructor that takes a promo id, which leaves
    // the rewards without a value.
    const PurchaseRequest promo(product, "promo_ref", "pack", "spring", 12,
                                StorePurchaseData::PurchaseType::Promo);
    EXPECT_EQ(promo.PromoId, 12);
    EXPECT_FALSE(promo.ExplicitRewards.has_value());
    // A reward list in the same place selects the other constructor. The list is empty and still
    // counts as given, so ExplicitRewards has a value while PromoId has none.
    const PurchaseRequest rewarded(product, "ref", "pack", "", std::vector<Features::Crates::Reward>{},
                                   StorePurchaseData::PurchaseType::FirstTimeBuyerPack);
    EXPECT_FALSE(rewarded.PromoId.has_value());
    EXPECT_TRUE(rewarded.ExplicitRewards.has_value());
    EXPECT_EQ(StorePurchaseData::PurchaseTypeName(rewarded.ProductType), "FirstTimeBuyerPack");
    EXPECT_EQ(StorePurchaseData::PurchaseTypeFromName("EventPromo"),
              StorePurchaseData::PurchaseType::EventPromo);
    // The lookup by name is case-sensitive: "EventPromo" is found and "eventPromo" is not.
    EXPECT_FALSE(StorePurchaseData::PurchaseTypeFromName("eventPromo").has_value());
}

TEST(VerifiableProduct, TakesItsIdsFromTheEventsProduct) {
    const auto bought = Product();
    bought->receiptText = Receipt({{"orderId", "GPA.9"}});
    const auto other = std::make_shared<Testing::FakePlatformProduct>("base", "com.moorfield.base");
    // This constructor takes a base product beside the bought one. productId then answers for the
    // base product, and dynamicProductId keeps the id of what was bought.
    const VerifiableProduct product(PurchaseEventArgs{bought}, other, "ref", "Promo", "spring", std::nullopt,
                                    VerifiableProduct::Rewards{}, false);
    EXPECT_EQ(product.productId(), "base");
    EXPECT_EQ(product.dynamicProductId, "pack_1");
    // The two transaction ids have different sources: transactionID prefers the order id GPA.9
    // inside the receipt, and storeTransactionID returns the platform product's own "store-7".
    EXPECT_EQ(product.transactionID(), "GPA.9");
    EXPECT_EQ(product.storeTransactionID(), "store-7");
    EXPECT_EQ(product.receipt(), bought->receiptText);
    EXPECT_EQ(product.localizedPrice(), 0) << "the base product's metadata";
    EXPECT_TRUE(product.availableToPurchase());
    // A wrapper around no platform product can still be asked and answers that it can't be bought.
    EXPECT_FALSE(AppStoreProduct(nullptr).availableToPurchase());
}

}  // namespace

}  // namespace purchase_reports_test
