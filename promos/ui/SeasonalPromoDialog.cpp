/*
 * Wires the widgets of a promo dialog to a promo view and follows the dialog from opening to
 * destruction. ShowPromoDialogAsync asks the screen manager for the promo's template and calls
 * Setup on the component that arrives. Setup obtains a view, gives it the widgets, decides between
 * the two-button and the single-button layout, and starts the view's timer routine. Button clicks,
 * subscribed in Awake, go to the view, which reaches back through the callbacks that Setup gave
 * it. Closing stops the timer; destruction also drops the click subscriptions and disposes of the
 * view.
 */
#include "promos/ui/SeasonalPromoDialog.h"

#include <exception>
#include <limits>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "analytics/ports/Telvar.h"
#include "core/Debug.h"
#include "core/ui/AspectRatioGridLayout.h"
#include "engine/Demangle.h"
#include "engine/Fields.h"
#include "engine/ui/UiFields.h"
#include "promos/Promo.h"
#include "promos/ui/PromoDialogSources.h"
#include "promos/ui/PromoView.h"
#include "rewards/RewardParserUtility.h"
#include "store/records/ExternalPaymentExtraArgs.h"
#include "ui/Templates.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

namespace {

constexpr const char* kLogTag = "#PromoDialog#";

}  // namespace

void SeasonalPromoDialog::Awake() {
    // The click handlers capture this reference rather than the raw pointer, so a click that
    // arrives once the dialog is gone or closed is dropped instead of reaching a dead object.
    const Engine::Ref<SeasonalPromoDialog> self(this);
    if (Engine::Button* buy = buyButton.Get())
        _clicks.push_back(buy->onClick.Subscribe([self] {
            if (SeasonalPromoDialog* dialog = self.Get(); dialog != nullptr && !dialog->isClosed())
                dialog->OnBuyButtonPressed();
        }));
    // Both buttons lead to the same handler, and a template that lacks either one just gets no
    // subscription for it.
    for (Engine::Button* closing : {cancelButton.Get(), closeButton.Get()})
        if (closing != nullptr)
            _clicks.push_back(closing->onClick.Subscribe([self] {
                if (SeasonalPromoDialog* dialog = self.Get(); dialog != nullptr && !dialog->isClosed())
                    dialog->HandleCloseButtonPress();
            }));
}

