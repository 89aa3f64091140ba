#pragma once
// What the store reports about a purchase and sends with it: the payload of a
// verification, the record of a failed or refunded purchase, the analytics and
// crash-report events of a failure or refund, and the parameters of the social
// network's purchase event.
//
// Threading: main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/DateTime.h"
#include "store/records/PlatformProduct.h"
#include "store/records/PurchaseArgs.h"
#include "store/records/PurchasePayload.h"
#include "store/records/PurchaseRejected.h"
#include "store/records/VerifiableProduct.h"

namespace PurchaseReports {

// The payload of an app-store purchase: the store product's title, price,
// currency and store-specific id; the held arguments' amount and place (the
// fallback amount and an empty place without arguments); the verifiable
// product's promo; the item type and game location the caller keeps.
PurchasePayload GetPurchasePayload(const IVerifiableProduct& product, const PurchaseArgs* heldArguments,
                                   int32_t fallbackAmount, const std::string& itemType,
                                   const std::string& gameLocation);

// The rejected-purchase record of a store product: its currency, price, order
// id and store-specific id, the held amount (or the fallback amount), its
// definition and the definition's purchase type name ("None" without one). An
// empty record without a product.
PurchaseRejected GetPurchaseErrorFromProduct(const PlatformProduct* product,
                                             const PurchaseArgs* heldArguments, int32_t fallbackAmount,
                                             std::shared_ptr<StorePurchaseData> definition,
                                             std::optional<StorePurchaseData::PurchaseType> definitionType);

// "purchaseFailed" / "purchaseRefund" with the record's values and the reason,
// or with the reason alone without a product; then the crash-report breadcrumb
// "[" + tag + "] SendFailedPurchaseEvent." (or SendRefundPurchaseEvent.) with
// the record and product as metadata.
void SendFailedPurchaseEvent(const std::string& tag, const PlatformProduct* product,
                             const PurchaseRejected& rejected, const std::string& reason);
void SendRefundPurchaseEvent(const std::string& tag, const PlatformProduct* product,
                             const PurchaseRejected& rejected, const std::string& reason);

// The parameters of the social network's purchase event for a completed
// purchase at `nowUtc`; `productTitle` is the store's title of the product's
// definition (none when not found).
std::map<std::string, std::string> FacebookPurchaseParameters(const PlatformProduct& product,
                                                              const std::optional<std::string>& productTitle,
                                                              Engine::DateTime nowUtc);

}  // namespace PurchaseReports
