#pragma once
// The web-shop buy button an offer shows beside its app-store price.
//
// ExternalPaymentBuyButtonView (the component of the offer's blueprint) owns
// one ExternalPaymentBuyButtonController. The controller finds the offer's
// web-shop SKU in the parity table, reads its price and bonus from the
// catalogue, refreshes them when the remote setting changes, and on a press
// creates the pending web-shop record, asks the player's consent to leave the
// app where the store's programme for outside offers applies, and hands the
// purchase to the purchase manager. The view shows the price, the bonus row,
// the labels and a light that sweeps across the button.
//
// Both reach the web shop through ExternalPaymentButtonServices, which the web
// shop's service installs (tests install their own).
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Async.h"
#include "engine/Bundles.h"
#include "engine/Cancellation.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Wiring.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Tween.h"
#include "rewards/records/Reward.h"
#include "store/ports/ExternalPaymentBuyButton.h"
#include "webshop/XsollaCatalogue.h"

namespace Moorfield::Services::ExternalPayment {

class IExternalPendingPurchase;

struct BonusCurrencyInformation {
    std::shared_ptr<Engine::Sprite> CurrencySprite;
    std::string CurrencyAmount;
    double Amount = 0;
};

struct BuyButtonUIInformation {
    // None in the empty information.
    std::optional<std::string> Price;
    BonusCurrencyInformation BonusInformation;
};

// What the buttons need of the web shop. Each member may be empty: an empty
// query answers false or none, an empty action fails the press.
struct ExternalPaymentButtonServices {
    // What a pending record is made from.
    struct PendingRequest {
        std::string sku;
        std::string originalProductId;
        std::string originalSku;
        std::string promoName;
        std::string itemType;
        ExternalPaymentAvailableFeature feature = ExternalPaymentAvailableFeature::None;
        Features::Crates::Reward bonusCurrency;
        std::vector<Features::Crates::Reward> rewards;
        std::shared_ptr<IPendingExtraArgs> extraArgs;
    };

    std::function<bool()> isExternalPurchaseEnabled;
    std::function<bool()> isInitialized;
    std::function<const XsollaCatalogue*()> catalogue;
    // The web-shop button's store name and bonus label; none without the configuration.
    std::function<std::optional<std::pair<std::string, std::string>>()> buttonLabels;
    // Raised after a new remote setting was applied.
    std::function<Engine::Subscribable<>*()> onBonusCurrencyUpdate;
    // Creates the pending record; throws std::invalid_argument for a bad request.
    std::function<std::shared_ptr<IExternalPendingPurchase>(const PendingRequest&)> createPendingPurchase;
    // The purchase manager's purchase of a SKU with its record and the outside-offer token.
    std::function<Engine::Async<void>(std::string sku, std::shared_ptr<IExternalPendingPurchase> record,
                                      std::string externalToken, Engine::CancellationToken token)>
        purchase;
    // The store's programme for outside offers: whether its notice shows, and
    // the notice itself (the address shown, the full address) → (accepted, token).
    std::function<bool()> shouldDisplayExternalBillingPopup;
    std::function<Engine::Async<std::pair<bool, std::string>>(std::string urlToDisplay, std::string fullUrl)>
        externalLinkConsent;
    std::function<std::string()> shortStoreUrl;
    std::function<std::string(const std::string& sku)> paymentUrl;
    std::function<void()> playPopupSound;
    // Opens the busy dialog once it is ready (cancelled with the token); closes it.
    std::function<Engine::Async<Engine::Ref<Engine::Component>>(Engine::CancellationToken)> showBusyDialog;
    std::function<void(Engine::Component*)> closeDialog;

    static ExternalPaymentButtonServices& Installed() {
        return Engine::Wired<ExternalPaymentButtonServices>("webshop");
    }
};

class ExternalPaymentBuyButtonController {
public:
    using UiUpdate = std::function<void(const BuyButtonUIInformation&)>;

    ExternalPaymentBuyButtonController(UiUpdate onUiUpdate, Engine::CancellationToken token);
    ~ExternalPaymentBuyButtonController();
    ExternalPaymentBuyButtonController(const ExternalPaymentBuyButtonController&) = delete;
    ExternalPaymentBuyButtonController& operator=(const ExternalPaymentBuyButtonController&) = delete;

    // The web shop sells and is up.
    static bool ShowButton();

    // Throws std::runtime_error when the product has no web-shop SKU or another step fails.
    BuyButtonUIInformation GetBuyButtonInformation(
        const std::string& productID, ExternalPaymentAvailableFeature feature,
        std::shared_ptr<IBonusCurrencyCalculatorExtraArgs> extraArgs, const std::string& originalSku);
    std::string GetXsollaProductID(const std::string& productID) const;
    std::string GetPrice(const std::string& sku) const;
    BonusCurrencyInformation GetBonusCurrencyInformation(ExternalPaymentAvailableFeature feature,
                                                         const IBonusCurrencyCalculatorExtraArgs* extraArgs);

