/*
 * Checks the text numbers get under a format string and the numbers read back from text. FormatArg
 * holds one value and ToString applies one specifier to it; Format applies the same specifiers to
 * the numbered items of a longer string; the Parse functions go the other way. Most tests are
 * tables of input and expected result. Two tie code paths together instead: text written with "R"
 * must parse back to the same double, and the default format must agree with "G15".
 */
#include <gtest/gtest.h>
#include <cmath>
#include <random>

#include <cmath>
#include <limits>

#include "engine/Format.h"

namespace format_number_test {

using Engine::Format;
using Engine::FormatArg;

namespace {

// The value keeps the type it was given, and the type matters: a double shows up to 15 digits by
// default and a float up to 7, so 0.1f gives 0.1 and not the digits of its nearest double.
struct Case {
    FormatArg value;
    const char* format;
    const char* expected;
};

}  // namespace

TEST(FormatNumberTest, DoubleTable) {
    // 2.675 is stored slightly below its written value; rounding to 15 digits first restores
    // 2.675, which then goes up to 2.68. A value that rounds to zero loses its minus sign, as -0.4
    // does under "F0". The trailing comma in "#,##0," divides by a thousand, so 1234567 becomes
    // 1,235. The float literal 16777217 is already 16777216 when stored, which "R" shows.
    const Case cases[] = {
        {1.5, "", "1.5"},
        {0.1, "", "0.1"},
        {1.0 / 3.0, "", "0.333333333333333"},
        {123456789012345678.0, "", "1.23456789012346E+17"},
        {1e15, "", "1E+15"},
        {123456789012345.0, "", "123456789012345"},
        {0.0001, "", "0.0001"},
        {0.00001, "", "1E-05"},
        {-0.0, "", "0"},
        {12.34, "G", "12.34"},
        {12.3456, "G3", "12.3"},
        {0.1, "G17", "0.10000000000000001"},
        {12.5, ".00", "12.50"},
        {0.5, ".00", ".50"},
        {-12.5, "#.0", "-12.5"},
        {1234.5, "N0", "1,235"},
        {1234.5, "N2", "1,234.50"},
        {-1234567.891, "N2", "-1,234,567.89"},
        {2.675, "N2", "2.68"},  // 15 digits first, then half away from zero
        {0.5, "F0", "1"},
        {1.5, "F0", "2"},
        {2.5, "F0", "3"},
        {-2.5, "F0", "-3"},
        {-0.4, "F0", "0"},
        {3.14159, "F", "3.14"},
        {999.999, "N", "1,000.00"},
        {4.0, "#0", "4"},
        {0.0, "#0", "0"},
        {12.6, "#0", "13"},
        {4.0, "00", "04"},
        {123.0, "00", "123"},
        {7.0, "000", "007"},
        {1234567.0, "#,##0", "1,234,567"},
        {1234567.0, "#,##0,", "1,235"},
        {0.256, "0.0%", "25.6%"},
        {1.5, "0.00", "1.50"},
        {1.5, "#.##", "1.5"},
        {1.0, "#.##", "1"},
        {-5.0, "0;(0)", "(5)"},
        {0.0, "0;(0);zero", "zero"},
        {5.0, "'n='0", "n=5"},
        {1234.5678, "E2", "1.23E+003"},
        {0.1234, "P1", "12.3 %"},
        {1234.5, "C", "$1,234.50"},
        {-5.0, "C", "($5.00)"},
        {0.1, "R", "0.1"},
        {0.1 + 0.2, "R", "0.30000000000000004"},
        {std::nan(""), "N2", "NaN"},
        {std::numeric_limits<double>::infinity(), "", "Infinity"},
        {-std::numeric_limits<double>::infinity(), "F0", "-Infinity"},
        {0.1f, "", "0.1"},
        {16777217.0f, "", "1.677722E+07"},
        {58.333332f, "", "58.33333"},
        {0.1f, "R", "0.1"},
        {16777217.0f, "R", "16777216"},
        {3.14159274f, "R", "3.14159274"},
        {1.00000012f, "R", "1.00000012"},
    };
    for (const Case& c : cases) {
        // Formats recur within the table, so the expected text is traced as well to single out the
        // row.
        SCOPED_TRACE(c.format);
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.value.ToString(c.format), c.expected);
    }
}

