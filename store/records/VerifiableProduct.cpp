/*
 * Builds the record of a handed-over purchase from the store's event plus what the game asked for.
 * The shorter constructor delegates to the longer one, which copies the ids and receipt out of the
 * event's product once; the store's own transaction id is instead read on request.
 */
#include "store/records/VerifiableProduct.h"

#include <utility>

#include "store/records/PurchasingCustomExtensions.h"

// The event is passed on as a copy, not moved: argument order is unspecified, so a move could
// empty purchasedProduct before the second argument reads it.
VerifiableProduct::VerifiableProduct(PurchaseEventArgs purchaseEvent, std::string referenceId,
                                     std::string gameProductType, std::string internalPromoName,
                                     std::optional<int32_t> promoId, Rewards rewards, bool isLegacyPurchase)
    : VerifiableProduct(purchaseEvent, purchaseEvent.purchasedProduct, std::move(referenceId),
                        std::move(gameProductType), std::move(internalPromoName), promoId, std::move(rewards),
                        isLegacyPurchase) {}

VerifiableProduct::VerifiableProduct(PurchaseEventArgs purchaseEvent,
                                     std::shared_ptr<PlatformProduct> storeProduct, std::string referenceId,
                                     std::string gameProductType, std::string internalPromoName,
                                     std::optional<int32_t> promoId, Rewards rewards, bool isLegacyPurchase)
    : AppStoreProduct(std::move(storeProduct)),
      _purchaseEventArgs(std::move(purchaseEvent)),
      _referenceId(std::move(referenceId)),
      _gameProductType(std::move(gameProductType)),
      _internalPromoName(std::move(internalPromoName)),
      _promoId(promoId),
      _isLegacyPurchase(isLegacyPurchase),
      _rewards(std::move(rewards)) {
    // Reads the member because the parameter has been moved from. Without an event product, the
    // dynamic id, order id and receipt stay empty.
    if (const PlatformProduct* bought = _purchaseEventArgs.purchasedProduct.get()) {
        dynamicProductId = bought->definitionId();
        _transactionID = PurchasingCustomExtensions::GetReceiptOrderID(bought);
        _receipt = bought->receipt();
    }
}

// Asks the event's product at each call, not the base product, which may be a different one.
std::string VerifiableProduct::storeTransactionID() const {
    const PlatformProduct* bought = _purchaseEventArgs.purchasedProduct.get();
    return bought ? bought->transactionID() : std::string();
}
