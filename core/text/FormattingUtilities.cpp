/*
 * Turns doubles and time spans into display text. The number methods share one core: GetExponent
 * picks the power of 1000, CutDecimal shifts and cuts the decimal digits, and Denomination adds
 * the symbol for that power. SetDenominations must have installed a table before a symbol is
 * looked up; that table is the state shared between calls. The time methods work apart from this:
 * they pick a layout by the units the span reaches and fill it from the span's parts.
 */
#include "core/text/FormattingUtilities.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "engine/Format.h"
#include "engine/Wiring.h"

namespace {

// A double cut to a 32-bit integer the way the platform's unchecked cast does
// on this hardware: out of range (or NaN) gives the minimum value.
int32_t TruncateToInt32(double value) {
    // The limits lie one past the integer range because the cast drops the fraction: 2147483647.9
    // still fits and gives 2147483647. The test is negated so that NaN, which fails every
    // comparison, also takes the early return.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return INT32_MIN;
    return int32_t(value);
}

std::string General(double value) {
    return Engine::FormatArg(value).ToString();
}

void RequireFinite(double value) {
    if (!std::isfinite(value))
        throw FormattingUtilities::NumberFormatterException(
            Engine::Format(FormattingUtilities::FORMAT_VALUE_INVALID_MESSAGE, value));
}

// Whole hours / days of the span's total, cut to 32 bits.
int32_t TotalHours(Engine::TimeSpan span) {
    return TruncateToInt32(span.TotalHours());
}
int32_t TotalDays(Engine::TimeSpan span) {
    return TruncateToInt32(span.TotalDays());
}

// Any fraction of a second counts as a whole second; single precision on purpose.
float RoundedSeconds(Engine::TimeSpan span) {
    return std::ceil(float(span.Milliseconds()) * 0.001f + float(span.Seconds()));
}

// A finite double as the player reads it: the shortest decimal digits that read
// back as the same double. Cutting these digits, rather than the binary value
// times a power of ten, keeps the binary error out of the text: 10,200 is
// 10.2 thousand, not 10.1999... thousand.
struct Decimal {
    // The value is 0.digits times ten to the power of point: 10,200 is digits "102" with point 5,
    // and 0.05 is digits "5" with point -1.
    bool negative = false;
    std::string digits;  // no leading zero; empty for zero
    int64_t point = 0;  // how many of the digits stand before the decimal point (may be <= 0 or past the end)
};

Decimal ToDecimal(double finite) {
    // The longest shortest form, "-1.7976931348623157e+308", is 24 characters.
    char text[40];
    // Without a precision argument to_chars writes the shortest digits that read back as the same
    // double; 10,200 comes out as "1.02e+04".
    const auto [end, error] = std::to_chars(text, text + sizeof text, finite, std::chars_format::scientific);
    Decimal decimal;
    if (error != std::errc())
        return decimal;
    const char* at = text;
    if (*at == '-') {
        decimal.negative = true;
        ++at;
    }
    for (; at != end && *at != 'e'; ++at)
        if (*at != '.')
            decimal.digits += *at;
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so a plus after the "e" is stepped over.
    if (at != end)
        std::from_chars(at + 1 + (at[1] == '+'), end, exponent);
    // Scientific form has one digit before its point, hence one more than the exponent: "1.02e+04"
    // gives 5.
    decimal.point = int64_t(exponent) + 1;
    if (decimal.digits.find_first_not_of('0') == std::string::npos)
        decimal.digits.clear();
    return decimal;
}

// Down and Up follow the number line, not the magnitude, which matters below zero: -1.25 cut to
// one decimal is -1.3 with Down and -1.2 with Up or TowardZero.
enum class Cut { TowardZero, Down, Up };

// value / 1000^powerOf1000 cut to `decimals` decimals (negative: to tens,
// hundreds, ...) on its decimal digits, as the nearest double. Values that are
// not finite come back as they are.
double CutDecimal(double value, int32_t powerOf1000, int32_t decimals, Cut cut) {
    if (!std::isfinite(value) || value == 0)
        return value;
    Decimal decimal = ToDecimal(value);
    if (decimal.digits.empty())
        return value;
    // Dividing by 1000 only moves the point three places, so no floating-point division can add an
    // error: 1,150,000 at power 2 goes from point 7 to point 1 and is 1.15.
    decimal.point -= 3 * int64_t(powerOf1000);
    // How many leading digits survive. 10,239 at power 1 with two decimals has point 2 and keeps 4
    // digits, "1023", which is 10.23 cut down and 10.24 cut up.
    const int64_t kept = decimal.point + decimals;
    if (kept < int64_t(decimal.digits.size())) {
        // The count can be negative, as for 0.0005 at two decimals (-1), and is raised to 0 before
        // it becomes an unsigned position.
        const bool dropsSome =
            decimal.digits.find_first_not_of('0', size_t(std::max<int64_t>(kept, 0))) != std::string::npos;
        const bool awayFromZero =
            dropsSome && (cut == Cut::Up ? !decimal.negative : cut == Cut::Down && decimal.negative);
        if (kept <= 0) {
            decimal.digits.clear();
        } else {
            decimal.digits.resize(size_t(kept));
        }
        if (awayFromZero) {
            // One unit in the last kept place.
            if (decimal.digits.empty()) {
                // Nothing was kept, so the result is the smallest step itself: 0.0005 cut up to
                // two decimals becomes digit "1" with point -1, which is 0.01.
                decimal.digits = "1";
                decimal.point = 1 - int64_t(decimals);
            } else {
                // Trailing nines turn to zeros and carry to the left. If all were nines, a new
                // leading 1 moves the point: 9.999 cut up to two decimals goes from "999" to
                // "1000" with point 2, which is 10.
                size_t at = decimal.digits.size();
                while (at > 0 && decimal.digits[at - 1] == '9')
                    decimal.digits[--at] = '0';
                if (at == 0) {
                    decimal.digits.insert(decimal.digits.begin(), '1');
                    ++decimal.point;
                } else {
                    ++decimal.digits[at - 1];
                }
            }
        }
        if (decimal.digits.empty())
            return decimal.negative ? -0.0 : 0.0;
    }
    // Reads the digits as a whole number, so the exponent makes up for those behind the point:
    // "1023" with point 2 is "1023e-2". Parsing that text gives the double nearest to 10.23, which
    // multiplying by a power of ten might miss.
    const int64_t exponent = decimal.point - int64_t(decimal.digits.size());
    const std::string text = decimal.digits + "e" + std::to_string(exponent);
    double magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // from_chars leaves the result untouched when out of range, so the exponent's sign has to tell
    // an overflow from an underflow.
    if (error == std::errc::result_out_of_range)
        magnitude = exponent > 0 ? HUGE_VAL : 0.0;
    return decimal.negative ? -magnitude : magnitude;
}

// Fixed point with exactly `decimals` decimals and group separators ("N<decimals>").
std::string Fixed(double value, int32_t decimals) {
    return Engine::Format("{0:N" + std::to_string(decimals) + "}", value);
}

}  // namespace

