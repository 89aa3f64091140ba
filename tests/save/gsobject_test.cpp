/*
 * Checks how a record's typed reads and writes convert, default, clamp and compare the values in
 * its bag, and when they mark the store as changed. Most tests put a raw value into the bag, read
 * or write it through a typed accessor, then look at the kind left in the bag or at the fake
 * store's counters. The store is not handed to the record: a FakeGSObjectStore in scope receives
 * the marks, so tests that look at isDirty or dirtyMarks declare it before the record. Later tests
 * cover ClampNumericValue, the graph walk and reads through a KeyPlace.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/DateTimeErrors.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/testing/LogCapture.h"
#include "save/records/GSObject.h"
#include "support/FakeGSObjectStore.h"
#include "support/TestGSObjects.h"

namespace gsobject_test {

using namespace Moorfield::GenericStore;
using Moorfield::Core::ArgumentException;
using Moorfield::Core::InvalidCastException;
using Testing::FakeGSObjectStore;
using Testing::TestMood;
using Testing::TestRecord;

namespace {

// Puts a value into the bag the way a load does: without the typed accessors.
void Load(GSObject& record, const std::string& key, PropertyValue value) {
    // Setting the bag directly does not mark the store, so a test can load a value and still
    // expect isDirty to be false until an accessor changes something.
    record.data().Set(key, std::move(value));
}

}  // namespace

TEST(GSObjectProperty, MissingKeyStoresTheDefaultAndMarksOnce) {
    FakeGSObjectStore store;
    GSObject record;
    // With a default given, a read of a missing key is also a write: 5 goes into the bag as the
    // requested int32_t and the mark count goes from 0 to 1.
    EXPECT_EQ(record.GetProperty<int32_t>(5, "coins"), 5);
    EXPECT_EQ(store.dirtyMarks, 1);
    EXPECT_TRUE(std::holds_alternative<int32_t>(record.data().at("coins")));
    // The different default, 9, proves that this read takes the stored 5 and neither stores nor
    // marks again.
    EXPECT_EQ(record.GetProperty<int32_t>(9, "coins"), 5);
    EXPECT_EQ(store.dirtyMarks, 1);
}

TEST(GSObjectProperty, LoadedInt64SetAsInt32IsNoChangeButTakesTheNewKind) {
    FakeGSObjectStore store;
    GSObject record;
    Load(record, "level", int64_t(7));
    // The stored int64 7 is converted to the written type before comparing, so 7 over 7 is no
    // change. The slot is still rewritten as int32_t, which is why the kind differs afterwards
    // without a mark.
    EXPECT_FALSE(record.SetProperty(int32_t(7), "level"));
    EXPECT_FALSE(store.isDirty);
    EXPECT_TRUE(std::holds_alternative<int32_t>(record.data().at("level")));
    EXPECT_TRUE(record.SetProperty(int32_t(8), "level"));
    EXPECT_TRUE(store.isDirty);
}

TEST(GSObjectProperty, NumberConversions) {
    GSObject record;
    // 2147483648 is one above the largest int32_t. The narrow read throws instead of wrapping, and
    // it leaves the stored value intact for the int64_t read that follows.
    Load(record, "big", int64_t(2147483648LL));
    EXPECT_THROW(record.GetProperty<int32_t>("big"), Engine::OverflowException);
    EXPECT_EQ(record.GetProperty<int64_t>("big"), 2147483648LL);

    struct Case {
        double stored;
        int32_t expected;
    };
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The 2.6 case,
    // giving 3, rules out plain truncation.
    for (const Case c : {Case{2.5, 2}, Case{3.5, 4}, Case{-2.5, -2}, Case{2.6, 3}, Case{-0.4, 0}}) {
        Load(record, "real", c.stored);
        EXPECT_EQ(record.GetProperty<int32_t>("real"), c.expected) << c.stored;
    }
    Load(record, "real", std::nan(""));
    EXPECT_THROW(record.GetProperty<int32_t>("real"), Engine::OverflowException);
    // Wrapping would turn -1 into 4294967295, so a negative number read as unsigned has to throw.
    Load(record, "negative", int64_t(-1));
    EXPECT_THROW(record.GetProperty<uint32_t>("negative"), Engine::OverflowException);

    Load(record, "flag", true);
    EXPECT_EQ(record.GetProperty<int32_t>("flag"), 1);
    EXPECT_DOUBLE_EQ(record.GetProperty<double>("flag"), 1.0);
    Load(record, "whole", int64_t(3));
    EXPECT_TRUE(record.GetProperty<bool>("whole"));
    EXPECT_FLOAT_EQ(record.GetProperty<float>("whole"), 3.0f);
}

TEST(GSObjectProperty, TextConversions) {
    GSObject record;
    // Text is parsed leniently: a grouping comma is accepted in a real, surrounding spaces in an
    // integer, and capitals in a boolean. Text that cannot be parsed throws FormatException, not
    // the OverflowException used for range errors.
    Load(record, "n", std::string("1,250.5"));
    EXPECT_DOUBLE_EQ(record.GetProperty<double>("n"), 1250.5);
    Load(record, "i", std::string(" 42 "));
    EXPECT_EQ(record.GetProperty<int32_t>("i"), 42);
    Load(record, "b", std::string("TRUE"));
    EXPECT_TRUE(record.GetProperty<bool>("b"));
    Load(record, "bad", std::string("many"));
    EXPECT_THROW(record.GetProperty<int32_t>("bad"), Engine::FormatException);
    EXPECT_THROW(record.GetProperty<bool>("bad"), Engine::FormatException);

    Load(record, "d", 2.5);
    EXPECT_EQ(record.GetProperty<std::string>("d"), "2.5");
    Load(record, "t", true);
    EXPECT_EQ(record.GetProperty<std::string>("t"), "True");
    // An enumeration turns into its member name, so the number 1 reads as "Busy" and not as "1".
    Load(record, "e", EnumValue{Moorfield::Core::TypeRegistry::Find<TestMood>(), 1});
    EXPECT_EQ(record.GetProperty<std::string>("e"), "Busy");
}

TEST(GSObjectProperty, EnumerationsAndDatesConvertOnlyToThemselves) {
    GSObject record;
    record.SetProperty(TestMood::Sleepy, "mood");
    EXPECT_EQ(record.GetProperty<TestMood>("mood"), TestMood::Sleepy);
    EXPECT_EQ(record.GetProperty<int32_t>("mood"), 2);
    // The conversion runs one way. Sleepy reads out as 2, but a stored 1 does not read as a
    // TestMood, although 1 is the number of Busy.
    Load(record, "number", int64_t(1));
    EXPECT_THROW(record.GetProperty<TestMood>("number"), InvalidCastException);

    const Engine::DateTime when(2026, 3, 1, 10, 30, 0);
    record.SetProperty(when, "when");
    EXPECT_EQ(record.GetProperty<Engine::DateTime>("when").Ticks(), when.Ticks());
    // A date has a tick count, yet it is not offered as an integer; callers must read it as a
    // DateTime and ask for Ticks.
    EXPECT_THROW(record.GetProperty<int64_t>("when"), InvalidCastException);
    EXPECT_THROW(record.GetProperty<Engine::DateTime>("number"), InvalidCastException);
}

TEST(GSObjectProperty, AbsentValues) {
    FakeGSObjectStore store;
    GSObject record;
    // The key is present here and holds the absent value, which is a different state from a
    // missing key: only the missing key takes the default.
    Load(record, "child", PropertyValue());
    // A stored absent value reads as absent, not as the default, and writes nothing.
    auto fallback = std::make_shared<TestRecord>();
    EXPECT_EQ(record.GetProperty<std::shared_ptr<TestRecord>>(fallback, "child"), nullptr);
    EXPECT_EQ(record.GetProperty<std::optional<std::string>>(std::optional<std::string>("x"), "child"),
              std::nullopt);
    // An int32_t has no way to say absent, so the read throws even though a default of 1 is at
    // hand.
    EXPECT_THROW(record.GetProperty<int32_t>(1, "child"), InvalidCastException);
    EXPECT_FALSE(store.isDirty);

    int made = 0;
    // The overload taking a callable treats absent as something to fill: it calls the maker once,
    // stores the result and marks the store. The default-value overload above leaves the absent
    // value alone.
    auto created = record.GetProperty<std::shared_ptr<TestRecord>>(
        [&] {
            ++made;
            return std::make_shared<TestRecord>();
        },
        "child");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(store.isDirty);
    // Had the maker run again, this would return null; getting the earlier record back shows that
    // a present value is returned without calling it.
    EXPECT_EQ(record.GetProperty<std::shared_ptr<TestRecord>>([&] { return nullptr; }, "child"), created);

    // A plain string cannot be absent: it reads "", but writing "" over absent is a change.
    Load(record, "name", PropertyValue());
    EXPECT_EQ(record.GetProperty<std::string>(std::string("x"), "name"), "");
    EXPECT_EQ(record.GetProperty<std::string>([] { return std::string("made"); }, "name"), "made");
    // The previous read stored "made", so the key is set back to absent, and the counter is
    // cleared to count only the write below.
    Load(record, "name", PropertyValue());
    store.dirtyMarks = 0;
    EXPECT_TRUE(record.SetProperty(std::string(), "name"));
    EXPECT_EQ(store.dirtyMarks, 1);
}

TEST(GSObjectProperty, RecordsReadAsTheirOwnTypeOrABase) {
    GSObject record;
    auto child = std::make_shared<Testing::TestChildRecord>();
    record.SetProperty(child, "child");
    // Reading through a base type gives the same object, not a copy, as the pointer comparison
    // shows.
    EXPECT_EQ(record.GetProperty<std::shared_ptr<TestRecord>>("child"), child);
    EXPECT_EQ(record.GetProperty<std::shared_ptr<GSObject>>("child"), child);
    record.SetProperty(std::make_shared<TestRecord>(), "plain");
    // A TestRecord is not a TestChildRecord. The failed downcast throws, so a null result keeps
    // its single meaning of a stored absent value.
    EXPECT_THROW(record.GetProperty<std::shared_ptr<Testing::TestChildRecord>>("plain"),
                 InvalidCastException);
    EXPECT_THROW(record.GetProperty<int32_t>("plain"), InvalidCastException);
    // Untyped reads take any value as it is, so a load can write over a record a constructor made.
    EXPECT_TRUE(record.GetProperty<PropertyValue>("plain").IsRecord());
    EXPECT_TRUE(record.SetProperty(PropertyValue(std::make_shared<TestRecord>()), "plain"));
}

TEST(GSObjectProperty, NanOverNanIsNoChange) {
    FakeGSObjectStore store;
    GSObject record;
    record.SetProperty(std::nan(""), "x");
    // The first write has marked the store, so the flag is lowered before the second. NaN is
    // unequal to itself under ==, and a plain comparison would report a change on every write.
    store.isDirty = false;
    EXPECT_FALSE(record.SetProperty(std::nan(""), "x"));
    EXPECT_FALSE(store.isDirty);
}

// A stored value that no longer converts to the written type must not make its
// key unwritable: the write replaces it, logs once and marks the store.
TEST(GSObjectProperty, AWriteReplacesAStoredValueThatNoLongerConverts) {
    struct Case {
        const char* name;
        PropertyValue stored;
    };
    // Each stored value fails the conversion to int32_t in its own way: by format, by range
    // (5000000000 is above 2147483647) and by type.
    const Case cases[] = {
        {"text that is no number", std::string("lots")},
        {"a number out of range", int64_t(5000000000)},
        {"a record", GSObjectPtr(std::make_shared<GSObject>())},
    };
    for (const Case& c : cases) {
        FakeGSObjectStore store;
        GSObject record;
        Load(record, "coins", c.stored);
        // The capture is made anew for each case, so the count of one error belongs to that case
        // alone. The read after the write adds none, because the slot by then holds an int32_t.
        Engine::Testing::LogCapture log;
        EXPECT_TRUE(record.SetProperty(int32_t(77), "coins")) << c.name;
        EXPECT_EQ(record.GetProperty<int32_t>("coins"), 77) << c.name;
        EXPECT_TRUE(store.isDirty) << c.name;
        EXPECT_EQ(log.Count(Engine::LogType::Error), 1u) << c.name;
    }
}

TEST(GSObjectProperty, InvalidBoundsStillStoreNothing) {
    FakeGSObjectStore store;
    GSObject record;
    Load(record, "v", int32_t(3));
    // The bounds are checked before the bag is touched, so the old 3 stays and nothing is marked.
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_THROW((record.SetProperty<int32_t, int32_t>(5, "v", 10, 1)), ArgumentException);
    EXPECT_EQ(std::get<int32_t>(record.data().at("v")), 3);
    EXPECT_FALSE(store.isDirty);
}

TEST(GSObjectProperty, BoundedSetOfRecords) {
    FakeGSObjectStore store;
    GSObject record;
    using Ptr = std::shared_ptr<TestRecord>;
    // Records have no numeric range, so both bounds are left empty; the bounded overload must then
    // behave as a plain write, with the same change detection.
    EXPECT_TRUE(
        (record.SetProperty<Ptr, int32_t>(std::make_shared<TestRecord>(), "r", std::nullopt, std::nullopt)));
    EXPECT_EQ(store.dirtyMarks, 1);
    // Another record under the key is a change; the same one again is not.
    auto other = std::make_shared<TestRecord>();
    EXPECT_TRUE((record.SetProperty<Ptr, int32_t>(other, "r", std::nullopt, std::nullopt)));
    EXPECT_EQ(store.dirtyMarks, 2);
    EXPECT_EQ(record.GetProperty<Ptr>("r"), other);
    EXPECT_FALSE((record.SetProperty<Ptr, int32_t>(other, "r", std::nullopt, std::nullopt)));
    EXPECT_EQ(store.dirtyMarks, 2);
    // Absent over present is a change too.
    EXPECT_TRUE((record.SetProperty<Ptr, int32_t>(nullptr, "r", std::nullopt, std::nullopt)));
    EXPECT_EQ(store.dirtyMarks, 3);
    EXPECT_FALSE((record.SetProperty<Ptr, int32_t>(nullptr, "r", std::nullopt, std::nullopt)));
    EXPECT_EQ(store.dirtyMarks, 3);
}

TEST(GSObjectProperty, BoundedReadsAndWrites) {
    FakeGSObjectStore store;
    GSObject record;
    // The value is clamped before it is stored: 15 with bounds 0 to 10 puts 10 into the bag.
    EXPECT_TRUE((record.SetProperty<int32_t, int32_t>(15, "v", 0, 10)));
    EXPECT_EQ(std::get<int32_t>(record.data().at("v")), 10);

    Load(record, "w", int64_t(-3));
    // Only the returned value is clamped, from -3 to 0. The bag keeps its int64 -3, as the next
    // check shows.
    EXPECT_EQ((record.GetProperty<int32_t, int32_t>(0, "w", 0, 10)), 0);
    EXPECT_EQ(std::get<int64_t>(record.data().at("w")), -3);  // the default-value read writes nothing back

    store.dirtyMarks = 0;
    EXPECT_EQ((record.GetProperty<int32_t, int32_t>([] { return 1; }, "w", 0, 10)), 0);
    EXPECT_EQ(std::get<int32_t>(record.data().at("w")), 0);  // the constructor read writes the clamp back
    EXPECT_EQ(store.dirtyMarks, 1);

    // A missing key stores the default unclamped.
    EXPECT_EQ((record.GetProperty<int32_t, int32_t>(50, "x", 0, 10)), 50);
    EXPECT_EQ(std::get<int32_t>(record.data().at("x")), 50);
    // A rejected write to a missing key must not leave an empty entry behind.
    EXPECT_THROW((record.SetProperty<int32_t, int32_t>(5, "y", 10, 1)), ArgumentException);
    EXPECT_FALSE(record.data().ContainsKey("y"));
}

TEST(GSObjectClamp, Table) {
    // An absent bound means no limit on that side.
    const PropertyValue none;
    struct Case {
        PropertyValue value, minimum, maximum, expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Text passes through untouched, and its reversed bounds of 10 and 1 are not even rejected.
    // Infinities are brought to the largest or smallest finite double even when no bounds are
    // given.
    const Case cases[] = {
        {int32_t(15), int32_t(0), int32_t(10), int32_t(10)},
        {int32_t(-3), int32_t(0), int32_t(10), int32_t(0)},
        {int32_t(4), none, none, int32_t(4)},
        {std::string("abc"), int32_t(10), int32_t(1), std::string("abc")},
        {inf, none, none, std::numeric_limits<double>::max()},
        {-inf, none, none, std::numeric_limits<double>::lowest()},
        {inf, int32_t(0), int32_t(10), 10.0},  // the bound is taken in the value's kind
        {uint8_t(200), int32_t(0), int32_t(100), uint8_t(100)},
        {2.5f, none, 1.0, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SameValue(ClampNumericValue(c.value, c.minimum, c.maximum), c.expected))
            << KindName(c.value);
    EXPECT_THROW(ClampNumericValue(int32_t(1), int32_t(10), int32_t(1)), ArgumentException);
    // The bounds are converted to the value's kind first, and 300 does not fit a uint8_t, so this
    // throws although the value 1 lies inside the range.
    EXPECT_THROW(ClampNumericValue(uint8_t(1), int32_t(0), int32_t(300)), Engine::OverflowException);
    // NaN is neither below 0 nor above 1, so it comes through as NaN.
    EXPECT_TRUE(std::isnan(std::get<double>(ClampNumericValue(std::nan(""), 0.0, 1.0))));
}

TEST(GSObjectGraph, WalkVisitsEachRecordOnceAndClearsTheMarks) {
    auto a = std::make_shared<TestRecord>("a");
    auto b = std::make_shared<TestRecord>("b");
    auto c = std::make_shared<TestRecord>("c");
    a->SetProperty(b, "b");
    // The record b is reachable twice, and c refers back to a, so a walk that kept no marks would
    // repeat b and never end. The expected order is that of first meeting: a, b, c.
    a->SetListProperty<std::shared_ptr<TestRecord>>("list", {c, b});
    c->SetProperty(a, "a");

    // The second walk finds all three again only if the first one cleared its visited marks.
    for (int walk = 0; walk < 2; ++walk) {
        const std::vector<GSObject*> all = a->GetAllGSObjects();
        ASSERT_EQ(all.size(), 3u);
        EXPECT_EQ(all[0], a.get());
        EXPECT_EQ(all[1], b.get());
        EXPECT_EQ(all[2], c.get());
    }
    c->data().Clear();  // break the cycle so the records go away
}

TEST(GSObjectProperty, DecimalsConvertAndClampByTheTable) {
    FakeGSObjectStore store;
    GSObject record;
    const Decimal twoAndHalf = Decimal::Parse("2.5");
    Load(record, "d", twoAndHalf);
    EXPECT_EQ(record.GetProperty<int32_t>("d"), 2) << "ties to even";
    Load(record, "d", Decimal::Parse("3.5"));
    EXPECT_EQ(record.GetProperty<int64_t>("d"), 4);
    EXPECT_DOUBLE_EQ(record.GetProperty<double>("d"), 3.5);
    EXPECT_TRUE(record.GetProperty<bool>("d"));
    EXPECT_EQ(record.GetProperty<std::string>("d"), "3.5");
    Load(record, "d", Decimal::MaxValue());
    EXPECT_THROW(record.GetProperty<int64_t>("d"), Engine::OverflowException);

    Load(record, "n", int64_t(7));
    EXPECT_EQ(record.GetProperty<Decimal>("n"), Decimal::FromInt64(7));
    // The double is converted by its shortest text, giving 0.1 and not the long binary expansion
    // behind it.
    Load(record, "n", 0.1);
    EXPECT_EQ(record.GetProperty<Decimal>("n").ToString(), "0.1");
    Load(record, "n", std::numeric_limits<double>::quiet_NaN());
    EXPECT_THROW(record.GetProperty<Decimal>("n"), Engine::OverflowException);
    Load(record, "n", std::string("12.50"));
    EXPECT_EQ(record.GetProperty<Decimal>("n").ToString(), "12.50");
    EXPECT_TRUE(record.GetProperty<Decimal>("missing").IsZero()) << "a missing key reads as the zero decimal";

    // Unbounded clamps change nothing; bounds clamp in the decimal's own kind.
    EXPECT_EQ(std::get<Decimal>(ClampNumericValue(Decimal::MaxValue(), {}, {})), Decimal::MaxValue());
    EXPECT_EQ(std::get<Decimal>(ClampNumericValue(Decimal::Parse("15.5"), int32_t(0), int32_t(10))),
              Decimal::FromInt64(10));
    EXPECT_THROW(ClampNumericValue(Decimal::FromInt64(1), int32_t(10), int32_t(1)), ArgumentException);
    // The key still holds the text "12.50" loaded above. The write converts it to a decimal and
    // compares by value, although the two print differently.
    EXPECT_FALSE(record.SetProperty(Decimal::Parse("12.5"), "n")) << "12.50 and 12.5 are one value";
}

// A reader that keeps where the bag held its key reads what a plain read
// reads, whatever happened to the bag since: each case reads once (the place
// is learnt), changes the bag, then reads again through the same place.
TEST(GSObjectProperty, AReadThroughAKeptPlaceFollowsTheBagWhenItChanges) {
    using Bag = GSObject::Bag;
    struct Case {
        const char* what;
        std::function<void(GSObject&)> change;
        int32_t expected;
    };
    // The order of the pairs becomes the order of the keys in the bag, which is what the cases
    // below vary.
    const auto bagOf = [](std::vector<std::pair<std::string, int32_t>> pairs) {
        Bag bag;
        for (auto& [key, value] : pairs)
            bag.Set(key, PropertyValue(value));
        return bag;
    };
    // The starting bag is a, b, level, so the learnt place is the third. In the case with c, that
    // place holds 4, and a read that trusted it without checking the key would return 4, not 5.
    const std::vector<Case> cases = {
        {"a key before it removed", [](GSObject& r) { r.data().Remove("a"); }, 3},
        {"the bag replaced in another order",
         [&](GSObject& r) {
             r.SetData(bagOf({{"level", 9}, {"b", 1}, {"a", 2}}));
         },
         9},
        {"another key where it was",
         [&](GSObject& r) {
             r.SetData(bagOf({{"a", 1}, {"b", 2}, {"c", 4}, {"level", 5}}));
         },
         5},
        {"the bag shorter than the place",
         [&](GSObject& r) {
             r.SetData(bagOf({{"level", 6}}));
         },
         6},
        {"the key gone: the default is stored",
         [&](GSObject& r) {
             r.SetData(bagOf({{"a", 1}}));
         },
         7},
        {"the key's value written", [](GSObject& r) { r.SetProperty(int32_t(8), "level"); }, 8},
        {"the bag past the size where it is hashed",
         [](GSObject& r) {
             // Forty more keys make 43 in all; removing b afterwards also moves the entries behind
             // it, so both the bag's size and the key's position have changed.
             for (int i = 0; i < 40; ++i)
                 r.SetProperty(int32_t(i), "k" + std::to_string(i));
             r.data().Remove("b");
         },
         3},
    };
    for (const Case& c : cases) {
        FakeGSObjectStore store;
        GSObject record;
        record.SetData(bagOf({{"a", 1}, {"b", 2}, {"level", 3}}));
        GSObject::KeyPlace place;
        const std::string key = "level";
        // The default 7 differs from the stored 3, so this first read proves that the key was
        // found and its place learnt.
        ASSERT_EQ(record.GetProperty<int32_t>(7, key, place), 3) << c.what;
        c.change(record);
        // The plain read in the middle serves as the reference. The third read catches a place
        // that the second one left wrong while recovering.
        EXPECT_EQ(record.GetProperty<int32_t>(7, key, place), c.expected) << c.what;
        EXPECT_EQ(record.GetProperty<int32_t>(7, key), c.expected) << c.what;
        EXPECT_EQ(record.GetProperty<int32_t>(7, key, place), c.expected) << c.what << ", read again";
    }
}

// One place kept for two records (as a reader shared by several would) is
// only a guess for each: both read their own values.
TEST(GSObjectProperty, APlaceSharedByRecordsOfDifferentLayoutsReadsEachRecordsOwnValue) {
    FakeGSObjectStore store;
    GSObject first, second;
    first.SetProperty(int32_t(1), "level");
    // This puts level second here and first in the other record. A blind read of the first place
    // would not fail but return 1, since true converts to 1, so the expected 2 does detect it.
    second.SetProperty(true, "isBuilt");
    second.SetProperty(int32_t(2), "level");
    GSObject::KeyPlace place;
    const std::string key = "level";
    // Alternating the records makes each read start from the place the other one left behind.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(first.GetProperty<int32_t>(0, key, place), 1);
        EXPECT_EQ(second.GetProperty<int32_t>(0, key, place), 2);
    }
}

}  // namespace gsobject_test
