/*
 * Sets up the business and character cards of the store and of trades. Store cards keep the item
 * they show and pass it to a listener when pressed. Tradable cards show the player's progress with
 * a "you have" label, while trade rewards hide it and show what is given. Quantities are written
 * by SetQuantity, separately from Setup, so a trade card needs both calls. The helpers at the top
 * are shared and cope with absent game data.
 */
#include "characters/cards/TradeAndStoreCards.h"

#include <utility>

#include "characters/CharacterTexts.h"
#include "characters/cards/CardPorts.h"
#include "characters/cards/CardText.h"
#include "data/DataManager.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/BusinessData.h"
#include "engine/Fields.h"
#include "player/ports/ContentMode.h"

namespace {
// Labels that the blueprint does not set are skipped, so callers need no check of their own.
void SetText(const Engine::ComponentReference<Engine::RichText>& label, const std::string& text) {
    if (Engine::RichText* shown = label.Get())
        shown->SetText(text);
}

// Empty when the localization settings are not available, which clears the label.
std::string YouHave() {
    const DataManager* data = CardPorts::data();
    const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr;
    return texts != nullptr ? texts->Get(CharacterTexts::tradeDialogYouHaveText).GetLocalized()
                            : std::string();
}

// Falls back to the permanent game when no content mode port is installed.
UserDataContent CurrentMode() {
    const ContentMode* modes = CardPorts::Get().modes;
    return modes != nullptr ? modes->contentMode() : UserDataContent::Permanent;
}

// The business data of the given data's card type.
std::shared_ptr<BusinessData> BusinessOf(const std::shared_ptr<IProgressData>& data) {
    // Business data is used directly. Other progress data is resolved through its legacy card
    // type, so a card can be set up from any data that names a business. Null data, or no data
    // manager, gives null.
    if (auto business = std::dynamic_pointer_cast<BusinessData>(data))
        return business;
    const DataManager* manager = CardPorts::data();
    return manager != nullptr && data != nullptr ? manager->GetDataFromCardType<BusinessData>(
                                                       UpgradeableType::Business, data->GetLegacyCardType())
                                                 : nullptr;
}
}  // namespace

void StoreBusinessCardDisplay::Setup(std::shared_ptr<IProgressData> data, CardProgressDisplayMode displayMode,
                                     UserDataContent contentMode) {
    BusinessCardDisplay::Setup(std::move(data), displayMode, contentMode);
    // Read after the base Setup, because business() reports what the base took from the data. The
    // press handler hands out this item.
    _upgradeable = business();
}

void StoreBusinessCardDisplay::HandleCardPressed() {
    // The listener and the item are copied to locals first. A listener may set the card up again
    // or destroy it, and the copies keep the running function and its argument alive until it
    // returns. No member is touched after the call.
    const UpgradeablePressed listener = _onUpgradeableCardPressed;
    const std::shared_ptr<IUpgradeable> item = _upgradeable;
    if (listener)
        listener(item);
}

void StoreCharacterCardDisplay::Setup(std::shared_ptr<IProgressData> data,
                                      CardProgressDisplayMode displayMode, UserDataContent contentMode) {
    CharacterCardDisplay::Setup(std::move(data), displayMode, contentMode);
    // As on the business card, the item is taken once the base has accepted the data.
    _upgradeable = abstractCharacter();
}

void StoreCharacterCardDisplay::HandleCardPressed() {
    // Local copies for the same reason as in StoreBusinessCardDisplay: the call may replace or
    // destroy the card's own members.
    const UpgradeablePressed listener = _onUpgradeableCardPressed;
    const std::shared_ptr<IUpgradeable> item = _upgradeable;
    if (listener)
        listener(item);
}

// This overload receives no mode or display choice, so it uses a progress bar and the player's
// current mode. If no business is found, the base is set up with null and the name is not
// rewritten here.
void TradableBusinessCardDisplay::Setup(std::shared_ptr<IProgressData> data) {
    const std::shared_ptr<BusinessData> business = BusinessOf(data);
    BusinessCardDisplay::Setup(business, CardProgressDisplayMode::PROGRESS_BAR, CurrentMode());
    // Written after the base Setup so that the upper-case name is the one that stays.
    if (business)
        SetText(_nameText, CardText::Upper(business->displayName()));
    // An offset of 0 draws the count as it stands, with nothing added for a pending trade.
    DisplayCardCountOffset(0);
    SetText(_youHaveText, YouHave());
}

void TradableBusinessCardDisplay::SetQuantity(double quantity) {
    SetText(_quantityText, CardText::WholeQuantity(quantity));
}

void TradableCharacterCardDisplay::Setup(std::shared_ptr<IProgressData> data) {
    // Set before the base Setup so that the bar is already wanted while the card is being filled.
    shouldDisplayProgressBar = true;
    CharacterCardDisplay::Setup(std::move(data), CardProgressDisplayMode::PROGRESS_BAR);
}