int32_t FormattingUtilities::GetExponent(double d) {
    // A non-finite value has no power of 1000.
    RequireFinite(d);
    // Values below 1 would have a point of 0 or less; returning here keeps the digit count below
    // at 1 or more.
    if (std::fabs(d) < 1)
        return 0;
    // The power of 1000 of the value as read, so an exact 1,000,000,000 is one
    // billion, never 1000 million through the logarithm's rounding.
    const int64_t integerDigits = ToDecimal(d).point;
    // 1,000 has four digits and gives 1, 999,999 has six and still gives 1, and 1,000,000 has
    // seven and gives 2.
    return int32_t((integerDigits - 1) / 3);
}

double FormattingUtilities::FloorToDecimalPlacesDouble(double d, int32_t decimalPlaces) {
    return CutDecimal(d, 0, decimalPlaces, Cut::TowardZero);
}

// Unlike GetExponent, which goes by magnitude, this gives 0 for negative amounts and for NaN.
// Infinity passes the comparison and makes GetExponent throw.
int32_t FormattingUtilities::GetSymbolCounter(double amount) {
    // How often the value divides by 1000 while at least 1000, on its decimal form.
    return amount >= 1000 ? GetExponent(amount) : 0;
}

namespace {

// Never destroyed: what it holds would otherwise go at exit, after the engine it was loaded by.
std::shared_ptr<const IDenominations>& Installed() {
    return Engine::Wired<std::shared_ptr<const IDenominations>, struct InstalledTable>("core");
}

}  // namespace

