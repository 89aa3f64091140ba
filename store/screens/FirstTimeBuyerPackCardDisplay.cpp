/*
 * Runs the store card of a first-time buyer pack from display to grant. Setup starts a routine
 * that waits for the product and settles _productID, on which the price, the in-store purchase and
 * the external button all depend. A press sends a request to the store, whose callbacks come back
 * to OnPurchaseComplete or OnPurchaseFailed. Completion adds the liquor, marks the player's
 * record, shows the dialog and finally runs _onFulfilled. _buying holds off a second press until a
 * callback or the next screen entry clears it.
 */
#include "store/screens/FirstTimeBuyerPackCardDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "analytics/ports/Telvar.h"
#include "characters/screens/ScreenServices.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/FirstTimeBuyerPackCardData.h"
#include "data/records/PurchaseConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/ports/Wallet.h"
#include "engine/Fields.h"
#include "player/ports/ContentMode.h"
#include "player/ports/CurrencyOffsets.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/UserProgressData.h"
#include "rewards/offers/PurchaseSuccessfulDialog.h"
#include "store/ABProductDecorator.h"
#include "store/StoreCurrencyCards.h"
#include "store/ports/StorePurchasing.h"
#include "store/ports/StoreScreenHost.h"
#include "store/records/PurchaseRequest.h"
#include "store/screens/StoreScreen.h"
#include "ui/ports/ScreenManager.h"

namespace {

using Moorfield::Core::Debug;

// Null when no store hook is installed, so callers test the result. It is asked for at each use
// and not kept.
StorePurchasing* PackStore() {
    return StoreScreen::hooks().store ? StoreScreen::hooks().store() : nullptr;
}

std::string PackText(const UILocalizationSettings* texts, const std::string& key,
                     const std::string& fallback) {
    // Tries "bestDeal" and then "_bestDeal", for example. An entry whose localized text is empty
    // counts as missing, so the label gets the fallback and not a blank.
    if (texts != nullptr)
        for (const std::string& stored : {key, "_" + key})
            if (const auto found = texts->texts().find(stored); found != texts->texts().end())
                if (std::string text = found->second.GetLocalized(); !text.empty())
                    return text;
    return fallback;
}

// The configured definition sold under the id, shared with the configuration.
std::shared_ptr<const StorePurchaseData> PackDefinition(const DataManager* data,
                                                        const std::string& productId) {
    const auto purchases = data != nullptr ? data->purchaseConfigurationData : nullptr;
    if (purchases == nullptr)
        return nullptr;
    // The first match in configuration order wins. Matching the legacy id as well lets a pack sold
    // under it find its definition.
    for (const auto& definition : purchases->products())
        if (definition != nullptr &&
            (definition->productId() == productId || definition->legacyProductId() == productId))
            return definition;
    return nullptr;
}

// The amount as plain decimal text: whole amounts without a fraction.
std::string PackAmountText(double quantity) {
    if (!std::isfinite(quantity))
        return "0";
    // The bound keeps the cast to int64_t in range. 250.0 gives "250", while 2.5 goes on to %g and
    // gives "2.5".
    if (quantity == std::floor(quantity) && std::abs(quantity) < 1e15)
        return std::to_string(int64_t(quantity));
    char text[32];
    std::snprintf(text, sizeof text, "%g", quantity);
    return text;
}

}  // namespace

void FirstTimeBuyerPackCardDisplay::Awake() {
    // The click handlers hold this reference and test it when they run, instead of capturing a
    // bare pointer to the card.
    const Engine::Ref<FirstTimeBuyerPackCardDisplay> self(this);
    for (const auto& reference : _buyButtons)
        if (Engine::Button* button = reference.Get())
            _clicks.push_back(button->onClick.Subscribe([self] {
                if (FirstTimeBuyerPackCardDisplay* card = self.Get())
                    card->OnCardPressed();
            }));
}

void FirstTimeBuyerPackCardDisplay::OnDestroy() {
    _clicks.clear();
}

void FirstTimeBuyerPackCardDisplay::Setup(std::shared_ptr<FirstTimeBuyerPackCardData> pack,
                                          std::function<void()> onFulfilled) {
    _cardData = std::move(pack);
    _onFulfilled = std::move(onFulfilled);
    // An earlier routine may still be waiting for its product; stopping it keeps two set-ups from
    // working on the same card.
    if (_setup)
        StopRoutine(_setup);
    _setup = StartRoutine(SetupAsync());
}

