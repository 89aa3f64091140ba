/*
 * Runs a web-shop buy button as a controller and a view. The view's Awake creates the controller,
 * and TrySetupBuyButton asks it for price and bonus, fills the widgets and subscribes to the
 * click. A press goes from OnPressed through Press to the controller's OnBuyButtonPressed, which
 * builds a pending purchase and awaits the purchase service. Bonus updates come back through the
 * callback given in Awake. The shop functions are read from one installed set of services, in
 * which a function may be unset.
 */
#include "webshop/ExternalPaymentBuyButton.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/Debug.h"
#include "core/nodes/NullChecker.h"
#include "engine/Fields.h"
#include "engine/RectTransform.h"

namespace Moorfield::Services::ExternalPayment {

namespace {

using Moorfield::Core::Debug;

const ExternalPaymentButtonServices& Services() {
    return ExternalPaymentButtonServices::Installed();
}

// The empty reward: no bonus.
Features::Crates::Reward NoReward() {
    return Features::Crates::Reward(RewardType::None, CardType::None, UserDataContent::Permanent,
                                    std::string(), std::string(), 0);
}

}  // namespace

// --- the controller ---------------------------------------------------------------

ExternalPaymentBuyButtonController::ExternalPaymentBuyButtonController(UiUpdate onUiUpdate,
                                                                       Engine::CancellationToken token)
    : _bonusCurrency(NoReward()) {
    // With the shop off or not initialised, the controller is still built, but without callback,
    // token or subscription.
    if (!ShowButton())
        return;
    _onButtonUiInfoUpdate = std::move(onUiUpdate);
    _cancellationToken = token;
    if (const auto& event = Services().onBonusCurrencyUpdate)
        if (Engine::Subscribable<>* update = event()) {
            // The handler captures this, so it locks _alive before touching the controller; the
            // weak pointer does not keep the controller going by itself.
            std::weak_ptr<bool> alive = _alive;
            _bonusUpdate = update->Subscribe([this, alive] {
                if (alive.lock())
                    OnBonusCurrencyUpdate();
            });
        }
}

ExternalPaymentBuyButtonController::~ExternalPaymentBuyButtonController() {
    Dispose();
}

// Runs twice when the view is destroyed, once from OnDestroy and once from the destructor; the
// second run merely clears what is already empty.
void ExternalPaymentBuyButtonController::Dispose() {
    _bonusUpdate = Engine::Subscription();
    _onButtonUiInfoUpdate = nullptr;
    *_alive = false;
}

// An unset service function counts as a no, so the button shows when both functions exist and both
// return true.
bool ExternalPaymentBuyButtonController::ShowButton() {
    const auto& services = Services();
    return services.isExternalPurchaseEnabled && services.isExternalPurchaseEnabled() &&
           services.isInitialized && services.isInitialized();
}

// Without a catalogue the result is empty, which GetBuyButtonInformation turns into its
// parity-table error.
std::string ExternalPaymentBuyButtonController::GetXsollaProductID(const std::string& productID) const {
    const XsollaCatalogue* catalogue = Services().catalogue ? Services().catalogue() : nullptr;
    return catalogue != nullptr ? catalogue->GetXsollaProductID(productID) : std::string();
}

std::string ExternalPaymentBuyButtonController::GetPrice(const std::string& sku) const {
    const XsollaCatalogue* catalogue = Services().catalogue ? Services().catalogue() : nullptr;
    if (sku.empty())
        throw std::runtime_error("#Xsolla# Can't get the price. Product ID is null or empty.");
    if (catalogue == nullptr)
        throw std::runtime_error("#Xsolla# Can't get the price. Store Manager is null");
    // A price the catalogue does not have becomes an empty string, not an exception here; the
    // view's SetPriceText rejects it, and during setup that hides the button.
    return catalogue->GetPrice(sku).value_or(std::string());
}

// Reads _originalProductID, so GetBuyButtonInformation must have stored it first. Besides
// returning the texts for the view, it keeps the reward in _bonusCurrency, from where a press
// copies it into the pending purchase.
BonusCurrencyInformation ExternalPaymentBuyButtonController::GetBonusCurrencyInformation(
    ExternalPaymentAvailableFeature feature, const IBonusCurrencyCalculatorExtraArgs* extraArgs) {
    const XsollaCatalogue* catalogue = Services().catalogue ? Services().catalogue() : nullptr;
    if (catalogue == nullptr)
        throw std::runtime_error("#Xsolla# Can't get the bonus currency. Store Manager is null");
    const double usd = catalogue->GetUsdPrice(_originalProductID);
    const BonusCurrency bonus = catalogue->GetBonusCurrency(feature, usd, extraArgs);
    // Written even when there is no reward, so that a bonus which has ended does not stay attached
    // to later purchases.
    _bonusCurrency = bonus.reward.value_or(NoReward());
    return BonusCurrencyInformation{bonus.icon, bonus.text, bonus.amount};
}

// Serves both the first setup and every refresh: it remembers its arguments in members, and
// OnBonusCurrencyUpdate passes those members back in.
BuyButtonUIInformation ExternalPaymentBuyButtonController::GetBuyButtonInformation(
    const std::string& productID, ExternalPaymentAvailableFeature feature,
    std::shared_ptr<IBonusCurrencyCalculatorExtraArgs> extraArgs, const std::string& originalSku) {
    const auto& services = Services();
    // The empty result carries no price. On a refresh the view's SetPriceText then throws,
    // OnUiUpdate logs it, and the earlier texts stay.
    if (!services.isExternalPurchaseEnabled || !services.isExternalPurchaseEnabled())
        return {};
    if (productID.empty())
        throw std::runtime_error("#Xsolla# Can't get buy button information from an empty product ID");
    // Refreshes reuse the stored ID; a lookup that came back empty is tried again at the next
    // call.
    if (_xsollaProductID.empty())
        _xsollaProductID = GetXsollaProductID(productID);
    // On a refresh productID refers to this very member, so this is a self-assignment, which
    // std::string allows.
    _originalProductID = productID;
    if (!_originalSkuSet) {
        // Fixed by the first call that gets here. With product "pack_a" and no SKU it becomes
        // "pack_a"; with SKU "pack_a_sale" it becomes "pack_a_sale".
        _originalSku = originalSku.empty() ? productID : originalSku;
        _originalSkuSet = true;
    }
    _calculatorExtraArgs = std::move(extraArgs);
    _feature = feature;
    if (_xsollaProductID.empty())
        throw std::runtime_error("#Xsolla# Can't find Xsolla product equivalent to " + productID +
                                 ". Check if the parity table is missing an entry.");
    BuyButtonUIInformation information;
    information.Price = GetPrice(_xsollaProductID);
    information.BonusInformation = GetBonusCurrencyInformation(feature, _calculatorExtraArgs.get());
    // Set after price and bonus have both succeeded, so bonus events before the first complete
    // result are ignored by OnBonusCurrencyUpdate.
    _hasInformation = true;
    return information;
}

// Price and bonus are worked out again as a whole, using the arguments of the last
// GetBuyButtonInformation call.
void ExternalPaymentBuyButtonController::OnBonusCurrencyUpdate() {
    if (!_onButtonUiInfoUpdate || !_hasInformation)
        return;
    BuyButtonUIInformation information;
    try {
        information =
            GetBuyButtonInformation(_originalProductID, _feature, _calculatorExtraArgs, _originalSku);
    } catch (const std::exception&) {
        // A refresh that fails is dropped without a word to the view, which keeps showing its last
        // values.
        return;
    }
    // A copy: the view may set another callback while it runs.
    const UiUpdate update = _onButtonUiInfoUpdate;
    update(information);
}

// After the first wait the controller may be gone, so everything from the members is copied before
// it and no member is touched afterwards. Exceptions thrown inside the try block end the press
// without reaching the caller.
Engine::Async<void> ExternalPaymentBuyButtonController::OnBuyButtonPressed() {
    // What the press needs, held across its waits: the controller may go with its view.
    const std::weak_ptr<bool> alive = _alive;
    // A copy of the whole set, so that one press works with the same functions throughout, even if
    // others are installed during a wait.
    const ExternalPaymentButtonServices services = Services();
    const Engine::CancellationToken token = _cancellationToken;
    const std::function<void()> fulfilled = _purchaseFulfilledCallback;
    Engine::Ref<Engine::Component> busy;
    try {
        if (services.playPopupSound) {
            // The sound has a try block of its own, because a failure here must not stop the
            // purchase.
            try {
                services.playPopupSound();
            } catch (const std::exception&) {
            }
        }
        if (!services.createPendingPurchase)
            throw std::runtime_error("#Xsolla# the web shop makes no pending purchases");
        // The request takes its values at the time of the press; a bonus refresh during the later
        // waits does not change it.
        ExternalPaymentButtonServices::PendingRequest request;
        request.sku = _xsollaProductID;
        request.originalProductId = _originalProductID;
        request.originalSku = _originalSku;
        request.promoName = _promoName;
        request.itemType = _itemType;
        request.feature = _feature;
        request.bonusCurrency = _bonusCurrency;
        request.rewards = _rewards;
        request.extraArgs = _pendingExtraArgs;
        const std::string sku = _xsollaProductID;
        std::shared_ptr<IExternalPendingPurchase> record = services.createPendingPurchase(request);
        std::string externalToken;
        // The consent step runs if its service function is set and returns true. Otherwise the
        // purchase starts directly, without a busy dialog and with an empty externalToken.
        if (services.shouldDisplayExternalBillingPopup && services.shouldDisplayExternalBillingPopup()) {
            if (services.showBusyDialog)
                busy = co_await services.showBusyDialog(token);
            const std::string shortUrl = services.shortStoreUrl ? services.shortStoreUrl() : std::string();
            const std::string fullUrl = services.paymentUrl ? services.paymentUrl(sku) : std::string();
            if (!services.externalLinkConsent)
                throw std::runtime_error("#Xsolla# no notice for outside offers");
            const auto [accepted, consentToken] = co_await services.externalLinkConsent(shortUrl, fullUrl);
            if (!accepted) {
                // The early return skips the closing code at the end, so the busy dialog has to be
                // closed here as well.
                if (services.closeDialog && busy)
                    services.closeDialog(busy.Get());
                co_return;
            }
            externalToken = consentToken;
        }
        if (!services.purchase)
            throw std::runtime_error("#Xsolla# the web shop has no purchase manager");
        co_await services.purchase(sku, std::move(record), externalToken, token);
        // The callback runs after the purchase wait has ended without an exception, and not if the
        // controller went away meanwhile.
        if (fulfilled && alive.lock())
            fulfilled();
    } catch (const std::exception&) {
        // The purchase manager has shown and logged its own errors.
    }
    // Reached after success and after a caught exception alike, so the dialog does not outlast the
    // press. busy is empty when the consent step did not run.
    if (services.closeDialog && busy)
        services.closeDialog(busy.Get());
}

// --- the view ---------------------------------------------------------------------

void ExternalPaymentBuyButtonView::Awake() {
    Utilities::Extensions::NullChecker::CheckForNull(this, _priceText, "_priceText");
    Utilities::Extensions::NullChecker::CheckForNull(this, _extraCurrencyAmount, "_extraCurrencyAmount");
    Utilities::Extensions::NullChecker::CheckForNull(this, _extraCurrencyImage, "_extraCurrencyImage");
    Utilities::Extensions::NullChecker::CheckForNull(this, _button, "_button");
    Utilities::Extensions::NullChecker::CheckForNull(this, _bonusCurrencyRow, "_bonusCurrencyRow");
    Utilities::Extensions::NullChecker::CheckForNull(this, _shineLayoutRect, "_shineLayoutRect");
    Utilities::Extensions::NullChecker::CheckForNull(this, _baseLayoutRect, "_baseLayoutRect");
    Utilities::Extensions::NullChecker::CheckForNull(this, _storeNameText, "_storeNameText");
    Utilities::Extensions::NullChecker::CheckForNull(this, _bonusLabelText, "_bonusLabelText");
    Utilities::Extensions::NullChecker::CheckForNull(this, _layoutGroup, "_layoutGroup");
    // The callback holds a Ref instead of this, so an update that arrives after the view is gone
    // does nothing.
    Engine::Ref<ExternalPaymentBuyButtonView> self(this);
    _controller = std::make_unique<ExternalPaymentBuyButtonController>(
        [self](const BuyButtonUIInformation& information) {
            if (ExternalPaymentBuyButtonView* view = self.Get())
                view->OnUiUpdate(information);
        },
        Engine::GetCancellationTokenOnDestroy(this));
    // The controller is created even when the node is hidden here; the first TrySetupBuyButton
    // asks ShowButton again and may turn the node back on.
    if (!ExternalPaymentBuyButtonController::ShowButton())
        node()->SetActive(false);
}

bool ExternalPaymentBuyButtonView::TrySetupBuyButton(
    const std::string& productID, ExternalPaymentAvailableFeature feature,
    std::vector<Features::Crates::Reward> rewards,
    std::shared_ptr<IBonusCurrencyCalculatorExtraArgs> calculatorExtraArgs, const std::string& sku) {
    // After a finished setup, later calls ignore their arguments and just report whether the node
    // is active in the hierarchy.
    if (_isInitialized)
        return node()->activeInHierarchy();
    const bool show = ExternalPaymentBuyButtonController::ShowButton();
    node()->SetActive(show);
    if (!show) {
        // A closed shop also counts as a finished setup, so later calls do not ask ShowButton
        // again.
        _isInitialized = true;
        return false;
    }
    try {
        if (_controller == nullptr)
            throw std::runtime_error("#Xsolla# the buy button has no controller");
        const BuyButtonUIInformation information =
            _controller->GetBuyButtonInformation(productID, feature, std::move(calculatorExtraArgs), sku);
        // Price and bonus come before the click subscription: if either throws, this attempt has
        // not yet connected the button to a purchase.
        SetPriceText(information.Price.value_or(std::string()));
        SetBonusCurrency(information.BonusInformation);
        SetLabels();
        _controller->SetRewards(std::move(rewards));
        if (Engine::Button* button = _button.Get()) {
            Engine::Ref<ExternalPaymentBuyButtonView> self(this);
            _pressed = button->onClick.Subscribe([self] {
                if (ExternalPaymentBuyButtonView* view = self.Get())
                    view->OnPressed();
            });
        }
        if (_objEnabledToken == nullptr)
            _objEnabledToken = Engine::CancellationTokenSource::CreateLinkedTokenSource(
                std::vector<Engine::CancellationToken>{Engine::GetCancellationTokenOnDestroy(this)});
        // The flag must be set before the call below, because OnEnable returns at once without it.
        // An enable that came before setup did nothing for that reason, so its work is done now.
        _isInitialized = true;
        OnEnable();
        return true;
    } catch (const std::exception& e) {
        Debug::Log(std::string("#Xsolla# the web-shop button stays hidden: ") + e.what());
        node()->SetActive(false);
        // Left false so that the caller may try the setup again, unlike the closed-shop case
        // above.
        _isInitialized = false;
        return false;
    }
}

// Like the setters that follow, this drops the value when there is no controller, which is the
// case before Awake and after OnDestroy. Returning the button itself lets calls be chained.
IExternalPaymentBuyButton& ExternalPaymentBuyButtonView::SetPromoName(std::string promoName) {
    if (_controller)
        _controller->SetPromoName(std::move(promoName));
    return *this;
}

IExternalPaymentBuyButton& ExternalPaymentBuyButtonView::SetItemType(std::string itemType) {
    if (_controller)
        _controller->SetItemType(std::move(itemType));
    return *this;
}

IExternalPaymentBuyButton& ExternalPaymentBuyButtonView::SetOnPurchaseFulfilledCallback(
    std::function<void()> callback) {
    if (_controller)
        _controller->SetPurchaseFulfilledCallback(std::move(callback));
    return *this;
}

IExternalPaymentBuyButton& ExternalPaymentBuyButtonView::SetPendingExtraArgs(
    std::shared_ptr<IPendingExtraArgs> args) {
    if (_controller)
        _controller->SetExtraArgs(std::move(args));
    return *this;
}

std::string ExternalPaymentBuyButtonView::GetXsollaProductId() const {
    return _controller ? _controller->XsollaProductID() : std::string();
}

// Exceptions are logged here so that they do not travel back into the controller's update handler.
// The price is written first, so a bonus that fails leaves the new price standing beside the old
// bonus.
void ExternalPaymentBuyButtonView::OnUiUpdate(const BuyButtonUIInformation& information) {
    try {
        SetPriceText(information.Price.value_or(std::string()));
        SetBonusCurrency(information.BonusInformation);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

void ExternalPaymentBuyButtonView::SetPriceText(const std::string& text) {
    // An empty price is an error, since during setup the exception hides the button instead of
    // offering a purchase without a price.
    if (text.empty())
        throw std::runtime_error(
            "#Xsolla# Can't set the Buy Button price text, because the provided text is empty.");
    Engine::RichText* price = _priceText.Get();
    if (price == nullptr)
        throw std::runtime_error(
            "#Xsolla# Can't set the Buy Button price text, because the _priceText is null. Assign it on the "
            "inspector.");
    price->SetText(text);
}

void ExternalPaymentBuyButtonView::SetBonusCurrency(const BonusCurrencyInformation& information) {
    // Null for a missing layout group or one of another kind; padding and price size are then left
    // alone.
    auto* horizontal = dynamic_cast<Engine::HorizontalLayoutGroup*>(_layoutGroup.Get());
    Engine::RichText* price = _priceText.Get();
    if (horizontal != nullptr) {
        // The original padding and text size are taken once, before layOut first overwrites them.
        // With a padding of 40 and a maximum size of 48, a call without bonus sets 0 and 60 by the
        // default fields, and a later bonus brings back 40 and 48.
        if (!_cachedHorizontalLeftPadding)
            _cachedHorizontalLeftPadding = horizontal->padding.left;
        if (!_cachedPriceMaxTextSize && price != nullptr)
            _cachedPriceMaxTextSize = price->fontSizeMax();
    }
    Engine::RichText* amount = _extraCurrencyAmount.Get();
    Engine::Image* icon = _extraCurrencyImage.Get();
    Engine::Node* row = _bonusCurrencyRow.Get();
    // Missing amount or icon widgets are an error when there is no row either. With a row, the
    // code below hides it and lays the button out without a bonus.
    if ((amount == nullptr || icon == nullptr) && row == nullptr)
        throw std::runtime_error(
            "#Xsolla# Can't set the Buy Button extra currency information, because either the "
            "_extraCurrencyAmount or _extraCurrencyImage is null");
    const auto layOut = [&](int32_t padding, float fontSize) {
        if (horizontal == nullptr)
            return;
        horizontal->padding.left = padding;
        // The minimum is held at or below the new maximum: a minimum of 70 with a maximum of 60
        // becomes 60, while 18 stays 18.
        if (price != nullptr)
            price->SetAutoSizing(price->autoSizing(), std::min(price->fontSizeMin(), fontSize), fontSize);
        if (auto* rect = horizontal->node()->GetComponent<Engine::RectTransform>())
            Engine::LayoutRebuilder::MarkLayoutForRebuild(rect);
    };
    if (information.CurrencyAmount.empty() || information.CurrencySprite == nullptr ||
        (row != nullptr && (amount == nullptr || icon == nullptr))) {
        layOut(_noBonusLeftPadding, _noBonusMaxFontSize);
        if (row != nullptr)
            row->SetActive(false);
        return;
    }
    if (row != nullptr) {
        // An amount of 0 hides the row even when text and sprite are present; both are still
        // written below, into the hidden row.
        const bool shown = information.Amount > 0;
        row->SetActive(shown);
        if (shown)
            layOut(_cachedHorizontalLeftPadding.value_or(_noBonusLeftPadding),
                   _cachedPriceMaxTextSize.value_or(_noBonusMaxFontSize));
        else
            layOut(_noBonusLeftPadding, _noBonusMaxFontSize);
    }
    if (amount != nullptr)
        amount->SetText(information.CurrencyAmount);
    if (icon != nullptr)
        icon->SetSprite(information.CurrencySprite);
}

void ExternalPaymentBuyButtonView::SetLabels() {
    const auto& labels = Services().buttonLabels;
    const auto texts = labels ? labels() : std::nullopt;
    Engine::RichText* storeName = _storeNameText.Get();
    Engine::RichText* bonusLabel = _bonusLabelText.Get();
    // The two labels change together or not at all, so new wording is not mixed with old.
    if (!texts || storeName == nullptr || bonusLabel == nullptr)
        return;
    storeName->SetText(texts->first);
    bonusLabel->SetText(texts->second);
}

void ExternalPaymentBuyButtonView::OnPressed() {
    // One press at a time, also for a click the button's own check let through.
    if (_pressing)
        return;
    Press().Forget();
}

// The view may be destroyed during the wait, so the code after it goes through the two Refs taken
// here and not through this.
Engine::Async<void> ExternalPaymentBuyButtonView::Press() {
    Engine::Ref<ExternalPaymentBuyButtonView> self(this);
    Engine::Ref<Engine::Button> button(_button.Get());
    if (button)
        button->SetInteractable(false);
    _pressing = true;
    try {
        if (_controller)
            co_await _controller->OnBuyButtonPressed();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
    if (ExternalPaymentBuyButtonView* view = self.Get())
        view->_pressing = false;
    // Kept apart from the view check, so a button that outlives this component becomes clickable
    // again.
    if (button)
        button->SetInteractable(true);
}

// Gives the start and end x of the shine's path, or nothing when a rectangle is missing or there
// is no usable distance to travel.
std::optional<std::pair<float, float>> ExternalPaymentBuyButtonView::ShineRange() const {
    Engine::RectTransform* base = _baseLayoutRect.Get();
    Engine::RectTransform* shine = _shineLayoutRect.Get();
    if (base == nullptr || shine == nullptr)
        return std::nullopt;
    const float w = Engine::LayoutUtility::GetPreferredSize(*base, Engine::RectTransform::Axis::Horizontal);
    const float s = Engine::LayoutUtility::GetPreferredSize(*shine, Engine::RectTransform::Axis::Horizontal);
    const float x = base->rect().x;
    float start = 0, end = 0;
    // A base rectangle starting at 0 is measured by preferred sizes: base 200 and shine 40 give
    // -60 to 240. Otherwise the actual rectangles count: x -100, width 200 and shine width 40 give
    // -160 to 140.
    if (x == 0) {
        start = -1.5f * s;
        end = w + s;
    } else {
        start = x - 1.5f * shine->rect().width;
        end = base->rect().width + x + shine->rect().width;
    }
    // The engine's float tolerance.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(start), std::fabs(end)),
                                     std::numeric_limits<float>::epsilon() * 8);
    // Two zero widths give 0 to 0, which is below the tolerance, so no sweep is started over an
    // empty layout.
    if (!std::isfinite(start) || !std::isfinite(end) || std::fabs(end - start) < tolerance)
        return std::nullopt;
    return std::make_pair(start, end);
}

void ExternalPaymentBuyButtonView::OnEnable() {
    if (!_isInitialized)
        return;
    // OnDisable cancels and drops the source, so enabling again needs a new one; after a first
    // setup the one made there is kept.
    if (_objEnabledToken == nullptr)
        _objEnabledToken = Engine::CancellationTokenSource::CreateLinkedTokenSource(
            std::vector<Engine::CancellationToken>{Engine::GetCancellationTokenOnDestroy(this)});
    // Setup calls OnEnable directly, in addition to the engine's own calls, so a sweep already
    // running must not be doubled.
    if (_sweep.IsActive())
        return;
    const auto range = ShineRange();
    Engine::RectTransform* shine = _shineLayoutRect.Get();
    if (!range || shine == nullptr || _shineAnimationDuration <= 0 || !std::isfinite(_shineAnimationDuration))
        return;
    const Engine::Vector2 at = shine->anchoredPosition();
    // The tween is given a getter and an end but no start value, so the shine is put at the start
    // first. Its y is kept.
    shine->SetAnchoredPosition(Engine::Vector2{range->first, at.y});
    Engine::Ref<Engine::RectTransform> rect(shine);
    _sweep =
        Engine::Tweens::To(
            [rect]() { return rect ? rect->anchoredPosition().x : 0.0f; },
            [rect](float x) {
                // Positions are rounded to whole units, and y is read afresh at each step, so a
                // vertical move by the layout is not undone.
                if (rect)
                    rect->SetAnchoredPosition(Engine::Vector2{std::round(x), rect->anchoredPosition().y});
            },
            range->second, _shineAnimationDuration)
            .SetEase(Engine::Ease::OutSine)
            .SetLoops(-1, Engine::LoopType::Restart)
            .SetTarget(shine);
}

void ExternalPaymentBuyButtonView::OnDisable() {
    if (_objEnabledToken) {
        _objEnabledToken->Cancel();
        // Dropping the source lets OnEnable see null and make one that is not yet cancelled.
        _objEnabledToken.reset();
    }
    _sweep.Kill();
}

// A press still waiting carries on with its own copies, but its fulfilled callback is skipped,
// because the controller's _alive goes with the reset below.
void ExternalPaymentBuyButtonView::OnDestroy() {
    _pressed = Engine::Subscription();
    _sweep.Kill();
    if (_controller)
        _controller->Dispose();
    _controller.reset();
    _isInitialized = false;
}

void ExternalPaymentBuyButtonView::RegisterType() {
    using F = Engine::Fields;
    using D = ExternalPaymentBuyButtonView;
    // The abstract base is registered first, since the view's registration names it as its base.
    F::RegisterAbstract<IExternalPaymentBuyButton, Engine::SerializableComponent>(
        "IExternalPaymentBuyButton");
    F::Register<D, IExternalPaymentBuyButton>(
        "ExternalPaymentBuyButtonView",
        {F::Field("_priceText", &D::_priceText), F::Field("_extraCurrencyAmount", &D::_extraCurrencyAmount),
         F::Field("_storeNameText", &D::_storeNameText), F::Field("_bonusLabelText", &D::_bonusLabelText),
         F::Field("_extraCurrencyImage", &D::_extraCurrencyImage), F::Field("_button", &D::_button),
         F::Field("_bonusCurrencyRow", &D::_bonusCurrencyRow), F::Field("_layoutGroup", &D::_layoutGroup),
         F::Field("_shineLayoutRect", &D::_shineLayoutRect), F::Field("_baseLayoutRect", &D::_baseLayoutRect),
         F::Field("_shineAnimationDuration", &D::_shineAnimationDuration, 1.5f),
         F::Field("_noBonusLeftPadding", &D::_noBonusLeftPadding, 0),
         F::Field("_noBonusMaxFontSize", &D::_noBonusMaxFontSize, 60.0f)});
}

}  // namespace Moorfield::Services::ExternalPayment
