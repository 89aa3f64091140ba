/*
 * Pins the exact texts and numbers FormattingUtilities gives for amounts, symbols, multipliers,
 * percentages and time spans, mostly as tables of input and result. Symbols such as K are looked
 * up in a configuration kept in static state, so tests that need them either hold a
 * StandardDenominations object or pass a configuration to SetDenominations and clear it with
 * nullptr. Percentages and times need no configuration. One test starts by expecting that none is
 * set, so every test has to leave that state empty behind it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "core/text/FormattingUtilities.h"
#include "data/records/CoreConfigurationData.h"
#include "engine/Fields.h"
#include "engine/Json.h"
#include "support/StandardDenominations.h"

namespace formatting_utilities_test {

using Engine::TimeSpan;
using F = FormattingUtilities;

TEST(FormattingUtilitiesTest, FormatDoublesTable) {
    Testing::StandardDenominations denominations;
    struct Case {
        double amount;
        // isUserValue picks the rounding of a shortened amount: true rounds down, so a player
        // never sees more than is owned, and false rounds up, as for a price. 12345 is 12.345
        // thousand and reads 12.34K or 12.35K.
        bool isUserValue, includeSymbol;
        int decimals;
        bool shortForm, forceDecimals;
        const char* text;
    };
    const Case cases[] = {
        {12345, true, true, 2, true, false, "12.34K"},
        {12345, false, true, 2, true, false, "12.35K"},
        {123456789, true, true, 2, true, false, "123.45M"},
        {1000000, false, true, 2, true, false, "1M"},
        {999999.5, false, true, 2, true, false, "1000K"},
        {1.1, false, true, 2, true, true, "1.1"},
        {9999.99, false, true, 2, true, false, "9999"},
        {10000, false, true, 2, true, false, "10K"},
        {-5000000, false, true, 2, true, false, "-5000000"},
        {0.5, false, true, 2, true, true, "0.5"},
        {0, false, true, 2, true, true, "0"},
        {12345, true, true, 2, false, false, "12.34 Thousand"},
        {12345, true, false, 2, true, false, "12.34"},
        {1.5e12, true, true, 3, true, false, "1.5T"},
        {1e15, true, true, 2, true, false, "1??"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(F::FormatDoubles(c.amount, c.isUserValue, c.includeSymbol, c.decimals, c.shortForm,
                                   c.forceDecimals),
                  c.text);
    }
    for (const double bad :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), std::nan("")}) {
        EXPECT_THROW(F::FormatDoubles(bad, true), F::NumberFormatterException);
        EXPECT_THROW(F::ShortenDouble(bad, 2), F::NumberFormatterException);
        // These once looped for ever on +inf and cast the logarithm of NaN to an integer.
        EXPECT_THROW(F::GetSymbol(bad, true), F::NumberFormatterException);
    }
    // NaN is refused here too, but this method accepts the infinities and writes them as INF.
    EXPECT_THROW(F::GetFormattedNumber(std::nan(""), true), F::NumberFormatterException);
    // The loop above has already checked that infinity throws; this reads the message, which must
    // spell the value as Infinity.
    try {
        F::FormatDoubles(std::numeric_limits<double>::infinity(), true);
    } catch (const F::NumberFormatterException& e) {
        EXPECT_STREQ(e.what(), "Failed to format double, value Infinity is invalid");
    }
}

// The cut to decimals works on the digits the player reads, never on the binary
// value times a power of ten: 10,200 is 10.2 thousand, although the double
// 10,200 / 1000 x 100 is 1019.999...
TEST(FormattingUtilitiesTest, AmountsCutOnTheDigitsAsRead) {
    Testing::StandardDenominations denominations;
    // Directions for nextafter, which gives the neighbouring double: the smallest step off a round
    // amount that can be tested.
    const double below = -std::numeric_limits<double>::infinity();
    const double above = std::numeric_limits<double>::infinity();
    struct Case {
        double amount;
        const char* owned;  // rounded down
        const char* price;  // rounded up
    };
    // 10199.99 is 10.19999 thousand: cut to two decimals it is 10.19, rounded up it is 10.20,
    // written 10.2. One double above 10,200 is enough to lift a price to 10.21K, while one double
    // below it is enough to drop an owned amount to 10.19K. The largest double, about 1.7977e308,
    // is 179.77 times 10 to the 306, so it still shortens but has no symbol.
    const Case cases[] = {
        {10200, "10.2K", "10.2K"},
        {std::nextafter(10200.0, below), "10.19K", "10.2K"},
        {10199.99, "10.19K", "10.2K"},
        {std::nextafter(10200.0, above), "10.2K", "10.21K"},
        {1150000, "1.15M", "1.15M"},
        {1149999, "1.14M", "1.15M"},
        {1150001, "1.15M", "1.16M"},
        {12345, "12.34K", "12.35K"},
        {10000, "10K", "10K"},
        {100000, "100K", "100K"},
        {1e6, "1M", "1M"},
        {1e7, "10M", "10M"},
        {1e9, "1B", "1B"},
        {1e12, "1T", "1T"},
        {1e15, "1??", "1??"},
        // Just under a unit: an owned amount never shows the next unit nor 1000 of this one;
        // a price rounded up may read 1000K.
        {999999, "999.99K", "1000K"},
        {999999.5, "999.99K", "1000K"},
        {std::nextafter(1e6, below), "999.99K", "1000K"},
        {std::nextafter(1e6, above), "1M", "1.01M"},
        {999999999, "999.99M", "1000M"},
        {std::nextafter(1e9, below), "999.99M", "1000M"},
        {std::nextafter(1e12, below), "999.99B", "1000B"},
        {std::nextafter(1e15, below), "999.99T", "1000T"},
        {std::numeric_limits<double>::max(), "179.76??", "179.77??"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned);
        EXPECT_EQ(F::FormatDoubles(c.amount, true), c.owned);
        EXPECT_EQ(F::FormatDoubles(c.amount, false), c.price);
    }

    // Forced decimals on small amounts: 0.29 x 100 is 28.999... in binary.
    EXPECT_EQ(F::FormatDoubles(0.29, true, true, 2, true, true), "0.29");
    EXPECT_EQ(F::FormatDoubles(1.15, true, true, 2, true, true), "1.15");
    // Below the shortening limit the extra digits are cut towards zero whatever isUserValue says:
    // a price of 1.159 reads 1.15, and -1.159 reads -1.15.
    EXPECT_EQ(F::FormatDoubles(1.159, false, true, 2, true, true), "1.15");
    EXPECT_EQ(F::FormatDoubles(-1.159, true, true, 2, true, true), "-1.15");
    // The smallest positive double has no digit within two decimals, so it must read as a plain 0,
    // with no exponent and no trailing zeros.
    EXPECT_EQ(F::FormatDoubles(std::numeric_limits<double>::denorm_min(), true, true, 2, true, true), "0");
    EXPECT_EQ(F::FormatDoubles(-5e6, true), "-5000000");
    // Negative amounts are not shortened, so the rounding direction must make no difference, even
    // at the far end of the range.
    EXPECT_EQ(F::FormatDoubles(std::numeric_limits<double>::lowest(), true),
              F::FormatDoubles(std::numeric_limits<double>::lowest(), false));

    EXPECT_EQ(F::ShortenDouble(10200, 2, true), 10.2);
    EXPECT_EQ(F::ShortenDouble(1150000, 2, true), 1.15);
    // Down means towards minus infinity here, not towards zero: -12.345 becomes -12.4 when rounded
    // down and -12.3 when rounded up.
    EXPECT_EQ(F::ShortenDouble(-12345, 1, true), -12.4);
    EXPECT_EQ(F::ShortenDouble(-12345, 1, false), -12.3);
    EXPECT_EQ(F::ShortenDouble(12345, 0, true), 12);
    // Negative decimals round to the left of the point: with -1 the unit is ten, so 12.345 becomes
    // 10 or 20.
    EXPECT_EQ(F::ShortenDouble(12345, -1, true), 10);
    EXPECT_EQ(F::ShortenDouble(12345, -1, false), 20);
    // Under 10,000 nothing is divided away; the number is only cut to its decimals.
    EXPECT_EQ(F::ShortenDouble(999.9995, 3, true), 999.999);
    // Decimal counts at the type's ends neither wrap nor give NaN.
    EXPECT_EQ(F::ShortenDouble(12.5, INT32_MAX, true), 12.5);
    // The rounding unit is now far larger than any double. Rounding 12.5 down to it leaves 0, and
    // rounding up gives one whole unit, which overflows to infinity.
    EXPECT_EQ(F::ShortenDouble(12.5, INT32_MIN, true), 0);
    EXPECT_EQ(F::ShortenDouble(12.5, INT32_MIN, false), std::numeric_limits<double>::infinity());

    // The other cuts to decimals read the same digits.
    const Case multipliers[] = {
        {2.3, "2.3", nullptr},
        {1.15, "1.15", nullptr},
        {10200, "10.20K", nullptr},
        {1150000, "1.15M", nullptr},
        {1e9, "1.00B", nullptr},
        {std::nextafter(1e6, below), "999.99K", nullptr},
        {-1e300, "-2147483648", nullptr},
    };
    for (const Case& c : multipliers) {
        SCOPED_TRACE(c.owned);
        // Only the owned text applies here, as multipliers have no rounding direction to choose;
        // price stays null in this table.
        EXPECT_EQ(F::GetFormattedMultiplier(c.amount), c.owned);
    }
    // NaN does not throw here. Like -1e300 above, it has no 32-bit integer value, and both end as
    // the lowest one.
    EXPECT_EQ(F::GetFormattedMultiplier(std::nan("")), "-2147483648");
    EXPECT_EQ(F::GetFormattedPercentage(0.29, 2, 2), "0.29");
    EXPECT_EQ(F::GetFormattedPercentage(1.15, 2, 2), "1.15");
    // Percentages write NaN as text, where FormatDoubles throws.
    EXPECT_EQ(F::GetFormattedPercentage(std::nan(""), 2, 2), "NaN");
    EXPECT_EQ(F::FloorToDecimalPlaces(0.29, 2), "0.29");
    EXPECT_EQ(F::FloorToDecimalPlaces(-0.29, 2), "-0.29");
    // Shortened numbers keep both decimals here, 10.20K, where FormatDoubles drops the zero and
    // writes 10.2K.
    EXPECT_EQ(F::GetFormattedNumber(10200, true), "10.20K");
    EXPECT_EQ(F::GetFormattedNumber(1150000, true), "1.15M");
    EXPECT_EQ(F::GetFormattedNumber(1e9, false), "1.00B");
}

TEST(FormattingUtilitiesTest, SymbolNeedsTheConfiguration) {
    // The configuration is needed only when a symbol is really written: 9999 is too small to have
    // one, and the third call asks for none, so neither of them throws.
    EXPECT_THROW(F::FormatDoubles(12345, true), std::logic_error);
    EXPECT_EQ(F::FormatDoubles(9999, true), "9999");
    EXPECT_EQ(F::FormatDoubles(12345, true, false), "12.34");
    Testing::StandardDenominations denominations;
    EXPECT_EQ(F::GetSymbol(10000, true), "K");
    // Clears the configuration while the object that installed it is still alive; lookups must
    // fail from here on.
    F::SetDenominations(nullptr);
    EXPECT_THROW(F::GetSymbol(10000, true), std::logic_error);
}

// The configuration handed over is the one read, live: a change to it shows at once.
TEST(FormattingUtilitiesTest, TheSymbolsAreThoseOfTheConfigurationHandedOver) {
    CoreConfigurationData::RegisterTypes();
    auto configuration = std::make_shared<CoreConfigurationData>();
    // The position in the list is the power of 1000. Entry 0 is the empty symbol of unshortened
    // amounts and entry 1 stands for thousands, so 12345 finds "k", while 1e6 asks for entry 2,
    // which this list lacks.
    Engine::Fields::Overwrite(
        *configuration,
        Engine::Json{{"_denominations",
                      {{{"_shortForm", {{"_text", ""}}}, {"_longForm", {{"_text", ""}}}},
                       {{"_shortForm", {{"_text", "k"}}}, {"_longForm", {{"_text", "kilo"}}}}}}});
    F::SetDenominations(configuration);
    EXPECT_EQ(F::FormatDoubles(12345, true), "12.34k");
    EXPECT_EQ(F::FormatDoubles(12345, true, true, 2, false), "12.34 kilo");
    EXPECT_EQ(F::GetSymbol(1e6, true), "??") << "beyond the configured denominations";
    // The setting is static and would otherwise carry over into the tests that follow.
    F::SetDenominations(nullptr);
    EXPECT_THROW(F::GetSymbol(10000, true), std::logic_error);
}

TEST(FormattingUtilitiesTest, SymbolsMultipliersAndSmallNumbers) {
    Testing::StandardDenominations denominations;
    EXPECT_EQ(F::GetSymbol(9999, true), "");
    EXPECT_EQ(F::GetSymbol(10000, true), "K");
    // The power FormatDoubles shortens by: 999,500 is written 999.5, in thousands.
    EXPECT_EQ(F::GetSymbol(999500, false), "Thousand");
    // Still thousands although it rounds up to 1000: the symbol has to match the power used for
    // the digits, or a price of 1000K would turn into 1000M.
    EXPECT_EQ(F::GetSymbol(999999, false), "Thousand");
    EXPECT_EQ(F::GetSymbol(1000000, true), "M");
    struct Case {
        double amount;
        const char* text;
    };
    // Precision falls as the multiplier grows: 1.999 gives 1.99, 15.25 gives 15.2 and 150.7 gives
    // 150. Digits are cut, never rounded up. Shortened values keep two fixed decimals, and
    // negative ones lose their fraction.
    const Case multipliers[] = {
        {20000, "20.00K"}, {2.5, "2.5"}, {1.999, "1.99"}, {15.25, "15.2"},
        {150.7, "150"},    {-2.5, "-2"}, {3, "3"},        {12345678, "12.34M"},
    };
    for (const Case& c : multipliers) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(F::GetFormattedMultiplier(c.amount), c.text);
    }
    // The second argument asks for a whole number, again cut and not rounded.
    EXPECT_EQ(F::GetFormattedMultiplier(2.75, true), "2");
    EXPECT_EQ(F::FloorToDecimalPlaces(1234.5678, 2), "1,234.56");
    // Despite the name, negative values are cut towards zero; a true floor would give -2.0.
    EXPECT_EQ(F::FloorToDecimalPlaces(-1.999, 1), "-1.9");
    EXPECT_EQ(F::FloorToDecimalPlaces(5, 0), "5");
    EXPECT_EQ(F::ShortenDouble(12345, 1, true), 12.3);
    // Leaving out the third argument rounds up.
    EXPECT_EQ(F::ShortenDouble(12345, 1), 12.4);
    EXPECT_EQ(F::GetFormattedCurrencyString(1234.5, "USD"), "USD 1,234.50");
    // A megabyte is a million bytes here, and the result is rounded, not cut: 123.456789 gives
    // 123.46.
    EXPECT_EQ(F::BytesToMegabytes(123456789), "123.46");
    EXPECT_EQ(F::BytesToMegabytes(1234567890123), "1,234,568.00");
    EXPECT_EQ(F::GetFormattedNumber(12345.2, true), "12.34K");
    // Infinity has a text of its own here, whereas FormatDoubles refuses it.
    EXPECT_EQ(F::GetFormattedNumber(std::numeric_limits<double>::infinity(), true), "INF");
    EXPECT_EQ(F::GetFormattedNumber(-std::numeric_limits<double>::infinity(), true, true, 2, false), "INF ");
    EXPECT_EQ(F::GetFormattedNumber(1.7, true, true, 2, true, true), "1.00");
}

TEST(FormattingUtilitiesTest, PercentageTable) {
    struct Case {
        double percentage;
        int decimals, hideOver;
        const char* text;
    };
    // The value is normally cut to its decimals, but one too small to show is raised to the
    // smallest step, so 0 and 0.004 both read 0.01. Above hideOver the decimals go and the value
    // is rounded up: 2.01 with a limit of 2 reads 3. With no decimals at all it rounds up as well,
    // 12.3 to 13.
    const Case cases[] = {
        {0.004, 2, 2, "0.01"}, {1.999, 2, 2, "1.99"}, {2.01, 2, 2, "3"},
        {0, 2, 2, "0.01"},     {5, 2, 2, "5"},        {0.05, 1, 1, "0.1"},
        {0.55, 1, 1, "0.5"},   {12.3, 0, 100, "13"},  {58.333332, 2, 100, "58.33"},
        {100, 2, 2, "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(F::GetFormattedPercentage(c.percentage, c.decimals, c.hideOver), c.text);
    }
}

TEST(FormattingUtilitiesTest, TimeFormatsOfOneHourFiveMinutesThreePointTwoSeconds) {
    const TimeSpan span = TimeSpan(0, 1, 5, 3, 200);
    struct Case {
        // The time formatters share one signature, so a plain function pointer lets a table run
        // them all.
        std::string (*format)(TimeSpan);
        const char* text;
    };
    // One span through each format shows where they differ. The friendly forms round 3.2 seconds
    // up to 4, while the form without redundancy cuts to 3. The short and medium forms drop the
    // smaller units once there are hours.
    const Case cases[] = {
        {F::GetFormattedFriendlyTime, "1h5m4s"},
        {F::GetFormattedFriendlyTimeWithSpaces, "1h 5m 4s"},
        {F::GetFormattedFriendlyTimeWithSpacesAndLeadingZeros, "01h 05m 04s"},
        {F::GetFormattedTimeWithoutRedundancy, "1h5m3s"},
        {F::GetShortFormattedFriendlyTimeWithMinutes, "1h5m"},
        {F::GetMediumFormattedFriendlyTime, "1h5m"},
        {F::GetShortFormattedFriendlyTime, "1h"},
        {F::GetShortFormattedFriendlyTimeWithDaysAndHours, "1h"},
        {F::GetFormattedAwayTime, "1H : 5M"},
        {F::GetFormattedDigitalTime, "00.01:05:03.200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.format(span), c.text);
    }
}

TEST(FormattingUtilitiesTest, TimeFormatEdges) {
    struct Case {
        std::string (*format)(TimeSpan);
        TimeSpan span;
        const char* text;
    };
    // Rounding up the seconds does not carry, so 59.5 seconds reads 60s and not 1m0s. Formats
    // without a day part count days as hours: two days and one hour are 49h. Only the form without
    // redundancy skips zero units, which leaves an empty text for an empty span. Leading zeros
    // appear from minutes upwards, so three seconds alone stay 3s. Away time shows seconds only
    // when nothing larger is left.
    const Case cases[] = {
        {F::GetShortFormattedFriendlyTime, TimeSpan(25, 10, 0), "25h"},
        {F::GetShortFormattedFriendlyTime, TimeSpan(), "0s"},
        {F::GetShortFormattedFriendlyTime, TimeSpan(0, 0, 42), "42s"},
        {F::GetFormattedFriendlyTime, TimeSpan::FromSeconds(59.5), "60s"},
        {F::GetFormattedFriendlyTime, TimeSpan::FromSeconds(120.1), "2m1s"},
        {F::GetFormattedFriendlyTime, TimeSpan(), "0s"},
        {F::GetFormattedFriendlyTime, TimeSpan(1, 2, 0, 0, 0), "26h0m0s"},
        {F::GetFormattedFriendlyTimeWithSpacesAndLeadingZeros, TimeSpan(0, 2, 3), "02m 03s"},
        {F::GetFormattedFriendlyTimeWithSpacesAndLeadingZeros, TimeSpan(0, 0, 3), "3s"},
        {F::GetFormattedTimeWithoutRedundancy, TimeSpan(), ""},
        {F::GetFormattedTimeWithoutRedundancy, TimeSpan(2, 1, 0, 7), "49h7s"},
        {F::GetShortFormattedFriendlyTimeWithMinutes, TimeSpan(0, 7, 59), "7m"},
        {F::GetShortFormattedFriendlyTimeWithDaysAndHours, TimeSpan(3, 4, 5, 6), "3d4h"},
        {F::GetMediumFormattedFriendlyTime, TimeSpan::FromSeconds(125.5), "2m6s"},
        {F::GetMediumFormattedFriendlyTime, TimeSpan(1, 0, 1, 0), "24h1m"},
        {F::GetFormattedAwayTime, TimeSpan(2, 3, 4, 5), "2D : 3H : 4M"},
        {F::GetFormattedAwayTime, TimeSpan(0, 4, 5), "4M"},
        {F::GetFormattedAwayTime, TimeSpan::FromSeconds(4.5), "5S"},
        {F::GetFormattedDigitalTime, TimeSpan(1, 5, 30, 0), "01.05:30:00.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.format(c.span), c.text);
    }
}

}  // namespace formatting_utilities_test