void FormattingUtilities::SetDenominations(std::shared_ptr<const IDenominations> denominations) {
    Installed() = std::move(denominations);
}

// Returns a reference to the slot itself, so a caller that must keep one table across a later
// SetDenominations has to copy the pointer.
const std::shared_ptr<const IDenominations>& FormattingUtilities::denominations() {
    return Installed();
}

std::string FormattingUtilities::Denomination(int32_t index, bool shortForm) {
    const IDenominations* denominations = Installed().get();
    if (!denominations)
        throw std::logic_error("FormattingUtilities: no denominations to read the symbols from");
    return denominations->GetDenomination(index, shortForm);
}

double FormattingUtilities::ShortenDouble(double d, int32_t maxDecimals, bool roundDown) {
    RequireFinite(d);
    // The power comes from the value before rounding, so 999,999 cut up to two decimals is 1000 at
    // power 1. Symbol lookups must use the unrounded amount too, or number and symbol would drift
    // apart.
    return CutDecimal(d, GetExponent(d), maxDecimals, roundDown ? Cut::Down : Cut::Up);
}

std::string FormattingUtilities::FormatDoubles(double amount, bool isUserValue, bool includeSymbol,
                                               int32_t decimalPlaces, bool useShortForm, bool forceDecimals) {
    RequireFinite(amount);
    bool showSymbol = includeSymbol;
    if (amount < 100 && decimalPlaces >= 1 && forceDecimals) {
        // Cutting here first leaves nothing for ShortenDouble to round: 12.345 at two decimals
        // becomes 12.34 and stays so even when isUserValue is false.
        amount = FloorToDecimalPlacesDouble(amount, decimalPlaces);
        showSymbol = false;
    } else if (amount < 10000) {
        return General(std::trunc(amount));
    }
    const std::string text = General(ShortenDouble(amount, decimalPlaces, isUserValue));
    if (!showSymbol)
        return text;
    const std::string symbol = Denomination(GetExponent(amount), useShortForm);
    return useShortForm ? Engine::Format("{0}{1}", text, symbol) : Engine::Format("{0} {1}", text, symbol);
}

std::string FormattingUtilities::GetFormattedNumber(double amount, bool isUserValue, bool includeSymbol,
                                                    int32_t decimalPlaces, bool useShortForm,
                                                    bool forceDecimals, const std::string& test) {
    (void)test;
    // Infinity has to be answered before the power is worked out, because GetExponent throws for
    // it. Either sign gives the same text.
    if (std::isinf(amount))
        return includeSymbol && !useShortForm ? "INF " : "INF";
    amount = isUserValue ? std::floor(amount) : std::ceil(amount);
    if (amount < 100 && decimalPlaces >= 1 && forceDecimals)
        return FloorToDecimalPlaces(amount, decimalPlaces);
    if (amount < 10000)
        return General(std::trunc(amount));
    const int32_t power = GetSymbolCounter(amount);
    // Fixed writes every decimal place, so 10,200 reads 10.20 here but 10.2 in FormatDoubles.
    const std::string text = Fixed(CutDecimal(amount, power, decimalPlaces, Cut::TowardZero), decimalPlaces);
    if (!includeSymbol)
        return text;
    const std::string symbol = Denomination(GetExponent(amount), useShortForm);
    return useShortForm ? Engine::Format("{0}{1}", text, symbol) : Engine::Format("{0} {1}", text, symbol);
}

std::string FormattingUtilities::GetSymbol(double amount, bool shortForm) {
    RequireFinite(amount);
    if (amount < 10000)
        return "";
    // The power of 1000 FormatDoubles shortens by, so that a number written
    // beside its symbol reads as the amount: 999,999 is 999.99 Thousand.
    return Denomination(GetExponent(amount), shortForm);
}

std::string FormattingUtilities::FloorToDecimalPlaces(double d, int32_t decimalPlaces) {
    return Fixed(FloorToDecimalPlacesDouble(d, decimalPlaces), decimalPlaces);
}

