/*
 * Pays out and takes back the two kinds of story reward. Each keeps a flag that Perform sets and
 * Undo clears, so calls pair up; the currency reward also keeps the amount booked, since Undo
 * removes that and not the designed amount. Money goes in through GameRewardGrants and comes out
 * through the wallet directly.
 */
#include "story/rewards/PlotPointRewards.h"

#include <cmath>
#include <sstream>

#include "economy/ports/Wallet.h"
#include "economy/records/EconomyModifier.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "rewards/GameRewardGrants.h"
#include "rewards/crates/CrateItemServices.h"

namespace {

// For other currencies Perform returns without a log and leaves the reward ungranted, so Undo has
// nothing to do.
bool GivesThroughStory(UserDataCurrency currency) {
    return currency == UserDataCurrency::Cash || currency == UserDataCurrency::ZoltCoins;
}

std::string AmountText(double amount) {
    std::ostringstream out;
    // The stream's default of 6 digits would turn 1234567 into 1.23457e+06; with 15 it prints in
    // full.
    out.precision(15);
    out << amount;
    return out.str();
}

}  // namespace

void CurrencyPlotPointReward::Perform() {
    if (_granted || !GivesThroughStory(_currencyType))
        return;
    const double amount = _amount;
    // Stated as what is accepted and then negated, so NaN, which fails such comparisons, is
    // refused too. 0 is refused, kMaxAmount itself is accepted.
    if (!(std::isfinite(amount) && amount > 0 && amount <= kMaxAmount)) {
        Engine::Log(Engine::LogType::Error,
                    "Plot point reward " + name + ": the amount " + AmountText(amount) + " is refused");
        return;
    }
    // An undo takes back what was granted: nothing granted, nothing taken.
    _given = GameRewardGrants({.wallet = CrateItemServices::services().wallet})
                 .GrantCurrency(_currencyType, amount,
                                {.sendTelvarEvent = true, .source = "Plot Point Reward", .subSource = name});
    // Set even when the grant booked 0: a second Perform does not try again, and Undo stops at its
    // _given check.
    _granted = true;
}

void CurrencyPlotPointReward::Undo() {
    if (!_granted)
        return;
    // Cleared ahead of the wallet check, so after an Undo with nothing to remove the next Perform
    // can still grant.
    _granted = false;
    Wallet* wallet = CrateItemServices::services().Payments();
    if (!wallet || _given <= 0)
        return;
    wallet->RemoveCurrency(_currencyType, _given,
                           {.sendTelvarEvent = true, .source = "Plot Point reward Undo", .subSource = name});
}

std::string CurrencyPlotPointReward::ToString() const {
    return AmountText(_amount) + " " + CurrencyEnumName(_currencyType);
}

void BonusPlotPointReward::Perform() {
    // Without a modifier the reward stays inactive, so Undo will not deactivate something that was
    // never switched on.
    if (_active || !_modifier)
        return;
    _modifier->Activate();
    _active = true;
}

void BonusPlotPointReward::Undo() {
    if (!_active)
        return;
    // Clearing the flag first keeps one Deactivate per Activate, even if Undo is called again from
    // within it.
    _active = false;
    if (_modifier)
        _modifier->Deactivate();
}

void RegisterPlotPointRewardTypes() {
    static const bool once = [] {
        using Engine::Fields;
        // Registers PlotPointReward, the base both types below name.
        RegisterPlotPointRecordTypes();
        Fields::Register<CurrencyPlotPointReward, PlotPointReward>(
            "CurrencyPlotPointReward",
            {Fields::Field("_amount", &CurrencyPlotPointReward::_amount),
             Fields::Field("_currencyType", &CurrencyPlotPointReward::_currencyType,
                           UserDataCurrency::Cash)});
        Fields::Register<BonusPlotPointReward, PlotPointReward>(
            "BonusPlotPointReward",
            {Fields::Field("_modifier", &BonusPlotPointReward::_modifier),
             Fields::Field("_modifierDescription", &BonusPlotPointReward::_modifierDescription)});
        return true;
    }();
    (void)once;
}