void TradableCharacterCardDisplay::Setup(std::shared_ptr<IProgressData> data,
                                         CardProgressDisplayMode displayMode, UserDataContent contentMode) {
    CharacterCardDisplay::Setup(std::move(data), displayMode, contentMode);
    // The "you have" label is filled in this overload, the one that takes a display mode and a
    // content mode.
    SetText(_youHaveText, YouHave());
}

void TradableCharacterCardDisplay::SetQuantity(double quantity) {
    SetText(_quantityText, CardText::WholeQuantity(quantity));
}

// Does not call a base Setup: it stores the business and fills just the icon and name. When no
// business is found both are cleared, so a reused card does not show the previous reward.
void TradeRewardBusinessCardDisplay::Setup(std::shared_ptr<IProgressData> data) {
    const std::shared_ptr<BusinessData> business = BusinessOf(data);
    _businessData = business;
    if (Engine::Image* icon = _businessIcon.Get())
        icon->SetSprite(business ? business->GetDisplayIcon(nullptr) : nullptr);
    SetText(_nameText, business ? CardText::Upper(business->displayName()) : std::string());
    // The player's own count has no place on a reward; the quantity label shows the amount given
    // instead.
    HideCardCountDisplay();
}

void TradeRewardBusinessCardDisplay::SetQuantity(double quantity) {
    SetText(_quantityText, CardText::WholeQuantity(quantity));
}

void TradeRewardCharacterCardDisplay::SetQuantity(double quantity) {
    SetText(_quantityText, CardText::WholeQuantity(quantity));
}

void StoreBusinessCardDisplay::RegisterType() {
    static const bool once = [] {
        BusinessCardDisplay::RegisterType();
        // The store card adds no blueprint fields, so its list is empty and it relies on those of
        // BusinessCardDisplay. The character version below works the same way.
        Engine::Fields::Register<StoreBusinessCardDisplay, BusinessCardDisplay>("StoreBusinessCardDisplay",
                                                                                {});
        return true;
    }();
    (void)once;
}

void StoreCharacterCardDisplay::RegisterType() {
    static const bool once = [] {
        CharacterCardDisplay::RegisterType();
        Engine::Fields::Register<StoreCharacterCardDisplay, CharacterCardDisplay>("StoreCharacterCardDisplay",
                                                                                  {});
        return true;
    }();
    (void)once;
}

void TradableBusinessCardDisplay::RegisterType() {
    static const bool once = [] {
        // The parent must be registered before the type that names it. The static makes later
        // calls do nothing.
        NonInteractableBusinessCardDisplay::RegisterType();
        using F = Engine::Fields;
        using D = TradableBusinessCardDisplay;
        F::Register<D, NonInteractableBusinessCardDisplay>(
            "TradableBusinessCardDisplay",
            {F::Field("_quantityText", &D::_quantityText), F::Field("_youHaveText", &D::_youHaveText)});
        return true;
    }();
    (void)once;
}

void TradableCharacterCardDisplay::RegisterType() {
    static const bool once = [] {
        NonInteractableCharacterCardDisplay::RegisterType();
        using F = Engine::Fields;
        using D = TradableCharacterCardDisplay;
        // The two labels belong to this type; the other fields come from the registered parent.
        F::Register<D, NonInteractableCharacterCardDisplay>(
            "TradableCharacterCardDisplay",
            {F::Field("_quantityText", &D::_quantityText), F::Field("_youHaveText", &D::_youHaveText)});
        return true;
    }();
    (void)once;
}

void TradeRewardBusinessCardDisplay::RegisterType() {
    static const bool once = [] {
        NonInteractableBusinessCardDisplay::RegisterType();
        // Only the quantity label is new here. The icon and name that Setup fills are inherited
        // members, so they are not listed.
        Engine::Fields::Register<TradeRewardBusinessCardDisplay, NonInteractableBusinessCardDisplay>(
            "TradeRewardBusinessCardDisplay",
            {Engine::Fields::Field("_quantityText", &TradeRewardBusinessCardDisplay::_quantityText)});
        return true;
    }();
    (void)once;
}

void TradeRewardCharacterCardDisplay::RegisterType() {
    static const bool once = [] {
        NonInteractableCharacterCardDisplay::RegisterType();
        // As on the business reward, one added field: the label that SetQuantity writes.
        Engine::Fields::Register<TradeRewardCharacterCardDisplay, NonInteractableCharacterCardDisplay>(
            "TradeRewardCharacterCardDisplay",
            {Engine::Fields::Field("_quantityText", &TradeRewardCharacterCardDisplay::_quantityText)});
        return true;
    }();
    (void)once;
}