// Waits, one resume at a time, until the pack's product is in the store. The pack is tested again
// at each resume because Setup can replace _cardData. The id has to be settled before the last two
// calls, since both read it.
Engine::Routine FirstTimeBuyerPackCardDisplay::SetupAsync() {
    if (_cardData == nullptr)
        co_return;
    // The product of a replacement is added to the store's catalogue first.
    while (_cardData != nullptr && !_cardData->IsProductInTheStore)
        co_yield nullptr;
    // Store and services are fetched after the wait, so no pointer to them is held while the
    // routine is suspended.
    const StorePurchasing* store = PackStore();
    const ScreenServices services = ScreenServices::Current();
    const bool configured = services.data != nullptr && services.data->purchaseConfigurationData != nullptr;
    // Cleared first, so the id of an earlier pack does not survive when the store or its
    // configuration is missing.
    _productID.clear();
    if (store != nullptr && configured && _cardData != nullptr) {
        const auto& replacement = _cardData->firstTimeBuyerPackAbResource;
        // A replacement's own id goes before the store's lookup by product name; an absent or
        // empty one falls back to that lookup.
        if (replacement && replacement->ProductId && !replacement->ProductId->empty())
            _productID = *replacement->ProductId;
        else
            _productID = store->GetProductID(_cardData->storeProductName());
    }
    // A pack without an id is hidden. The calls below still run and then give kNoPrice and the
    // in-store layout.
    if (_productID.empty())
        node()->SetActive(false);
    UpdateTextFields();
    SetupExternalBuyButton();
}

std::string FirstTimeBuyerPackCardDisplay::PriceText() const {
    if (_productID.empty())
        return kNoPrice;
    const StorePurchasing* store = PackStore();
    const auto product = store != nullptr ? store->GetProductByID(_productID) : nullptr;
    // An unknown product and an empty price string both show kNoPrice, so the button does not go
    // blank.
    if (product == nullptr)
        return kNoPrice;
    const std::string price = product->metadata().localizedPriceString;
    return price.empty() ? std::string(kNoPrice) : price;
}

// Runs after set-up and again at each screen entry, so the price and the texts are read afresh. A
// missing reference or asset leaves that part of the card as it is.
void FirstTimeBuyerPackCardDisplay::UpdateTextFields() {
    const ScreenServices services = ScreenServices::Current();
    const UILocalizationSettings* texts =
        services.texts != nullptr
            ? services.texts
            : (services.data != nullptr ? services.data->uiLocalizationSettings() : nullptr);
    const UserDataContent content = services.Content();
    const double quantity = _cardData != nullptr ? _cardData->rewardQuantity() : 0;
    std::string currency = texts != nullptr
                               ? texts->GetCurrencyString(UserDataCurrency::Liquor, content, nullptr)
                               : std::string();
    // The enum's name stands in when no localized currency text is found, so the amount is not
    // shown without a unit.
    if (currency.empty())
        currency = CurrencyEnumName(UserDataCurrency::Liquor);
    const std::string amount = PackAmountText(quantity);
    // With a quantity of 250 and the currency text "Liquor" this shows "250" above "Liquor!".
    if (Engine::RichText* count = _liquorCountText.Get())
        count->SetText(amount + "\n" + currency + "!");
    if (Engine::RichText* deal = _bestDealText.Get())
        deal->SetText(PackText(texts, "bestDeal", "BEST DEAL"));
    if (Engine::RichText* price = _buttonText.Get())
        price->SetText(PriceText());
    if (Engine::Image* image = _liquorImage.Get()) {
        const CoreConfigurationData* core =
            services.data != nullptr ? services.data->coreConfigurationData() : nullptr;
        const auto art = core != nullptr ? core->artConfigurationData() : nullptr;
        if (art != nullptr)
            if (auto icon = art->firstTimeBuyersPackLiquorIcon.asset())
                image->SetSprite(icon);
    }
}

void FirstTimeBuyerPackCardDisplay::OnScreenEnter() {
    // Also releases the buttons that OnCardPressed left off because the pack could not be bought.
    SetButtonsInteractable(true);
    _buying = false;
    UpdateTextFields();
}

