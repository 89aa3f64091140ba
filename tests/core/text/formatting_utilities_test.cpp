#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "core/text/FormattingUtilities.h"
#include "data/records/CoreConfigurationData.h"
#include "engine/Fields.h"
#include "engine/Json.h"
#include "support/StandardDenominations.h"

using Engine::TimeSpan;
using F = FormattingUtilities;

TEST(FormattingUtilitiesTest, FormatDoublesTable) {
    Testing::StandardDenominations denominations;
    struct Case {
        double amount;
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
        {1.1, false, true, 2, true, true, "1.11"},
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
    EXPECT_THROW(F::GetFormattedNumber(std::nan(""), true), F::NumberFormatterException);
    try {
        F::FormatDoubles(std::numeric_limits<double>::infinity(), true);
    } catch (const F::NumberFormatterException& e) {
        EXPECT_STREQ(e.what(), "Failed to format double, value Infinity is invalid");
    }
}

TEST(FormattingUtilitiesTest, SymbolNeedsTheConfiguration) {
    EXPECT_THROW(F::FormatDoubles(12345, true), std::logic_error);
    EXPECT_EQ(F::FormatDoubles(9999, true), "9999");
    EXPECT_EQ(F::FormatDoubles(12345, true, false), "12.34");
    Testing::StandardDenominations denominations;
    EXPECT_EQ(F::GetSymbol(10000, true), "K");
    F::SetDenominations(nullptr);
    EXPECT_THROW(F::GetSymbol(10000, true), std::logic_error);
}

// The configuration handed over is the one read, live: a change to it shows at once.
TEST(FormattingUtilitiesTest, TheSymbolsAreThoseOfTheConfigurationHandedOver) {
    CoreConfigurationData::RegisterTypes();
    auto configuration = std::make_shared<CoreConfigurationData>();
    Engine::Fields::Overwrite(
        *configuration,
        Engine::Json{{"_denominations",
                      {{{"_shortForm", {{"_text", ""}}}, {"_longForm", {{"_text", ""}}}},
                       {{"_shortForm", {{"_text", "k"}}}, {"_longForm", {{"_text", "kilo"}}}}}}});
    F::SetDenominations(configuration);
    EXPECT_EQ(F::FormatDoubles(12345, true), "12.34k");
    EXPECT_EQ(F::FormatDoubles(12345, true, true, 2, false), "12.34 kilo");
    EXPECT_EQ(F::GetSymbol(1e6, true), "??") << "beyond the configured denominations";
    F::SetDenominations(nullptr);
    EXPECT_THROW(F::GetSymbol(10000, true), std::logic_error);
}

TEST(FormattingUtilitiesTest, SymbolsMultipliersAndSmallNumbers) {
    Testing::StandardDenominations denominations;
    EXPECT_EQ(F::GetSymbol(9999, true), "");
    EXPECT_EQ(F::GetSymbol(10000, true), "K");
    EXPECT_EQ(F::GetSymbol(999500, false), "Million");  // divides while above 999: 999.5 counts once more
    EXPECT_EQ(F::GetSymbol(1000000, true), "M");
    struct Case {
        double amount;
        const char* text;
    };
    const Case multipliers[] = {
        {20000, "20.00K"}, {2.5, "2.5"}, {1.999, "1.99"}, {15.25, "15.2"},
        {150.7, "150"},    {-2.5, "-2"}, {3, "3"},        {12345678, "12.34M"},
    };
    for (const Case& c : multipliers) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(F::GetFormattedMultiplier(c.amount), c.text);
    }
    EXPECT_EQ(F::GetFormattedMultiplier(2.75, true), "2");
    EXPECT_EQ(F::FloorToDecimalPlaces(1234.5678, 2), "1,234.56");
    EXPECT_EQ(F::FloorToDecimalPlaces(-1.999, 1), "-1.9");
    EXPECT_EQ(F::FloorToDecimalPlaces(5, 0), "5");
    EXPECT_EQ(F::ShortenDouble(12345, 1, true), 12.3);
    EXPECT_EQ(F::ShortenDouble(12345, 1), 12.4);
    EXPECT_EQ(F::GetFormattedCurrencyString(1234.5, "USD"), "USD 1,234.50");
    EXPECT_EQ(F::BytesToMegabytes(123456789), "123.46");
    EXPECT_EQ(F::BytesToMegabytes(1234567890123), "1,234,568.00");
    EXPECT_EQ(F::GetFormattedNumber(12345.2, true), "12.34K");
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
        std::string (*format)(TimeSpan);
        const char* text;
    };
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
