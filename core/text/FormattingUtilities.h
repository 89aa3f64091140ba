#pragma once
// The one place where numbers and time spans become display text: big amounts
// shortened by powers of 1000 with the configured denomination symbol,
// multipliers, percentages, prices, download sizes, countdowns and away times.
//
// Amounts the player owns (isUserValue) are rounded down and all others up, so
// a shown balance is never above the real one and a shown cost never below.
// Every cut to decimals works on the decimal value the player reads (the
// shortest digits that read back as the same double), so the binary error never
// shows: 10,200 owned is 10.2K, 1,150,000 is 1.15M, 1.1 rounded up stays 1.1.
//
// The denomination symbols come from the denominations handed over (the design
// data's, which the data load hands over as soon as it has them and takes back
// at a reset); a symbol lookup without any throws std::logic_error.
//
// Threading: main thread (it reads the game data).

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/text/IDenominations.h"
#include "engine/TimeSpan.h"

class FormattingUtilities {
public:
    class NumberFormatterException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static constexpr const char* FORMAT_VALUE_INVALID_MESSAGE =
        "Failed to format double, value {0} is invalid";
    static constexpr const char* FORMAT_DECIMALS_INVALID_MESSAGE =
        "Failed to format double, maxDecimals {0} is lower than minDecimals {1}";
    static constexpr const char* PARSE_NUMERIC_VALUE_INVALID_MESSAGE =
        "Failed to parse string \"{0}\", numeric value could not be parsed";
    static constexpr const char* PARSE_SUFFIX_VALUE_INVALID_MESSAGE =
        "Failed to parse string \"{0}\", suffix value is invalid";
    // The digital forms: days.hours:minutes:seconds.milliseconds, and the shorter
    // hours:minutes:seconds.milliseconds that no format selects yet.
    static constexpr const char* DIGITAL_TIME_FORMAT = "{0:00}.{1:00}:{2:00}:{3:00}.{4:000}";
    static constexpr const char* SHORT_DIGITAL_TIME_FORMAT = "{0:00}:{1:00}:{2:00}.{3:000}";

    // Throws NumberFormatterException for a value that is not finite.
    static std::string FormatDoubles(double amount, bool isUserValue, bool includeSymbol = true,
                                     int32_t decimalPlaces = 2, bool useShortForm = true,
                                     bool forceDecimals = false);
    // The older big-number form (no caller in the game).
    static std::string GetFormattedNumber(double amount, bool isUserValue, bool includeSymbol = true,
                                          int32_t decimalPlaces = 2, bool useShortForm = true,
                                          bool forceDecimals = false, const std::string& test = "");
    // d divided by its power of 1000, rounded up (or down) to maxDecimals.
    // Throws NumberFormatterException for a value that is not finite.
    static double ShortenDouble(double d, int32_t maxDecimals, bool roundDown = false);
    // The denomination of the power of 1000 that FormatDoubles shortens amount by
    // (none below 10,000). Throws NumberFormatterException for a value that is not finite.
    static std::string GetSymbol(double amount, bool shortForm);
    // d truncated to decimalPlaces, written "N<decimalPlaces>" (always that many decimals, groups).
    static std::string FloorToDecimalPlaces(double d, int32_t decimalPlaces);
    static std::string GetFormattedMultiplier(double amount);
    static std::string GetFormattedMultiplier(double amount, bool hideDecimals);
    // Without the "%" sign: callers append it.
    static std::string GetFormattedPercentage(double percentage, int32_t decimalPlaces,
                                              int32_t hideDecimalsOver);
    static std::string GetFormattedCurrencyString(double amount, const std::string& isoCurrencyCode);
    static std::string BytesToMegabytes(int64_t bytes);

    static std::string GetFormattedFriendlyTime(Engine::TimeSpan span);
    static std::string GetFormattedFriendlyTimeWithSpaces(Engine::TimeSpan span);
    static std::string GetFormattedFriendlyTimeWithSpacesAndLeadingZeros(Engine::TimeSpan span);
    static std::string InternalGetFormattedFriendlyTime(Engine::TimeSpan span, bool spaceBetweenUnits,
                                                        bool useLeadingZeros);
    static std::string GetFormattedTimeWithoutRedundancy(Engine::TimeSpan span);
    static std::string GetShortFormattedFriendlyTimeWithMinutes(Engine::TimeSpan span);
    static std::string GetShortFormattedFriendlyTimeWithDaysAndHours(Engine::TimeSpan span);
    static std::string GetMediumFormattedFriendlyTime(Engine::TimeSpan span);
    static std::string GetShortFormattedFriendlyTime(Engine::TimeSpan span);
    static std::string GetFormattedAwayTime(Engine::TimeSpan span);
    static std::string GetFormattedDigitalTime(Engine::TimeSpan span);

    // The denominations the symbols are read from, live; null: none.
    static void SetDenominations(std::shared_ptr<const IDenominations> denominations);
    static const std::shared_ptr<const IDenominations>& denominations();

private:
    static int32_t GetExponent(double d);
    static double FloorToDecimalPlacesDouble(double d, int32_t decimalPlaces);
    static int32_t GetSymbolCounter(double amount);
    static std::string Denomination(int32_t index, bool shortForm);
};
