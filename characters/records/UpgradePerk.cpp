/*
 * Maps an upgrade perk type to one of the record's four multipliers and registers those fields for
 * the field registry.
 */
#include "characters/records/UpgradePerk.h"

double UpgradePerk::GetMultiplier(UpgradePerkType type) const {
    switch (type) {
        case UpgradePerkType::Payout:
            return _payoutMultiplier;
        case UpgradePerkType::TimerReduction:
            return _speedMultiplier;
        case UpgradePerkType::Discount:
            return _discountMultiplier;
        case UpgradePerkType::TapPower:
            return _tapPowerMultiplier;
        default:
            // The neutral multiplier: HasUpgradePerk tests for above 1, so a type without a field
            // here counts as not granted.
            return 1.0;
    }
}

void RegisterUpgradePerkTypes() {
    static const bool once = [] {
        using Engine::Fields;
        // The 1.0f defaults repeat the member initialisers in the class; change both together, or
        // a registered default and a constructed perk differ.
        Fields::Register<UpgradePerk>(
            "UpgradePerk", {Fields::Field("_payoutMultiplier", &UpgradePerk::_payoutMultiplier, 1.0f),
                            Fields::Field("_speedMultiplier", &UpgradePerk::_speedMultiplier, 1.0f),
                            Fields::Field("_discountMultiplier", &UpgradePerk::_discountMultiplier, 1.0f),
                            Fields::Field("_tapPowerMultiplier", &UpgradePerk::_tapPowerMultiplier, 1.0f)});
        return true;
    }();
    (void)once;
}
