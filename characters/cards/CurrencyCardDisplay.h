#pragma once
// CurrencyCardDisplay: the card of a currency (cash, premium coins or liquor):
// a title, the currency's icon and its card backing. The base card does
// nothing of its own through ICardDisplay; its kinds fill it.
//
// CurrencyPileCardDisplay: a pile of one currency, as a crate, a promotion or
// a credit gives it, with its quantity ("x2.5M").
//
// Threading: main thread.

#include <memory>

#include "characters/cards/CardDisplayBase.h"
#include "characters/ports/ICardDisplay.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RichText.h"

class CurrencyCardDisplay : public CardDisplayBase, public ICardDisplay {
public:
    // A colour the blueprint gives the texts of one currency.
    struct CurrencyColor : Engine::Record {
        UserDataCurrency _currency = UserDataCurrency::None;
        Engine::Color _color{0, 0, 0, 1};
        UserDataCurrency currency() const { return _currency; }
        const Engine::Color& color() const { return _color; }
    };

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText;
    Engine::ComponentReference<Engine::Image> _currencyIconImage;
    Engine::ComponentReference<Engine::Image> _cardBackingImage;

    using CardDisplayBase::Setup;
    void Setup(std::shared_ptr<IProgressData>) override {}
    void Cleanup() override {}
    void Refresh() override {}
    void OnScreenEnter() override {}
    void SetAffordableNotificationState(bool) override {}
    void SetNewNotificationState(bool) override {}

    static void RegisterType();

protected:
    // Title (the currency's name in upper case), icon and backing for the mode.
    void FillCurrencyLook(UserDataCurrency currency, UserDataContent contentMode);
    // The currency of a CurrencyData; None (logged) for any other data.
    static UserDataCurrency CurrencyOf(const IProgressData* data);
};

class CurrencyPileCardDisplay : public CurrencyCardDisplay {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _quantityBacking;
    Engine::ComponentReference<Engine::RichText> _quantityText;
    Engine::ComponentReference<Engine::RichText> _cardBonus;

    void Setup(UserDataCurrency currency, double amount, UserDataContent contentMode);
    // Hides the quantity (a stack frame shows it instead).
    void HideQuantity();

    UserDataCurrency currencyType() const { return _currencyType; }
    double amount() const { return _amount; }

    static void RegisterType();

private:
    double _amount = 0;
    UserDataCurrency _currencyType = UserDataCurrency::None;
};