// The view must have its widgets and callbacks before the timer routine starts, so that step comes
// last. Clicks that come before this call do nothing, because the handlers find no view.
void SeasonalPromoDialog::Setup(Features::Promos::PromoPtr promo) {
    using namespace Features::Promos;
    // The view doubles as the "already set up" mark. A call that ended without a view therefore
    // does not block a later one, while a view of an unsupported kind does.
    if (_promoView != nullptr) {
        Debug::LogWarning(std::string(kLogTag) + "the dialog is set up once; a second set-up is ignored");
        return;
    }
    _promo = std::move(promo);
    _promoView = PromoViewFactory::GetPromoView(_promo);
    if (_promoView == nullptr) {
        // Set-up goes on without a view: the payment button is still arranged below, but no timer
        // starts, and the buy and close handlers do nothing.
        Debug::LogError("The promo view is null");
    } else {
        const Engine::Ref<SeasonalPromoDialog> self(this);
        _promoView->SetConfirmationOverlay(confirmationOverlay.Get())
            .SetConfirmationOverlayState(false)
            .SetBuyButton(buyButton.Get())
            .SetCancelButton(cancelButton.Get())
            .SetCloseButtonCallback([self] {
                // The qualified call goes straight to the base class. An unqualified one would
                // dispatch to this class's override, which hands the press to the view again, so
                // the two could call each other without end.
                if (SeasonalPromoDialog* dialog = self.Get(); dialog != nullptr && !dialog->isClosed())
                    dialog->DialogBase::HandleCloseButtonPress();
            })
            .SetCloseCallback([self] {
                if (SeasonalPromoDialog* dialog = self.Get(); dialog != nullptr && !dialog->isClosed())
                    dialog->Close();
            })
            .SetBackgroundColour(background.Get())
            .SetupBottomBanner(cancelButtonText.Get(), buyButtonText.Get(), buyButtonCurrencyIcon.Get(),
                               purchaseValueText.Get(), bottomBannerContainer.Get());
        // The two view kinds take different widgets: the legacy one draws its title into the image
        // `title`, the custom one into the text `titleText`. A new kind of view needs its own
        // branch here, or the dialog ends up in the error case.
        if (auto* legacy = dynamic_cast<PromoLegacyView*>(_promoView.get())) {
            legacy->SetupTemplates(templates.Get())
                .RenderTitle(title.Get())
                .SetSubtitleText(subtitleText.Get());
        } else if (auto* custom = dynamic_cast<PromoCustomView*>(_promoView.get())) {
            custom->SetupCards(aspectRatioGridLayout.Get())
                .RenderTitle(titleText.Get())
                .RenderSubtitle(subtitleText.Get())
                .RenderDescription2(description2Text.Get())
                .RenderDescription3(description3Text.Get())
                .SetTimer(timerText.Get())
                .SetTimerBG(timerBG.Get())
                .SetValueTag(valueTagText.Get(), valueTag.Get())
                .SetHeroImage(heroImage.Get())
                .SetHeaderImage(headerImage.Get());
        } else {
            // Logged rather than thrown: the dialog stays as the blueprint made it.
            Debug::LogError("The promo view " + Engine::DemangledName(typeid(*_promoView)) +
                            " was not implemented");
            // Leaves before the payment button and the timer are set up. The view stays stored, so
            // button presses still reach it.
            return;
        }
    }
    SetupExternalPaymentButton();
    // The check is needed again because the branch for a null view above falls through to here.
    if (_promoView != nullptr)
        _timerRoutine = StartRoutine(_promoView->UpdateTimerRoutine());
}

std::vector<Features::Crates::Reward> SeasonalPromoDialog::GetRewards(
    const std::vector<ItemResponseData>& contents) {
    return RewardParserUtility::ParseRewardList(contents);
}

// Ends in one of two layouts. The early return inside the try block keeps the web-shop button; a
// condition that fails, a refused set-up or an exception leads to the single-button layout at the
// end. A template without the web-shop button is left untouched.
void SeasonalPromoDialog::SetupExternalPaymentButton() {
    using namespace Moorfield::Services::ExternalPayment;
    IExternalPaymentBuyButton* button = externalPaymentBuyButton.Get();
    if (button == nullptr)
        return;
    _webShopShown = false;
    try {
        // The null test comes first because set-up can get this far with no promo; the other
        // conditions are then not evaluated.
        if (_promo != nullptr && _promo->IsCurrencyTypeUSD() &&
            ExternalPaymentHooks::IsExternalPaymentEnabled()) {
            // The node is switched on before the checks that can still fail; UseSingleButtonLayout
            // switches it off again when they do.
            button->node()->SetActive(true);
            // The throws in this block are caught at the end of the function, so a promo with bad
            // data costs only the web-shop button and not the dialog.
            if (_promo->productId().empty())
                throw std::invalid_argument("the promo " + _promo->GetReferenceName() + " has no product id");
            // The id is held in 64 bits but passed on below as int32_t. The range check keeps the
            // cast from changing it: 2147483647 passes, while 2147483648 throws and the web-shop
            // button is not offered.
            const int64_t uniqueId = _promo->response().promoUniqueId;
            if (uniqueId < std::numeric_limits<int32_t>::min() ||
                uniqueId > std::numeric_limits<int32_t>::max())
                throw std::out_of_range("the promo's unique id does not fit a 32-bit number");
            if (button->TrySetupBuyButton(_promo->referenceId(), ExternalPaymentAvailableFeature::Promo,
                                          GetRewards(_promo->GetContentsList()), nullptr,
                                          _promo->productId())) {
                // A purchase may be fulfilled after the player has closed the dialog, so this
                // callback too goes through a checked reference.
                const Engine::Ref<SeasonalPromoDialog> self(this);
                button
                    ->SetOnPurchaseFulfilledCallback([self] {
                        if (SeasonalPromoDialog* dialog = self.Get();
                            dialog != nullptr && !dialog->isClosed())
                            dialog->Close();
                    })
                    .SetPendingExtraArgs(std::make_shared<PromoExternalPendingPurchaseExtraArgs>(
                        int32_t(uniqueId), _promo->MainItemCount()))
                    .SetPromoName(_promo->PromoName().value_or(std::string()));
                const auto& storeName = ExternalPaymentHooks::Installed().inGameButtonStoreName;
                if (Engine::RichText* label = buyButtonStoreName.Get()) {
                    // The store name is optional twice over: the hook may be unset, or it may
                    // return nothing. In both cases the label is still shown, with the text it
                    // already had.
                    if (const auto name = storeName ? storeName() : std::nullopt)
                        label->SetText(*name);
                    label->node()->SetActive(true);
                }
                if (Engine::Node* middle = middleTextButton.Get())
                    middle->SetActive(true);
                _webShopShown = true;
                // The view event is sent only when the button reports a product id. Its source is
                // the current event's id, or "mainGame" when there is none.
                const std::string sku = button->GetXsollaProductId();
                if (!sku.empty()) {
                    std::string source = Features::Promos::PromoDialogSources::Get().CurrentEventId();
                    if (source.empty())
                        source = "mainGame";
                    Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
                        Moorfield::Services::Telvar::GameActionEvent(
                            "viewPromo", source, sku, _promo->PromoName().value_or(std::string())));
                }
                return;
            }
        }
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string(kLogTag) + "the web-shop button is not offered: " + e.what());
    }
    UseSingleButtonLayout();
}

