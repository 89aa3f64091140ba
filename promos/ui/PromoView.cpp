/*
 * Drives a promo dialog: makes the promo's crate, shows its items as cards, fills labels and
 * images, and carries a purchase to its grant. A buy press goes to the store, which answers
 * through PurchaseArgs, or to a balance check; when this file does the granting, both end in
 * GrantThroughCrateDialog. The shared GrantState keeps one view from granting twice. Callbacks
 * hold the view weakly, and methods that may close the dialog hold it strongly meanwhile, so a
 * view must be owned by a shared_ptr, as PromoViewFactory makes it.
 */
#include "promos/ui/PromoView.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <utility>

#include "assets/records/AssetReferences.h"
#include "characters/cards/CardDisplayBase.h"
#include "characters/cards/CardStack.h"
#include "characters/cards/CharacterCardDisplay.h"
#include "characters/cards/ShardCardDisplay.h"
#include "characters/screens/CharacterInfoDialog.h"
#include "characters/screens/ShardInfoDialog.h"
#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "core/ui/AspectRatioGridLayout.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CrateType.h"
#include "data/records/DataTexts.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/ports/Wallet.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "economy/records/ShardData.h"
#include "engine/Format.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "promos/PromoController.h"
#include "promos/PromoSources.h"
#include "promos/ui/PromoDialogSources.h"
#include "promos/ui/PromoTexts.h"
#include "rewards/RewardParserUtility.h"
#include "rewards/crates/dialogs/CrateDialog.h"
#include "rewards/crates/promo/PromoCrates.h"
#include "store/ports/StorePurchasing.h"
#include "store/records/PurchaseRequest.h"
#include "ui/Templates.h"
#include "ui/ZoltcoinUpsellDialog.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/DialogBase.h"
#include "ui/ports/ScreenManager.h"

