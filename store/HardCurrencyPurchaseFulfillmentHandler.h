#pragma once
// The fulfilment of real-money premium-currency packs: a verified purchase
// of the game product type "ZoltCoins" (never a subscription) is matched to
// a pack of the store configuration's premium-currency list, granted, held
// back from the HUD by a display offset and shown in the purchase-success
// dialog; the offset is cleared when the player has collected the loot, and
// for a purchase with a caller the store then hears that its rewards were
// shown (so it is no longer busy with a purchase).
//
// Matching, over the USD packs whose original product name names a
// configured product: first by reference id (when the purchase has one) or
// else by the configured product's id; then, when nothing matched, by the
// configured product's legacy id. The amount is the sum of the purchase's
// premium-currency rewards, or the pack's own amount when that sum is not
// above 0; an amount that cannot be granted (PurchaseAmounts) grants nothing
// and fails the purchase, which then stays unconfirmed.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "core/ServiceBase.h"
#include "store/ports/IPurchaseFulfillmentHandler.h"

class CurrencyOffsets;
class PurchaseConfigurationData;
class ScreenManager;
class StoreConfigurationData;
class StorePurchasing;
class Wallet;
class ZoltCoinsCardData;

class HardCurrencyPurchaseFulfillmentHandler final : public Features::Store::IPurchaseFulfillmentHandler,
                                                     public Services::IServiceBase {
public:
    // What the handler works with. The services outlive the handler; the
    // getters are asked at each purchase (null or empty: none there).
    struct Dependencies {
        StorePurchasing* store = nullptr;
        Wallet* wallet = nullptr;
        CurrencyOffsets* offsets = nullptr;
        std::function<ScreenManager*()> screens;
        std::function<const StoreConfigurationData*()> storeConfiguration;
        std::function<const PurchaseConfigurationData*()> purchaseConfiguration;
        // The player's premium-currency test group; empty for none.
        std::function<std::string()> zoltCoinsTestGroup;
    };

    explicit HardCurrencyPurchaseFulfillmentHandler(Dependencies dependencies)
        : _dependencies(std::move(dependencies)) {}

    void Initialize() override;
    bool isInitialized() const override { return _isInitialized; }

    FulfillmentStatus TryFulfillPurchase(std::shared_ptr<IVerifiableProduct> product,
                                         VerifyReceiptResponseData receipt, bool isPurchaseRecovery,
                                         PurchaseFulfilledDelegate onPurchaseFulfilled) override;
    static bool DoesFulfillProductType(const IVerifiableProduct& product);

private:
    bool FulfillPurchase(const std::shared_ptr<ZoltCoinsCardData>& card, const IVerifiableProduct& product,
                         const VerifyReceiptResponseData& receipt, bool isPurchaseRecovery);

    Dependencies _dependencies;
    std::string _logTag;
    bool _isInitialized = false;
};
