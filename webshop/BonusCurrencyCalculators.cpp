/*
 * Turns a base amount into a purchase bonus by one of two rules: three calculators share the price
 * rule in PriceBased, while the store's card calculator ignores the price and reads the card
 * amount from its extra arguments.
 */
#include "webshop/BonusCurrencyCalculators.h"

#include <cmath>
#include <stdexcept>

namespace Moorfield::Services::ExternalPayment {

namespace {
double PriceBased(double baseAmount, double priceInUsd) {
    // The price is rounded up before the multiplication: 4.99 with a base amount of 10 gives 5 ×
    // 10 = 50.
    return std::ceil(priceInUsd) * baseAmount;
}
}  // namespace

double SeasonPassBonusCurrencyCalculator::Calculate(double baseAmount, double priceInUsd,
                                                    const IBonusCurrencyCalculatorExtraArgs*) const {
    return PriceBased(baseAmount, priceInUsd);
}

double PromoBonusCurrencyCalculator::Calculate(double baseAmount, double priceInUsd,
                                               const IBonusCurrencyCalculatorExtraArgs*) const {
    return PriceBased(baseAmount, priceInUsd);
}

double FtbBonusCurrencyCalculator::Calculate(double baseAmount, double priceInUsd,
                                             const IBonusCurrencyCalculatorExtraArgs*) const {
    return PriceBased(baseAmount, priceInUsd);
}

double StoreHcBonusCurrencyCalculator::Calculate(double baseAmount, double,
                                                 const IBonusCurrencyCalculatorExtraArgs* extraArgs) const {
    // dynamic_cast gives null for a null pointer as well as for arguments of another type, so both
    // end in the throw.
    const auto* args = dynamic_cast<const StoreHcBonusCurrencyCalculatorExtraArgs*>(extraArgs);
    if (!args)
        throw std::invalid_argument(
            "Invalid Extra Args. Please pass an StoreHcBonusCurrencyCalculatorExtraArgs to the "
            "StoreHcBonusCurrencyCalculator");
    // A card of 500 with a base amount of 0.1 gives 50.
    return args->HardCurrencyCardAmount * baseAmount;
}

std::vector<std::shared_ptr<const IBonusCurrencyCalculator>> AllBonusCurrencyCalculators() {
    return {std::make_shared<SeasonPassBonusCurrencyCalculator>(),
            std::make_shared<PromoBonusCurrencyCalculator>(),
            std::make_shared<StoreHcBonusCurrencyCalculator>(),
            std::make_shared<FtbBonusCurrencyCalculator>()};
}

}  // namespace Moorfield::Services::ExternalPayment
