/*
 * Builds and sends the store's purchase reports: payloads, rejection records, failure and refund
 * events, and the parameters for Facebook. The functions keep no state and work from what the
 * caller passes in. GetPurchaseErrorFromProduct makes a record of the kind that the two Send
 * functions take, and those send one analytics event and then leave one breadcrumb with the same
 * reason. A missing product shortens both to the reason, and missing purchase arguments are
 * replaced by fallback values.
 */
#include "store/PurchaseReports.h"

#include <cmath>
#include <string>

#include "analytics/ports/Telvar.h"
#include "analytics/telvar/TelvarEvents.h"
#include "core/BugSnagHelper.h"
#include "engine/TimeSpan.h"
#include "store/records/PurchasingCustomExtensions.h"

namespace {

using Moorfield::Services::Telvar::FailedPurchaseEvent;
using Moorfield::Services::Telvar::RefundPurchaseEvent;
using Moorfield::Services::Telvar::Telvar;

std::string ProductKindName(StoreProductKind kind) {
    switch (kind) {
        case StoreProductKind::Consumable:
            return "Consumable";
        case StoreProductKind::NonConsumable:
            return "NonConsumable";
        case StoreProductKind::Subscription:
            return "Subscription";
    }
    // A value outside the three named kinds is reported as its number, so a kind of 7 becomes "7".
    return std::to_string(static_cast<int32_t>(kind));
}

std::map<std::string, std::string> RejectedPurchaseMetadata(const PlatformProduct& product,
                                                            const PurchaseRejected& rejected,
                                                            const std::string& reason) {
    // The prefix separates what the rejection recorded from what the product itself says, so
    // differing product ids can be seen side by side.
    return {{"PurchaseRejected itemAmount", std::to_string(rejected.itemAmount)},
            {"PurchaseRejected itemType", rejected.itemType},
            {"PurchaseRejected productId", rejected.productId},
            {"PurchaseRejected transactionId", rejected.transactionId},
            {"PurchaseRejected currencyCode", rejected.currencyCode},
            {"PurchaseRejected price", PurchasePayload::PriceText(rejected.price)},
            {"reason", reason},
            {"product storeSpecificId", product.storeSpecificId()},
            {"productId", product.definitionId()}};
}

// A price the analytics event can carry: a price that is no finite number,
// or a negative one, is sent as 0.
float ReportedPrice(float price) {
    // The finite test is needed for infinity, which would pass the comparison with 0. So 4.99
    // stays as it is, while -1.5, NaN and infinity become 0. Only the events use this; the
    // breadcrumb metadata is built from the unadjusted price.
    return std::isfinite(price) && price > 0 ? price : 0.0f;
}

}  // namespace