// The larger the multiplier, the fewer decimals it shows: 2.345 reads 2.34, 12.34 reads 12.3 and
// 150.5 reads 150. From 10,000 on it is shortened with two decimals and the short symbol, so that
// branch needs an installed table and throws for infinity.
std::string FormattingUtilities::GetFormattedMultiplier(double amount) {
    int32_t decimals = 0;
    if (std::fmod(amount, 1.0) > 0)
        decimals = amount < 10 ? 2 : amount < 100 ? 1 : 0;
    if (amount >= 10000) {
        const int32_t exponent = GetExponent(amount);
        return Engine::Format("{0}{1}", Fixed(CutDecimal(amount, exponent, 2, Cut::TowardZero), 2),
                              Denomination(exponent, true));
    }
    const double scale = std::pow(10.0, decimals);
    // Past the 32-bit range (or NaN) the cut gives the minimum value, as the platform's cast does.
    const int32_t scaled = TruncateToInt32(scale * amount);
    // Amounts from 10,000 up have already returned, so only NaN and very large negative amounts
    // end here.
    if (scaled == INT32_MIN)
        return General(double(scaled) / scale);
    // Cuts the digits instead of using the scaled integer: 1.15 * 100 falls just short of 115 in
    // binary and would lose a hundredth.
    return General(CutDecimal(amount, 0, decimals, Cut::TowardZero));
}

std::string FormattingUtilities::GetFormattedMultiplier(double amount, bool hideDecimals) {
    if (hideDecimals)
        amount = TruncateToInt32(amount);
    return GetFormattedMultiplier(amount);
}

std::string FormattingUtilities::GetFormattedPercentage(double percentage, int32_t decimalPlaces,
                                                        int32_t hideDecimalsOver) {
    // The smallest percentage visible at this many decimals, 0.01 for two. Anything lower, zero
    // included, is raised to it, so 0.003 reads 0.01.
    const double minimum = 1 / std::pow(10.0, decimalPlaces);
    if (percentage < minimum)
        percentage = minimum;
    // Whole percentages round up, while those with decimals are cut: with two decimals and a limit
    // of 50, 99.2 reads 100 and 12.349 reads 12.34.
    if (decimalPlaces < 1 || percentage >= hideDecimalsOver)
        return General(std::ceil(percentage));
    return General(CutDecimal(percentage, 0, decimalPlaces, Cut::TowardZero));
}

std::string FormattingUtilities::GetFormattedCurrencyString(double amount,
                                                            const std::string& isoCurrencyCode) {
    return Engine::Format("{0} {1}", isoCurrencyCode, Engine::FormatArg(amount).ToString("N2"));
}

std::string FormattingUtilities::BytesToMegabytes(int64_t bytes) {
    // A megabyte here is 1,000,000 bytes, not 1,048,576: 2,500,000 bytes are 2.5.
    const float megabytes = float(bytes) / 1000000.0f;
    return Engine::FormatArg(megabytes).ToString("N");
}

std::string FormattingUtilities::InternalGetFormattedFriendlyTime(Engine::TimeSpan span,
                                                                  bool spaceBetweenUnits,
                                                                  bool useLeadingZeros) {
    // The format string is joined from pieces that each close one slot and open the next; with
    // spaces and leading zeros it becomes "{0:00}h {1:00}m {2:00}s". The slot numbers must match
    // the arguments of each branch, so the piece after the minutes opens slot 2 when hours are
    // shown and slot 1 when not.
    const std::string field = useLeadingZeros ? "00" : "#0";
    const std::string hoursEnd = spaceBetweenUnits ? "}h {1:" : "}h{1:";
    const float seconds = RoundedSeconds(span);
    // Total hours, not the hours part, so that 26 hours do not lose their day.
    if (TotalHours(span) != 0) {
        const std::string minutesEnd = spaceBetweenUnits ? "}m {2:" : "}m{2:";
        return Engine::Format("{0:" + field + hoursEnd + field + minutesEnd + field + "}s", TotalHours(span),
                              span.Minutes(), seconds);
    }
    // Below a minute the seconds stand alone and are not padded, even with useLeadingZeros.
    if (span.Minutes() == 0)
        return Engine::Format("{0:#0}s", seconds);
    const std::string minutesEnd = spaceBetweenUnits ? "}m {1:" : "}m{1:";
    return Engine::Format("{0:" + field + minutesEnd + field + "}s", span.Minutes(), seconds);
}

std::string FormattingUtilities::GetFormattedFriendlyTime(Engine::TimeSpan span) {
    return InternalGetFormattedFriendlyTime(span, false, false);
}

std::string FormattingUtilities::GetFormattedFriendlyTimeWithSpaces(Engine::TimeSpan span) {
    return InternalGetFormattedFriendlyTime(span, true, false);
}

