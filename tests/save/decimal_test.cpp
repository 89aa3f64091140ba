/*
 * Checks how a Decimal is built from doubles, floats, integers, raw parts and text, and how it
 * converts back, compares and hashes. Results are mostly judged by their text, because it shows
 * the digits, the sign and the number of decimals together, where a comparison by value would miss
 * a changed scale. Parse also supplies the inputs for the conversion, comparison and hash tests,
 * so a fault in it can show up in several of them at once. The tests share constants but no
 * changing state and can run in any order.
 */
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "core/SystemExceptions.h"
#include "engine/Format.h"
#include "save/records/Decimal.h"

namespace decimal_test {

using Moorfield::GenericStore::Decimal;

namespace {

// This is 2^96 - 1, the largest whole number that fits the 96 bits of digits. One more, ending in
// 336, is the smallest whole number that overflows.
constexpr const char* kMax = "79228162514264337593543950335";
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Double and float cases: the value and the text it converts to, or nullopt
// for an overflow.
struct DoubleCase {
    double value;
    std::optional<std::string> text;
};
struct FloatCase {
    float value;
    std::optional<std::string> text;
};

}  // namespace

// Conversion rounds to 15 significant digits first and then drops the zeros after the point.
// 123456789012345678 keeps 123456789012346 and fills the last three places with zeros, while 0.1 +
// 0.2 loses its stray tail and becomes 0.3. Negative zero comes out without its sign.
TEST(DecimalFromDouble, KeepsFifteenDigitsAndDropsTrailingZeros) {
    const DoubleCase cases[] = {
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},  // 0.30000000000000004 beyond the 15 digits
        {1.0 / 3, "0.333333333333333"},
        {-2.0 / 3, "-0.666666666666667"},
        {1.0, "1"},
        {123000.0, "123000"},  // zeros of the whole part stay
        {0.0, "0"},
        {-0.0, "0"},
        {123.456, "123.456"},
        {-1e-5, "-0.00001"},
        {1e15, "1000000000000000"},
        {123456789012345678.0, "123456789012346000"},
        // Exactly half-way at the 16th digit: ties go to the even digit.
        {1234567890123455.0, "1234567890123460"},
        {1234567890123445.0, "1234567890123440"},
        // The scaling to 15 whole digits runs in double arithmetic and lands
        // this one on a tie (317990256595142.53 becomes .5): the original
        // runtime keeps ...142, not the ...143 of exact rounding.
        {31799.025659514253, "31799.0256595142"},
        // Small values are cut at 28 decimals rather than at 15 digits.
        {1e-28, "0.0000000000000000000000000001"},
        {2.6e-28, "0.0000000000000000000000000003"},
        {1.23456789e-20, "0.0000000000000000000123456789"},
        {1e-29, "0"},
        {4e-29, "0"},
        {std::numeric_limits<double>::denorm_min(), "0"},
        // The largest double below 2^96, and 2^96 itself (which the text of
        // the decimal maximum reads as).
        {std::nextafter(0x1p96, 0.0), "79228162514264300000000000000"},
        {7.9e28, "79000000000000000000000000000"},
        {7.9228162514264337593543950335e28, std::nullopt},
        {-0x1p96, std::nullopt},
        {1e29, std::nullopt},
        {std::numeric_limits<double>::max(), std::nullopt},
        {kNaN, std::nullopt},
        {kInf, std::nullopt},
        {-kInf, std::nullopt},
    };
    for (const DoubleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        if (c.text) {
            EXPECT_EQ(Decimal::FromDouble(c.value).ToString(), *c.text);
        } else {
            // Caught by hand instead of with EXPECT_THROW so that the message can be compared too.
            // NaN and the infinities must give the same exception as a value that is too large.
            try {
                Decimal::FromDouble(c.value);
                ADD_FAILURE() << "no overflow";
            } catch (const Engine::OverflowException& e) {
                EXPECT_STREQ(e.what(), "Value was either too large or too small for a Decimal.");
            }
        }
    }
}

// Looks at the stored form instead of the text: -0.25 is the digits 25 with two decimals and a
// separate sign. 1e20 has no decimals, so its scale is 0 and its zeros are part of the digits.
TEST(DecimalFromDouble, ScaleIsTheDigitsKept) {
    const Decimal d = Decimal::FromDouble(-0.25);
    EXPECT_TRUE(d.negative());
    EXPECT_EQ(d.scale(), 2);
    EXPECT_EQ(d.lo(), 25u);
    EXPECT_EQ(Decimal::FromDouble(1e20).scale(), 0);
}

