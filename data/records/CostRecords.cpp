/*
 * Copies per-rarity impulse-buy settings and works out the equation value for a missing amount.
 */
#include "data/records/CostRecords.h"

#include "data/records/MissingResourceEquation.h"

RarityImpulseBuyUpgradeSettings RarityImpulseBuyUpgradeSettings::Copy(
    const RarityImpulseBuyUpgradeSettings& other) const {
    RarityImpulseBuyUpgradeSettings copy;
    // Copy reads only its argument, so one default-made maker serves all four entries.
    const ImpulseBuyUpgradeSettings maker;
    copy._commonImpulseBuyUpgradeSettings = maker.Copy(other._commonImpulseBuyUpgradeSettings);
    copy._rareImpulseBuyUpgradeSettings = maker.Copy(other._rareImpulseBuyUpgradeSettings);
    copy._epicImpulseBuyUpgradeSettings = maker.Copy(other._epicImpulseBuyUpgradeSettings);
    copy._legendaryImpulseBuyUpgradeSettings = maker.Copy(other._legendaryImpulseBuyUpgradeSettings);
    return copy;
}

double MissingResourceEquation::Evaluate(double missing) const {
    // Written as a negation so that NaN, like zero or a negative amount, gives 0 without
    // evaluating.
    if (!(missing > 0) || !_equation.isSet())
        return 0;
    const std::map<std::string, double> context{{"n", missing}, {"b", _baseCost}, {"i", _increment}};
    return _equation.Evaluate(context, false);
}
