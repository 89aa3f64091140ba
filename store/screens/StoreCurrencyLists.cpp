/*
 * Builds the store's premium-currency and liquor card lists from the store configuration and
 * handles presses on their cards. Each list's Setup chooses the A/B values of its packs,
 * instantiates a blueprint per shown pack and hands the pack to the display component found on it;
 * Clear takes the cards down again. The premium list works through a queue that can pause and be
 * resumed from Update, while the liquor list is built in one go. A press on a premium card starts
 * a purchase or opens the offerwall, and a press on a liquor card opens a confirmation dialog.
 * StoreSectionServices::Current() is read anew where it is needed, so its missing members are
 * tested at each use.
 */
#include "store/screens/StoreCurrencyLists.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <typeindex>
#include <utility>

#include "analytics/ports/Telvar.h"
#include "assets/ABResources.h"
#include "core/Debug.h"
#include "core/types/TypeRegistry.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/PurchaseConfigurationData.h"
#include "data/records/StoreConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "store/StoreCurrencyCards.h"
#include "store/StorePurchaseHelper.h"
#include "store/ports/StoreOfferwall.h"
#include "store/ports/StorePurchasing.h"
#include "store/ports/StoreScreenHost.h"
#include "store/screens/CurrencySectionTexts.h"
#include "store/screens/SmallCardDialog.h"
#include "store/screens/StoreSectionServices.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

namespace {

constexpr const char* kCurrencyListTag = "[StoreCurrencyLists] ";

// Works byte by byte, so letters that take several bytes in UTF-8 are not converted as letters.
// The parameter is unsigned char because std::toupper is undefined for negative values, which a
// plain char can hold.
std::string CurrencyListUpper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// Text and colour are applied separately: the colour is set directly on the label, and only when
// the reference resolves to one.
void CurrencyListName(const Engine::ComponentReference<Engine::RichText>& label, const std::string& text,
                      Engine::Color color) {
    DialogParts::SetLabel(label, CurrencyListUpper(text));
    if (Engine::RichText* shown = label.Get())
        shown->color = color;
}

// Accepts null for an icon that is not configured and answers null, which SetBuyButtonIcon takes
// as "leave the image alone". The const is cast away because the configuration hands out const
// references while the sprite is fetched through a non-const one.
std::shared_ptr<const Engine::Sprite> CurrencyListIcon(
    const Moorfield::Services::AssetManagement::AssetReferenceSprite* ref) {
    using Reference = Moorfield::Services::AssetManagement::AssetReferenceSprite;
    return ref != nullptr ? const_cast<Reference*>(ref)->asset() : nullptr;
}

const CoreConfigurationData* CurrencyListCore(const StoreSectionServices& services) {
    return services.data != nullptr ? services.data->coreConfigurationData() : nullptr;
}

// A pack without a replacement takes its A/B values, whose product is the pack's own.
void CurrencyListChooseABReplacement(StoreZoltCoinsCardData& pack) {
    // The pack's own name, A quantity and product name go into the definition, and the values it
    // resolves to are what the card uses from here on.
    const Moorfield::Services::ZoltcoinStoreCardABResourceData definition(
        pack.name, true, pack._zoltCoinsRewardQuantityA, pack._storeProductName);
    const auto values = definition.GetResource();
    ZoltcoinStoreCardValues chosen;
    chosen.ShowCard = values.ShowCard();
    chosen.RewardAmount = values.RewardAmount();
    chosen.StoreProductName = values.StoreProductName();
    // Storing the values fills the optional that ContinueSetup tests, so a pack keeps its first
    // choice and is not resolved again when the list is rebuilt.
    pack.ZoltcoinStoreCardAbResource = chosen;
    // Without this flag ContinueSetup would stop at the pack and wait instead of building its card
    // in the same pass.
    pack.IsProductInTheStore = true;
}

}  // namespace

// --- premium-currency cards -------------------------------------------------------

void StoreZoltCoinDisplay::Awake() {
    // OnCardPressed is dispatched to the concrete display, so one subscription made here serves
    // both the purchasable and the offerwall card.
    _pressed = DialogParts::OnClick(_cardButton, [this] { OnCardPressed(); });
}