void FirstTimeBuyerPackCardDisplay::SetButtonsInteractable(bool interactable) {
    for (const auto& reference : _buyButtons)
        if (Engine::Button* button = reference.Get())
            button->SetInteractable(interactable);
}

// Used for both the in-store request and the external button, so the two offer the same reward. An
// empty result means there is nothing to sell, and OnCardPressed refuses the purchase then.
std::vector<Features::Crates::Reward> FirstTimeBuyerPackCardDisplay::GetRewards() const {
    if (_cardData == nullptr)
        return {};
    const double quantity = _cardData->rewardQuantity();
    // NaN and infinity are tested apart because NaN would pass the comparison with zero.
    if (!std::isfinite(quantity) || quantity <= 0)
        return {};
    return {Features::Crates::Reward(RewardType::SoftCurrency, CardType::None,
                                     ScreenServices::Current().Content(), _cardData->dataName(),
                                     _cardData->displayName().GetLocalized(), quantity)};
}

PurchaseArgs FirstTimeBuyerPackCardDisplay::GetPurchaseArgs(int32_t amount) {
    const auto permanent = PlayerRecordSources::Progress(UserDataContent::Permanent);
    // The season is sent as the index plus one: index 4 gives "5", and without a permanent record
    // it is "1". Widening before the addition avoids an int32 overflow.
    const int64_t season = permanent != nullptr ? int64_t(permanent->seasonIndex()) + 1 : 1;
    // The store may answer after the card is gone, so both callbacks look it up through this
    // reference and do nothing when it is no longer there.
    const Engine::Ref<FirstTimeBuyerPackCardDisplay> self(this);
    return PurchaseArgs(
        amount, std::to_string(season),
        [self](const std::string& referenceId, std::shared_ptr<PlatformProduct> product, bool usedHandler) {
            if (FirstTimeBuyerPackCardDisplay* card = self.Get())
                card->OnPurchaseComplete(referenceId, product, usedHandler);
        },
        [self](std::shared_ptr<PlatformProduct>, const PurchaseError&) {
            if (FirstTimeBuyerPackCardDisplay* card = self.Get())
                card->OnPurchaseFailed();
        },
        "");
}

void FirstTimeBuyerPackCardDisplay::OnCardPressed() {
    if (_productID.empty() || _cardData == nullptr || _buying)
        return;
    // Switched off before the checks, so the refusal below needs no step of its own to disable
    // them.
    SetButtonsInteractable(false);
    StorePurchasing* store = PackStore();
    const std::vector<Features::Crates::Reward> rewards = GetRewards();
    const auto definition = PackDefinition(ScreenServices::Current().data, _productID);
    if (store == nullptr || definition == nullptr || rewards.empty()) {
        // Nothing can be bought: the buttons stay off until the next store entry.
        Debug::LogError("#StoreService# the first-time-buyer pack " + _cardData->dataName() +
                        " cannot be bought: " +
                        (store == nullptr        ? "no store"
                         : definition == nullptr ? "no configured product"
                                                 : "no liquor"));
        return;
    }
    // Set before the store is called, so a callback that arrives during the call clears it and is
    // not overwritten afterwards.
    _buying = true;
    // The definition may have matched by its legacy id, so the id actually being bought is passed
    // along with it.
    auto product = std::make_shared<Features::Store::ABProductDecorator>(definition, _productID);
    PurchaseRequest request(product, _cardData->referenceId(), _cardData->storeProductName(),
                            _cardData->_storeProductName, rewards,
                            StorePurchaseData::PurchaseType::FirstTimeBuyerPack);
    // Keeps the cast in range: 3000000000 becomes 2147483647. NaN and amounts of zero or less were
    // already turned away through the empty rewards.
    const double quantity = std::min(_cardData->rewardQuantity(), double(INT32_MAX));
    store->PurchaseProduct(request, GetPurchaseArgs(int32_t(quantity)), "");
    // Sent after the hand-over to the store, so a press refused above sends no event.
    Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
        Moorfield::Services::Telvar::GameActionEvent("Initialize Purchase", _cardData->dataName()));
}