TEST(DecimalFromSingle, KeepsSevenDigits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 16777216 has eight digits, so it is rounded to 1677722 and padded to 16777220. The largest
    // float below 2^96 is about 7.92281578e28; seven digits round it up to 7.922816e28, which is
    // still below the maximum and so must not overflow.
    const FloatCase cases[] = {
        {0.1f, "0.1"},
        {1.0f / 3, "0.3333333"},
        {3.14159265f, "3.141593"},
        {-1.5f, "-1.5"},
        {1000.0f, "1000"},
        {16777216.0f, "16777220"},
        {1e-28f, "0.0000000000000000000000000001"},
        {1e-29f, "0"},
        {std::nextafter(0x1p96f, 0.0f), "79228160000000000000000000000"},
        {0x1p96f, std::nullopt},
        {std::numeric_limits<float>::max(), std::nullopt},
        {nan, std::nullopt},
        {-std::numeric_limits<float>::infinity(), std::nullopt},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        if (c.text)
            EXPECT_EQ(Decimal::FromSingle(c.value).ToString(), *c.text);
        else
            EXPECT_THROW(Decimal::FromSingle(c.value), Engine::OverflowException);
    }
}

TEST(DecimalToDouble, IsTheNearestDoubleToTheDigits) {
    // strtod/strtof of the same text are correctly rounded: they are the
    // reference. Long mantissas with a scale are where a divide in double
    // arithmetic would round twice.
    const char* const texts[] = {
        "0",
        "0.1",
        "-0.3",
        "1.50",
        "123456789.987654321",
        "0.0000000000000000000000000001",
        kMax,
        "-7.9228162514264337593543950335",
        "1.2345678901234567890123456789",
        "9007199254740993",  // half-way between two doubles
        "0.9999999999999999999999999999",
        "16777217",
        "0.1000000000000000055511151231",
        "33554431.000000000000000001",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const Decimal d = Decimal::Parse(text);
        // Compared exactly and not within a tolerance, since a result one step off is the error
        // looked for. 9007199254740993 is 2^53 + 1 and lies midway between two doubles, so it has
        // to become the even neighbour, 9007199254740992.
        EXPECT_EQ(d.ToDouble(), std::strtod(text, nullptr));
        EXPECT_EQ(d.ToSingle(), std::strtof(text, nullptr));
    }
    // Values that need no more than 15 digits return unchanged. One third needs more, so it comes
    // back as the double nearest to 0.333333333333333 and differs from the value put in.
    for (double value : {0.1, 123.456, -1e-20, 1.0 / 3, 6.02214076e23, -7.9e28}) {
        SCOPED_TRACE(value);
        const double back = Decimal::FromDouble(value).ToDouble();
        if (value == 1.0 / 3)
            EXPECT_EQ(back, 0.333333333333333);
        else
            EXPECT_EQ(back, value);
    }
}

