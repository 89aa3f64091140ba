#pragma once
// What a story scene tied to a business breakpoint gives once it has been
// shown: an amount of cash or premium coins (through the crate items, so the
// wallet and the analytics hear of it as of any other reward), or an economy
// modifier switched on.
//
// Each reward gives once: a second Perform before an Undo does nothing, and
// an Undo takes back only what a Perform gave. An amount that is not a finite
// number above 0, or is above kMaxAmount, is refused with a logged error and
// gives nothing.
//
// Threading: main thread.

#include <memory>
#include <string>

#include "data/records/EconomyAssetLink.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Bundles.h"
#include "story/records/PlotPointData.h"

class EconomyModifier;

class CurrencyPlotPointReward : public PlotPointReward {
public:
    // No design-data reward comes near this; a larger one is a data fault.
    static constexpr double kMaxAmount = 1e15;

    void Perform() override;
    void Undo() override;
    // "250 Cash".
    std::string ToString() const override;

    double amount() const { return _amount; }
    UserDataCurrency currencyType() const { return _currencyType; }
    void setCurrencyType(UserDataCurrency currency) { _currencyType = currency; }
    bool granted() const { return _granted; }

    double _amount = 0;
    UserDataCurrency _currencyType = UserDataCurrency::Cash;

private:
    // The amount the grant booked, valid when granted (0: nothing was booked).
    double _given = 0;
    bool _granted = false;
};

class BonusPlotPointReward : public PlotPointReward {
public:
    void Perform() override;
    void Undo() override;
    std::string ToString() const override { return _modifierDescription; }

    EconomyAssetLink<EconomyModifier> _modifier;
    std::string _modifierDescription;

private:
    bool _active = false;
};

// Registers the rewards with the field registry. Idempotent.
void RegisterPlotPointRewardTypes();