// Fills in what the premium cards have in common and then calls OnSetup for the rest. The hook
// comes last because it reads _cardData. A null card is stored but changes nothing on screen; the
// other methods test for it.
void StoreZoltCoinDisplay::Setup(std::shared_ptr<ZoltCoinsCardData> cardData) {
    _cardData = std::move(cardData);
    if (_cardData == nullptr)
        return;
    CurrencyListName(_nameText, _cardData->displayName().GetLocalized(), _nameTextColor);
    if (Engine::Image* icon = _iconImage.Get())
        icon->SetSprite(_cardData->displaySprite());
    OnSetup(*_cardData);
}

// Only swaps the sprite. It does not make the button unpressable, so each OnCardPressed repeats
// the condition that decided the icon.
void StoreZoltCoinDisplay::SetBuyButtonIcon(bool enabled) {
    Engine::Image* image = _buyButtonImage.Get();
    const CoreConfigurationData* core = CurrencyListCore(StoreSectionServices::Current());
    if (image == nullptr || core == nullptr)
        return;
    // Without a configured icon the blueprint's look stays.
    if (auto icon = CurrencyListIcon(enabled ? core->buyButtonEnabledIcon() : core->buyButtonDisabledIcon()))
        image->SetSprite(icon);
}

// The price also settles the badge, ribbon and external payment button, so all of them are decided
// by the time Setup returns. The list relies on that when it asks for the external button.
void PurchasableZoltCoinDisplay::OnSetup(const ZoltCoinsCardData&) {
    ShowQuantity();
    UpdateCardPrice();
}

// Repeats the setup work because the product may have become known to the store, or the test group
// may have changed, since the card was built.
void PurchasableZoltCoinDisplay::OnScreenEnter() {
    ShowQuantity();
    UpdateCardPrice();
}

// The quantity comes from the same function and test group that OnCardPressed and GetRewards use,
// so the label agrees with what is sent to the purchase.
void PurchasableZoltCoinDisplay::ShowQuantity() {
    if (_cardData == nullptr)
        return;
    const StoreSectionServices services = StoreSectionServices::Current();
    DialogParts::SetLabel(
        _quantityText,
        Engine::Format("x{0}", StoreCurrencyCards::RewardQuantity(*_cardData, services.zoltCoinsTestGroup)));
}

// Packs of type StoreZoltCoinsCardData are resolved through StoreCurrencyCards, any other card
// through the product name it is configured with. An empty result means there is no card or no
// store, and callers then skip the product lookup.
std::string PurchasableZoltCoinDisplay::ProductId(const StoreSectionServices& services) const {
    if (_cardData == nullptr || services.store == nullptr)
        return {};
    if (const auto* pack = dynamic_cast<const StoreZoltCoinsCardData*>(_cardData.get()))
        return StoreCurrencyCards::GetProductID(*pack, *services.store);
    return services.store->GetProductID(_cardData->storeProductName());
}

// A missing id, store, product or localized price all end as an empty price string. The card then
// shows the missing-price text and the disabled icon, and OnCardPressed refuses the press on the
// same grounds.
void PurchasableZoltCoinDisplay::UpdateCardPrice() {
    InitializeBadgeAndRibbon();
    const StoreSectionServices services = StoreSectionServices::Current();
    const std::string id = ProductId(services);
    const auto product =
        id.empty() || services.store == nullptr ? nullptr : services.store->GetProductByID(id);
    const std::string price = product != nullptr ? product->metadata().localizedPriceString : std::string();
    SetupExternalBuyButton(id);
    DialogParts::SetLabel(_priceText, price.empty() ? std::string(kStoreMissingPriceText) : price);
    SetBuyButtonIcon(!price.empty());
}

