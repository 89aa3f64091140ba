/*
 * Checks the readers that turn a saved property of any form into a usable number or date, and the
 * addition that keeps a count in range. The tables put raw values into a record, and each reader
 * gets the key, a default and a label. Values that cannot be used give the default, while whole
 * numbers that are merely too large or too small go to the nearest limit. Reading an amount or a
 * count can change the record, because the repaired value is stored back.
 */
#include "player/records/SavedValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/testing/LogCapture.h"

namespace saved_values_test {

namespace {

using Moorfield::GenericStore::GSObject;
using Moorfield::GenericStore::PropertyValue;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

struct AmountCase {
    const char* name;
    PropertyValue stored;
    double expected;
    bool logged;
};

TEST(PlayerSavedValues, AmountsThatAreNotFiniteOrNegativeReadAsTheDefaultAndAreLogged) {
    // The default 3.0 differs from the stored values, so a fallback cannot be taken for a plain
    // read. A negative amount gives the default and not 0, and text that spells a non-finite
    // number is refused like the number itself.
    const AmountCase cases[] = {
        {"plain", PropertyValue(12.5), 12.5, false},
        {"integer", PropertyValue(int64_t(7)), 7.0, false},
        {"NaN", PropertyValue(std::nan("")), 3.0, true},
        {"infinity", PropertyValue(kInf), 3.0, true},
        {"negative infinity", PropertyValue(-kInf), 3.0, true},
        {"negative", PropertyValue(-1.0), 3.0, true},
        {"non-finite text", PropertyValue(std::string("Infinity")), 3.0, true},
        {"no number", PropertyValue(std::string("lots")), 3.0, true},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::LogCapture log;
        GSObject record;
        // Writes into the record's data directly, so the value has exactly the form a load could
        // leave there.
        record.data().Set("cash", c.stored);
        EXPECT_EQ(PlayerSavedValues::ReadAmount(record, "cash", 3.0, "Test"), c.expected);
        EXPECT_EQ(log.Count(Engine::LogType::Error) > 0, c.logged);
        // A repaired value is written back: the next read is clean.
        log.Clear();
        EXPECT_EQ(PlayerSavedValues::ReadAmount(record, "cash", 3.0, "Test"), c.expected);
        EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
    }
}

TEST(PlayerSavedValues, AMissingAmountStoresTheDefault) {
    GSObject record;
    EXPECT_EQ(PlayerSavedValues::ReadAmount(record, "cash", 2.0, "Test"), 2.0);
    // Reading a missing key has a side effect: the default is now in the record.
    EXPECT_EQ(record.GetProperty<double>("cash"), 2.0);
}

struct CountCase {
    const char* name;
    PropertyValue stored;
    int32_t expected;
};

TEST(PlayerSavedValues, CountsStayWithinZeroAndTheIntRange) {
    // Numbers with a place on the scale are clamped: -4 gives 0 and 1e300 the largest int32. NaN
    // and plain text have no nearest limit and give the default 9. The low 32 bits of 1 << 40 are
    // all zero, so a plain cast would give 0 where the largest value is expected.
    const CountCase cases[] = {
        {"plain", PropertyValue(int64_t(5)), 5},
        {"negative", PropertyValue(int64_t(-4)), 0},
        {"beyond int32", PropertyValue(int64_t(1) << 40), kIntMax},
        {"huge real", PropertyValue(1e300), kIntMax},
        {"NaN", PropertyValue(std::nan("")), 9},
        {"no number", PropertyValue(std::string("x")), 9},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::LogCapture log;
        GSObject record;
        record.data().Set("count", c.stored);
        EXPECT_EQ(PlayerSavedValues::ReadCount(record, "count", 9, "Test"), c.expected);
        // The stored value must agree with the returned one, also where it was clamped.
        EXPECT_EQ(record.GetProperty<int32_t>("count"), c.expected);
    }
}

TEST(PlayerSavedValues, IntsKeepTheirSignButNotAWrap) {
    GSObject record;
    record.data().Set("index", PropertyValue(int64_t(-1)));
    EXPECT_EQ(PlayerSavedValues::ReadInt(record, "index", 0, "Test"), -1);
    record.data().Set("index", PropertyValue(-1e20));
    // -1e20 lies far below the int32 range and stops at its lower end; the default 0 is not used
    // for it.
    EXPECT_EQ(PlayerSavedValues::ReadInt(record, "index", 0, "Test"), std::numeric_limits<int32_t>::min());
}

struct DateCase {
    const char* name;
    PropertyValue stored;
    Engine::DateTime expected;
    bool logged;
};

TEST(PlayerSavedValues, DatesThatDoNotConvertFallBackToTheDefaultLogged) {
    const Engine::DateTime when(2026, 5, 6, 7, 8, 9, Engine::DateTimeKind::Utc);
    const Engine::DateTime fallback = Engine::DateTime::MinValue();
    // The number 12 is a valid value, but it is not read as a date. A list falls back in the same
    // way.
    const DateCase cases[] = {
        {"date", PropertyValue(when), when, false},
        {"garbage text", PropertyValue(std::string("not a date")), fallback, true},
        {"number", PropertyValue(int64_t(12)), fallback, true},
        {"list", PropertyValue(std::make_shared<Moorfield::GenericStore::PropertyList>()), fallback, true},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::LogCapture log;
        GSObject record;
        record.data().Set("when", c.stored);
        EXPECT_EQ(PlayerSavedValues::ReadDate(record, "when", fallback, "Test"), c.expected);
        EXPECT_EQ(log.Count(Engine::LogType::Error) > 0, c.logged);
    }
}

TEST(PlayerSavedValues, AddingSaturatesInsteadOfWrapping) {
    struct Case {
        int32_t count;
        int64_t amount;
        int32_t expected;
    };
    // 3 - 5 is -2 and stops at 0. In the third case the sum is too large even for int64_t, so
    // adding first and clamping afterwards would overflow. The smallest int64_t cannot be negated,
    // so turning the last case into a subtraction would overflow as well.
    const Case cases[] = {
        {1, 2, 3},
        {kIntMax, 1, kIntMax},
        {kIntMax - 1, std::numeric_limits<int64_t>::max(), kIntMax},
        {3, -5, 0},
        {0, std::numeric_limits<int64_t>::min(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerSavedValues::SaturatingAdd(c.count, c.amount), c.expected)
            << c.count << " + " << c.amount;
}

}  // namespace

}  // namespace saved_values_test
