#pragma once
// The features that sell through the web shop. The value keys the pending
// records, the bonus-currency settings and calculators and the fulfilments;
// saved records hold its name ("SeasonPass", "Promo", ...).
//
// Threading: a value type; any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Moorfield::Services::ExternalPayment {

enum class ExternalPaymentAvailableFeature : int32_t {
    None = 0,
    SeasonPass = 1,
    Promo = 2,
    StoreHardCurrency = 3,
    FirstTimeBuyer = 4,
};

inline const char* ToString(ExternalPaymentAvailableFeature feature) {
    switch (feature) {
        case ExternalPaymentAvailableFeature::SeasonPass:
            return "SeasonPass";
        case ExternalPaymentAvailableFeature::Promo:
            return "Promo";
        case ExternalPaymentAvailableFeature::StoreHardCurrency:
            return "StoreHardCurrency";
        case ExternalPaymentAvailableFeature::FirstTimeBuyer:
            return "FirstTimeBuyer";
        case ExternalPaymentAvailableFeature::None:
            break;
    }
    return "None";
}

// The feature of a stored name; none for a name that is not one.
inline std::optional<ExternalPaymentAvailableFeature> ParseExternalPaymentAvailableFeature(
    std::string_view name) {
    for (const auto feature :
         {ExternalPaymentAvailableFeature::None, ExternalPaymentAvailableFeature::SeasonPass,
          ExternalPaymentAvailableFeature::Promo, ExternalPaymentAvailableFeature::StoreHardCurrency,
          ExternalPaymentAvailableFeature::FirstTimeBuyer})
        if (name == ToString(feature))
            return feature;
    return std::nullopt;
}

}  // namespace Moorfield::Services::ExternalPayment
