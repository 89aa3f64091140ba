/*
 * Tests amounts and does the balance arithmetic, keeping no state between calls. Add and Subtract
 * do not test the amount themselves, so a caller runs IsApplicable first. Double results then pass
 * through HoldFinite and count results through Saturate.
 */
#include "player/records/ItemAmounts.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/Debug.h"

namespace ItemAmounts {

bool IsApplicable(double amount, std::string_view area, std::string_view what) {
    // Infinity would pass the comparison alone, so the finite test is needed too; 0 is accepted.
    if (std::isfinite(amount) && amount >= 0)
        return true;
    Moorfield::Core::Debug::LogErrorFormat("{0} {1}: refused amount {2}", std::string(area),
                                           std::string(what), amount);
    return false;
}

bool IsApplicable(int32_t amount, std::string_view area, std::string_view what) {
    if (amount >= 0)
        return true;
    Moorfield::Core::Debug::LogErrorFormat("{0} {1}: refused amount {2}", std::string(area),
                                           std::string(what), amount);
    return false;
}

namespace {

double HoldFinite(double value) {
    constexpr double kMax = std::numeric_limits<double>::max();
    // NaN goes first: both comparisons below are false for it, so it would come back unchanged.
    if (std::isnan(value))
        return 0;
    return value > kMax ? kMax : value < -kMax ? -kMax : value;
}

int32_t Saturate(int64_t value) {
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    return int32_t(value > kMax ? kMax : value < kMin ? kMin : value);
}

}  // namespace

double Add(double balance, double amount) {
    return HoldFinite(balance + amount);
}

double Subtract(double balance, double amount) {
    return HoldFinite(balance - amount);
}

int32_t Add(int32_t count, int32_t amount) {
    // Widened before adding, as int32 overflow is undefined: 2147483647 + 1 is 2147483648 here and
    // is held to 2147483647.
    return Saturate(int64_t(count) + int64_t(amount));
}

int32_t Subtract(int32_t count, int32_t amount) {
    return Saturate(int64_t(count) - int64_t(amount));
}

int32_t CutToWhole(double amount) {
    if (std::isnan(amount))
        return 0;
    constexpr double kMax = double(std::numeric_limits<int32_t>::max());
    constexpr double kMin = double(std::numeric_limits<int32_t>::min());
    // The ends are tested before the cast, which is undefined outside int32. Infinities stop here;
    // -2.9 passes and gives -2.
    if (amount >= kMax)
        return std::numeric_limits<int32_t>::max();
    if (amount <= kMin)
        return std::numeric_limits<int32_t>::min();
    return int32_t(std::trunc(amount));
}

}  // namespace ItemAmounts