void FirstTimeBuyerPackCardDisplay::OnPurchaseComplete(const std::string& referenceId,
                                                       const std::shared_ptr<PlatformProduct>& product,
                                                       bool usedFulfillmentHandler) {
    (void)referenceId;
    // Cleared before the early returns, so none of them leaves the card counted as buying. The
    // buttons are not switched on here, unlike in OnPurchaseFailed.
    _buying = false;
    // With a handler used, the card itself adds no currency, shows no dialog and does not run
    // _onFulfilled.
    if (usedFulfillmentHandler)
        return;
    if (product == nullptr || _cardData == nullptr) {
        Debug::LogError(std::string("#StoreService# Can't complete FTB purchase, because product (") +
                        (product == nullptr ? "True" : "False") + ") or card data (" +
                        (_cardData == nullptr ? "True" : "False") + ") are null.");
        return;
    }
    const ScreenServices services = ScreenServices::Current();
    const auto purchases = services.data != nullptr ? services.data->purchaseConfigurationData : nullptr;
    const std::vector<std::string> ids = _cardData->GetAllProductIDs(purchases.get());
    const std::string bought = product->storeSpecificId();
    // A completion for a product that is not one of this pack's ids is ignored without a log
    // entry.
    if (bought.empty() || std::find(ids.begin(), ids.end(), bought) == ids.end())
        return;
    const StorePurchasing* store = PackStore();
    const StorePurchaseData* definition = nullptr;
    // Stops at the first id the store has purchase data for. The order of the tests matters: an
    // empty id or a missing store skips the lookup and leaves definition null. The definition
    // serves as a condition for the grant; the amount comes from the card's data.
    for (const std::string& id : ids)
        if (!id.empty() && store != nullptr && (definition = store->GetPurchaseDataByID(id)) != nullptr)
            break;
    if (definition == nullptr) {
        Debug::LogError(
            "#StoreService# Can't complete FTB purchase, because purchase data is not available.");
        return;
    }
    const std::optional<double> amount =
        PurchaseAmounts::Grantable(_cardData->rewardQuantity(), "the pack " + _cardData->dataName());
    // Leaves before anything is changed: the record stays unmarked and _onFulfilled is kept.
    if (!amount || services.wallet == nullptr)
        return;
    // Read once, so the currency and the purchase mark go to the same content even if the mode
    // changes later.
    const UserDataContent content = services.Content();
    CurrencyChangeOptions options;
    options.sendTelvarEvent = true;
    options.source = "In-App Purchase";
    // Carries the store transaction into the currency change, so the grant can be matched with its
    // purchase.
    options.subSource = product->transactionID();
    options.itemType = "Liquor Bundle";
    options.itemName = node()->name();
    services.wallet->AddCurrency(UserDataCurrency::Liquor, *amount, options, content);
    auto* offsets = dynamic_cast<CurrencyOffsets*>(services.wallet);
    // The wallet already has the full amount; the offset is its negative, so a grant of 250
    // records -250. The group is handed to the store screen's host on collection, and is -1 when
    // the wallet keeps no offsets.
    const int32_t group =
        offsets != nullptr ? offsets->AddCurrencyOffset(UserDataCurrency::Liquor, -*amount, -1) : -1;
    if (const auto record = PlayerRecordSources::Progress(content))
        record->SetDidPurchaseFirstTimeBuyerPack(true);
    // Captures the group and not the card, because it can run after _onFulfilled has removed the
    // card.
    const auto collected = [group] {
        if (StoreScreenHost* host = StoreScreenHost::Installed())
            host->OnAllPurchasedItemsCollected(group);
    };
    if (ScreenManager* screens = services.screens) {
        // The dialog's set-up gets its own share of the pack, since this component may be
        // destroyed before the dialog is ready.
        const std::shared_ptr<const IStoreCurrencyCardData> shown = _cardData;
        screens->ShowDialogAsync(
            PurchaseSuccessfulDialog::DIALOG_NAME, true, false,
            [shown, collected](Engine::Component* component) {
                // If the component is not the expected dialog, or is null, collection is reported
                // at once; otherwise the group would stay open with nothing to close it.
                if (auto* dialog = dynamic_cast<PurchaseSuccessfulDialog*>(component))
                    dialog->Setup(shown, collected, true);
                else
                    collected();
            },
            -1);
    } else {
        collected();
    }
    // Last: removing the card destroys this component.
    if (const auto done = std::exchange(_onFulfilled, nullptr))
        done();
}

