#pragma once
// The checks every currency amount passes before it reaches a balance, so
// that no currency is made or lost by a bad number: an amount from design
// data, a save or outside that is NaN, infinite or negative is refused with a
// logged error (the balance stays as it was); sums stay finite, and whole
// numbers saturate at the ends of their range instead of wrapping.
//
// Threading: any (pure functions; the refusal logs through the engine log).

#include <cstdint>
#include <optional>
#include <string_view>

#include "data/records/UserDataCurrency.h"

namespace CurrencyAmounts {

// The amount when it may change a balance: finite and not negative. Otherwise
// logs "[UserDataService] <operation> refused ..." and gives nothing.
std::optional<double> Checked(double amount, UserDataCurrency currency, std::string_view operation);

// a + b, kept within the finite doubles (a sum beyond them takes the nearest
// finite end); NaN on either side leaves a.
double FiniteSum(double a, double b);

// Cut towards zero to a 32-bit whole number; beyond the range the nearest end
// of it; NaN gives 0.
int32_t WholeAmount(double amount);

// a + b for counts, held to the 32-bit range.
int32_t SaturatingCount(int32_t a, int32_t b);

}  // namespace CurrencyAmounts
