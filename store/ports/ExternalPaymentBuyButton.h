#pragma once
// The web-shop buy button an offer shows beside its app-store price (the
// premium-currency cards, the first-time-buyer card, later the promo and
// season-pass dialogs). The offer's blueprint holds the button; the web shop's
// module implements it (ExternalPaymentBuyButtonView) and installs the hooks
// through which an offer asks whether the web shop sells at all and which
// store name its app-store button shows beside it. Without the web shop the
// hooks are empty: nothing sells there and the buttons stay hidden.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Wiring.h"
#include "rewards/records/Reward.h"
#include "store/records/ExternalPaymentAvailableFeature.h"
#include "store/records/ExternalPaymentExtraArgs.h"

namespace Moorfield::Services::ExternalPayment {

class IExternalPaymentBuyButton : public Engine::SerializableComponent {
public:
    // Sets the button up once for the offer's app-store product id and SKU
    // (the id when empty); whether it shows. Later calls only answer whether it shows.
    virtual bool TrySetupBuyButton(const std::string& productID, ExternalPaymentAvailableFeature feature,
                                   std::vector<Features::Crates::Reward> rewards,
                                   std::shared_ptr<IBonusCurrencyCalculatorExtraArgs> calculatorExtraArgs,
                                   const std::string& sku) = 0;
    // Each returns the button, so that the calls chain.
    virtual IExternalPaymentBuyButton& SetPromoName(std::string promoName) = 0;
    virtual IExternalPaymentBuyButton& SetItemType(std::string itemType) = 0;
    virtual IExternalPaymentBuyButton& SetOnPurchaseFulfilledCallback(std::function<void()> callback) = 0;
    virtual IExternalPaymentBuyButton& SetPendingExtraArgs(std::shared_ptr<IPendingExtraArgs> args) = 0;
    // The web-shop SKU found for the offer; empty before the set-up.
    virtual std::string GetXsollaProductId() const = 0;
};

struct ExternalPaymentHooks {
    // Whether web-shop purchases are on (false when this fails in any way).
    std::function<bool()> isExternalPaymentEnabled;
    // The store name the app-store button shows next to a web-shop button; none without the configuration.
    std::function<std::optional<std::string>()> inGameButtonStoreName;

    static ExternalPaymentHooks& Installed() { return Engine::Wired<ExternalPaymentHooks>("store"); }
    static bool IsExternalPaymentEnabled() {
        const auto& hook = Installed().isExternalPaymentEnabled;
        return hook && hook();
    }
};

}  // namespace Moorfield::Services::ExternalPayment
