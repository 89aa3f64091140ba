#pragma once
// The fulfilment of season-pass purchases (the premium track): a link of the
// store's fulfilment chain. A purchase matches by the pass's product id (its
// premium A/B product's when one is enabled) or by its promo name; a restored
// purchase also opens the pass's purchase dialog in its completed form before
// the premium track is claimed. The season pass is reached through its port
// (store/ports/SeasonPassPurchases.h); without it no product id is known and
// every season-pass purchase answers Fail.
//
// Only a development build running inside the editor may take a purchase that
// does not match; a release build never does, whatever the device says.
//
// Threading: main thread.

#include <functional>
#include <optional>

#include "core/ServiceBase.h"
#include "store/ports/IPurchaseFulfillmentHandler.h"
#include "store/ports/SeasonPassPurchases.h"
#include "store/ports/StorePurchasing.h"
#include "store/records/StoreDevelopmentShortcuts.h"

class ScreenManager;

class SeasonPassPurchaseFulfillmentHandler final : public Services::IServiceBase,
                                                   public Features::Store::IPurchaseFulfillmentHandler {
public:
    // What the handler reaches, handed in by its maker; each asked when used.
    struct Sources {
        std::function<ScreenManager*()> screens;
        // Whether the editor shortcut exists in this build; tests of a release
        // build's rule set it false.
        bool developmentBuild = StoreDevelopmentShortcuts::kEnabled;
    };

    explicit SeasonPassPurchaseFulfillmentHandler(StorePurchasing& store);
    SeasonPassPurchaseFulfillmentHandler(StorePurchasing& store, Sources sources);

    // Once: reads the pass's settings when the pass is there.
    void Initialize() override;
    bool isInitialized() const override { return _isInitialized; }

    FulfillmentStatus TryFulfillPurchase(std::shared_ptr<IVerifiableProduct> product,
                                         VerifyReceiptResponseData receipt, bool isPurchaseRecovery,
                                         PurchaseFulfilledDelegate onPurchaseFulfilled) override;
    // "SeasonPass", never a subscription.
    static bool DoesFulfillProductType(const IVerifiableProduct* product);

    static constexpr const char* kLogTag = "SeasonPassPurchaseFulfillmentHandler";

private:
    StorePurchasing& _store;
    Sources _sources;
    bool _isInitialized = false;
    std::optional<SeasonPassPurchases::Settings> _seasonPassSettings;
};