// Takes back what OnCardPressed set, so the player can try again without leaving the screen.
void FirstTimeBuyerPackCardDisplay::OnPurchaseFailed() {
    _buying = false;
    SetButtonsInteractable(true);
}

// Chooses between two layouts. Only a successful TrySetupBuyButton returns early with the external
// button shown. Disabled external payment, a missing pack or id, a refused set-up and a caught
// exception all fall through to the in-store layout at the end, which therefore has to hide
// whatever the first part may have shown.
void FirstTimeBuyerPackCardDisplay::SetupExternalBuyButton() {
    using namespace Moorfield::Services::ExternalPayment;
    IExternalPaymentBuyButton* button = _externalPaymentBuyButton.Get();
    if (button == nullptr)
        return;
    // A failure in external payment is logged and kept from reaching SetupAsync, so the card can
    // still sell through the store.
    try {
        if (_cardData != nullptr && !_productID.empty() && ExternalPaymentHooks::IsExternalPaymentEnabled()) {
            button->node()->SetActive(true);
            if (button->TrySetupBuyButton(_productID, ExternalPaymentAvailableFeature::FirstTimeBuyer,
                                          GetRewards(), nullptr, _productID)) {
                if (Engine::RichText* label = _buyButtonStoreName.Get())
                    label->node()->SetActive(true);
                if (Engine::Node* middle = _middleText.Get())
                    middle->SetActive(true);
                // The hook may be unset or give no name; the label then keeps the text it has.
                const auto& storeNameHook = ExternalPaymentHooks::Installed().inGameButtonStoreName;
                if (const auto storeName = storeNameHook ? storeNameHook() : std::nullopt)
                    if (Engine::RichText* label = _buyButtonStoreName.Get())
                        label->SetText(*storeName);
                // The card's own completion: the store screen takes the card away.
                Engine::Ref<FirstTimeBuyerPackCardDisplay> self(this);
                // The exchange empties _onFulfilled before calling it, as OnPurchaseComplete does.
                // Whichever completion comes first runs it, and a later one finds it empty.
                button->SetOnPurchaseFulfilledCallback([self] {
                    if (FirstTimeBuyerPackCardDisplay* card = self.Get())
                        if (const auto done = std::exchange(card->_onFulfilled, nullptr))
                            done();
                });
                button->SetPromoName(_cardData->storeProductName());
                // Stores the pack's data name with the pending purchase, so it does not depend on
                // this card staying alive.
                button->SetPendingExtraArgs(
                    std::make_shared<FtbExternalPendingPurchaseExtraArgs>(_cardData->dataName()));
                // Skips the in-store layout below, which would hide the button just set up.
                return;
            }
        }
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
    // The in-store button alone.
    button->node()->SetActive(false);
    if (Engine::RichText* storeName = _buyButtonStoreName.Get())
        storeName->node()->SetActive(false);
    if (Engine::Node* middle = _middleText.Get())
        middle->SetActive(false);
    // The top padding is applied in the in-store layout alone; the external layout keeps the
    // container's own value.
    if (Engine::HorizontalLayoutGroup* container = _buttonContainer.Get())
        container->padding.top = _topPadding;
}

void FirstTimeBuyerPackCardDisplay::RegisterType() {
    using F = Engine::Fields;
    using D = FirstTimeBuyerPackCardDisplay;
    F::Register<D, Engine::SerializableComponent>(
        "FirstTimeBuyerPackCardDisplay",
        {F::Field("_bestDealText", &D::_bestDealText), F::Field("_liquorCountText", &D::_liquorCountText),
         F::Field("_buttonText", &D::_buttonText), F::Field("_liquorImage", &D::_liquorImage),
         F::Field("_buyButtons", &D::_buyButtons), F::Field("_middleText", &D::_middleText),
         F::Field("_buyButtonStoreName", &D::_buyButtonStoreName),
         F::Field("_buttonContainer", &D::_buttonContainer), F::Field("_topPadding", &D::_topPadding, 75),
         F::Field("_externalPaymentBuyButton", &D::_externalPaymentBuyButton)});
}
