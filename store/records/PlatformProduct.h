#pragma once
// A product as the device's app store reports it: its definition (the game's
// id and the store-specific id it is sold under, its kind), its price and
// texts, whether it can be bought now, and, once bought, the receipt and the
// store's transaction id. The store's own client adapts its product type to
// this one, so nothing in the store module names the client.
//
// Threading: main thread.

#include <memory>
#include <string>

#include "data/records/IProduct.h"

class PlatformProduct {
public:
    // The texts and price the store shows for the product, in the player's
    // currency and language.
    struct Metadata {
        std::string localizedTitle;
        std::string localizedDescription;
        std::string localizedPriceString;
        double localizedPrice = 0;
        std::string isoCurrencyCode;
    };

    virtual ~PlatformProduct() = default;

    // The definition: the game's id of the product and the store-specific id.
    virtual std::string definitionId() const = 0;
    virtual std::string storeSpecificId() const = 0;
    virtual StoreProductKind type() const = 0;
    virtual Metadata metadata() const = 0;
    virtual bool availableToPurchase() const = 0;
    // Empty until the product is bought.
    virtual bool hasReceipt() const = 0;
    virtual std::string receipt() const = 0;
    // The store's transaction id of the purchase (on Android not the order id).
    virtual std::string transactionID() const = 0;
};

// What the store hands over with a purchase: the product bought, with its
// receipt and transaction id.
struct PurchaseEventArgs {
    std::shared_ptr<PlatformProduct> purchasedProduct;
};
