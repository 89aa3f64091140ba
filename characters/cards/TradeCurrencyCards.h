#pragma once
// The currency cards of a trade: what the trade asks (TradableCurrencyCardDisplay,
// with what the player holds of it) and what it gives
// (TradeRewardCurrencyCardDisplay, its texts in the currency's colour when the
// blueprint names one). The trade dialog sets each up with a CurrencyData and
// gives it its quantity ("x12", a whole number).
//
// Threading: main thread.

#include <vector>

#include "characters/cards/CurrencyCardDisplay.h"

class TradableCurrencyCardDisplay : public CurrencyCardDisplay, public IRewardableCardDisplay {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _quantityText, _youHaveQuantityText, _youHaveText;
    Engine::ComponentReference<Engine::Image> _smallCurrencyIcon;

    using CurrencyCardDisplay::Setup;
    void Setup(std::shared_ptr<IProgressData> progressData) override;
    void SetQuantity(double quantity) override;

    static void RegisterType();
};

class TradeRewardCurrencyCardDisplay : public CurrencyCardDisplay, public IRewardableCardDisplay {
public:
    // --- set in the blueprint ---
    std::vector<CurrencyColor> _currencyColors;
    Engine::ComponentReference<Engine::RichText> _quantityText;

    using CurrencyCardDisplay::Setup;
    void Setup(std::shared_ptr<IProgressData> progressData) override;
    void SetQuantity(double quantity) override;

    static void RegisterType();
};