std::string FormattingUtilities::GetFormattedFriendlyTimeWithSpacesAndLeadingZeros(Engine::TimeSpan span) {
    return InternalGetFormattedFriendlyTime(span, true, true);
}

// Units that are zero are left out, and days are folded into hours: 1 day, 2 hours and 5 seconds
// read "26h5s". Fractions of a second are dropped, so a span shorter than one second gives an
// empty text.
std::string FormattingUtilities::GetFormattedTimeWithoutRedundancy(Engine::TimeSpan span) {
    int32_t hours = 0;
    if (span.Days() >= 1)
        hours += 24 * span.Days();
    if (span.Hours() >= 1)
        hours += span.Hours();
    std::string text;
    if (hours >= 1)
        text += std::to_string(hours) + "h";
    if (span.Minutes() >= 1)
        text += std::to_string(span.Minutes()) + "m";
    if (span.Seconds() >= 1)
        text += std::to_string(span.Seconds()) + "s";
    return text;
}

// Seconds are dropped, not rounded: 45 seconds read "0m".
std::string FormattingUtilities::GetShortFormattedFriendlyTimeWithMinutes(Engine::TimeSpan span) {
    if (TotalHours(span) == 0)
        return Engine::Format("{0:#0}m", span.Minutes());
    return Engine::Format("{0:#0}h{1:#0}m", TotalHours(span), span.Minutes());
}

// Minutes are dropped: 50 hours 59 minutes read "2d2h", and 30 minutes read "0h".
std::string FormattingUtilities::GetShortFormattedFriendlyTimeWithDaysAndHours(Engine::TimeSpan span) {
    if (TotalDays(span) == 0)
        return Engine::Format("{0:#0}h", span.Hours());
    return Engine::Format("{0:#0}d{1:#0}h", TotalDays(span), span.Hours());
}

// Two units are shown in either branch: 90 minutes read "1h30m" and 42 seconds read "0m42s".
std::string FormattingUtilities::GetMediumFormattedFriendlyTime(Engine::TimeSpan span) {
    if (TotalHours(span) != 0)
        return Engine::Format("{0:F0}h{1:F0}m", TotalHours(span), span.Minutes());
    return Engine::Format("{0:F0}m{1:F0}s", span.Minutes(), RoundedSeconds(span));
}

// Shows only the largest unit and drops the rest: 1 hour 59 minutes read "1h". Days count as
// hours, so 30 hours read "30h", and a span under a second reads "0s".
std::string FormattingUtilities::GetShortFormattedFriendlyTime(Engine::TimeSpan span) {
    const int32_t hours = 24 * span.Days() + span.Hours();
    if (hours >= 1)
        return Engine::Format("{0:#0}{1}", hours, "h");
    if (span.Minutes() >= 1)
        return Engine::Format("{0:#0}{1}", span.Minutes(), "m");
    if (span.Seconds() > 0)
        return Engine::Format("{0:#0}{1}", span.Seconds(), "s");
    return Engine::Format("{0:#0}{1}", 0, "s");
}

// The largest unit reached decides the layout, and seconds appear only when there are no minutes:
// 90 seconds read "1M". Rounding the seconds up makes 0.2 seconds read "1S".
std::string FormattingUtilities::GetFormattedAwayTime(Engine::TimeSpan span) {
    if (TotalDays(span) != 0)
        return Engine::Format("{0:#0}D : {1:#0}H : {2:#0}M", TotalDays(span), span.Hours(), span.Minutes());
    if (TotalHours(span) != 0)
        return Engine::Format("{0:#0}H : {1:#0}M", TotalHours(span), span.Minutes());
    if (span.Minutes() != 0)
        return Engine::Format("{0:#0}M", span.Minutes());
    return Engine::Format("{0:#0}S", RoundedSeconds(span));
}

// Uses the plain seconds part, because the milliseconds have their own slot and rounding up would
// count them twice: 1 day, 2 hours, 3 minutes, 4 seconds and 5 milliseconds read
// "01.02:03:04.005".
std::string FormattingUtilities::GetFormattedDigitalTime(Engine::TimeSpan span) {
    return Engine::Format(DIGITAL_TIME_FORMAT, TotalDays(span), span.Hours(), span.Minutes(), span.Seconds(),
                          span.Milliseconds());
}
