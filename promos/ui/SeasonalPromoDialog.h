#pragma once
// SeasonalPromoDialog: the one dialog class of every promo, global or
// seasonal, opened under the lookup key of the promo's template
// (Promo::PromoTemplate). Templates are blueprints of this same component
// with some of its widgets; a missing widget is skipped. The dialog hands the
// promo to the view PromoViewFactory picks, which fills the widgets, counts
// the time down and buys; the dialog itself sets up the web-shop button
// beside the app-store price (or the single-button layout without it).
//
// The buy button buys; the cancel and close buttons close (asking first for
// an expired promo). The back key closes only while the cancel button is
// interactable, so it cannot leave an app-store purchase that is running.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "promos/IPromoDataProvider.h"
#include "rewards/records/ItemResponseData.h"
#include "rewards/records/Reward.h"
#include "store/ports/ExternalPaymentBuyButton.h"
#include "ui/ports/DialogBase.h"

class TemplateGroup;
namespace Utilities::UI {
class AspectRatioGridLayout;
}
namespace Features::Promos {
class PromoView;
}

class SeasonalPromoDialog : public DialogBase {
public:
    static constexpr int32_t kDefaultSingleMinWidth = 428;

    // --- set in the blueprint (a template has only some of them) ---
    Engine::NodeReference confirmationOverlay;
    Engine::ComponentReference<Engine::Image> background;
    Engine::ComponentReference<Engine::Image> title;
    Engine::ComponentReference<Engine::RichText> titleText;
    Engine::ComponentReference<Engine::RichText> subtitleText, timerText, description2Text, description3Text,
        valueTagText, purchaseValueText, buyButtonText, cancelButtonText;
    Engine::ComponentReference<Engine::Image> timerBG, valueTag, headerImage, heroImage,
        buyButtonCurrencyIcon;
    Engine::NodeReference bottomBannerContainer;
    Engine::ComponentReference<Engine::Button> buyButton, cancelButton;
    // The corner close button, where a template has one.
    Engine::ComponentReference<Engine::Button> closeButton;
    Engine::ComponentReference<TemplateGroup> templates;
    Engine::ComponentReference<Utilities::UI::AspectRatioGridLayout> aspectRatioGridLayout;
    Engine::ComponentReference<Moorfield::Services::ExternalPayment::IExternalPaymentBuyButton>
        externalPaymentBuyButton;
    Engine::NodeReference middleTextButton;
    Engine::ComponentReference<Engine::RichText> buyButtonStoreName;
    Engine::ComponentReference<Engine::LayoutElement> buyButtonLayoutElement;
    int32_t buyButtonSingleMinWidth = kDefaultSingleMinWidth;
    Engine::ComponentReference<Engine::VerticalLayoutGroup> buyButtonVerticalLg;
    Engine::Padding buyButtonSinglePadding;

    // Fills and starts the dialog; called once, when it is ready.
    void Setup(Features::Promos::PromoPtr promo);
    void OnBuyButtonPressed();
    void HandleCloseButtonPress() override;
    void HandleBackButtonPressed() override;

    // The promo's contents as reward records.
    static std::vector<Features::Crates::Reward> GetRewards(const std::vector<ItemResponseData>& contents);

    const Features::Promos::PromoPtr& promo() const { return _promo; }
    Features::Promos::PromoView* promoView() const { return _promoView.get(); }
    // Whether the web-shop button shows beside the app-store one.
    bool webShopButtonShown() const { return _webShopShown; }

    static void RegisterType();

protected:
    void Awake() override;
    void OnClosed() override;
    void OnDestroy() override;

private:
    void SetupExternalPaymentButton();
    void UseSingleButtonLayout();
    void StopTimer();

    Features::Promos::PromoPtr _promo;
    std::shared_ptr<Features::Promos::PromoView> _promoView;
    Engine::RoutineHandle _timerRoutine;
    std::vector<Engine::Subscription> _clicks;
    bool _webShopShown = false;
};

namespace Features::Promos {

// Opens the promo's dialog (its template, over the dim overlay, not full
// screen, on the next free layer) and sets it up once it is ready; nothing
// for no promo. The map's promo slots, the HUD's promo button and the boot call it.
void ShowPromoDialogAsync(const PromoPtr& promo);

}  // namespace Features::Promos