// Hides what belongs to the second button, then widens and re-pads the buy button to fill the row.
// The width is 428 unless the blueprint sets another. Each widget is tested by itself, since a
// template may have only some of them.
void SeasonalPromoDialog::UseSingleButtonLayout() {
    if (auto* button = externalPaymentBuyButton.Get())
        button->node()->SetActive(false);
    if (Engine::RichText* label = buyButtonStoreName.Get())
        label->node()->SetActive(false);
    if (Engine::Node* middle = middleTextButton.Get())
        middle->SetActive(false);
    if (Engine::LayoutElement* element = buyButtonLayoutElement.Get())
        element->SetMinWidth(float(buyButtonSingleMinWidth));
    if (Engine::VerticalLayoutGroup* group = buyButtonVerticalLg.Get())
        group->padding = buyButtonSinglePadding;
}

void SeasonalPromoDialog::OnBuyButtonPressed() {
    // The local copy keeps the view alive until its call returns, even if that call leads to
    // OnDestroy, which empties the member. The close handler below does the same.
    if (const std::shared_ptr<Features::Promos::PromoView> view = _promoView)
        view->OnBuyButtonPressed();
}

void SeasonalPromoDialog::HandleCloseButtonPress() {
    if (const std::shared_ptr<Features::Promos::PromoView> view = _promoView)
        view->HandleCloseButtonPress();
}

void SeasonalPromoDialog::HandleBackButtonPressed() {
    // Only a cancel button that exists and is not interactable blocks the back key; a template
    // without one leaves the key working.
    const Engine::Button* cancel = cancelButton.Get();
    if (cancel != nullptr && !cancel->interactable())
        return;
    DialogBase::HandleBackButtonPressed();
}

// Runs on closing and again on destruction. Clearing the handle makes the second run a no-op, and
// catching exceptions here lets the callers go on to their remaining clean-up and the base class
// call.
void SeasonalPromoDialog::StopTimer() {
    try {
        if (_timerRoutine)
            StopRoutine(_timerRoutine);
        _timerRoutine = Engine::RoutineHandle();
    } catch (const std::exception& e) {
        Debug::LogWarningFormat(
            "There was an error attempting to close SeasonalPromoDialog. Continue executing. \n {0}",
            std::string(e.what()));
    }
}

