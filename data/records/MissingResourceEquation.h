#pragma once
// The premium-currency price of a shortfall of cards or liquor: an economy
// equation over the missing amount "n", the base cost "b" and the increment "i".
//
// Threading: main thread.

#include "data/records/EconomyEquationField.h"
#include "data/records/RecordFields.h"
#include "engine/Fields.h"

class MissingResourceEquation : public Engine::Record {
#define MOORFIELD_MISSING_RESOURCE_EQUATION(F, H, P) \
    F(double, _baseCost, baseCost, 1.0)              \
    F(double, _increment, increment, 1.0)            \
    F(EconomyEquationField, _equation, equation, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_MISSING_RESOURCE_EQUATION)

public:
    MissingResourceEquation() = default;
    MissingResourceEquation(double baseCost, double increment, EconomyEquationField equation)
        : _baseCost(baseCost), _increment(increment), _equation(std::move(equation)) {}

    // The price of `missing` (unrounded): 0 for a missing amount of 0 or less
    // or when no equation is set, without evaluating anything.
    double Evaluate(double missing) const;
};