TEST(DecimalToInteger, RoundsHalfToEvenAndChecksTheRange) {
    // An empty optional means that the conversion to that type must throw an overflow.
    struct Case {
        const char* text;
        std::optional<int64_t> int64;
        std::optional<uint64_t> uint64;
    };
    const int64_t min64 = std::numeric_limits<int64_t>::min();
    const int64_t max64 = std::numeric_limits<int64_t>::max();
    const uint64_t maxU64 = std::numeric_limits<uint64_t>::max();
    // Rounding comes first and the range is judged on the result. 9223372036854775807.5 is a tie
    // that moves to the even ...808, one too many for int64 but fine for uint64.
    // -9223372036854775808.5 is a tie that stays on the even ...808 and so still fits int64.
    const Case cases[] = {
        {"0", 0, 0u},
        {"2.5", 2, 2u},
        {"3.5", 4, 4u},
        {"-2.5", -2, std::nullopt},
        {"-3.5", -4, std::nullopt},
        {"2.4999999999999999999999999999", 2, 2u},
        {"2.5000000000000000000000000001", 3, 3u},
        {"0.0000000000000000000000000001", 0, 0u},
        {"-0.5", 0, 0u},  // rounds to zero before the sign matters
        {"-0.6", -1, std::nullopt},
        {"9223372036854775807.4", max64, uint64_t(max64)},
        {"9223372036854775807.5", std::nullopt, uint64_t(max64) + 1},
        {"-9223372036854775808.5", min64, std::nullopt},
        {"-9223372036854775808.6", std::nullopt, std::nullopt},
        {"18446744073709551614.5", std::nullopt, maxU64 - 1},
        {"18446744073709551615.4", std::nullopt, maxU64},
        {"18446744073709551615.5", std::nullopt, std::nullopt},
        {kMax, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Decimal d = Decimal::Parse(c.text);
        if (c.int64)
            EXPECT_EQ(d.ToInt64(), *c.int64);
        else
            EXPECT_THROW(d.ToInt64(), Engine::OverflowException);
        if (c.uint64)
            EXPECT_EQ(d.ToUInt64(), *c.uint64);
        else
            EXPECT_THROW(d.ToUInt64(), Engine::OverflowException);
    }
}

TEST(DecimalToInteger, WholeNumbersGoBothWays) {
    for (int64_t v :
         {int64_t(0), int64_t(-1), std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()})
        EXPECT_EQ(Decimal::FromInt64(v).ToInt64(), v);
    // The smallest int64 has no positive counterpart in that type, so its magnitude cannot be
    // found by negating it as an int64. This text shows that all its digits survive.
    EXPECT_EQ(Decimal::FromInt64(std::numeric_limits<int64_t>::min()).ToString(), "-9223372036854775808");
    EXPECT_EQ(Decimal::FromUInt64(std::numeric_limits<uint64_t>::max()).ToString(), "18446744073709551615");
    EXPECT_EQ(Decimal::FromUInt64(std::numeric_limits<uint64_t>::max()).ToUInt64(),
              std::numeric_limits<uint64_t>::max());
}

// The arguments are the low, middle and high 32 bits, the sign and the scale. A 1 in the middle
// word is 2^32, or 4294967296. A 1 in the high word is 2^64, and with a scale of 2 it reads
// 184467440737095516.16. Scales run up to 28, and 29 is refused.
TEST(DecimalParts, ScaleIsCheckedAndPartsPlaceTheBits) {
    EXPECT_THROW(Decimal::FromParts(1, 0, 0, false, 29), Moorfield::Core::ArgumentOutOfRangeException);
    EXPECT_EQ(Decimal::FromParts(1, 0, 0, false, 28).ToString(), "0.0000000000000000000000000001");
    EXPECT_EQ(Decimal::FromParts(0, 1, 0, true, 0).ToString(), "-4294967296");
    EXPECT_EQ(Decimal::FromParts(0, 0, 1, false, 2).ToString(), "184467440737095516.16");
    // Zero is written without a sign even when the sign is set, yet it keeps its three decimals.
    EXPECT_EQ(Decimal::FromParts(0, 0, 0, true, 3).ToString(), "0.000");

    const Decimal max = Decimal::Parse(kMax);
    EXPECT_EQ(max.lo(), 0xFFFFFFFFu);
    EXPECT_EQ(max.mid(), 0xFFFFFFFFu);
    EXPECT_EQ(max.hi(), 0xFFFFFFFFu);
    EXPECT_EQ(Decimal::MaxValue().ToString(), kMax);
    EXPECT_EQ(Decimal::MinValue().ToString(), std::string("-") + kMax);
    EXPECT_TRUE(Decimal().IsZero());
    // Neither a sign nor a scale makes zero anything else, while the smallest step, 1 at 28
    // decimals, is not zero.
    EXPECT_TRUE(Decimal::Parse("-0.000").IsZero());
    EXPECT_FALSE(Decimal::Parse("0.0000000000000000000000000001").IsZero());
}

// Unlike a conversion from double, parsing keeps trailing zeros: 1.50 stays 1.50 because the scale
// is part of what was written.
TEST(DecimalParse, WritesBackAsRead) {
    const char* const texts[] = {"0",
                                 "1.50",
                                 "-0.001",
                                 "0.00",
                                 kMax,
                                 "-79228162514264337593543950335",
                                 "7.9228162514264337593543950335",
                                 "0.0000000000000000000000000001",
                                 "123456789.987654321",
                                 "10000000000000000000000000000"};
    for (const char* text : texts)
        EXPECT_EQ(Decimal::Parse(text).ToString(), text);
}

TEST(DecimalParse, AcceptsTheNumberForms) {
    // As many zeros as the largest scale allows, used to spell out results at the limit of 28
    // decimals.
    const std::string zeros28(28, '0');
    // The exponent is applied before digits are given up: the maximum followed by a 0 and e-1 has
    // 30 digits as written but is the maximum again. Rounding 7.92281625142643375935439503355 to
    // 28 decimals would need digits ending in 336, one above the maximum, so another decimal goes
    // and the result ends in 5034.
    const struct {
        std::string text;
        std::string written;
    } cases[] = {
        {"  +12.30  ", "12.30"},
        {"\t\n7\r\v\f", "7"},
        {"-0", "0"},
        {"-0.00", "0.00"},
        {"0001.10", "1.10"},
        {".5", "0.5"},
        {"5.", "5"},
        {"1,234,567.5", "1234567.5"},
        {"1,2,,3,", "123"},  // groups are not counted, as the original runtime reads them
        {"1e3", "1000"},
        {"1.5E-3", "0.0015"},
        {"1.e+2", "100"},
        {"25e-1", "2.5"},
        {"0e10", "0"},
        {"0e-50", "0." + zeros28},
        {"1e28", "1" + zeros28},
        {"1e-28", "0." + zeros28.substr(1) + "1"},
        // Past 28 decimals, half to even, a non-zero tail breaking the tie.
        {"0.12345678901234567890123456785", "0.1234567890123456789012345678"},
        {"0.12345678901234567890123456775", "0.1234567890123456789012345678"},
        {"0.123456789012345678901234567850001", "0.1234567890123456789012345679"},
        {"0.12345678901234567890123456784999", "0.1234567890123456789012345678"},
        {"5e-29", "0." + zeros28},
        {"6e-29", "0." + zeros28.substr(1) + "1"},
        {"1e-40", "0." + zeros28},
        {"1." + std::string(100, '0'), "1." + zeros28},
        {"0." + std::string(1000, '0') + "1", "0." + zeros28},
        // Past 96 bits, fewer decimals are kept.
        {"7.92281625142643375935439503354", "7.9228162514264337593543950335"},
        {"7.92281625142643375935439503355", "7.922816251426433759354395034"},
        {"12345678901234567890123456789.5", "12345678901234567890123456790"},
        {std::string(kMax) + ".4999", kMax},
        {std::string(kMax) + "0e-1", kMax},
        {"0." + zeros28 + kMax + "e57", kMax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Compared as text, so a value that is right but has the wrong number of decimals fails
        // too.
        EXPECT_EQ(Decimal::Parse(c.text).ToString(), c.written);
    }
}

TEST(DecimalParse, RejectsOtherText) {
    // A comma is refused before the first digit or after the point, although it may stand anywhere
    // among the whole digits. The no-break space is a literal of its own because the hex escape
    // would otherwise take in the 1 that follows. The last entry gives its length so that the zero
    // byte stays in the string.
    const std::string rejected[] = {
        "",
        "   ",
        "+",
        "-",
        ".",
        "+.",
        "1.2.3",
        "1e",
        "1e+",
        "e5",
        ",1",
        "1.5,0",
        "1 2",
        "--1",
        "+-1",
        "- 1",
        "1-",
        "(1)",
        "0x10",
        "abc",
        "NaN",
        "Infinity",
        "1e5.5",
        "1e 5",
        "\xC2\xA0"
        "1",
        std::string("1\0", 2),
    };
    for (const std::string& text : rejected) {
        SCOPED_TRACE(text);
        try {
            Decimal::Parse(text);
            ADD_FAILURE() << "accepted";
        } catch (const Engine::FormatException& e) {
            EXPECT_STREQ(e.what(), "Input string was not in a correct format.");
        }
    }
    // These are well formed, so they must fail as overflows and not as bad format. The maximum
    // with .5 is a tie that rounds up to the even ...336 and no longer fits, where .4999 was
    // accepted above. The huge exponent does not fit a 64-bit integer, so it must not wrap round
    // to a small one.
    const std::string tooLarge[] = {
        "79228162514264337593543950336",
        "-79228162514264337593543950336",
        std::string(kMax) + ".5",
        "1e29",
        "100000000000000000000000000000",
        "1e9999999999999999999999999",
        "0.1e31",
    };
    for (const std::string& text : tooLarge)
        EXPECT_THROW(Decimal::Parse(text), Engine::OverflowException) << text;
}

TEST(DecimalParse, AnyTextParsesOrFailsCleanlyAndWritesBackTheSameValue) {
    // Short strings over the characters the reader treats specially; under
    // the sanitizers this also shows no input reaches undefined behaviour.
    const std::string alphabet("0123456789000999.,eE+- \t5x\0", 27);
    // A fixed seed, and plain remainders instead of a library distribution, give the same strings
    // on every platform, so a failing text can be found again.
    std::mt19937 random(20240611);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Lengths run from 0 to 39, so empty text is among the inputs, as are numbers with more
        // digits than a Decimal holds.
        const size_t length = random() % 40;
        for (size_t i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        Decimal d;
        try {
            d = Decimal::Parse(text);
        } catch (const Engine::FormatException&) {
            continue;
        } catch (const Engine::OverflowException&) {
            continue;
        }
        // The written text has to parse again without an exception. Equal text shows that the
        // scale was kept, and the comparison after it checks the value.
        const Decimal back = Decimal::Parse(d.ToString());
        ASSERT_EQ(back.ToString(), d.ToString()) << text;
        ASSERT_TRUE(back == d) << text;
    }
}

TEST(DecimalCompare, OrdersByValueAcrossScales) {
    // Where the scales differ, the digits must be brought to a common scale. 34028236693 scaled up
    // by 10^28 is just above 2^128; cut to 128 bits it would be about 9.06e27, less than the other
    // side's 7.92e28, and the order would come out reversed.
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"1.0", "1.00", 0},
        {"-0", "0", 0},
        {"0.00", "-0", 0},
        {"-2.50", "-2.5", 0},
        {"10", "10.0000000000000000000000000", 0},
        {"1.5", "1.49", 1},
        {"-1.5", "-1.49", -1},
        {"2", "10", -1},
        {"-2", "1", -1},
        // The scaled-up side passes 96 bits, and (here) 128.
        {kMax, "7.9228162514264337593543950335", 1},
        {"34028236693", "7.9228162514264337593543950335", 1},
        {"-79228162514264337593543950335", "-7.9228162514264337593543950335", -1},
        {"0.0000000000000000000000000001", "0", 1},
        {"-0.0000000000000000000000000001", "0", -1},
        {"7.9228162514264337593543950335", "7.922816251426433759354395034", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        const Decimal a = Decimal::Parse(c.a);
        const Decimal b = Decimal::Parse(c.b);
        EXPECT_EQ(Decimal::Compare(a, b), c.order);
        // Swapping the sides must exactly reverse the result, which also runs each case with the
        // larger scale on the other side.
        EXPECT_EQ(Decimal::Compare(b, a), -c.order);
        EXPECT_EQ(a == b, c.order == 0);
        EXPECT_EQ(a != b, c.order != 0);
        EXPECT_EQ(a < b, c.order < 0);
        EXPECT_EQ(a <= b, c.order <= 0);
        EXPECT_EQ(a > b, c.order > 0);
        EXPECT_EQ(a >= b, c.order >= 0);
        // Equal values must hash alike or they would be lost in hashed containers. Unequal ones
        // are not held to different hashes here, since collisions are allowed in general.
        if (c.order == 0) {
            EXPECT_EQ(a.Hash(), b.Hash());
        }
    }
}

// 1 and 1.0000 are stored with different digits, 1 and 10000, and still have to agree, so the hash
// cannot simply be taken from the stored parts. The same goes for a zero with a sign and 28
// decimals.
TEST(DecimalHash, EqualValuesHashAlikeAndOthersApart) {
    EXPECT_EQ(std::hash<Decimal>()(Decimal::Parse("1")), Decimal::Parse("1.0000").Hash());
    EXPECT_EQ(Decimal::FromParts(0, 0, 0, true, 28).Hash(), Decimal().Hash());
    // Several of these differ in one part alone: 1 and -1 in the sign, 1 and 0.1 in the scale, and
    // 1, 4294967296 and 18446744073709551616 in which word holds the single bit. A hash that left
    // one of these parts out would give two of them the same result.
    const char* const distinct[] = {"1", "-1", "0.1", "10", "0", "4294967296", "18446744073709551616", kMax};
    for (const char* a : distinct) {
        for (const char* b : distinct) {
            if (a != b) {
                EXPECT_NE(Decimal::Parse(a).Hash(), Decimal::Parse(b).Hash()) << a << " " << b;
            }
        }
    }
}

}  // namespace decimal_test
