#pragma once
// What a feature that sells through the web shop does once a purchase of it
// has been verified: grant the goods of its pending record. The purchase
// manager keeps one fulfilment per feature and calls the one of the record's
// feature; it grants the bonus itself, removes the record, saves and then
// consumes the product.
//
// A fulfilment that cannot grant now (the promo: its controllers have not
// fetched yet, or the record belongs to the other content mode) answers
// Deferred and calls `grantedLater` once it has granted; until then the
// manager grants no bonus, keeps the record and leaves the product
// unconsumed, so a restart's recovery grants it instead. A fulfilment that
// fails throws: the record and the product stay for the recovery.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "sdk/webshop/WebShopClient.h"
#include "store/records/ExternalPaymentAvailableFeature.h"
#include "webshop/records/ExternalPendingPurchases.h"

namespace Moorfield::Services::ExternalPayment {

class IExternalPurchaseFulfillment {
public:
    enum class Outcome { Granted, Deferred };
    using GrantedLater = std::function<void()>;

    virtual ~IExternalPurchaseFulfillment() = default;

    virtual ExternalPaymentAvailableFeature Feature() const = 0;
    // A record of another feature's class, or none, grants nothing (Granted).
    virtual Outcome OnPurchaseComplete(const std::shared_ptr<BasePendingPurchase>& record,
                                       const Sdk::WebShop::PurchasedProduct& product,
                                       GrantedLater grantedLater) = 0;
    virtual void Dispose() {}
};

}  // namespace Moorfield::Services::ExternalPayment