TEST(FormatNumberTest, IntegerTable) {
    // INT64_MIN has no positive counterpart in int64_t, so its digits cannot be had by simply
    // negating it. Padding counts digits and not the sign: -5 under "00" is -05. "G3" turns to an
    // exponent because 12345 has more than three digits.
    const Case cases[] = {
        {int64_t(0), "", "0"},
        {int64_t(-42), "", "-42"},
        {INT64_MIN, "", "-9223372036854775808"},
        {UINT64_MAX, "", "18446744073709551615"},
        {1234567, "N0", "1,234,567"},
        {1234567, "N2", "1,234,567.00"},
        {-1234, "N0", "-1,234"},
        {5, "F0", "5"},
        {5, "F2", "5.00"},
        {5, "#0", "5"},
        {0, "#0", "0"},
        {5, "00", "05"},
        {5, "000", "005"},
        {1234, "000", "1234"},
        {-5, "00", "-05"},
        {42, "D5", "00042"},
        {-42, "D5", "-00042"},
        {255, "X", "FF"},
        {255, "x4", "00ff"},
        {12345, "G3", "1.23E+04"},
        {12345, "G", "12345"},
        {true, "", "True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.value.ToString(c.format), c.expected);
    }
}

TEST(FormatNumberTest, BadSpecifiersThrow) {
    // "D" and "X" are for whole numbers, so the same letters that work in the integer table are
    // refused for 1.5.
    EXPECT_THROW(FormatArg(1.5).ToString("D2"), Engine::FormatException);
    EXPECT_THROW(FormatArg(1.5).ToString("X"), Engine::FormatException);
    EXPECT_THROW(FormatArg(5).ToString("Q"), Engine::FormatException);
    EXPECT_THROW(FormatArg(5).ToString("'open"), Engine::FormatException);
}

TEST(FormatNumberTest, CompositeItemsUseTheFormats) {
    EXPECT_EQ(Format("{0:N0} coins, {1:N2}%, {2:F0}h{3:#0}m{4:00}s", 1234567, 12.345, 1.0, 5, 4.0f),
              "1,234,567 coins, 12.35%, 1h5m04s");
    EXPECT_EQ(Format("{0:00}.{1:00}:{2:00}:{3:00}.{4:000}", 1, 5, 30, 0, 7), "01.05:30:00.007");
    // The format comes first and the width second: 3.25 rounds to 3.3, then three spaces fill it
    // up to six characters.
    EXPECT_EQ(Format("[{0,6:N1}]", 3.25), "[   3.3]");
    EXPECT_EQ(Format("{0}", Engine::TimeSpan(1, 2, 3)), "01:02:03");
    EXPECT_EQ(Format("{0:g}", Engine::DateTime(2026, 12, 26, 20, 5, 3)), "12/26/2026 8:05 PM");
}

TEST(ParseNumberTest, DoubleTable) {
    struct ParseCase {
        const char* text;
        double expected;
    };
    // Outer blanks are dropped and group commas accepted once a digit has come, while ",5" is
    // refused below. A value too small for a double becomes 0 without an exception.
    const ParseCase cases[] = {
        {"1.5", 1.5},    {" -2.25 ", -2.25}, {"1,234.5", 1234.5}, {"+7", 7},
        {"1e3", 1000},   {"1.5E-2", 0.015},  {".5", 0.5},         {"5.", 5},
        {"1e-400", 0.0}, {"0012", 12},       {"100", 100},        {"Infinity", INFINITY},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Engine::ParseDouble(c.text), c.expected);
    }
    EXPECT_TRUE(std::isnan(Engine::ParseDouble("NaN")));
    for (const char* bad : {"", " ", "abc", "1.2.3", ",5", "1e", "--1", "1 2", "0x10", "1,5e"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Engine::ParseDouble(bad), Engine::FormatException);
        // Starts at 9, so the zero checked below must have been written by the failed call.
        double out = 9;
        EXPECT_FALSE(Engine::TryParseDouble(bad, out));
        EXPECT_EQ(out, 0);
    }
    EXPECT_THROW(Engine::ParseDouble("1e400"), Engine::OverflowException);
}

