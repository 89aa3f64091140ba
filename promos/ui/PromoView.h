#pragma once
// The promo views: what fills a promo dialog's widgets, counts its time down
// and carries out buying and closing. PromoViewFactory picks the view from
// the promo's template: "SeasonalPromoDialog" (any letter case) gets the older
// layout, PromoLegacyView (a title picture, cards in template slots, the
// countdown in the subtitle); every other template the newer PromoCustomView
// (title, subtitle and two descriptions as texts, hero and header art, a
// value tag, a timer, cards in a grid).
//
// Buying. An app-store promo goes through the store's purchase flow; any
// other is paid in its game currency (or is free). The rewards are granted in
// the crate dialog's ready step, exactly once per view: a second store result
// or a second press after the grant gives nothing. A game-currency cost is
// taken in that same step, just before the grant, so a crate dialog that never
// opens takes nothing; a balance that fell short meanwhile grants nothing.
//
// Lifetime. The dialog owns its view and drops it when it is destroyed. Every
// callback handed out (the store's, the other dialogs') holds the view weakly
// and does nothing once it is gone; the crate dialog's grant holds what it
// grants by value, so a promo dialog closed meanwhile still gets its purchase.
//
// What the views read of the game comes from PromoDialogSources.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/CrateItemDataBase.h"
#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/Wiring.h"
#include "engine/ui/Selectable.h"
#include "promos/IPromoDataProvider.h"
#include "store/records/PurchaseArgs.h"

class CardDisplayBase;
class CardStack;
class PlatformProduct;
class TemplateGroup;

namespace Features::Crates {
class PromoCrate;
}
namespace Utilities::UI {
class AspectRatioGridLayout;
}

namespace Features::Promos {

class PromoController;

class PromoView : public std::enable_shared_from_this<PromoView> {
public:
    using Action = std::function<void()>;

    static constexpr const char* kLogTag = "#PromoDialog#";

    explicit PromoView(PromoPtr promo);
    virtual ~PromoView();
    PromoView(const PromoView&) = delete;
    PromoView& operator=(const PromoView&) = delete;

    // Releases the cards (the dialog calls it when it is destroyed).
    virtual void Dispose();
    // Starts the purchase; the buy button is off until it ends or is refused.
    virtual void OnBuyButtonPressed();
    // Opens "CrateDialog" and, when it is ready, grants the rewards, shows
    // them, closes the promo dialog and marks the promo bought.
    virtual void ShowCrateDialog(const PromoPtr& promo, const DrawnCrateItems& rewards,
                                 const std::string& source, const std::string& subSource,
                                 const std::string& itemType, const std::string& itemName,
                                 UserDataContent contentMode);
    // The buy strip: cancel and buy labels, the currency icon, the value label and its banner.
    virtual PromoView& SetupBottomBanner(Engine::RichText* cancelLabel, Engine::RichText* buyLabel,
                                         Engine::Image* currencyIcon, Engine::RichText* valueLabel,
                                         Engine::Node* banner) = 0;
    // Stops listening to the cards and forgets them.
    virtual void OnDestroy();
    // Shows the time left once a second, starting at once.
    virtual Engine::Routine UpdateTimerRoutine() = 0;

    // --- set-up, each returning the view ---
    PromoView& SetConfirmationOverlay(Engine::Node* overlay);
    PromoView& SetConfirmationOverlayState(bool shown);
    PromoView& SetBuyButton(Engine::Button* button);
    PromoView& SetCancelButton(Engine::Button* button);
    // The dialog's plain close (the close button's base behaviour).
    PromoView& SetCloseButtonCallback(Action callback);
    // Closes the dialog.
    PromoView& SetCloseCallback(Action callback);
    PromoView& SetBackgroundColour(Engine::Image* background);

    // Dismisses the promo; an expired one asks first (the last-chance question).
    void HandleCloseButtonPress();
    void OnCloseDenied();
    void OnCloseConfirmed();
    void OnIAPPurchaseComplete(const std::string& referenceId,
                               const std::shared_ptr<PlatformProduct>& product, bool usedFulfillmentHandler);
    void OnPurchaseFailed(const std::shared_ptr<PlatformProduct>& product, const PurchaseError& error);
    void EnableBuyButton();
    PurchaseArgs GetPurchaseArgs();
    void ShowCrateDialogAsync(const PromoPtr& promo, const DrawnCrateItems& rewards,
                              const std::string& source, const std::string& subSource,
                              const std::string& itemType, const std::string& itemName,
                              UserDataContent contentMode);
    // A card's tap: a character's or a shard's info dialog.
    void OnBaseCardClick(CardDisplayBase& card);
    // "Seasonal Pack", "Global Pack", or "Unspecified" for any other promo or none.
    std::string TelvarItemType() const;
    // The value the promo's contents are worth, in the store's currency, placed
    // into the value text; the price string alone when it cannot be formatted.
    static std::string GetLocalizedPriceValueText(const std::string& priceString, double price,
                                                  double multiplier, const std::string& isoCurrencyCode);

    const PromoPtr& promoShown() const { return promo; }
    // The concrete rewards with their drawn quantities; none before the cards were set up.
    const std::optional<DrawnCrateItems>& rewards() const { return crateRewards; }
    size_t cardCount() const { return cardStackList.size(); }
    bool purchaseGranted() const { return _grant->granted; }

