/*
 * Fills the cards that show a currency. Title, icon and backing are looked up in the game data by
 * currency and content mode, and a pile adds its quantity. The pile's Setup runs the base set-up,
 * stores the currency and amount, then leaves the look to FillCurrencyLook. A blueprint reference
 * that is not set is skipped. The RegisterType methods publish the blueprint fields by name,
 * parent type first.
 */
#include "characters/cards/CurrencyCardDisplay.h"

#include "characters/cards/CardText.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/EventSkin.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/CurrencyData.h"
#include "engine/Fields.h"

// Each source may be missing: without it the title becomes empty and the sprites null, so a card
// that is set up again does not keep the previous currency's look. The event skin and its theme
// may be null and are passed on that way.
void CurrencyCardDisplay::FillCurrencyLook(UserDataCurrency currency, UserDataContent contentMode) {
    const DataManager* data = DataManager::instance();
    const EventSkin* skin = data != nullptr ? data->eventSkin.get() : nullptr;
    const EventThemeSettings* theme = skin != nullptr ? skin->themeSettings() : nullptr;
    const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr;
    const CoreConfigurationData* core = data != nullptr ? data->coreConfigurationData() : nullptr;
    if (Engine::RichText* title = _titleText.Get())
        title->SetText(texts != nullptr
                           ? CardText::Upper(texts->GetCurrencyString(currency, contentMode, skin))
                           : std::string());
    if (Engine::Image* icon = _currencyIconImage.Get())
        icon->SetSprite(core != nullptr ? core->GetCurrencySpriteFromCurrency(currency, contentMode, theme)
                                        : nullptr);
    if (Engine::Image* backing = _cardBackingImage.Get())
        backing->SetSprite(core != nullptr ? core->GetCardBackingForCurrency(currency, contentMode, theme)
                                           : nullptr);
}

// A null pointer fails the dynamic_cast as well, so it is logged and gives None just like data of
// another type.
UserDataCurrency CurrencyCardDisplay::CurrencyOf(const IProgressData* data) {
    if (const auto* currency = dynamic_cast<const CurrencyData*>(data))
        return currency->currency();
    Moorfield::Core::Debug::LogError("[Cards] a currency card was given data that is not a currency");
    return UserDataCurrency::None;
}

void CurrencyPileCardDisplay::Setup(UserDataCurrency currency, double amount, UserDataContent contentMode) {
    CardDisplayBase::Setup(contentMode);
    _currencyType = currency;
    _amount = amount;
    FillCurrencyLook(currency, contentMode);
    if (Engine::RichText* quantity = _quantityText.Get())
        quantity->SetText(CardText::CurrencyQuantity(amount, 2));
    // Setup is given no bonus, so text left in this label is cleared.
    if (Engine::RichText* bonus = _cardBonus.Get())
        bonus->SetText(std::string());
}

// Switches off the backing's node but leaves the label's text and _amount alone, so amount() still
// reports the quantity.
void CurrencyPileCardDisplay::HideQuantity() {
    if (Engine::Image* backing = _quantityBacking.Get(); backing != nullptr && backing->node() != nullptr)
        backing->node()->SetActive(false);
}

void CurrencyCardDisplay::RegisterType() {
    // The static's initialiser runs once, so the repeated call from
    // CurrencyPileCardDisplay::RegisterType registers nothing twice.
    static const bool once = [] {
        CardDisplayBase::RegisterType();
        using F = Engine::Fields;
        using D = CurrencyCardDisplay;
        F::Register<D, CardDisplayBase>(
            "CurrencyCardDisplay",
            {F::Field("_titleText", &D::_titleText), F::Field("_currencyIconImage", &D::_currencyIconImage),
             F::Field("_cardBackingImage", &D::_cardBackingImage)});
        return true;
    }();
    (void)once;
}

void CurrencyPileCardDisplay::RegisterType() {
    static const bool once = [] {
        CurrencyCardDisplay::RegisterType();
        using F = Engine::Fields;
        using D = CurrencyPileCardDisplay;
        F::Register<D, CurrencyCardDisplay>(
            "CurrencyPileCardDisplay",
            {F::Field("_quantityBacking", &D::_quantityBacking), F::Field("_quantityText", &D::_quantityText),
             F::Field("_cardBonus", &D::_cardBonus)});
        return true;
    }();
    (void)once;
}