TEST(ParseNumberTest, ExponentsPastAnyRangeOverflowOrGoToZero) {
    // Some exponents have more digits than any integer type holds, so they must not wrap round to
    // a small one. Others pass the limit only together with their digits: 0.5e309 is 5e308, above
    // the largest double of about 1.8e308.
    for (const char* big : {"1e99999999999999999999", "1e400", "-5e309", "0.5e309", "1e+400",
                            "123e99999999999999999999999999999999"}) {
        SCOPED_TRACE(big);
        EXPECT_THROW(Engine::ParseDouble(big), Engine::OverflowException);
    }
    // The 1 stands at the 701st decimal place, so the value is 1e-691 and goes to zero despite its
    // positive exponent.
    const std::string tiny = "0." + std::string(700, '0') + "1e10";
    for (const std::string& small : {std::string("1e-99999999999999999999"), tiny, std::string("-1e-400")}) {
        SCOPED_TRACE(small);
        EXPECT_EQ(Engine::ParseDouble(small), 0.0);
    }
    // An exponent past 308 is not an overflow by itself: the leading zeros bring this one down to
    // 1e307.
    EXPECT_EQ(Engine::ParseDouble("0.001e310"), 1e307);
    EXPECT_EQ(Engine::ParseDouble("0e99999999999999999999"), 0.0);
}

TEST(FormatCompositeTest, IndexAndWidthStayBelowAMillion) {
    EXPECT_EQ(Format("[{0,5}|{0,-5}]", "ab"), "[   ab|ab   ]");
    EXPECT_EQ(Format("{0,999999}", "x").size(), 999'999u);
    // Some of these would look valid if they wrapped: 4294967297 is 2^32 + 1 and would become
    // width 1, and 18446744073709551616 is 2^64 and would become index 0, which has an argument
    // here.
    for (const char* bad : {"{0,1000000}", "{0,-1000000}", "{0,2147483648}", "{0,4294967297}", "{1000000}",
                            "{18446744073709551616}", "{0,}", "{,1}"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Format(bad, "x"), Engine::FormatException);
    }
}

TEST(ParseNumberTest, RoundTripsThroughR) {
    // Ends with the smallest positive double. Exact comparison is meant, since "R" has to write as
    // many digits as it takes to get the same value back.
    for (const double v : {0.1, 1.0 / 3.0, 123456.789, -1e-300, 9007199254740993.0, 5e-324}) {
        EXPECT_EQ(Engine::ParseDouble(FormatArg(v).ToString("R")), v);
    }
}

TEST(ParseNumberTest, Integers) {
    EXPECT_EQ(Engine::ParseInt64(" -9223372036854775808 "), INT64_MIN);
    EXPECT_EQ(Engine::ParseInt64("9223372036854775807"), INT64_MAX);
    EXPECT_THROW(Engine::ParseInt64("9223372036854775808"), Engine::OverflowException);
    EXPECT_EQ(Engine::ParseInt32("+42"), 42);
    EXPECT_THROW(Engine::ParseInt32("2147483648"), Engine::OverflowException);
    // A decimal point is a format error even when the fraction is zero; overflow is kept for
    // well-formed digits that are too large.
    EXPECT_THROW(Engine::ParseInt32("4.0"), Engine::FormatException);
    EXPECT_THROW(Engine::ParseInt32("-"), Engine::FormatException);
}

// The general format takes a short cut for values written without an exponent;
// it must give the text the full digit rules give (which "G15" still takes).
TEST(FormatNumberTest, GeneralShortCutMatchesTheFullRules) {
    // The fixed seed brings a failure back on the next run.
    std::mt19937_64 random(77);
    // Reaches past both ends of the range written without an exponent, which runs from 0.0001 to
    // below 1e15, so values on either side of the short cut's limits are drawn.
    std::uniform_real_distribution<double> exponent(-7, 17);
    for (int i = 0; i < 20000; ++i) {
        const double sign = (random() & 1) ? -1 : 1;
        const double value = sign * std::pow(10.0, exponent(random)) * (1 + double(random() % 1000) / 7);
        // Tries each value with all its digits, as a whole number and with two decimals. Small
        // negative values round to -0, so signed zero is covered too.
        for (const double v : {value, std::round(value), std::round(value * 100) / 100})
            ASSERT_EQ(Engine::FormatArg(v).ToString(), Engine::FormatArg(v).ToString("G15")) << v;
    }
    // Picks the edges by hand: 1e-5 already needs an exponent, while 1e15 - 1 is the largest whole
    // number of 15 digits.
    for (const double v : {1e-5, 0.00001234, 99999999999999.9, 1e15 - 1, 0.1, 2.5, 1234.5678, -3.0})
        EXPECT_EQ(Engine::FormatArg(v).ToString(), Engine::FormatArg(v).ToString("G15")) << v;
}

}  // namespace format_number_test
