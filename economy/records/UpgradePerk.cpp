/*
 * Holds four multipliers for which 1 means no effect, and sums perks by their distance from 1.
 * CombineAdditivePerks drives Add and the clamp; GetMultiplier answers per kind.
 */
#include "economy/records/UpgradePerk.h"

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
            // A kind not listed here is neutral, so HasUpgradePerk is false for it.
            return 1.0;
    }
}

void UpgradePerk::Add(const IUpgradePerk& other) {
    const auto* perk = dynamic_cast<const UpgradePerk*>(&other);
    if (perk == nullptr)
        return;
    // Only the part above 1 is added: 1.5 and 1.25 give 1.75, not 1.875. From a start of 0 the
    // same two perks give 0.75.
    _payoutMultiplier += perk->_payoutMultiplier - 1.0f;
    _speedMultiplier += perk->_speedMultiplier - 1.0f;
    _discountMultiplier += perk->_discountMultiplier - 1.0f;
    _tapPowerMultiplier += perk->_tapPowerMultiplier - 1.0f;
}

void UpgradePerk::ClampToMinimumAdditiveValues() {
    for (float* multiplier :
         {&_payoutMultiplier, &_speedMultiplier, &_discountMultiplier, &_tapPowerMultiplier})
        if (!(*multiplier >= 1.0f))
            *multiplier = 1.0f;
}

void RegisterUpgradePerkTypes() {
    static const bool once = [] {
        using Engine::Fields;
        Fields::Register<UpgradePerk>(
            "UpgradePerk", {Fields::Field("_payoutMultiplier", &UpgradePerk::_payoutMultiplier, 1.0f),
                            Fields::Field("_speedMultiplier", &UpgradePerk::_speedMultiplier, 1.0f),
                            Fields::Field("_discountMultiplier", &UpgradePerk::_discountMultiplier, 1.0f),
                            Fields::Field("_tapPowerMultiplier", &UpgradePerk::_tapPowerMultiplier, 1.0f)});
        return true;
    }();
    (void)once;
}