namespace PurchaseReports {

PurchasePayload GetPurchasePayload(const IVerifiableProduct& product, const PurchaseArgs* heldArguments,
                                   int32_t fallbackAmount, const std::string& itemType,
                                   const std::string& gameLocation) {
    PurchasePayload payload;
    // Without a platform product the title, price, currency and SKU keep the payload's defaults,
    // while the fields below are still filled.
    if (const std::shared_ptr<PlatformProduct> store = product.product()) {
        const PlatformProduct::Metadata metadata = store->metadata();
        payload.itemName = metadata.localizedTitle;
        payload.price = PurchasePayload::PriceText(metadata.localizedPrice);
        payload.currencyCode = metadata.isoCurrencyCode;
        payload.productSku = store->storeSpecificId();
    }
    // Held arguments win whatever their amount: a held 3 with a fallback of 1 gives "3", and with
    // nothing held the result is "1".
    payload.itemAmount = std::to_string(heldArguments ? heldArguments->purchaseAmount : fallbackAmount);
    payload.itemType = itemType;
    // The place has no fallback, so it is empty when no arguments are held.
    payload.placePurchasedFrom = heldArguments ? heldArguments->placePurchasedFrom : std::string();
    payload.promoId = product.promoId();
    payload.promoName = product.internalPromoName();
    payload.gameLocation = gameLocation;
    return payload;
}

PurchaseRejected GetPurchaseErrorFromProduct(const PlatformProduct* product,
                                             const PurchaseArgs* heldArguments, int32_t fallbackAmount,
                                             std::shared_ptr<StorePurchaseData> definition,
                                             std::optional<StorePurchaseData::PurchaseType> definitionType) {
    // A null product gives a default record. The Send functions do not read the record when they
    // are given a null product too.
    if (!product)
        return PurchaseRejected();
    const PlatformProduct::Metadata metadata = product->metadata();
    // The order id comes from the receipt, not from the product's transactionID. The price is
    // narrowed to float, which keeps about seven digits: 1234567.89 becomes 1234567.875. A missing
    // definition type is reported under the name of None.
    return PurchaseRejected(
        metadata.isoCurrencyCode, static_cast<float>(metadata.localizedPrice),
        PurchasingCustomExtensions::GetReceiptOrderID(product), product->storeSpecificId(),
        heldArguments ? heldArguments->purchaseAmount : fallbackAmount, std::move(definition),
        StorePurchaseData::PurchaseTypeName(definitionType.value_or(StorePurchaseData::PurchaseType::None)));
}

void SendFailedPurchaseEvent(const std::string& tag, const PlatformProduct* product,
                             const PurchaseRejected& rejected, const std::string& reason) {
    const std::string breadcrumb = "[" + tag + "] SendFailedPurchaseEvent.";
    // This branch must return, because the metadata below dereferences the product. The record is
    // left out, as it has no product behind it.
    if (!product) {
        Telvar::Instance().SendEvent(FailedPurchaseEvent(reason));
        Utilities::BugSnag::BugSnagHelper::LogBreadCrumb(breadcrumb, {{"reason", reason}});
        return;
    }
    Telvar::Instance().SendEvent(FailedPurchaseEvent(rejected.currencyCode, ReportedPrice(rejected.price),
                                                     rejected.transactionId, rejected.itemType,
                                                     rejected.productId, rejected.itemAmount, reason));
    Utilities::BugSnag::BugSnagHelper::LogBreadCrumb(breadcrumb,
                                                     RejectedPurchaseMetadata(*product, rejected, reason));
}

void SendRefundPurchaseEvent(const std::string& tag, const PlatformProduct* product,
                             const PurchaseRejected& rejected, const std::string& reason) {
    const std::string breadcrumb = "[" + tag + "] SendRefundPurchaseEvent.";
    // As with a failed purchase, the reason is all that is sent without a product; here the
    // breadcrumb text also says that the product was null.
    if (!product) {
        Telvar::Instance().SendEvent(RefundPurchaseEvent(reason));
        Utilities::BugSnag::BugSnagHelper::LogBreadCrumb(breadcrumb + " product is null",
                                                         {{"reason", reason}});
        return;
    }
    // The arguments are in the same order as for the failure event, so a change to one call
    // usually concerns the other.
    Telvar::Instance().SendEvent(RefundPurchaseEvent(rejected.currencyCode, ReportedPrice(rejected.price),
                                                     rejected.transactionId, rejected.itemType,
                                                     rejected.productId, rejected.itemAmount, reason));
    Utilities::BugSnag::BugSnagHelper::LogBreadCrumb(breadcrumb,
                                                     RejectedPurchaseMetadata(*product, rejected, reason));
}

std::map<std::string, std::string> FacebookPurchaseParameters(const PlatformProduct& product,
                                                              const std::optional<std::string>& productTitle,
                                                              Engine::DateTime nowUtc) {
    // Time and date come from the moment passed in, not from the store's transaction. The " UTC"
    // suffix is fixed text, so the caller must pass a UTC time. Month and day are not padded: 5
    // March 2024 gives "3/5/2024 UTC".
    std::map<std::string, std::string> parameters = {
        {"fb_iap_package_name", product.storeSpecificId()},
        {"fb_iap_product_description", product.metadata().localizedDescription},
        {"fb_iap_product_id", product.definitionId()},
        {"fb_iap_product_type", ProductKindName(product.type())},
        {"fb_iap_purchase_time", nowUtc.TimeOfDay().ToString() + " UTC"},
        {"fb_iap_transaction_date", std::to_string(nowUtc.Month()) + "/" + std::to_string(nowUtc.Day()) +
                                        "/" + std::to_string(nowUtc.Year()) + " UTC"},
        {"fb_transaction_id", product.transactionID()}};
    // With no title the key is left out altogether, while a title that is present but empty is
    // still sent.
    if (productTitle)
        parameters["fb_iap_product_title"] = *productTitle;
    return parameters;
}

}  // namespace PurchaseReports
