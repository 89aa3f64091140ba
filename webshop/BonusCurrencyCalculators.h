#pragma once
// The bonus a web-shop purchase adds on top of an offer, one calculator per
// feature. The price-based ones (season pass, promo, first-time-buyer pack)
// give ceil(USD price) × base amount; the store's premium-currency cards give
// the card's amount × base amount (the base amount is a fraction of the card)
// and need StoreHcBonusCurrencyCalculatorExtraArgs, failing with
// std::invalid_argument without them. The store manager takes the ceiling of
// every result and refuses one that is not a finite amount from 0 to its cap.
//
// Threading: stateless; any thread.

#include <memory>
#include <vector>

#include "store/records/ExternalPaymentAvailableFeature.h"
#include "store/records/ExternalPaymentExtraArgs.h"
#include "webshop/XsollaCatalogue.h"

namespace Moorfield::Services::ExternalPayment {

class IBonusCurrencyCalculator {
public:
    virtual ~IBonusCurrencyCalculator() = default;
    virtual ExternalPaymentAvailableFeature Feature() const = 0;
    virtual double Calculate(double baseAmount, double priceInUsd,
                             const IBonusCurrencyCalculatorExtraArgs* extraArgs) const = 0;
};

class SeasonPassBonusCurrencyCalculator final : public IBonusCurrencyCalculator {
public:
    ExternalPaymentAvailableFeature Feature() const override {
        return ExternalPaymentAvailableFeature::SeasonPass;
    }
    double Calculate(double baseAmount, double priceInUsd,
                     const IBonusCurrencyCalculatorExtraArgs*) const override;
};

class PromoBonusCurrencyCalculator final : public IBonusCurrencyCalculator {
public:
    ExternalPaymentAvailableFeature Feature() const override {
        return ExternalPaymentAvailableFeature::Promo;
    }
    double Calculate(double baseAmount, double priceInUsd,
                     const IBonusCurrencyCalculatorExtraArgs*) const override;
};

class StoreHcBonusCurrencyCalculator final : public IBonusCurrencyCalculator {
public:
    ExternalPaymentAvailableFeature Feature() const override {
        return ExternalPaymentAvailableFeature::StoreHardCurrency;
    }
    double Calculate(double baseAmount, double priceInUsd,
                     const IBonusCurrencyCalculatorExtraArgs* extraArgs) const override;
};

class FtbBonusCurrencyCalculator final : public IBonusCurrencyCalculator {
public:
    ExternalPaymentAvailableFeature Feature() const override {
        return ExternalPaymentAvailableFeature::FirstTimeBuyer;
    }
    double Calculate(double baseAmount, double priceInUsd,
                     const IBonusCurrencyCalculatorExtraArgs*) const override;
};

// One of every calculator class, in a fixed order: the registration of the four.
std::vector<std::shared_ptr<const IBonusCurrencyCalculator>> AllBonusCurrencyCalculators();

}  // namespace Moorfield::Services::ExternalPayment