void SeasonalPromoDialog::OnClosed() {
    StopTimer();
    DialogBase::OnClosed();
}

void SeasonalPromoDialog::OnDestroy() {
    // The timer routine came from the view, so it is stopped before the view is disposed of.
    StopTimer();
    _clicks.clear();
    // The member is emptied before Dispose runs, so anything that calls back into the dialog
    // meanwhile finds no view.
    if (const std::shared_ptr<Features::Promos::PromoView> view = std::exchange(_promoView, nullptr))
        view->Dispose();
    DialogBase::OnDestroy();
}

// Ties blueprint field names to members. A new widget member needs an entry here as well as its
// declaration. The width and the padding also pass a default, which matches their initial values
// in the class.
void SeasonalPromoDialog::RegisterType() {
    using F = Engine::Fields;
    using D = SeasonalPromoDialog;
    F::Register<D, Engine::SerializableComponent>(
        "SeasonalPromoDialog",
        {F::Field("confirmationOverlay", &D::confirmationOverlay),
         F::Field("background", &D::background),
         F::Field("title", &D::title),
         F::Field("titleText", &D::titleText),
         F::Field("subtitleText", &D::subtitleText),
         F::Field("timerText", &D::timerText),
         F::Field("description2Text", &D::description2Text),
         F::Field("description3Text", &D::description3Text),
         F::Field("valueTagText", &D::valueTagText),
         F::Field("purchaseValueText", &D::purchaseValueText),
         F::Field("buyButtonText", &D::buyButtonText),
         F::Field("cancelButtonText", &D::cancelButtonText),
         F::Field("timerBG", &D::timerBG),
         F::Field("valueTag", &D::valueTag),
         F::Field("headerImage", &D::headerImage),
         F::Field("heroImage", &D::heroImage),
         F::Field("buyButtonCurrencyIcon", &D::buyButtonCurrencyIcon),
         F::Field("bottomBannerContainer", &D::bottomBannerContainer),
         F::Field("buyButton", &D::buyButton),
         F::Field("cancelButton", &D::cancelButton),
         F::Field("closeButton", &D::closeButton),
         F::Field("templates", &D::templates),
         F::Field("aspectRatioGridLayout", &D::aspectRatioGridLayout),
         F::Field("externalPaymentBuyButton", &D::externalPaymentBuyButton),
         F::Field("middleTextButton", &D::middleTextButton),
         F::Field("buyButtonStoreName", &D::buyButtonStoreName),
         F::Field("buyButtonLayoutElement", &D::buyButtonLayoutElement),
         F::Field("buyButtonSingleMinWidth", &D::buyButtonSingleMinWidth, kDefaultSingleMinWidth),
         F::Field("buyButtonVerticalLg", &D::buyButtonVerticalLg),
         F::Field("buyButtonSinglePadding", &D::buyButtonSinglePadding, Engine::Padding{})});
}

namespace Features::Promos {

void ShowPromoDialogAsync(const PromoPtr& promo) {
    if (promo == nullptr)
        return;
    ScreenManager* screens = PromoDialogSources::Get().Screens();
    if (screens == nullptr) {
        Debug::LogError(std::string(kLogTag) + "no screens to show the promo " + promo->GetReferenceName() +
                        " on");
        return;
    }
    // The dialog arrives later through the callback, which captures the promo pointer by value
    // because the caller's reference may no longer be valid by then.
    screens->ShowDialogAsync(
        promo->PromoTemplate(), true, false,
        [promo](Engine::Component* component) {
            // The cast also gives null for a null component, so a dialog that did not load and one
            // of another class both end in the logged error.
            if (auto* dialog = dynamic_cast<SeasonalPromoDialog*>(component))
                dialog->Setup(promo);
            else
                Debug::LogError(std::string(kLogTag) + "the dialog " + promo->PromoTemplate() +
                                " carries no promo dialog");
        },
        -1);
}

}  // namespace Features::Promos
