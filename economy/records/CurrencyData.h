#pragma once
// CurrencyData: a currency in the form of collectible data, so that a card
// view can show it. Card views read only its currency; the collectible-data
// questions are not meant for it and throw Engine::NotImplementedException.
//
// Threading: main thread.

#include <string>

#include "data/records/IProgressData.h"
#include "data/records/UserDataCurrency.h"

class CurrencyData : public IProgressData {
public:
    explicit CurrencyData(UserDataCurrency currency) : _currency(currency) {}

    UserDataCurrency currency() const { return _currency; }

    bool CanAwardCard() const override;
    bool IsUnlocked() const override;
    std::string GetDisplayName() const override;
    std::string GetLegacyCardType() const override;
    std::string GetDataName() const override;
    ItemRarity GetRarity() const override;
    UpgradeableType GetAssociatedUpgradeableType() const override;

private:
    UserDataCurrency _currency;
};