    void SetRewards(std::vector<Features::Crates::Reward> rewards) { _rewards = std::move(rewards); }
    void SetPromoName(std::string name) { _promoName = std::move(name); }
    void SetItemType(std::string type) { _itemType = std::move(type); }
    void SetExtraArgs(std::shared_ptr<IPendingExtraArgs> args) { _pendingExtraArgs = std::move(args); }
    void SetPurchaseFulfilledCallback(std::function<void()> callback) {
        _purchaseFulfilledCallback = std::move(callback);
    }
    void SetOnButtonUiInfoUpdate(UiUpdate callback) { _onButtonUiInfoUpdate = std::move(callback); }

    // The press: the record, the consent, the purchase; ends quietly on a failure.
    Engine::Async<void> OnBuyButtonPressed();

    const std::string& XsollaProductID() const { return _xsollaProductID; }
    const std::string& originalSku() const { return _originalSku; }
    const Features::Crates::Reward& bonusCurrency() const { return _bonusCurrency; }

    void Dispose();

private:
    void OnBonusCurrencyUpdate();

    UiUpdate _onButtonUiInfoUpdate;
    std::string _originalProductID;
    std::string _originalSku;
    bool _originalSkuSet = false;
    std::string _xsollaProductID;
    ExternalPaymentAvailableFeature _feature = ExternalPaymentAvailableFeature::None;
    Engine::CancellationToken _cancellationToken;
    std::vector<Features::Crates::Reward> _rewards;
    Features::Crates::Reward _bonusCurrency;
    std::shared_ptr<IBonusCurrencyCalculatorExtraArgs> _calculatorExtraArgs;
    std::function<void()> _purchaseFulfilledCallback;
    std::string _promoName;
    std::string _itemType;
    std::shared_ptr<IPendingExtraArgs> _pendingExtraArgs;
    bool _hasInformation = false;
    Engine::Subscription _bonusUpdate;
    // Cleared when the controller goes, so a press still running ends quietly.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class ExternalPaymentBuyButtonView : public IExternalPaymentBuyButton {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _priceText;
    Engine::ComponentReference<Engine::RichText> _extraCurrencyAmount;
    Engine::ComponentReference<Engine::RichText> _storeNameText;
    Engine::ComponentReference<Engine::RichText> _bonusLabelText;
    Engine::ComponentReference<Engine::Image> _extraCurrencyImage;
    Engine::ComponentReference<Engine::Button> _button;
    Engine::NodeReference _bonusCurrencyRow;
    Engine::ComponentReference<Engine::HorizontalOrVerticalLayoutGroup> _layoutGroup;
    Engine::ComponentReference<Engine::RectTransform> _shineLayoutRect;
    Engine::ComponentReference<Engine::RectTransform> _baseLayoutRect;
    float _shineAnimationDuration = 1.5f;
    int32_t _noBonusLeftPadding = 0;
    float _noBonusMaxFontSize = 60;

    bool TrySetupBuyButton(const std::string& productID, ExternalPaymentAvailableFeature feature,
                           std::vector<Features::Crates::Reward> rewards,
                           std::shared_ptr<IBonusCurrencyCalculatorExtraArgs> calculatorExtraArgs,
                           const std::string& sku) override;
    IExternalPaymentBuyButton& SetPromoName(std::string promoName) override;
    IExternalPaymentBuyButton& SetItemType(std::string itemType) override;
    IExternalPaymentBuyButton& SetOnPurchaseFulfilledCallback(std::function<void()> callback) override;
    IExternalPaymentBuyButton& SetPendingExtraArgs(std::shared_ptr<IPendingExtraArgs> args) override;
    std::string GetXsollaProductId() const override;

    ExternalPaymentBuyButtonController* controller() const { return _controller.get(); }
    bool isInitialized() const { return _isInitialized; }
    // The sweep's start and end (none when there is nothing to sweep).
    std::optional<std::pair<float, float>> ShineRange() const;

    static void RegisterType();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnUiUpdate(const BuyButtonUIInformation& information);
    void SetPriceText(const std::string& text);
    void SetBonusCurrency(const BonusCurrencyInformation& information);
    void SetLabels();
    void OnPressed();
    Engine::Async<void> Press();
    Engine::Async<void> Sweep(Engine::CancellationToken destroyed);

    std::unique_ptr<Engine::CancellationTokenSource> _objEnabledToken;
    std::unique_ptr<ExternalPaymentBuyButtonController> _controller;
    bool _isInitialized = false;
    bool _pressing = false;
    std::optional<int32_t> _cachedHorizontalLeftPadding;
    std::optional<float> _cachedPriceMaxTextSize;
    Engine::Subscription _pressed;
    Engine::TweenHandle _sweep;
};

}  // namespace Moorfield::Services::ExternalPayment