// Tries to put the external payment button on the card. The result goes into
// _isDisplayingExternalButton, and the button's node and the store name label are shown or hidden
// together with it, so a refused attempt also hides what an earlier one had shown.
void PurchasableZoltCoinDisplay::SetupExternalBuyButton(const std::string& productId) {
    using namespace Moorfield::Services::ExternalPayment;
    IExternalPaymentBuyButton* button = _externalPaymentBuyButton.Get();
    if (button == nullptr)
        return;
    bool shown = false;
    try {
        // The order matters: TrySetupBuyButton is reached only with a product id, a card and the
        // external payment feature enabled.
        if (!productId.empty() && _cardData != nullptr && ExternalPaymentHooks::IsExternalPaymentEnabled() &&
            button->TrySetupBuyButton(
                productId, ExternalPaymentAvailableFeature::StoreHardCurrency, GetRewards(),
                std::make_shared<StoreHcBonusCurrencyCalculatorExtraArgs>(_cardData->rewardQuantity()),
                productId)) {
            button->SetPromoName(_cardData->referenceId());
            // Set only after the promo name went through. If either call throws, the exception is
            // logged, shown stays false and the ordinary card remains usable.
            shown = true;
        }
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
    _isDisplayingExternalButton = shown;
    if (Engine::Node* node = button->node())
        node->SetActive(shown);
    DialogParts::SetShown(_storeNameText, shown);
}

void PurchasableZoltCoinDisplay::ToggleBadgeAndRibbon(bool badge, bool ribbon) {
    if (Engine::Node* area = _offBadgeArea.Get())
        area->SetActive(badge);
    if (Engine::Node* area = _offRibbonArea.Get())
        area->SetActive(ribbon);
}

// Shows the discount badge and ribbon when the callout is on, the configuration allows it and the
// percentage against the reference pack is usable. Both areas are hidden first, so every early
// return leaves none of an earlier call's state visible.
void PurchasableZoltCoinDisplay::InitializeBadgeAndRibbon() {
    ToggleBadgeAndRibbon(false, false);
    const StoreSectionServices services = StoreSectionServices::Current();
    if (!services.discountCallout || !services.discountCallout() || !services.discountPercentage)
        return;
    const PurchaseConfigurationData* purchases =
        services.data != nullptr ? services.data->purchaseConfigurationData.get() : nullptr;
    if (purchases == nullptr || !purchases->DiscountSetting.showDiscount)
        return;
    // The cast yields null for a card of another type and also for a null card, so both leave
    // through the test below.
    const auto* pack = dynamic_cast<const StoreZoltCoinsCardData*>(_cardData.get());
    const auto reference = purchases->HardCurrencyDiscountReferenceCardData();
    if (pack == nullptr || reference == nullptr)
        return;
    const float percentage = services.discountPercentage(*pack, *reference);
    // A NaN or infinite percentage must not reach the integer conversion further down, and zero
    // means there is no discount to announce.
    if (!std::isfinite(percentage) || percentage == 0)
        return;
    // Rounds to the nearest whole number, with halves going to the even neighbour in the default
    // rounding mode: 33.4 gives "33% OFF" and 12.5 gives "12% OFF".
    const double rounded = std::nearbyint(static_cast<double>(percentage));
    // The reference pack is what the others are measured against, so it never gets the badge, even
    // when its own data asks for one. The ribbon has no such exception.
    ToggleBadgeAndRibbon(reference.get() != _cardData.get() && pack->ShouldDisplayBadge(),
                         pack->ShouldDisplayRibbon());
    DialogParts::SetLabel(_offBadgeText, Engine::Format("{0}% OFF", static_cast<int64_t>(rounded)));
    DialogParts::SetLabel(_offRibbonText, pack->RibbonText());
}

// Describes the purchase to the external payment button as a single permanent hard-currency
// reward. Without a card the list is empty.
std::vector<Features::Crates::Reward> PurchasableZoltCoinDisplay::GetRewards() const {
    if (_cardData == nullptr)
        return {};
    const StoreSectionServices services = StoreSectionServices::Current();
    return {Features::Crates::Reward(
        RewardType::HardCurrency, CardType::None, UserDataContent::Permanent, _cardData->dataName(),
        _cardData->displayName().GetLocalized(),
        StoreCurrencyCards::RewardQuantity(*_cardData, services.zoltCoinsTestGroup))};
}

// Starts the real-money purchase. The product is looked up again rather than remembered from
// UpdateCardPrice, so the press follows the store's present state; without a priced product it
// ends before the sound plays.
void PurchasableZoltCoinDisplay::OnCardPressed() {
    if (_cardData == nullptr)
        return;
    const StoreSectionServices services = StoreSectionServices::Current();
    const std::string id = ProductId(services);
    const auto product =
        id.empty() || services.store == nullptr ? nullptr : services.store->GetProductByID(id);
    if (product == nullptr || product->metadata().localizedPriceString.empty())
        return;
    PlayConfiguredSound(&AudioConfigurationData::openMenu);
    if (services.screens != nullptr)
        services.screens->GetScreenFromScreenID(ScreenID::Store);
    StoreScreenHost* host = StoreScreenHost::Installed();
    // The purchase arguments come from the store screen, so the purchase cannot start without one.
    if (host == nullptr) {
        Debug::LogError(std::string(kCurrencyListTag) + "no store screen to start the purchase of " +
                        _cardData->dataName() + " from");
        return;
    }
    const double quantity = StoreCurrencyCards::RewardQuantity(*_cardData, services.zoltCoinsTestGroup);
    // Converting a double outside the int32_t range is undefined, so the range is tested first.
    // 1200.9 becomes 1200, while NaN, a negative number or 3000000000 becomes 0.
    const int32_t whole = std::isfinite(quantity) && quantity > 0 && quantity < 2147483647.0
                              ? static_cast<int32_t>(quantity)
                              : 0;
    const PurchaseArgs args = host->GetPurchaseArgs(whole);
    const PurchaseConfigurationData* purchases =
        services.data != nullptr ? services.data->purchaseConfigurationData.get() : nullptr;
    // The helper reports its analytics event through the callback, which passes it on to Telvar.
    Features::Screens::StorePurchaseHelper::PurchaseZoltCoinsUSD(
        _cardData.get(), args, services.store, purchases, services.zoltCoinsTestGroup,
        [](const Moorfield::Services::Telvar::GameActionEvent& event) {
            Moorfield::Services::Telvar::Telvar::Instance().SendEvent(event);
        });
}

// An offerwall card has no price, so the price label carries the localized "free" text. Without
// the text settings the blueprint's own text stays.
void OfferwallZoltCoinDisplay::OnSetup(const ZoltCoinsCardData&) {
    const StoreSectionServices services = StoreSectionServices::Current();
    const UILocalizationSettings* texts =
        services.data != nullptr ? services.data->uiLocalizationSettings() : nullptr;
    if (texts != nullptr)
        DialogParts::SetLabel(_priceText, texts->Get(CurrencySectionTexts::free).GetLocalized());
    UpdateBuyButton();
}

void OfferwallZoltCoinDisplay::OnScreenEnter() {
    UpdateBuyButton();
}

// Enabled while there is something to open: either offers are available or some free-offer credits
// are still to be received. With no offers but one credit outstanding the icon is still the
// enabled one.
void OfferwallZoltCoinDisplay::UpdateBuyButton() {
    StoreOfferwall* offerwall = StoreSectionServices::Current().offerwall;
    SetBuyButtonIcon(offerwall != nullptr &&
                     (offerwall->offersAreAvailable() || !offerwall->allFreeOfferCreditsReceived()));
}

void OfferwallZoltCoinDisplay::OnCardPressed() {
    StoreOfferwall* offerwall = StoreSectionServices::Current().offerwall;
    if (offerwall == nullptr)
        return;
    using Moorfield::Services::Telvar::GameActionEvent;
    using Moorfield::Services::Telvar::Telvar;
    // Outstanding free offers go first, even when the offerwall has offers as well. Once all
    // credits are received the press opens the offers, and with neither it does nothing, in line
    // with the disabled icon.
    if (!offerwall->allFreeOfferCreditsReceived()) {
        Telvar::Instance().SendEvent(GameActionEvent("freeOffers", "store"));
        offerwall->OpenFreeOffersDialog();
    } else if (offerwall->offersAreAvailable()) {
        Telvar::Instance().SendEvent(GameActionEvent("offerWall", "store"));
        offerwall->ShowOffers();
    }
}

// --- the premium-currency list ----------------------------------------------------

void StoreZoltCoinsList::Setup() {
    // Starts the queue and the external-button flag afresh but leaves cards already built in
    // place, so Clear has to come before a rebuild.
    _pending.clear();
    _anyExternalButton = false;
    const StoreSectionServices services = StoreSectionServices::Current();
    const StoreConfigurationData* store =
        services.data != nullptr ? services.data->storeConfigurationData.get() : nullptr;
    if (store == nullptr) {
        Debug::LogError(std::string(kCurrencyListTag) +
                        "no store configuration: the premium-currency list is empty");
        return;
    }
    // Only packs of this type are queued, and a null entry fails the cast too. ContinueSetup
    // depends on this, as it uses its own cast without a null test.
    for (const auto& card : store->zoltCoinsCardList())
        if (std::dynamic_pointer_cast<StoreZoltCoinsCardData>(card) != nullptr)
            _pending.push_back(card);
    ContinueSetup();
}

// Takes packs from the front of the queue until it is empty or reaches one whose product is not in
// the store yet. With A, B and C queued and B not ready, A gets its card, and B and C wait, which
// keeps the configured order on screen.
void StoreZoltCoinsList::ContinueSetup() {
    const StoreSectionServices services = StoreSectionServices::Current();
    while (!_pending.empty()) {
        // A copy of the pointer, not a reference into the queue: the entry is erased below while
        // the pack is still in use.
        const std::shared_ptr<ZoltCoinsCardData> card = _pending.front();
        auto* pack = dynamic_cast<StoreZoltCoinsCardData*>(card.get());
        if (!pack->ZoltcoinStoreCardAbResource)
            CurrencyListChooseABReplacement(*pack);
        if (!pack->IsProductInTheStore) {
            // Its product is still being added; the rest wait behind it.
            SetUpdateEnabled(true);
            return;
        }
        // Removed before the checks that follow, so a pack that is skipped or whose card cannot be
        // built is not tried again.
        _pending.erase(_pending.begin());
        if (!pack->ZoltcoinStoreCardAbResource->ShowCard)
            continue;
        if (services.store != nullptr) {
            const auto product = StoreCurrencyCards::GetProduct(*pack, *services.store);
            // Only a product the store knows and reports as unavailable drops the card. An unknown
            // product still gets one, with the missing-price text.
            if (product != nullptr && !product->availableToPurchase())
                continue;
        }
        TryAddCurrencyCardToStoreList(card);
    }
    // Reached only with an empty queue, so the grid is sized once, after every card had its say
    // about the external button.
    SetUpdateEnabled(false);
    ExpandForExternalPayment(_anyExternalButton);
}

// Makes room in the cells and in the section for the external payment button, or takes it back
// when no card shows one. It does nothing when no button is shown and nothing was expanded.
void StoreZoltCoinsList::ExpandForExternalPayment(bool anyButtonShown) {
    using Moorfield::Services::ExternalPayment::ExternalPaymentHooks;
    Engine::GridLayoutGroup* grid = _gridLayoutGroup.Get();
    if (!ExternalPaymentHooks::IsExternalPaymentEnabled() || grid == nullptr ||
        (!anyButtonShown && !_hasCellExpanded))
        return;
    // The original sizes are remembered once and each result is computed from them, so repeated
    // calls do not add up. With a cell height of 300 and an extra of 90 the cell is 390 after one
    // call and after five, and 300 again without a button.
    if (!_originalCellSize)
        _originalCellSize = grid->cellSize;
    grid->cellSize = Engine::Vector2{_originalCellSize->x,
                                     _originalCellSize->y + (anyButtonShown ? _gridExtraHeight : 0.0f)};
    if (auto* rect = grid->node()->GetComponent<Engine::RectTransform>())
        Engine::LayoutRebuilder::MarkLayoutForRebuild(rect);
    // The section grows with its cells: its own height in the store's list.
    if (auto* element = node()->GetComponent<Engine::LayoutElement>()) {
        if (!_originalSectionHeight)
            _originalSectionHeight = element->preferredHeight();
        element->SetPreferredHeight(*_originalSectionHeight + (anyButtonShown ? _gridExtraHeight : 0.0f));
        if (auto* rect = node()->GetComponent<Engine::RectTransform>()) {
            // The rect takes the new preferred height as well; its width is kept as it is.
            rect->SetSizeDelta(Engine::Vector2{rect->sizeDelta().x, element->preferredHeight()});
            Engine::LayoutRebuilder::MarkLayoutForRebuild(rect);
        }
    }
    _hasCellExpanded = anyButtonShown;
}

// Updates are switched on only while a pack waits for its product, so this retries the front of
// the queue on each one until the queue is drained.
void StoreZoltCoinsList::Update() {
    if (!_pending.empty())
        ContinueSetup();
}

bool StoreZoltCoinsList::TryAddCurrencyCardToStoreList(const std::shared_ptr<ZoltCoinsCardData>& card) {
    const StoreSectionServices services = StoreSectionServices::Current();
    const StoreConfigurationData* store =
        services.data != nullptr ? services.data->storeConfigurationData.get() : nullptr;
    // typeid on the dereferenced pointer gives the card's concrete class, which selects the
    // blueprint configured for that class.
    const Moorfield::Core::Type* type =
        card != nullptr ? Moorfield::Core::TypeRegistry::Find(std::type_index(typeid(*card))) : nullptr;
    const auto blueprint = store != nullptr ? store->GetZoltCoinCardBlueprintForType(type) : nullptr;
    if (blueprint == nullptr) {
        Debug::LogWarning(Engine::Format("Could not find blueprint for ZoltCoinsCardData of type {0}",
                                         type != nullptr ? type->Name() : std::string("unknown")));
        return false;
    }
    std::string error;
    Engine::Node* made = Engine::Documents::Instantiate(*blueprint, _zoltCoinsCardContainer.Get(), &error);
    StoreZoltCoinDisplay* display = made != nullptr ? made->GetComponent<StoreZoltCoinDisplay>() : nullptr;
    // A blueprint that instantiates but carries no display component leaves a node in the
    // container, so that node is destroyed before giving up.
    if (display == nullptr) {
        Debug::LogError(std::string(kCurrencyListTag) + "the card blueprint of " + card->dataName() +
                        " builds no premium-currency card " + error);
        if (made != nullptr)
            Engine::Node::Destroy(made);
        return false;
    }
    display->Setup(card);
    // Has to follow display->Setup, which decides whether the external button is shown. One card
    // with the button is enough to enlarge the whole grid.
    if (const auto* purchasable = dynamic_cast<const PurchasableZoltCoinDisplay*>(display))
        _anyExternalButton = _anyExternalButton || purchasable->IsDisplayingExternalButton();
    _cards.emplace_back(display);
    return true;
}

void StoreZoltCoinsList::OnScreenEnter() {
    // Walks a copy, so a card that causes the list to change while it refreshes does not disturb
    // the loop. References whose card is gone resolve to null and are skipped.
    for (const auto& card : std::vector<Engine::Ref<StoreZoltCoinDisplay>>(_cards))
        if (StoreZoltCoinDisplay* display = card.Get())
            display->OnScreenEnter();
}

// Dropping the queue and switching updates off keeps a waiting setup from adding cards to the
// emptied list. The remembered original sizes stay, so a later Setup still expands from them.
void StoreZoltCoinsList::Clear() {
    _pending.clear();
    SetUpdateEnabled(false);
    if (Engine::Node* container = _zoltCoinsCardContainer.Get())
        for (Engine::Node* child : container->children()) {
            // Detached first, so the container holds no old card when new ones are added, whenever
            // the destruction itself takes effect.
            child->SetParent(nullptr);
            Engine::Node::Destroy(child);
        }
    _cards.clear();
}

// --- liquor ------------------------------------------------------------------------

SoftCurrencyPackABResource GetSoftCurrencyResource(StoreLiquorCardData& pack) {
    // Resolves the pack's A/B values from its own quantity and price, then both stores them on the
    // pack and returns them. Unlike the premium packs, a liquor pack is resolved again on every
    // list setup.
    const Moorfield::Services::SoftCurrencyPackABResourceData definition(
        pack.name, true, pack.rewardQuantity(), pack.purchasePrice());
    const auto values = definition.GetResource();
    SoftCurrencyPackABResource kept;
    kept.shouldDisplay = values.shouldDisplay;
    kept.rewardQuantity = values.rewardQuantity;
    kept.purchasePrice = values.purchasePrice;
    pack._softCurrencyPackABResource = kept;
    return kept;
}

void StoreLiquorCardDisplay::Awake() {
    _pressed = DialogParts::OnClick(_cardButton, [this] { OnCardPressed(); });
}

void StoreLiquorCardDisplay::Setup(std::shared_ptr<StoreLiquorCardData> cardData) {
    _cardData = std::move(cardData);
    if (_cardData == nullptr)
        return;
    const StoreSectionServices services = StoreSectionServices::Current();
    // The backing depends on the currency and the current content. If the configuration, the image
    // or the sprite is missing, the blueprint's backing stays.
    if (const CoreConfigurationData* core = CurrencyListCore(services))
        if (Engine::Image* backing = _cardBackingImage.Get())
            if (auto sprite =
                    core->GetCardBackingForCurrency(UserDataCurrency::Liquor, services.content, nullptr))
                backing->SetSprite(sprite);
    CurrencyListName(_nameText, _cardData->displayName().GetLocalized(), _nameTextColor);
    if (Engine::Image* icon = _iconImage.Get())
        icon->SetSprite(_cardData->iconSprite());
    DialogParts::SetLabel(_quantityText, Engine::Format("x{0}", _cardData->liquorRewardQuantity()));
    DialogParts::SetLabel(_priceText, Engine::Format("{0}", _cardData->purchasePrice()));
}

void StoreLiquorCardDisplay::OnCardPressed() {
    PlayConfiguredSound(&AudioConfigurationData::openMenu);
    ScreenManager* screens = StoreSectionServices::Current().screens;
    // The dialog arrives asynchronously, so the callback holds its own shared pointer to the pack.
    // The card may be cleared before then without affecting the dialog.
    const std::shared_ptr<StoreLiquorCardData> pack = _cardData;
    if (screens == nullptr || pack == nullptr)
        return;
    screens->ShowDialogAsync(
        SmallCardDialog::kDialogKey, true, false,
        [pack](Engine::Component* dialog) {
            // Covers a null component and one of another type, both of which leave the dialog
            // without a pack.
            if (auto* small = dynamic_cast<SmallCardDialog*>(dialog))
                small->Setup(pack);
        },
        0);
}

// Builds the whole list in one pass, with no waiting for store products: liquor cards show a plain
// number as price and look up no product.
void StoreLiquorList::Setup() {
    const StoreSectionServices services = StoreSectionServices::Current();
    const StoreConfigurationData* store =
        services.data != nullptr ? services.data->storeConfigurationData.get() : nullptr;
    const std::shared_ptr<Engine::Blueprint> blueprint = _smallCardBlueprint.asset();
    if (store == nullptr || blueprint == nullptr) {
        Debug::LogError(std::string(kCurrencyListTag) +
                        "no store configuration or card blueprint: the liquor list is empty");
        return;
    }
    for (const auto& pack : store->liquorCardList(services.content, services.eventLiquorCards)) {
        // The null test has to come first, as GetSoftCurrencyResource takes a reference. The call
        // also stores the A/B values on the pack before its card is set up.
        if (pack == nullptr || !GetSoftCurrencyResource(*pack).shouldDisplay)
            continue;
        std::string error;
        Engine::Node* made = Engine::Documents::Instantiate(*blueprint, _liquorCardContainer.Get(), &error);
        auto* display = made != nullptr ? made->GetComponent<StoreLiquorCardDisplay>() : nullptr;
        if (display == nullptr) {
            Debug::LogError(std::string(kCurrencyListTag) +
                            "the liquor card blueprint builds no liquor card " + error);
            if (made != nullptr)
                Engine::Node::Destroy(made);
            // Every liquor card uses this same blueprint, so one failure ends the loop instead of
            // logging the same error for each pack. Cards built before it stay.
            return;
        }
        display->Setup(pack);
        _cards.emplace_back(display);
    }
}

// Same order as the premium list: detach, destroy, then drop the references.
void StoreLiquorList::Clear() {
    if (Engine::Node* container = _liquorCardContainer.Get())
        for (Engine::Node* child : container->children()) {
            child->SetParent(nullptr);
            Engine::Node::Destroy(child);
        }
    _cards.clear();
}

// --- registration --------------------------------------------------------------------

void PurchasableZoltCoinDisplay::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = PurchasableZoltCoinDisplay;
        // The abstract base is registered without fields. Each concrete display therefore lists
        // the shared ones, such as the name and icon, in its own table.
        Fields::RegisterAbstract<StoreZoltCoinDisplay, Engine::SerializableComponent>("StoreZoltCoinDisplay");
        Fields::Register<D, Engine::SerializableComponent>(
            "PurchasableZoltCoinDisplay",
            {Fields::Field("_nameText", &D::_nameText),
             Fields::Field("_nameTextColor", &D::_nameTextColor, Engine::Color{0, 0, 0, 1}),
             Fields::Field("_iconImage", &D::_iconImage), Fields::Field("_priceText", &D::_priceText),
             Fields::Field("_buyButtonImage", &D::_buyButtonImage),
             Fields::Field("_cardButton", &D::_cardButton), Fields::Field("_quantityText", &D::_quantityText),
             Fields::Field("_offBadgeArea", &D::_offBadgeArea),
             Fields::Field("_offBadgeText", &D::_offBadgeText),
             Fields::Field("_offRibbonArea", &D::_offRibbonArea),
             Fields::Field("_offRibbonText", &D::_offRibbonText),
             Fields::Field("_externalPaymentBuyButton", &D::_externalPaymentBuyButton),
             Fields::Field("_storeNameText", &D::_storeNameText)});
        return true;
    }();
    (void)once;
}