namespace Features::Promos {

namespace {

using Crates::Dialog::CrateDialog;
using Moorfield::Core::Debug;

// Gives an empty text when the design data's texts are absent, so callers test for empty and not
// for null.
std::string Text(UiTextKey key) {
    const UILocalizationSettings* texts = PromoDialogSources::Get().Texts();
    return texts != nullptr ? texts->Get(key).GetLocalized() : std::string();
}

UserDataContent CurrentContent() {
    return PromoSources::Get().CurrentContentMode();
}

void SetLabel(Engine::RichText* label, const std::string& text) {
    if (label != nullptr)
        label->SetText(text);
}

void ShowNode(Engine::Node* node, bool shown) {
    if (node != nullptr)
        node->SetActive(shown);
}

// A text label and the node that frames it: its parent, or the label itself
// when it sits right under the dialog (hiding that would hide the dialog).
Engine::Node* FrameOf(Engine::RichText* label) {
    // The label is used unchecked: SetUpGameCurrencyPrice and RenderFramed both test it for null
    // before they call.
    Engine::Node* node = label->node();
    Engine::Node* parent = node->parent();
    return parent != nullptr && parent->GetComponent<DialogBase>() == nullptr ? parent : node;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative, hence the casts to unsigned char.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// One purchase's grant, held by value: it may run after the view is gone.
struct CrateGrant {
    PromoPtr promo;
    DrawnCrateItems rewards;
    std::string source, subSource, itemType, itemName;
    UserDataContent contentMode = UserDataContent::Permanent;
    UserDataCurrency costCurrency = UserDataCurrency::None;
    // Stays 0 for a free promo and for a store purchase, which the store has charged itself;
    // PayAndGive then leaves the balances alone.
    double cost = 0;
    // The same object the view and the store callbacks hold, so a grant begun by one of them is
    // seen by the others.
    std::shared_ptr<PromoView::GrantState> state;
    // Closes the promo dialog (nothing once it is gone).
    std::function<void()> closePromoDialog;
    // Lets the player press buy again after a grant that gave nothing.
    std::function<void()> refused;
};

// Anything that is not a GlobalPromo is treated as a season promo, so a third kind of promo would
// land in the season controller unless it is added here.
PromoController& ControllerOf(const Promo& promo) {
    if (dynamic_cast<const GlobalPromo*>(&promo) != nullptr)
        return PromoControllers::Global();
    return PromoControllers::Season();
}

// Pays the cost and gives every item; false when the balance no longer covers the cost.
bool PayAndGive(const CrateGrant& grant) {
    // The balance was checked at the buy press, but the crate dialog opens asynchronously and the
    // balance may have changed since, so it is checked again right before paying.
    if (grant.cost > 0) {
        Wallet* wallet = PromoDialogSources::Get().Balances();
        const double held = wallet != nullptr ? wallet->GetCurrencyQuantity(grant.costCurrency) : 0;
        // Written as a negated >= so that a balance that is not a number counts as too little:
        // every ordered comparison with NaN is false.
        if (wallet == nullptr || !(held >= grant.cost)) {
            Debug::LogErrorFormat("{0}the balance no longer covers {1} of {2} for {3}: nothing was granted",
                                  PromoView::kLogTag, Engine::Format("{0}", grant.cost),
                                  CurrencyEnumName(grant.costCurrency), grant.itemName);
            return false;
        }
        CurrencyChangeOptions options;
        options.sendTelvarEvent = true;
        options.source = grant.source;
        options.subSource = grant.subSource;
        options.itemType = grant.itemType;
        options.itemName = grant.itemName;
        // The cost is taken after the check and before the first item, so a refusal leaves both
        // the balance and the items untouched.
        wallet->RemoveCurrency(grant.costCurrency, grant.cost, options, grant.contentMode);
    }
    // A promo crate carries no cash of its own: everything it gives is an item.
    for (const DrawnCrateItem& drawn : grant.rewards) {
        if (drawn.item == nullptr)
            continue;
        // The try block sits inside the loop so that one item that throws does not cost the player
        // the rest. The function still answers true, and the purchase counts as granted.
        try {
            drawn.item->RewardPlayer(drawn.quantity, grant.source, grant.subSource, grant.itemType,
                                     grant.itemName, 0, grant.contentMode);
        } catch (const std::exception& e) {
            Debug::LogErrorFormat("{0}an item of {1} could not be granted: {2}", PromoView::kLogTag,
                                  grant.itemName, std::string(e.what()));
        }
    }
    return true;
}

// Does the grant in a fixed order: pay and give, mark it granted, show the crate, close the promo
// dialog, mark the promo sold. `component` may be null or another kind of dialog; the items are
// then given without the crate being shown.
void OnCrateDialogReady(const CrateGrant& grant, Engine::Component* component) {
    // A second ready call, or a grant that already ran, gives nothing.
    if (grant.state->granted)
        return;
    // Kept as a Ref and fetched again after PayAndGive, because the wallet and item code runs in
    // between. Both later uses handle a null result.
    const Engine::Ref<CrateDialog> dialog(dynamic_cast<CrateDialog*>(component));
    if (!PayAndGive(grant)) {
        // Has to be reset before refused() runs: that ends in EnableBuyButton, which does nothing
        // while `requested` is set, and the buy button would stay off.
        grant.state->requested = false;
        if (CrateDialog* open = dialog.Get(); open != nullptr && !open->isClosed())
            open->Close();
        if (grant.refused)
            grant.refused();
        return;
    }
    // Set as soon as the items are given and before the crate dialog and the close callback run,
    // so a ready call that arrives during either of them gives nothing.
    grant.state->granted = true;
    if (CrateDialog* open = dialog.Get()) {
        CrateDialog::CrateDialogTelvarData telvar(grant.source, grant.subSource, grant.itemType,
                                                  grant.itemName, 0, grant.rewards);
        open->Show(grant.rewards, CrateDialog::ChestArt::Promo, CrateType::Promo, std::move(telvar), true);
    } else {
        Debug::LogErrorFormat("{0}the crate dialog did not open: {1} was granted without it",
                              PromoView::kLogTag, grant.itemName);
    }
    // This may destroy the view, so the steps after it read the grant and not the view.
    if (grant.closePromoDialog)
        grant.closePromoDialog();
    // A controller that does not hold the promo (any more) still must not let it be sold again.
    PromoController& controller = ControllerOf(*grant.promo);
    const std::string id = grant.promo->GetReferenceName();
    // The controller is asked to mark the promo only if it holds it. If it does not, or if it
    // refuses, the state is set on the promo itself.
    if (!controller.HasPromo(id) || !controller.TrySetAsPurchased(id))
        grant.promo->SetState(PromoRepoState::PURCHASED);
}

// Takes the grant by value and moves it into the ready callback, which may run long after the
// caller has returned. A grant without a promo or without a state is dropped.
void GrantThroughCrateDialog(CrateGrant grant) {
    if (grant.promo == nullptr || grant.state == nullptr)
        return;
    // Set before the dialog is asked for. If the ready callback ran within that call and the
    // payment was refused, setting it afterwards would undo the reset and block another try.
    grant.state->requested = true;
    ScreenManager* screens = PromoDialogSources::Get().Screens();
    // Without a dialog manager the items are still given, through the same steps with a null
    // dialog.
    if (screens == nullptr) {
        OnCrateDialogReady(grant, nullptr);
        return;
    }
    screens->ShowDialogAsync(
        CrateDialog::kDialogKey, false, false,
        [grant = std::move(grant)](Engine::Component* component) { OnCrateDialogReady(grant, component); },
        -1);
}

// The promo's rewards with a quantity drawn for each; none without a crate.
DrawnCrateItems DrawRewards(const std::shared_ptr<Crates::PromoCrate>& crate) {
    // Every call draws new quantities. EnsureRewards therefore keeps the first result for the life
    // of the view.
    DrawnCrateItems drawn;
    if (crate == nullptr)
        return drawn;
    for (auto& item : Crates::PromoCrate::GetRewardItems(crate->GetCrateContents()))
        drawn.push_back(DrawCrateItem(std::move(item)));
    return drawn;
}

std::shared_ptr<Crates::PromoCrate> MakeCrate(const Promo& promo) {
    // A count of 0 (none sent) keeps every item.
    const int32_t listed = int32_t(std::min<size_t>(promo.GetContentsList().size(), size_t(INT32_MAX)));
    // With 6 listed items a main count of 2 gives the crate 2, and a main count of 0 gives it 6.
    const int32_t mainCount = promo.MainItemCount() > 0 ? promo.MainItemCount() : listed;
    const UserDataContent content = CurrentContent();
    std::shared_ptr<Crates::PromoCrate> crate;
    if (dynamic_cast<const GlobalPromo*>(&promo) != nullptr)
        crate = std::make_shared<Crates::GlobalPromoCrate>(mainCount, content);
    else
        crate = std::make_shared<Crates::SeasonPromoCrate>(mainCount, content);
    Crates::PromoFallbacks fallbacks;
    for (const auto& [index, list] : promo.FallbackAssociations())
        fallbacks.emplace_back(index, list);
    // A failure while parsing or filling is logged and becomes a null crate, which DrawRewards
    // turns into an empty reward list.
    try {
        crate->PopulateCrateContents(RewardParserUtility::ParseRewardList(promo.GetContentsList()),
                                     fallbacks);
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("{0}the crate of {1} could not be made: {2}", PromoView::kLogTag,
                              promo.GetReferenceName(), std::string(e.what()));
        return nullptr;
    }
    return crate;
}

}  // namespace

// --- PromoView ---------------------------------------------------------------

PromoView::PromoView(PromoPtr shown) : promo(std::move(shown)) {
    // The crate takes the content mode that is current now, while a grant reads the mode again
    // when it is made.
    if (promo != nullptr)
        crate = MakeCrate(*promo);
}

PromoView::~PromoView() {
    OnDestroy();
}

void PromoView::Dispose() {
    OnDestroy();
}

// Runs from Dispose and again from the destructor, so it must bear a second call; clearing empty
// lists and resetting empty subscriptions changes nothing. The click subscriptions go before the
// card stacks they belong to. `_grant` is left alone, because a store answer still on its way
// needs it.
void PromoView::OnDestroy() {
    _cardClicks.clear();
    cardStackList.clear();
    _upsellBuy = Engine::Subscription();
    _upsellClosed = Engine::Subscription();
}

PromoView& PromoView::SetConfirmationOverlay(Engine::Node* overlay) {
    confirmationOverlay = overlay;
    return *this;
}

PromoView& PromoView::SetConfirmationOverlayState(bool shown) {
    ShowNode(confirmationOverlay.Get(), shown);
    return *this;
}

PromoView& PromoView::SetBuyButton(Engine::Button* button) {
    buyButton = button;
    return *this;
}

PromoView& PromoView::SetCancelButton(Engine::Button* button) {
    cancelButton = button;
    return *this;
}

// Runs when the player leaves the promo: at once for a promo still running, after the last-chance
// question for an expired one.
PromoView& PromoView::SetCloseButtonCallback(Action callback) {
    onCloseButtonPressed = std::move(callback);
    return *this;
}

// Runs after a grant, in contrast to the close button's callback. It is copied into the grant when
// the purchase is made, so it has to be set before the player can buy.
PromoView& PromoView::SetCloseCallback(Action callback) {
    onDialogClose = std::move(callback);
    return *this;
}

PromoView& PromoView::SetBackgroundColour(Engine::Image* background) {
    if (background != nullptr)
        background->color = promo != nullptr ? promo->GetColor() : Engine::Color{1, 1, 1, 1};
    return *this;
}

// A null promo gives "Unspecified", since dynamic_cast of a null pointer is null. The result
// travels as `itemType` with the payment, the items and the crate dialog.
std::string PromoView::TelvarItemType() const {
    if (dynamic_cast<const SeasonPromo*>(promo.get()) != nullptr)
        return "Seasonal Pack";
    if (dynamic_cast<const GlobalPromo*>(promo.get()) != nullptr)
        return "Global Pack";
    return "Unspecified";
}

// Needs a promo; HandleCloseButtonPress calls it after its own null test.
PromoController& PromoView::ControllerOfPromo() const {
    return ControllerOf(*promo);
}

std::shared_ptr<PlatformProduct> PromoView::StoreProduct() const {
    const StorePurchasing* store = PromoDialogSources::Get().Store();
    // Null covers four cases: no store, no promo, a promo not sold for real money, and an empty
    // product id. The banner code reads a null product as a price it cannot show.
    if (store == nullptr || promo == nullptr || !promo->IsCurrencyTypeUSD() || promo->productId().empty())
        return nullptr;
    return store->GetProductByID(promo->productId());
}

void PromoView::SetBuyInteractable(bool interactable) {
    if (Engine::Button* button = buyButton.Get())
        button->SetInteractable(interactable);
}

// Draws on first use and then returns the same list, so the quantities on the cards are the ones
// the purchase grants. Drawing again at the buy press could give the player something other than
// what was shown.
const DrawnCrateItems& PromoView::EnsureRewards() {
    if (!crateRewards)
        crateRewards = DrawRewards(crate);
    return *crateRewards;
}

// Makes one card stack per drawn item and returns their nodes for the caller's layout. `inGrid`
// also renders each stack here; the legacy templates pass false.
std::vector<Engine::Node*> PromoView::MakeCardStacks(bool inGrid, Engine::Node* holder) {
    std::vector<Engine::Node*> nodes;
    const auto& make = PromoDialogSources::Get().makeCardStack;
    const std::weak_ptr<PromoView> weak = Weak();
    for (const DrawnCrateItem& drawn : EnsureRewards()) {
        CardStack* stack = make ? make(drawn) : nullptr;
        if (stack == nullptr) {
            // `promo` is used without a test: a view without a promo has no crate, so its reward
            // list is empty and the loop body does not run. An item without a card is still in the
            // rewards and is still granted.
            Debug::LogWarning(std::string(kLogTag) + "no card for an item of " + promo->GetReferenceName());
            continue;
        }
        // The callback holds the view weakly because the view owns the stored subscription; a
        // strong pointer would form a cycle and keep the view alive.
        _cardClicks.push_back(stack->onClick.Subscribe([weak](CardDisplayBase& card) {
            if (const std::shared_ptr<PromoView> view = weak.lock())
                view->OnBaseCardClick(card);
        }));
        // A factory may already have placed the card, so only one without a parent is moved under
        // the holder.
        if (stack->node()->parent() == nullptr && holder != nullptr)
            stack->node()->SetParent(holder);
        cardStackList.emplace_back(stack);
        if (inGrid) {
            stack->SetIsInGridLayout(true);
            stack->RenderStackIfHidden(drawn.item.get(), drawn.quantity);
            if (auto* character = dynamic_cast<CharacterCardDisplay*>(stack->CardDisplay()))
                character->SetNewNotificationState(false);
        }
        nodes.push_back(stack->node());
    }
    return nodes;
}

// Falls back step by step: no price string gives the not-available text, a value that cannot be
// formatted gives the plain price string, and a missing or unfit text format gives the bare value.
std::string PromoView::GetLocalizedPriceValueText(const std::string& priceString, double price,
                                                  double multiplier, const std::string& isoCurrencyCode) {
    if (priceString.empty())
        return Text(PromoTexts::seasonPromoPriceNotAvailable);
    std::string value;
    try {
        // Rounds up to a whole amount: a price of 4.99 with a multiplier of 3 is 14.97 and shows
        // as 15.
        const double worth = std::ceil(price * multiplier);
        // An infinite or NaN product is thrown into the handler below, so it ends like a currency
        // code that cannot be formatted.
        if (!std::isfinite(worth))
            throw std::domain_error("the value is not a finite amount");
        value = FormattingUtilities::GetFormattedCurrencyString(worth, isoCurrencyCode);
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("#PromoDialog#Could not format currency with currency code {0}. Exception: {1}",
                              isoCurrencyCode, std::string(e.what()));
        return priceString;
    }
    const std::string format = Text(PromoTexts::promoValueFormat);
    if (format.empty())
        return value;
    // The format comes from the design data and may not fit a single argument. The player then
    // sees the value without its wording.
    try {
        return Engine::Format(format, value);
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("{0}the value format \"{1}\" does not take the value: {2}", kLogTag, format,
                              std::string(e.what()));
        return value;
    }
}

// --- buying ------------------------------------------------------------------

void PromoView::OnBuyButtonPressed() {
    // `_buying` covers the time until an answer, `requested` a grant under way or done. Together
    // they make a second press do nothing, even if the button is still able to send one.
    if (promo == nullptr || _buying || _grant->requested)
        return;
    // The store may answer at once, and its answer may close the dialog.
    const std::shared_ptr<PromoView> self = shared_from_this();
    // Set, and the button switched off, before either buying route starts, because a route may
    // answer within the call and switch the button on again. Done afterwards, this would overwrite
    // that answer.
    _buying = true;
    SetBuyInteractable(false);
    if (!promo->IsCurrencyTypeUSD()) {
        BuyWithGameCurrency();
        return;
    }
    StorePurchasing* store = PromoDialogSources::Get().Store();
    if (store == nullptr) {
        Debug::LogError(std::string(kLogTag) + "no store to buy " + promo->GetReferenceName() + " from");
        return;
    }
    // The player stays in the dialog until the store answers.
    if (Engine::Button* cancel = cancelButton.Get())
        cancel->SetInteractable(false);
    const PurchaseRequest request(promo, promo->referenceId(), "", "", promo->GetPromoId(),
                                  StorePurchaseData::PurchaseType::Promo);
    store->PurchaseProduct(request, GetPurchaseArgs(), "");
}

// The success callback captures the promo, the grant state and the item type by value, so it can
// give the purchase with the view gone. A live view handles the answer in its own methods instead.
PurchaseArgs PromoView::GetPurchaseArgs() {
    const std::weak_ptr<PromoView> weak = Weak();
    const PromoPtr bought = promo;
    const std::shared_ptr<GrantState> state = _grant;
    const std::string itemType = TelvarItemType();
    return PurchaseArgs(
        1, std::to_string(PromoDialogSources::Get().PermanentSeasonNumber()),
        [weak, bought, state, itemType](const std::string& referenceId,
                                        std::shared_ptr<PlatformProduct> product,
                                        bool usedFulfillmentHandler) {
            if (const std::shared_ptr<PromoView> view = weak.lock()) {
                view->OnIAPPurchaseComplete(referenceId, product, usedFulfillmentHandler);
                return;
            }
            // The dialog went while the store worked: the purchase is still given.
            if (!usedFulfillmentHandler && !state->requested) {
                // `cost` stays 0 because the store took the payment, and both callbacks stay empty
                // because there is no dialog left to close or to re-enable.
                CrateGrant grant;
                grant.promo = bought;
                // The view's drawn rewards are gone with it, so the crate is made and drawn anew,
                // and the quantities may differ from those the cards showed.
                grant.rewards = DrawRewards(bought != nullptr ? MakeCrate(*bought) : nullptr);
                grant.source = "In-App Purchase";
                grant.subSource = product != nullptr ? product->receipt() : std::string();
                grant.itemType = itemType;
                grant.itemName = bought != nullptr ? bought->GetReferenceName() : std::string();
                grant.contentMode = CurrentContent();
                grant.state = state;
                GrantThroughCrateDialog(std::move(grant));
            }
            // Called whether the items were given here or by the store's own handler. The failure
            // callback below makes the same call.
            if (StorePurchasing* store = PromoDialogSources::Get().Store())
                store->OnPurchaseRewarded();
        },
        [weak](std::shared_ptr<PlatformProduct> product, const PurchaseError& error) {
            if (const std::shared_ptr<PromoView> view = weak.lock()) {
                view->OnPurchaseFailed(product, error);
                return;
            }
            if (StorePurchasing* store = PromoDialogSources::Get().Store())
                store->OnPurchaseRewarded();
        },
        "");
}

void PromoView::OnIAPPurchaseComplete(const std::string& referenceId,
                                      const std::shared_ptr<PlatformProduct>& product,
                                      bool usedFulfillmentHandler) {
    (void)referenceId;
    // Holds the view until the method ends, since the close callback may drop its last other owner
    // and members are still read after that.
    const std::shared_ptr<PromoView> self = shared_from_this();
    // An answer that comes after a grant has been requested must not give the items twice, so it
    // is logged and dropped.
    if (_grant->requested || _grant->granted) {
        Debug::LogWarning(std::string(kLogTag) + "a second purchase result for " +
                          (promo != nullptr ? promo->GetReferenceName() : std::string("no promo")) +
                          " grants nothing");
        return;
    }
    _buying = false;
    if (usedFulfillmentHandler) {
        // The store's promo fulfilment granted it and marked the promo bought.
        _grant->requested = true;
        // Both flags are set because they guard different doors: `requested` stops another buy
        // press and `granted` stops a late crate dialog.
        _grant->granted = true;
        // Copied to a local first, so the function object outlives its own call even if that call
        // clears or destroys the member.
        if (const Action close = onDialogClose)
            close();
    } else if (promo != nullptr) {
        // No cost has been stored on this route, so the grant carries the values the last
        // ShowCrateDialogAsync left, which are None and 0, or the initial ones.
        ShowCrateDialog(promo, EnsureRewards(), "In-App Purchase",
                        product != nullptr ? product->receipt() : "", TelvarItemType(),
                        promo->GetReferenceName(), CurrentContent());
    }
    if (StorePurchasing* store = PromoDialogSources::Get().Store())
        store->OnPurchaseRewarded();
}

void PromoView::OnPurchaseFailed(const std::shared_ptr<PlatformProduct>& product,
                                 const PurchaseError& error) {
    (void)product;
    _buying = false;
    // Any other failure leaves the buy button off: the store said it cannot sell now.
    if (error.type == PurchaseError::Type::UserCancelled)
        SetBuyInteractable(true);
    // Comes back after every kind of failure, so the player can leave the dialog even when the buy
    // button stays off.
    if (Engine::Button* cancel = cancelButton.Get())
        cancel->SetInteractable(true);
    if (StorePurchasing* store = PromoDialogSources::Get().Store())
        store->OnPurchaseRewarded();
}

// Does nothing once a grant is requested, so a late answer from the upsell or message dialog
// cannot make the promo buyable again. OnCrateDialogReady clears `requested` first when a payment
// is refused.
void PromoView::EnableBuyButton() {
    if (_grant->requested)
        return;
    _buying = false;
    SetBuyInteractable(true);
}

// Checks the balance but takes nothing: the payment happens in PayAndGive once the crate dialog is
// ready. A free promo skips the checks and goes on with a cost of 0.
void PromoView::BuyWithGameCurrency() {
    const bool free = promo->IsFreePromo();
    const UserDataCurrency currency = promo->GetPurchaseCurrencyType();
    if (!free) {
        if (!promo->HasPayableCost()) {
            Debug::LogError(std::string(kLogTag) + "the cost of " + promo->GetReferenceName() +
                            " cannot be paid: not bought");
            return;
        }
        const Wallet* wallet = PromoDialogSources::Get().Balances();
        if (wallet == nullptr)
            Debug::LogError(std::string(kLogTag) + "no balances to pay " + promo->GetReferenceName() +
                            " with");
        const double held = wallet != nullptr ? wallet->GetCurrencyQuantity(currency) : 0;
        // A balance equal to the cost is enough: 100 held covers a cost of 100 and 99 does not. A
        // missing wallet counts as a balance of 0.
        if (!(held >= promo->GetCurrencyCost())) {
            OpenNotEnoughCurrencyDialog();
            return;
        }
    }
    // A free promo reports "Free Promo Purchase"; otherwise the currency's name takes the first
    // word.
    const std::string source =
        Engine::Format("{0} Promo Purchase", free ? "Free" : CurrencyEnumName(currency));
    // The price reaches the grant through these two members and not as arguments, so they must be
    // set before ShowCrateDialog, which takes and clears them.
    _costCurrency = currency;
    _cost = free ? 0 : promo->GetCurrencyCost();
    ShowCrateDialog(promo, EnsureRewards(), source, crate != nullptr ? crate->crateName() : std::string(),
                    TelvarItemType(), promo->GetReferenceName(), CurrentContent());
}

// The buy button went off at the press, so each way out of here has to give it back: no screens,
// the wrong dialog, or the player closing the message.
void PromoView::OpenNotEnoughCurrencyDialog() {
    ScreenManager* screens = PromoDialogSources::Get().Screens();
    if (screens == nullptr) {
        Debug::LogError(std::string(kLogTag) + "no screens to say the balance is short");
        EnableBuyButton();
        return;
    }
    const std::weak_ptr<PromoView> weak = Weak();
    const UserDataCurrency currency = promo->GetPurchaseCurrencyType();
    // ZoltCoins have an upsell dialog of their own; any other currency gets a plain message that
    // names it.
    if (currency == UserDataCurrency::ZoltCoins) {
        screens->ShowDialogAsync(
            ZoltcoinUpsellDialog::kLookupKey, true, false,
            [weak](Engine::Component* component) {
                const std::shared_ptr<PromoView> view = weak.lock();
                if (view == nullptr)
                    return;
                auto* upsell = dynamic_cast<ZoltcoinUpsellDialog*>(component);
                // Another component than expected counts as an answer, since nothing else would
                // switch the buy button on again.
                if (upsell == nullptr) {
                    view->EnableBuyButton();
                    return;
                }
                // Going on to buy ZoltCoins leaves the promo through the ordinary close route, so
                // the promo is dismissed and an expired one still asks first. The subscription is
                // kept in the view and ends with it.
                view->_upsellBuy = upsell->onBuyZoltcoinsButtonPressed.Subscribe([weak] {
                    if (const std::shared_ptr<PromoView> live = weak.lock())
                        live->HandleCloseButtonPress();
                });
                view->_upsellClosed = upsell->onClosed.Subscribe([weak](DialogBase*) {
                    if (const std::shared_ptr<PromoView> live = weak.lock())
                        live->EnableBuyButton();
                });
                // Runs after both subscriptions, so an event raised during the set-up already has
                // its listener.
                upsell->Setup();
            },
            -1);
        return;
    }
    const CoreConfigurationData* core = PromoDialogSources::Get().Core();
    const UILocalizationSettings* texts = PromoDialogSources::Get().Texts();
    std::string name = core != nullptr
                           ? core->GetCurrencyNameFromCurrency(currency, CurrentContent(), nullptr, texts)
                           : std::string();
    // Without a configured name the currency's enum name fills the message, so the sentence has no
    // gap.
    if (name.empty())
        name = CurrencyEnumName(currency);
    const std::string format = Text(PromoTexts::promoNotEnoughCurrencyMessgaeFormat);
    // Starts as the unfilled format, which is what the player reads if the formatting below
    // throws.
    std::string message = format;
    try {
        message = Engine::Format(format, name);
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("{0}the short-balance text does not take the currency: {1}", kLogTag,
                              std::string(e.what()));
    }
    const std::string title = Text(PromoTexts::promoNotEnoughCurrencyTitle);
    const std::string ok = Text(DataTexts::okButton);
    screens->ShowDialogAsync(
        "BasicDialog", true, false,
        [weak, title, message, ok](Engine::Component* component) {
            auto* basic = dynamic_cast<BasicDialog*>(component);
            // Serves both the failure case and the message's button, so the two cannot come to
            // differ.
            const auto enable = [weak] {
                if (const std::shared_ptr<PromoView> view = weak.lock())
                    view->EnableBuyButton();
            };
            if (basic == nullptr) {
                enable();
                return;
            }
            basic->Initialize(title, message, ok, {}, enable, true, false, true);
        },
        -1);
}

void PromoView::ShowCrateDialog(const PromoPtr& shown, const DrawnCrateItems& rewards,
                                const std::string& source, const std::string& subSource,
                                const std::string& itemType, const std::string& itemName,
                                UserDataContent contentMode) {
    ShowCrateDialogAsync(shown, rewards, source, subSource, itemType, itemName, contentMode);
}

void PromoView::ShowCrateDialogAsync(const PromoPtr& shown, const DrawnCrateItems& rewards,
                                     const std::string& source, const std::string& subSource,
                                     const std::string& itemType, const std::string& itemName,
                                     UserDataContent contentMode) {
    if (shown == nullptr)
        return;
    CrateGrant grant;
    grant.promo = shown;
    grant.rewards = rewards;
    grant.source = source;
    grant.subSource = subSource;
    grant.itemType = itemType;
    grant.itemName = itemName;
    grant.contentMode = contentMode;
    // Taken and cleared in one step, so a price belongs to one grant: a later grant from this view
    // starts at None and 0 and does not charge the old cost again.
    grant.costCurrency = std::exchange(_costCurrency, UserDataCurrency::None);
    grant.cost = std::exchange(_cost, 0);
    grant.state = _grant;
    // Copied, so the promo dialog can be closed after the grant without going through the view.
    // `refused` does need the view and reaches it weakly.
    grant.closePromoDialog = onDialogClose;
    const std::weak_ptr<PromoView> weak = Weak();
    grant.refused = [weak] {
        if (const std::shared_ptr<PromoView> view = weak.lock())
            view->EnableBuyButton();
    };
    GrantThroughCrateDialog(std::move(grant));
}

// --- closing -----------------------------------------------------------------

void PromoView::HandleCloseButtonPress() {
    // While the question is open, further presses are ignored, so it is not asked twice. Both
    // answers clear the flag.
    if (_asking)
        return;
    const std::shared_ptr<PromoView> self = shared_from_this();
    if (promo == nullptr) {
        if (const Action close = onCloseButtonPressed)
            close();
        return;
    }
    // Runs before the question is asked, so the player's answer decides whether the dialog closes
    // and not whether the promo is dismissed.
    ControllerOfPromo().DismissPromo(promo);
    if (!promo->IsExpired()) {
        if (const Action close = onCloseButtonPressed)
            close();
        return;
    }
    ScreenManager* screens = PromoDialogSources::Get().Screens();
    if (screens == nullptr)
        return;
    // Set, like the overlay, before the dialog is asked for: an answer within that call clears
    // both, and setting them afterwards would leave the dialog covered and deaf to the close
    // button.
    _asking = true;
    SetConfirmationOverlayState(true);
    const std::weak_ptr<PromoView> weak = Weak();
    const std::string title = Text(PromoTexts::lastChanceDialogTitle);
    const std::string content = Text(PromoTexts::lastChanceDialogContent);
    const std::string ok = Text(PromoTexts::lastChanceDialogButtonText);
    screens->ShowDialogAsync(
        "BasicDialog", true, false,
        [weak, title, content, ok](Engine::Component* component) {
            auto* basic = dynamic_cast<BasicDialog*>(component);
            // A question that cannot be shown counts as denied: the overlay goes and the promo
            // dialog stays open for another try.
            if (basic == nullptr) {
                if (const std::shared_ptr<PromoView> view = weak.lock())
                    view->OnCloseDenied();
                return;
            }
            // The first callback keeps the promo dialog open and the second closes it. The texts
            // were captured by value, as this may run after HandleCloseButtonPress has returned.
            basic->Initialize(
                title, content, ok,
                [weak] {
                    if (const std::shared_ptr<PromoView> view = weak.lock())
                        view->OnCloseDenied();
                },
                [weak] {
                    if (const std::shared_ptr<PromoView> view = weak.lock())
                        view->OnCloseConfirmed();
                },
                false, true, true);
        },
        -1);
}

void PromoView::OnCloseDenied() {
    _asking = false;
    SetConfirmationOverlayState(false);
}

void PromoView::OnCloseConfirmed() {
    _asking = false;
    SetConfirmationOverlayState(false);
    // The calling lambda's shared_ptr keeps the view alive while this closes the dialog.
    if (const Action close = onCloseButtonPressed)
        close();
}

// --- card taps -----------------------------------------------------------------

void PromoView::OnBaseCardClick(CardDisplayBase& card) {
    ScreenManager* screens = PromoDialogSources::Get().Screens();
    if (screens == nullptr)
        return;
    using Features::Screens::CharacterScreen::CharacterInfoDialog;
    if (auto* character = dynamic_cast<CharacterCardDisplay*>(&card)) {
        // Read from the card now and captured by value, so the info dialog does not need the card
        // to exist when it opens.
        const auto costume = character->costumeOverride();
        const auto data = character->abstractCharacterData();
        screens->ShowDialogAsync(
            CharacterInfoDialog::kLookupKey, true, false,
            [costume, data](Engine::Component* component) {
                auto* dialog = dynamic_cast<CharacterInfoDialog*>(component);
                if (dialog == nullptr)
                    return;
                try {
                    // A costume takes precedence, so a costume card shows the costume and not the
                    // plain character.
                    if (costume != nullptr)
                        dialog->Setup(costume);
                    else
                        dialog->Setup(data);
                } catch (const std::exception& e) {
                    Debug::LogException(e);
                }
            },
            0);
        return;
    }
    if (auto* shard = dynamic_cast<ShardCardDisplay*>(&card)) {
        const auto data = shard->shardData();
        const UserDataContent content = CurrentContent();
        screens->ShowDialogAsync(
            ShardInfoDialog::DIALOG_NAME, true, false,
            [data, content](Engine::Component* component) {
                if (auto* dialog = dynamic_cast<ShardInfoDialog*>(component))
                    dialog->Setup(data, content);
            },
            0);
    }
}

// Accepts a null product, so the banner code can pass on what StoreProduct returned without a
// test.
std::string PromoView::ProductValueText(const std::shared_ptr<PlatformProduct>& product) const {
    if (product == nullptr || promo == nullptr)
        return Text(PromoTexts::seasonPromoPriceNotAvailable);
    return GetLocalizedPriceValueText(product->metadata().localizedPriceString,
                                      product->metadata().localizedPrice, promo->GetPurchaseValueMultiplier(),
                                      product->metadata().isoCurrencyCode);
}

// Needs a promo, which both banner methods check first. A free promo hides the cancel control and
// the currency icon and shows the free text in place of a number.
void PromoView::SetUpGameCurrencyPrice(Engine::RichText* cancelLabel, Engine::RichText* buyLabel,
                                       Engine::Image* currencyIcon, bool preserveIconAspect) {
    const bool free = promo->IsFreePromo();
    // The button's own node is preferred; the label's frame is switched only when no cancel button
    // was set.
    if (Engine::Button* cancel = cancelButton.Get())
        cancel->node()->SetActive(!free);
    else if (cancelLabel != nullptr)
        FrameOf(cancelLabel)->SetActive(!free);
    SetLabel(buyLabel,
             free ? Text(PromoTexts::promoFreeButton) : Engine::Format("{0}", promo->GetCurrencyCost()));
    if (currencyIcon == nullptr)
        return;
    currencyIcon->node()->SetActive(!free);
    const CoreConfigurationData* core = PromoDialogSources::Get().Core();
    // Without the core configuration the icon keeps the sprite it already has.
    if (free || core == nullptr)
        return;
    currencyIcon->SetSprite(
        core->GetCurrencySpriteFromCurrency(promo->GetPurchaseCurrencyType(), CurrentContent(), nullptr));
    // False leaves the flag as it is and does not clear it. The custom view passes true, the
    // legacy view false.
    if (preserveIconAspect)
        currencyIcon->preserveAspect = true;
}

// --- PromoCustomView -------------------------------------------------------------

PromoView& PromoCustomView::SetupBottomBanner(Engine::RichText* cancelLabel, Engine::RichText* buyLabel,
                                              Engine::Image* currencyIcon, Engine::RichText* valueLabel,
                                              Engine::Node* banner) {
    if (promo == nullptr)
        return *this;
    // Real-money promos take their price text from the store product, while the others go through
    // SetUpGameCurrencyPrice.
    if (promo->IsCurrencyTypeUSD()) {
        if (currencyIcon != nullptr)
            currencyIcon->node()->SetActive(false);
        const std::shared_ptr<PlatformProduct> product = StoreProduct();
        SetLabel(buyLabel, product != nullptr ? product->metadata().localizedPriceString
                                              : Text(PromoTexts::promoProductUnavailable));
        if (valueLabel != nullptr) {
            // A fourth description in the reply replaces the computed value; ProductValueText is
            // the fallback.
            std::string value = promo->Description4();
            if (value.empty())
                value = ProductValueText(product);
            valueLabel->SetText(value);
        }
        ShowNode(banner, true);
        return *this;
    }
    SetUpGameCurrencyPrice(cancelLabel, buyLabel, currencyIcon, true);
    const std::string description = promo->Description4();
    // With a game currency there is no computed value to fall back on, so an empty fourth
    // description hides the banner and the label.
    ShowNode(banner, !description.empty());
    if (valueLabel != nullptr) {
        valueLabel->node()->SetActive(!description.empty());
        valueLabel->SetText(description);
    }
    return *this;
}

PromoCustomView& PromoCustomView::SetupCards(Utilities::UI::AspectRatioGridLayout* grid) {
    if (grid == nullptr) {
        Debug::LogError("AspectRatioGridLayout is null. Please assign in the Promo Dialog");
        return *this;
    }
    // The grid's node is also the holder, so cards the factory left without a parent end up under
    // the grid.
    grid->Display(MakeCardStacks(true, grid->node()));
    return *this;
}

PromoCustomView& PromoCustomView::RenderTitle(Engine::RichText* label) {
    if (label != nullptr && promo != nullptr)
        label->SetText(promo->GetTitle());
    return *this;
}

namespace {

void RenderFramed(Engine::RichText* label, const std::string& text) {
    if (label == nullptr)
        return;
    label->SetText(text);
    // Hides the whole frame for an empty text, so no empty box stays behind.
    FrameOf(label)->SetActive(!text.empty());
}

}  // namespace

PromoCustomView& PromoCustomView::RenderSubtitle(Engine::RichText* label) {
    if (promo != nullptr)
        RenderFramed(label, promo->GetSubtitle());
    return *this;
}

PromoCustomView& PromoCustomView::RenderDescription2(Engine::RichText* label) {
    if (promo != nullptr)
        RenderFramed(label, promo->Description2());
    return *this;
}

PromoCustomView& PromoCustomView::RenderDescription3(Engine::RichText* label) {
    if (promo != nullptr)
        RenderFramed(label, promo->Description3());
    return *this;
}

// Only stores the label; UpdateTimerRoutine writes to it.
PromoCustomView& PromoCustomView::SetTimer(Engine::RichText* label) {
    timerText = label;
    return *this;
}

PromoCustomView& PromoCustomView::SetTimerBG(Engine::Image* image) {
    if (image != nullptr && promo != nullptr)
        image->color = promo->TimerColor();
    return *this;
}

PromoCustomView& PromoCustomView::SetValueTag(Engine::RichText* label, Engine::Image* image) {
    if (label == nullptr || image == nullptr || promo == nullptr)
        return *this;
    const std::string tag = promo->ValueTag();
    image->node()->SetActive(!tag.empty());
    image->color = promo->ValueTagColor();
    label->SetText(tag);
    return *this;
}

PromoCustomView& PromoCustomView::SetHeroImage(Engine::Image* image) {
    if (image == nullptr || promo == nullptr)
        return *this;
    const bool shown = promo->HasHeroImage();
    image->node()->SetActive(shown);
    if (!shown)
        return *this;
    const auto& look = PromoArtHooks::Get().heroImage;
    // A missing hook or sprite leaves the picture the image already has, and the image stays
    // visible.
    if (auto sprite = look ? look(*promo) : nullptr)
        image->SetSprite(std::move(sprite));
    image->preserveAspect = true;
    if (promo->ShouldFlipHeroImage) {
        if (auto* rect = image->node()->GetComponent<Engine::RectTransform>()) {
            rect->SetPivot({0.6f, 0.5f});
            // Taking the absolute value first makes the flip repeatable: a scale of 1 becomes -1,
            // and a second call leaves it at -1. A plain negation would flip it back.
            if (Engine::Transform* transform = rect->transform())
                transform->localScale.x = -std::abs(transform->localScale.x);
        }
    }
    return *this;
}

PromoCustomView& PromoCustomView::SetHeaderImage(Engine::Image* image) {
    if (image == nullptr || promo == nullptr)
        return *this;
    // Shown whenever the reply names a header image, even if the hook below finds no sprite for
    // it.
    const bool shown = !promo->response().headerImage.empty();
    image->node()->SetActive(shown);
    if (!shown)
        return *this;
    const auto& look = PromoArtHooks::Get().headerImage;
    if (auto sprite = look ? look(*promo) : nullptr)
        image->SetSprite(std::move(sprite));
    image->preserveAspect = true;
    return *this;
}

Engine::Routine PromoCustomView::UpdateTimerRoutine() {
    // The dialog stops the routine when it closes; it never ends by itself.
    while (true) {
        // The label is fetched anew each second, so one that was set late or has gone needs no
        // other handling.
        if (Engine::RichText* label = timerText.Get(); label != nullptr && promo != nullptr)
            label->SetText(FormattingUtilities::GetFormattedFriendlyTime(promo->GetTimeRemaining()));
        co_yield Engine::WaitForSeconds{1};
    }
}

// --- PromoLegacyView -------------------------------------------------------------

PromoView& PromoLegacyView::SetupBottomBanner(Engine::RichText* cancelLabel, Engine::RichText* buyLabel,
                                              Engine::Image* currencyIcon, Engine::RichText* valueLabel,
                                              Engine::Node* banner) {
    if (promo == nullptr)
        return *this;
    if (promo->IsCurrencyTypeUSD()) {
        if (currencyIcon != nullptr)
            currencyIcon->node()->SetActive(false);
        // Without a product the button shows the general buy text, where the custom view says that
        // the product is unavailable.
        const std::shared_ptr<PlatformProduct> product = StoreProduct();
        SetLabel(buyLabel, product != nullptr ? product->metadata().localizedPriceString
                                              : Text(PromoTexts::promoBuyButton));
        SetLabel(valueLabel, ProductValueText(product));
        ShowNode(banner, true);
        return *this;
    }
    SetUpGameCurrencyPrice(cancelLabel, buyLabel, currencyIcon, false);
    // The legacy look has no banner for game-currency promos, whatever the fourth description
    // holds.
    ShowNode(banner, false);
    return *this;
}

PromoLegacyView& PromoLegacyView::SetupTemplates(TemplateGroup* templates) {
    if (templates == nullptr) {
        Debug::LogError("Template Group is null. Please assign to the promo dialog");
        return *this;
    }
    // Passes false, so the stacks are neither switched to grid mode nor rendered by
    // MakeCardStacks.
    templates->DisplayTemplate(MakeCardStacks(false, templates->node()));
    return *this;
}

PromoLegacyView& PromoLegacyView::RenderTitle(Engine::Image* title) {
    const CoreConfigurationData* core = PromoDialogSources::Get().Core();
    if (title == nullptr || core == nullptr || promo == nullptr)
        return *this;
    const Moorfield::Services::AssetManagement::AssetReferenceSprite* picture = nullptr;
    // A global promo's title picture depends on the content mode: one for the permanent game,
    // another for an event. Other promos share the seasonal picture.
    if (dynamic_cast<const GlobalPromo*>(promo.get()) != nullptr)
        picture = CurrentContent() == UserDataContent::Permanent ? core->seasonalGlobalPromoTitleSprite()
                                                                 : core->eventGlobalPromoTitleSprite();
    else
        picture = core->seasonalPromoTitleSprite();
    // A picture that is not set or gives no sprite leaves the title image as it was.
    if (picture != nullptr)
        if (auto sprite = Moorfield::Services::AssetManagement::LoadedAsset(*picture))
            title->SetSprite(std::move(sprite));
    return *this;
}

PromoLegacyView& PromoLegacyView::SetSubtitleText(Engine::RichText* label) {
    subtitleText = label;
    return *this;
}

Engine::Routine PromoLegacyView::UpdateTimerRoutine() {
    while (promo != nullptr) {
        Engine::RichText* label = subtitleText.Get();
        // Tested before the time is formatted, so an expired promo gets the last-chance text.
        // Nothing changes after that, and the routine ends.
        if (promo->IsExpired()) {
            SetLabel(label, Text(PromoTexts::promoLastChance));
            co_return;
        }
        const std::string left = FormattingUtilities::GetFormattedFriendlyTime(promo->GetTimeRemaining());
        // A season promo shows its time left; another promo shows its subtitle and falls back to
        // the time when it has none.
        if (dynamic_cast<const SeasonPromo*>(promo.get()) != nullptr) {
            SetLabel(label, left);
        } else {
            const std::string subtitle = promo->GetSubtitle();
            SetLabel(label, subtitle.empty() ? left : subtitle);
        }
        co_yield Engine::WaitForSeconds{1};
    }
}

// --- PromoViewFactory --------------------------------------------------------------

std::shared_ptr<PromoView> PromoViewFactory::GetPromoView(const PromoPtr& promo) {
    // A null promo is allowed and is looked up by an empty template name. The comparison ignores
    // case, so the reply's spelling of the default template need not match exactly; any other name
    // gives the custom view.
    const std::string templateName = promo != nullptr ? promo->PromoTemplate() : std::string();
    if (EqualsIgnoringCase(templateName, Promo::DEFAULT_PROMO_TEMPLATE))
        return std::make_shared<PromoLegacyView>(promo);
    return std::make_shared<PromoCustomView>(promo);
}

}  // namespace Features::Promos
