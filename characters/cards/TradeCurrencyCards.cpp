/*
 * Fills in the two currency cards of a trade from the currency in the data they are given. Both
 * Setups run the shared currency look first and then add their own parts: the asked card copies
 * the icon and reads the wallet, the given card tints its texts. Quantities arrive separately
 * through SetQuantity. Labels and images are optional, so a card with missing references still
 * sets up the rest.
 */
#include "characters/cards/TradeCurrencyCards.h"

#include "characters/CharacterTexts.h"
#include "characters/cards/CardText.h"
#include "data/DataManager.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/ports/Wallet.h"
#include "engine/Fields.h"
#include "player/ports/ContentMode.h"

namespace {
// Falls back to Permanent when no ContentMode is installed, so a card can still be set up then.
UserDataContent CurrentModeTradeCurrencyCards() {
    const ContentMode* modes = ContentMode::instance();
    return modes != nullptr ? modes->contentMode() : UserDataContent::Permanent;
}

// Looks the text up at each call; without a DataManager or its localization settings the result is
// empty, which blanks the label.
std::string YouHaveText() {
    const DataManager* data = DataManager::instance();
    const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr;
    return texts != nullptr ? texts->Get(CharacterTexts::tradeDialogYouHaveText).GetLocalized()
                            : std::string();
}

void SetTextTradeCurrencyCards(const Engine::ComponentReference<Engine::RichText>& label,
                               const std::string& text) {
    if (Engine::RichText* shown = label.Get())
        shown->SetText(text);
}
}  // namespace

void TradableCurrencyCardDisplay::Setup(std::shared_ptr<IProgressData> progressData) {
    const UserDataCurrency currency = CurrencyOf(progressData.get());
    const UserDataContent mode = CurrentModeTradeCurrencyCards();
    CardDisplayBase::Setup(mode);
    FillCurrencyLook(currency, mode);
    // Comes after FillCurrencyLook because it copies the sprite the main icon holds by then;
    // without a main icon the small one is cleared.
    if (Engine::Image* small = _smallCurrencyIcon.Get())
        small->SetSprite(_currencyIconImage.Get() != nullptr ? _currencyIconImage->sprite() : nullptr);
    SetTextTradeCurrencyCards(_youHaveText, YouHaveText());
    // The held amount is read once, here, and counts as 0 without a wallet. A later change in the
    // wallet shows only after another Setup.
    const Wallet* wallet = Wallet::instance();
    SetTextTradeCurrencyCards(
        _youHaveQuantityText,
        CardText::CurrencyAmount(wallet != nullptr ? wallet->GetCurrencyQuantity(currency) : 0, 3));
}

// Setup leaves this label alone, so a reused card keeps its former quantity until this is called.
void TradableCurrencyCardDisplay::SetQuantity(double quantity) {
    SetTextTradeCurrencyCards(_quantityText, CardText::WholeQuantity(quantity));
}

void TradeRewardCurrencyCardDisplay::Setup(std::shared_ptr<IProgressData> progressData) {
    const UserDataCurrency currency = CurrencyOf(progressData.get());
    const UserDataContent mode = CurrentModeTradeCurrencyCards();
    CardDisplayBase::Setup(mode);
    FillCurrencyLook(currency, mode);
    // The first entry for the currency wins and later duplicates are ignored. With no matching
    // entry both texts keep the colour they already had, including one from an earlier Setup.
    for (const CurrencyColor& entry : _currencyColors) {
        if (entry.currency() != currency)
            continue;
        if (Engine::RichText* title = _titleText.Get())
            title->color = entry.color();
        if (Engine::RichText* quantity = _quantityText.Get())
            quantity->color = entry.color();
        break;
    }
}

void TradeRewardCurrencyCardDisplay::SetQuantity(double quantity) {
    SetTextTradeCurrencyCards(_quantityText, CardText::WholeQuantity(quantity));
}

void TradableCurrencyCardDisplay::RegisterType() {
    // The static's initialiser runs only on the first call, so repeated calls register nothing
    // twice; the base type goes first.
    static const bool once = [] {
        CurrencyCardDisplay::RegisterType();
        using F = Engine::Fields;
        using D = TradableCurrencyCardDisplay;
        F::Register<D, CurrencyCardDisplay>("TradableCurrencyCardDisplay",
                                            {F::Field("_quantityText", &D::_quantityText),
                                             F::Field("_youHaveQuantityText", &D::_youHaveQuantityText),
                                             F::Field("_youHaveText", &D::_youHaveText),
                                             F::Field("_smallCurrencyIcon", &D::_smallCurrencyIcon)});
        return true;
    }();
    (void)once;
}

void TradeRewardCurrencyCardDisplay::RegisterType() {
    static const bool once = [] {
        CurrencyCardDisplay::RegisterType();
        using F = Engine::Fields;
        using C = CurrencyCardDisplay::CurrencyColor;
        // The entry type is registered before the card whose _currencyColors list is made of it.
        // An entry that names no colour gets opaque black.
        F::Register<C>("CurrencyCardDisplay.CurrencyColor",
                       {F::Field("_currency", &C::_currency, UserDataCurrency::None),
                        F::Field("_color", &C::_color, Engine::Color{0, 0, 0, 1})});
        using D = TradeRewardCurrencyCardDisplay;
        F::Register<D, CurrencyCardDisplay>(
            "TradeRewardCurrencyCardDisplay",
            {F::Field("_currencyColors", &D::_currencyColors), F::Field("_quantityText", &D::_quantityText)});
        return true;
    }();
    (void)once;
}