void OfferwallZoltCoinDisplay::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = OfferwallZoltCoinDisplay;
        // Holds just the shared card fields: this display shows no quantity, discount or external
        // payment button.
        Fields::Register<D, Engine::SerializableComponent>(
            "OfferwallZoltCoinDisplay",
            {Fields::Field("_nameText", &D::_nameText),
             Fields::Field("_nameTextColor", &D::_nameTextColor, Engine::Color{0, 0, 0, 1}),
             Fields::Field("_iconImage", &D::_iconImage), Fields::Field("_priceText", &D::_priceText),
             Fields::Field("_buyButtonImage", &D::_buyButtonImage),
             Fields::Field("_cardButton", &D::_cardButton)});
        return true;
    }();
    (void)once;
}

void StoreZoltCoinsList::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = StoreZoltCoinsList;
        // The 90 given here is the default extra height that ExpandForExternalPayment adds to the
        // cells and to the section.
        Fields::Register<D, Engine::SerializableComponent>(
            "StoreZoltCoinsList", {Fields::Field("_zoltCoinsCardContainer", &D::_zoltCoinsCardContainer),
                                   Fields::Field("_gridExtraHeight", &D::_gridExtraHeight, 90.0f),
                                   Fields::Field("_gridLayoutGroup", &D::_gridLayoutGroup)});
        return true;
    }();
    (void)once;
}

void StoreLiquorCardDisplay::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = StoreLiquorCardDisplay;
        Fields::Register<D, Engine::SerializableComponent>(
            "StoreLiquorCardDisplay",
            {Fields::Field("_cardBackingImage", &D::_cardBackingImage),
             Fields::Field("_nameText", &D::_nameText),
             Fields::Field("_nameTextColor", &D::_nameTextColor, Engine::Color{0, 0, 0, 1}),
             Fields::Field("_iconImage", &D::_iconImage), Fields::Field("_quantityText", &D::_quantityText),
             Fields::Field("_priceText", &D::_priceText), Fields::Field("_cardButton", &D::_cardButton)});
        return true;
    }();
    (void)once;
}

void StoreLiquorList::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = StoreLiquorList;
        // One card blueprint serves the whole list, whereas the premium list asks the store
        // configuration for a blueprint per card type.
        Fields::Register<D, Engine::SerializableComponent>(
            "StoreLiquorList", {Fields::Field("_smallCardBlueprint", &D::_smallCardBlueprint),
                                Fields::Field("_liquorCardContainer", &D::_liquorCardContainer)});
        return true;
    }();
    (void)once;
}
