/*
 * Keeps currency arithmetic in range in two ways: Checked turns a bad input away, while the other
 * functions pull a result back to the nearest value that fits.
 */
#include "player/CurrencyAmounts.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/Debug.h"

namespace CurrencyAmounts {

std::optional<double> Checked(double amount, UserDataCurrency currency, std::string_view operation) {
    if (std::isfinite(amount) && amount >= 0)
        return amount;
    Moorfield::Core::Debug::LogErrorFormat(
        "[UserDataService] {0} refused an amount of {1} {2}: the balance is unchanged",
        std::string(operation), std::to_string(amount), CurrencyEnumName(currency));
    return std::nullopt;
}

// An overflowing sum becomes an infinity, which the comparisons with kMax catch.
double FiniteSum(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        return a;
    constexpr double kMax = std::numeric_limits<double>::max();
    const double sum = a + b;
    if (sum > kMax)
        return kMax;
    if (sum < -kMax)
        return -kMax;
    return sum;
}

// The range is tested before the cast, since converting a double outside it to int32_t is
// undefined. -3.9 gives -3, and 3e9 gives 2147483647.
int32_t WholeAmount(double amount) {
    if (std::isnan(amount))
        return 0;
    const double cut = std::trunc(amount);
    if (cut >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (cut <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(cut);
}

// Added in 64 bits, because overflow of a signed 32-bit sum is undefined.
int32_t SaturatingCount(int32_t a, int32_t b) {
    const int64_t sum = int64_t(a) + int64_t(b);
    if (sum > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(sum);
}

}  // namespace CurrencyAmounts
