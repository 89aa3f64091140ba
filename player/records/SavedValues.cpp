/*
 * Reads saved values and repairs the unusable ones in the record itself, so a read can also write.
 * Numbers pass through StoredNumber as doubles; ReadInteger then truncates and clamps them for
 * ReadCount and ReadInt, which differ in their lower bound. ReadAmount keeps fractions and swaps a
 * negative value for the fallback instead of clamping it. A missing number is filled in with the
 * fallback silently, while a bad one is logged first.
 */
#include "player/records/SavedValues.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>

#include "core/Debug.h"

namespace PlayerSavedValues {

namespace {

using Moorfield::GenericStore::PropertyValue;

// A double holds both int32 bounds exactly, so the range test in ReadInteger does not suffer from
// rounding.
constexpr double kIntMax = double(std::numeric_limits<int32_t>::max());
constexpr double kIntMin = double(std::numeric_limits<int32_t>::min());

void LogRepair(std::string_view area, const std::string& key, std::string_view why) {
    Moorfield::Core::Debug::LogErrorFormat("[{0}] The saved \"{1}\" {2}; the default is used.", area, key,
                                           why);
}

// The stored number as a double; none when it is missing, absent or no number.
// `missing` tells the two apart.
std::optional<double> StoredNumber(Record& record, const std::string& key, bool& missing,
                                   std::string_view area) {
    const PropertyValue* stored = record.data().TryGetValue(key);
    missing = stored == nullptr;
    if (missing)
        return std::nullopt;
    try {
        return Moorfield::GenericStore::ConvertProperty<double>(*stored);
    } catch (const std::exception& e) {
        // Logged here with the converter's reason; `missing` stays false, and callers see an empty
        // result they need not log again.
        LogRepair(area, key, std::string("is no number (") + e.what() + ")");
        return std::nullopt;
    }
}

int32_t ReadInteger(Record& record, const std::string& key, int32_t fallback, std::string_view area,
                    double minimum) {
    bool missing = false;
    const std::optional<double> number = StoredNumber(record, key, missing, area);
    if (!number || std::isnan(*number)) {
        // What is left to log here is a stored NaN.
        if (!missing && number)
            LogRepair(area, key, "is not a number");
        record.SetProperty(fallback, key);
        return fallback;
    }
    // Truncation comes before the range test, so -0.5 read as a count becomes 0 and is not
    // reported as out of range.
    double value = std::trunc(*number);
    if (value < minimum || value > kIntMax) {
        LogRepair(area, key, "is out of range and was clamped");
        // As a count, -3 becomes 0 and 3000000000 becomes 2147483647; infinities end at the bounds
        // too.
        value = value < minimum ? minimum : kIntMax;
        record.SetProperty(int32_t(value), key);
        return int32_t(value);
    }
    const auto result = int32_t(value);
    // Compared with the untruncated number: a stored 7.9 is replaced by 7, while a stored 7 is not
    // written again.
    if (double(result) != *number)
        record.SetProperty(result, key);
    return result;
}

}  // namespace

Engine::DateTime ReadDate(Record& record, const std::string& key, Engine::DateTime fallback,
                          std::string_view area) {
    try {
        return record.GetProperty<Engine::DateTime>(fallback, key);
    } catch (const std::exception& e) {
        LogRepair(area, key, std::string("is no date (") + e.what() + ")");
    }
    // Reached only after a failed conversion.
    record.SetProperty(fallback, key);
    return fallback;
}

double ReadAmount(Record& record, const std::string& key, double fallback, std::string_view area) {
    bool missing = false;
    const std::optional<double> number = StoredNumber(record, key, missing, area);
    if (number && IsValidAmount(*number))
        return *number;
    if (number)
        LogRepair(area, key, "is not a finite amount of at least 0");
    record.SetProperty(fallback, key);
    return fallback;
}

int32_t ReadCount(Record& record, const std::string& key, int32_t fallback, std::string_view area) {
    return ReadInteger(record, key, fallback, area, 0.0);
}

int32_t ReadInt(Record& record, const std::string& key, int32_t fallback, std::string_view area) {
    return ReadInteger(record, key, fallback, area, kIntMin);
}

bool IsValidAmount(double amount) {
    return std::isfinite(amount) && amount >= 0.0;
}

int32_t SaturatingAdd(int32_t count, int64_t amount) {
    int64_t sum = 0;
    // On overflow the built-in leaves a wrapped sum, which is replaced here. Both operands must
    // share a sign to overflow, so the sign of the amount tells the direction.
    if (__builtin_add_overflow(int64_t(count), amount, &sum))
        sum = amount > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    // 5 plus -8 gives 0, and 2147483000 plus 1000 gives 2147483647.
    return int32_t(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace PlayerSavedValues
