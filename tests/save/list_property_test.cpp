/*
 * Checks how a GSObject keeps lists under string keys: adding, removing, replacing and reading
 * items, the membership answers that must follow a change, and the mark a change leaves for the
 * next save. The tests read that mark from a FakeGSObjectStore, which is declared but not handed
 * to the record. So the place of the declaration matters: a store made after the list is filled
 * counts just the later changes. Typed reads look at the same stored list and convert or skip
 * items by kind.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/DateTimeErrors.h"
#include "save/records/GSObject.h"
#include "support/FakeGSObjectStore.h"
#include "support/TestGSObjects.h"

namespace list_property_test {

using namespace Moorfield::GenericStore;
using Moorfield::Core::ArgumentOutOfRangeException;
using Moorfield::Core::InvalidCastException;
using Moorfield::Core::InvalidOperationException;
using Moorfield::Core::KeyNotFoundException;
using Testing::FakeGSObjectStore;
using Testing::TestRecord;

namespace {

// Exposes the duplicate removal that only subclasses may call.
class ListHolder : public GSObject {
public:
    using GSObject::RemoveDuplicatesFrom;
};

}  // namespace

TEST(ListProperty, AddOnAMissingKeyCreatesTheListAndMarksTheStore) {
    FakeGSObjectStore store;
    GSObject record;
    record.AddItemToListProperty(std::string("a"), "names");
    EXPECT_TRUE(store.isDirty) << "a new owned item must reach the next save";
    EXPECT_EQ(record.GetListProperty<std::string>("names"), std::vector<std::string>{"a"});
    EXPECT_TRUE(record.ListPropertyContains(std::string("a"), "names"));
}

// The first query for a key stores an empty list under it, yet that is no change worth saving.
// Clearing a list that is already empty leaves no mark either.
TEST(ListProperty, QueriesOnAMissingKeyLeaveTheStoreClean) {
    FakeGSObjectStore store;
    GSObject record;
    EXPECT_FALSE(record.ListPropertyContains(std::string("b"), "other"));
    EXPECT_TRUE(record.data().ContainsKey("other"));  // the query stored an empty list
    EXPECT_TRUE(record.GetListProperty<int32_t>("more").empty());
    record.ClearListProperty("other");
    EXPECT_FALSE(store.isDirty);
}

// Every operation that changes a stored list marks the store once; one that
// changes nothing leaves it clean.
TEST(ListProperty, ChangesMarkTheStore) {
    struct Case {
        const char* name;
        std::function<void(GSObject&)> change;
        // True expects one mark exactly, so an operation that marks once for the list and again
        // for the item fails as well.
        bool marks;
    };
    const Case cases[] = {
        {"add", [](GSObject& r) { r.AddItemToListProperty(std::string("z"), "l"); }, true},
        {"remove a held item", [](GSObject& r) { r.RemoveItemFromListProperty(std::string("x"), "l"); },
         true},
        {"remove an item not held", [](GSObject& r) { r.RemoveItemFromListProperty(std::string("q"), "l"); },
         false},
        {"remove at an index", [](GSObject& r) { r.RemoveItemAtIndexFromListProperty(0, "l"); }, true},
        {"clear", [](GSObject& r) { r.ClearListProperty("l"); }, true},
        {"set a typed list", [](GSObject& r) { r.SetListProperty<std::string>("l", {"n"}); }, true},
        {"set a list", [](GSObject& r) { r.SetListProperty(std::make_shared<PropertyList>(), "l"); }, true},
        {"set an item", [](GSObject& r) { r.SetListPropertyItem<std::string>("l", 1, "w"); }, true},
        {"contains", [](GSObject& r) { r.ListPropertyContains(std::string("x"), "l"); }, false},
    };
    for (const Case& c : cases) {
        GSObject record;
        record.SetListProperty<std::string>("l", {"x", "y", "x"});
        // Declared after the list is filled, so that the setup's own SetListProperty is not
        // counted among the marks.
        FakeGSObjectStore store;
        c.change(record);
        EXPECT_EQ(store.dirtyMarks, c.marks ? 1 : 0) << c.name;
    }
}

// Removal by value takes out one occurrence per call: {x, y, x} still holds an x after the first
// call and is {y} after the second. The third call finds nothing and returns false instead of
// throwing.
TEST(ListProperty, IndexFollowsRemovalByValue) {
    GSObject record;
    record.SetListProperty<std::string>("l", {"x", "y", "x"});
    EXPECT_TRUE(record.ListPropertyContains(std::string("x"), "l"));
    EXPECT_TRUE(record.RemoveItemFromListProperty(std::string("x"), "l"));
    EXPECT_TRUE(record.ListPropertyContains(std::string("x"), "l"));
    EXPECT_TRUE(record.RemoveItemFromListProperty(std::string("x"), "l"));
    EXPECT_EQ(record.GetListProperty<std::string>("l"), std::vector<std::string>{"y"});
    EXPECT_FALSE(record.ListPropertyContains(std::string("x"), "l"));
    EXPECT_FALSE(record.RemoveItemFromListProperty(std::string("x"), "l"));
}

TEST(ListProperty, IndexFollowsRemovalByPosition) {
    GSObject record;
    record.SetListProperty<std::string>("l", {"x", "y"});
    // Asked before the removal on purpose: an answer remembered from here would be stale once
    // index 1 is gone.
    EXPECT_TRUE(record.ListPropertyContains(std::string("y"), "l"));
    record.RemoveItemAtIndexFromListProperty(1, "l");
    EXPECT_FALSE(record.ListPropertyContains(std::string("y"), "l"));

    // Removing index 0 of {x, y, x} leaves {y, x}. Membership must therefore count occurrences or
    // look again, since dropping x outright would give the wrong answer.
    record.SetListProperty<std::string>("l", {"x", "y", "x"});
    record.RemoveItemAtIndexFromListProperty(0, "l");
    EXPECT_TRUE(record.ListPropertyContains(std::string("x"), "l"));
    EXPECT_TRUE(record.ListPropertyContains(std::string("y"), "l"));

    record.ClearListProperty("l");
    EXPECT_FALSE(record.ListPropertyContains(std::string("y"), "l"));
    // An add after a clear must be found too, so clearing may not leave the lookup in a state that
    // misses later items.
    record.AddItemToListProperty(std::string("z"), "l");
    EXPECT_TRUE(record.ListPropertyContains(std::string("z"), "l"));
}

// The integer's width is part of an item's identity: an int64_t 5 is not found or removed as an
// int32_t 5. This is stricter than typed reads, which convert between the two.
TEST(ListProperty, ItemsCompareByKind) {
    GSObject record;
    record.AddItemToListProperty(int64_t(5), "l");
    EXPECT_FALSE(record.ListPropertyContains(int32_t(5), "l"));
    EXPECT_TRUE(record.ListPropertyContains(int64_t(5), "l"));
    EXPECT_FALSE(record.RemoveItemFromListProperty(int32_t(5), "l"));
}

TEST(ListProperty, Errors) {
    GSObject record;
    // Removing under a missing key throws, while a membership query under a missing key creates an
    // empty list.
    EXPECT_THROW(record.RemoveItemFromListProperty(std::string("x"), "missing"), KeyNotFoundException);
    EXPECT_THROW(record.RemoveItemAtIndexFromListProperty(0, "missing"), KeyNotFoundException);
    record.SetListProperty<int32_t>("l", {1, 2});
    // Two items make 0 and 1 the valid indices. Setting at index 2 does not append, and the
    // refused calls leave {1, 2} as it was.
    EXPECT_THROW(record.RemoveItemAtIndexFromListProperty(2, "l"), ArgumentOutOfRangeException);
    EXPECT_THROW(record.RemoveItemAtIndexFromListProperty(-1, "l"), ArgumentOutOfRangeException);
    EXPECT_THROW(record.SetListPropertyItem("l", 2, int32_t(9)), ArgumentOutOfRangeException);
    EXPECT_EQ(record.GetListProperty<int32_t>("l"), (std::vector<int32_t>{1, 2}));

    // A key that holds a plain value is not turned into a list by list calls: they throw, and the
    // number is still stored afterwards.
    record.SetProperty(int32_t(3), "number");
    EXPECT_THROW(record.AddItemToListProperty(int32_t(1), "number"), InvalidCastException);
    EXPECT_THROW(record.GetListProperty<int32_t>("number"), InvalidCastException);
    EXPECT_THROW(record.ListPropertyContains(int32_t(1), "number"), InvalidCastException);
    EXPECT_TRUE(std::holds_alternative<int32_t>(record.data().at("number")));
}

TEST(ListProperty, TypedReadsConvertValueKindsAndSkipOtherItems) {
    GSObject record;
    auto list = std::make_shared<PropertyList>(PropertyList{std::string("five"), int64_t(5)});
    record.SetListProperty(list, "mixed");
    // The text "five" has no int32_t form and is skipped, while the int64_t 5 is narrowed. Read as
    // strings, both items come back.
    EXPECT_EQ(record.GetListProperty<int32_t>("mixed"), std::vector<int32_t>{5});
    EXPECT_EQ(record.GetListProperty<std::string>("mixed"), (std::vector<std::string>{"five", "5"}));

    auto a = std::make_shared<TestRecord>("a");
    auto child = std::make_shared<Testing::TestChildRecord>();
    record.SetListProperty(std::make_shared<PropertyList>(PropertyList{a, std::string("x"), child}),
                           "records");
    // A TestChildRecord also counts as a TestRecord, so the base type finds two records and the
    // derived type one. The string between them is skipped.
    EXPECT_EQ(record.GetListProperty<std::shared_ptr<TestRecord>>("records").size(), 2u);
    EXPECT_EQ(record.GetListProperty<std::shared_ptr<Testing::TestChildRecord>>("records").size(), 1u);

    // Pushed through the caller's pointer: the untyped set keeps the same list object, so the
    // record sees the new item. 1LL << 40 is 1099511627776, too wide for int32_t, and a number
    // that does not fit throws rather than being skipped.
    list->push_back(int64_t(1LL << 40));
    EXPECT_THROW(record.GetListProperty<int32_t>("mixed"), Engine::OverflowException);
}

TEST(ListProperty, EnumerationIsLazyAndSeesTheLiveList) {
    GSObject record;
    // Asking for the sequence touches nothing. The key is looked up when the loop starts, which is
    // why the list set afterwards is the one enumerated.
    auto sequence = record.GetEnumerableForListProperty<int32_t>("later");
    EXPECT_FALSE(record.data().ContainsKey("later"));
    record.SetListProperty<int32_t>("later", {1, 2});
    std::vector<int32_t> seen;
    for (int32_t v : sequence)
        seen.push_back(v);
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2}));

    // The same sequence can be walked again, but adding to the list inside the loop invalidates
    // the walk and throws.
    EXPECT_THROW(
        {
            for (int32_t v : sequence)
                record.AddItemToListProperty(v, "later");
        },
        InvalidOperationException);
}

TEST(ListProperty, TypedSetCopiesTheCallersList) {
    GSObject record;
    std::vector<std::string> mine{"a", "b"};
    // The vector overload copies, unlike the shared_ptr<PropertyList> one, so the later add
    // reaches the record's list and not the caller's.
    record.SetListProperty("l", mine);
    record.AddItemToListProperty(std::string("c"), "l");
    EXPECT_EQ(mine.size(), 2u);
    EXPECT_EQ(record.GetListProperty<std::string>("l"), (std::vector<std::string>{"a", "b", "c"}));

    auto copy = record.GetListProperty<std::string>("l");
    copy.push_back("d");
    EXPECT_EQ(record.GetListProperty<std::string>("l").size(), 3u);
}

TEST(ListProperty, SetItemDropsItemsOfOtherKinds) {
    GSObject record;
    auto other = std::make_shared<TestRecord>();
    record.SetListProperty(std::make_shared<PropertyList>(PropertyList{std::string("a"), other, int32_t(1)}),
                           "l");
    EXPECT_TRUE(record.ListPropertyContains(other, "l"));
    // Index 1 counts in the list as read in strings, {"a", "1"}, not in the stored list, where
    // index 1 is the record. "B" therefore replaces the number's text.
    record.SetListPropertyItem("l", 1, std::string("B"));
    // The record is not a string and leaves; the number is converted and stays, as text.
    EXPECT_EQ(record.GetListProperty<std::string>("l"), (std::vector<std::string>{"a", "B"}));
    EXPECT_FALSE(record.ListPropertyContains(other, "l"));
    EXPECT_TRUE(record.ListPropertyContains(std::string("B"), "l"));
}

TEST(ListProperty, RemoveDuplicatesKeepsTheFirstAndReportsFromTheBack) {
    ListHolder holder;
    auto a1 = std::make_shared<TestRecord>("a");
    auto b = std::make_shared<TestRecord>("b");
    auto a2 = std::make_shared<TestRecord>("a");
    auto a3 = std::make_shared<TestRecord>("a");
    using Ptr = std::shared_ptr<TestRecord>;
    holder.SetListProperty<Ptr>("records", {a1, b, a2, a3});
    std::vector<Ptr> removed;
    const auto sameId = [](const Ptr& x, const Ptr& y) { return x->id() == y->id(); };
    FakeGSObjectStore store;
    holder.RemoveDuplicatesFrom<Ptr>("records", sameId, [&](const Ptr& item) { removed.push_back(item); });
    // Shared pointers compare by address, so this tells a1 from a2 and a3 although the three have
    // equal ids: the earliest one must survive.
    EXPECT_EQ(holder.GetListProperty<Ptr>("records"), (std::vector<Ptr>{a1, b}));
    EXPECT_EQ(removed, (std::vector<Ptr>{a3, a2}));
    // Two items went, but the whole call is one change to the store.
    EXPECT_EQ(store.dirtyMarks, 1);
    // Nothing left to remove: the store stays clean.
    holder.RemoveDuplicatesFrom<Ptr>("records", sameId, nullptr);
    EXPECT_EQ(store.dirtyMarks, 1);
}

}  // namespace list_property_test