    // Whether a purchase was asked to grant, and was granted; shared with the
    // crate dialog's grant, which may run after the view is gone.
    struct GrantState {
        bool requested = false;
        bool granted = false;
    };

protected:
    // The cards: the rewards made once, a card stack each, listened to; a
    // stack the factory left without a parent goes under `holder` (the layout),
    // so that it goes with the dialog whatever the layout does with it.
    std::vector<Engine::Node*> MakeCardStacks(bool inGrid, Engine::Node* holder);
    // The store's product of an app-store promo; null for none.
    std::shared_ptr<PlatformProduct> StoreProduct() const;
    // The value text of the promo's store product ("price not available" without one).
    std::string ProductValueText(const std::shared_ptr<PlatformProduct>& product) const;
    // A promo priced in a game currency: the cancel button (hidden for a free
    // promo), the buy label (the free text or the cost) and the currency icon.
    void SetUpGameCurrencyPrice(Engine::RichText* cancelLabel, Engine::RichText* buyLabel,
                                Engine::Image* currencyIcon, bool preserveIconAspect);
    void SetBuyInteractable(bool interactable);
    PromoController& ControllerOfPromo() const;
    // The promo's rewards with their drawn quantities (made once).
    const DrawnCrateItems& EnsureRewards();
    void BuyWithGameCurrency();
    void OpenNotEnoughCurrencyDialog();

    PromoPtr promo;
    std::shared_ptr<Crates::PromoCrate> crate;
    std::optional<DrawnCrateItems> crateRewards;
    std::vector<Engine::Ref<CardStack>> cardStackList;
    Engine::Ref<Engine::Node> confirmationOverlay;
    Engine::Ref<Engine::Button> cancelButton;
    Engine::Ref<Engine::Button> buyButton;
    Action onDialogClose;
    Action onCloseButtonPressed;

private:
    std::weak_ptr<PromoView> Weak() { return weak_from_this(); }

    std::vector<Engine::Subscription> _cardClicks;
    Engine::Subscription _upsellBuy, _upsellClosed;
    // A purchase runs (from the press until it ends or is refused).
    bool _buying = false;
    // The last-chance question is open.
    bool _asking = false;
    // What the next grant takes of a game currency (none for a free or app-store promo).
    UserDataCurrency _costCurrency = UserDataCurrency::None;
    double _cost = 0;
    std::shared_ptr<GrantState> _grant = std::make_shared<GrantState>();
};

class PromoCustomView final : public PromoView {
public:
    explicit PromoCustomView(PromoPtr promo) : PromoView(std::move(promo)) {}

    PromoView& SetupBottomBanner(Engine::RichText* cancelLabel, Engine::RichText* buyLabel,
                                 Engine::Image* currencyIcon, Engine::RichText* valueLabel,
                                 Engine::Node* banner) override;
    Engine::Routine UpdateTimerRoutine() override;

    PromoCustomView& SetupCards(Utilities::UI::AspectRatioGridLayout* grid);
    PromoCustomView& RenderTitle(Engine::RichText* label);
    PromoCustomView& RenderSubtitle(Engine::RichText* label);
    PromoCustomView& RenderDescription2(Engine::RichText* label);
    PromoCustomView& RenderDescription3(Engine::RichText* label);
    PromoCustomView& SetTimer(Engine::RichText* label);
    PromoCustomView& SetTimerBG(Engine::Image* image);
    PromoCustomView& SetValueTag(Engine::RichText* label, Engine::Image* image);
    // The art is looked up by the hook the boot installs; none: the image stays hidden.
    PromoCustomView& SetHeroImage(Engine::Image* image);
    PromoCustomView& SetHeaderImage(Engine::Image* image);

private:
    Engine::Ref<Engine::RichText> timerText;
};

class PromoLegacyView final : public PromoView {
public:
    explicit PromoLegacyView(PromoPtr promo) : PromoView(std::move(promo)) {}

    PromoView& SetupBottomBanner(Engine::RichText* cancelLabel, Engine::RichText* buyLabel,
                                 Engine::Image* currencyIcon, Engine::RichText* valueLabel,
                                 Engine::Node* banner) override;
    Engine::Routine UpdateTimerRoutine() override;

    PromoLegacyView& SetupTemplates(TemplateGroup* templates);
    PromoLegacyView& RenderTitle(Engine::Image* title);
    PromoLegacyView& SetSubtitleText(Engine::RichText* label);

private:
    Engine::Ref<Engine::RichText> subtitleText;
};

class PromoViewFactory {
public:
    // PromoLegacyView for the template "SeasonalPromoDialog" in any letter case, else PromoCustomView.
    static std::shared_ptr<PromoView> GetPromoView(const PromoPtr& promo);
};

// The art of a custom promo's hero and header; the boot installs the look-up
// (a bundle's sprite, a costume's display). Empty or null: no picture.
struct PromoArtHooks {
    std::function<std::shared_ptr<const Engine::Sprite>(const Promo& promo)> heroImage;
    std::function<std::shared_ptr<const Engine::Sprite>(const Promo& promo)> headerImage;

    static PromoArtHooks& Get() { return Engine::Wired<PromoArtHooks>("promos"); }
};

}  // namespace Features::Promos
