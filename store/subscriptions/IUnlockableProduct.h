#pragma once
// IUnlockableProduct: one app-store subscription tied to the game content it
// unlocks. The repeater kind (RepeaterUnlockableSubscriptionProduct) keeps
// the subscription repeater in the player's main-game progress while the
// store's report says the subscription runs; the character kind exists in
// the data model without behaviour.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/store/SubscriptionReport.h"
#include "store/records/PlatformProduct.h"

class SubscriptionData;

namespace Moorfield::Subscriptions::Scripts {

class IUnlockableProduct {
public:
    virtual ~IUnlockableProduct() = default;

    // The design data of the product.
    virtual const std::shared_ptr<::SubscriptionData>& SubscriptionData() const = 0;
    // The app store's product record; null until the store delivered it.
    virtual const std::shared_ptr<PlatformProduct>& IAPProduct() const = 0;
    virtual void SetIAPProduct(std::shared_ptr<PlatformProduct> product) = 0;
    // The store-specific id of that product: the key of its saved record.
    virtual const std::string& StrippedProductID() const = 0;
    virtual void SetStrippedProductID(std::string id) = 0;
    // The report read from the store product's receipt with the last store data; none without one.
    virtual const std::optional<Sdk::Store::SubscriptionInfo>& SubscriptionReport() const = 0;
    virtual void SetSubscriptionReport(std::optional<Sdk::Store::SubscriptionInfo> report) = 0;

    // Unlocks after a purchase: the first-unlock flag, and the reveal's end.
    virtual void UnlockWithSequence(bool firstTime, std::function<void()> onSequenceEnd) = 0;
    virtual void Unlock() = 0;
    virtual void Lock() = 0;
    // Starts the purchase, from that place ("Map", "Store").
    virtual void Buy(const std::string& placePurchasedFrom) = 0;
    // Brings the product into the state its last store data says.
    virtual void Initialize() = 0;
    // New store data: the product and the report of its receipt (none when it has none or it does not read).
    virtual void UpdateProductData(std::shared_ptr<PlatformProduct> product,
                                   std::optional<Sdk::Store::SubscriptionInfo> report,
                                   bool reportUnreadable) = 0;
    virtual void OnDestroy() = 0;
};

}  // namespace Moorfield::Subscriptions::Scripts
