/*
 * Checks GSObjectDictionary, which keeps its entries in two parallel lists, the properties "keys"
 * and "values", where an entry is one position in both. The cases change it through Add, SetItem
 * and Remove, or plant the two lists directly as loaded data, and then check that keys and values
 * still line up. Failed calls must throw or return false without disturbing the entries already
 * there.
 */
#include <gtest/gtest.h>
#include <cmath>

#include "save/records/GSObjectDictionary.h"
#include "support/FakeGSObjectStore.h"

namespace gsobject_dictionary_test {

using namespace Moorfield::GenericStore;
using Moorfield::Core::ArgumentException;
using Moorfield::Core::ArgumentNullException;
using Moorfield::Core::KeyNotFoundException;

using Credits = GSObjectDictionary<std::string, double>;
using Names = GSObjectDictionary<std::optional<std::string>, std::optional<std::string>>;

TEST(GSObjectDictionary, AddKeepsKeysAndValuesAligned) {
    // Credits is never handed this store, yet Add raises its flag. Declaring it first also keeps
    // it alive until credits is destroyed.
    Testing::FakeGSObjectStore store;
    Credits credits;
    credits.Add("a", 1);
    credits.Add("b", 2);
    EXPECT_EQ(credits.Count(), 2);
    EXPECT_EQ(credits.GetEnumerator(), (std::vector<Credits::Pair>{{"a", 1.0}, {"b", 2.0}}));
    EXPECT_EQ(credits.GetListProperty<std::string>("keys"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(credits.GetListProperty<double>("values"), (std::vector<double>{1, 2}));
    EXPECT_TRUE(store.isDirty) << "a claimed credit must reach the next save";

    // Adding an existing key is an error, not an overwrite: "a" keeps 1 and the count stays 2.
    EXPECT_THROW(credits.Add("a", 3), ArgumentException);
    EXPECT_EQ(credits.Count(), 2);
    EXPECT_DOUBLE_EQ(credits.Item("a"), 1);
}

TEST(GSObjectDictionary, WritingAMissingKeyAddsNothing) {
    Credits credits;
    credits.Add("a", 1);
    // SetItem only replaces. Had the failed write left a key or a value behind, the later Add of
    // "b" would land out of step and the pairs below would differ.
    EXPECT_THROW(credits.SetItem("z", 5), KeyNotFoundException);
    EXPECT_THROW(credits.Item("z"), KeyNotFoundException);
    EXPECT_EQ(credits.Count(), 1);

    credits.SetItem("a", 7);
    credits.Add("b", 2);
    EXPECT_EQ(credits.GetEnumerator(), (std::vector<Credits::Pair>{{"a", 7.0}, {"b", 2.0}}));
}

TEST(GSObjectDictionary, RemoveAndLookups) {
    Credits credits;
    credits.Add("a", 1);
    credits.Add("b", 2);
    EXPECT_TRUE(credits.Remove("a"));
    EXPECT_FALSE(credits.Remove("a"));
    EXPECT_EQ(credits.Keys(), std::vector<std::string>{"b"});
    EXPECT_EQ(credits.Values(), std::vector<double>{2});

    // Starting from 9 shows that a miss resets the output to 0 instead of leaving it alone.
    double value = 9;
    EXPECT_FALSE(credits.TryGetValue("zz", value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(credits.TryGetValue("b", value));
    EXPECT_EQ(value, 2);

    // Removing by pair needs the value to match too: "b" holds 2, so {"b", 3} removes nothing.
    EXPECT_FALSE(credits.Remove(Credits::Pair{"b", 3}));
    EXPECT_TRUE(credits.Contains(Credits::Pair{"b", 2}));
    EXPECT_TRUE(credits.Remove(Credits::Pair{"b", 2}));
    EXPECT_EQ(credits.Count(), 0);
}

TEST(GSObjectDictionary, AbsentKeysAndValues) {
    Names names;
    std::optional<std::string> value = "x";
    // A null key is merely not found here, and the output is cleared, whereas Add and Item throw
    // for it.
    EXPECT_FALSE(names.TryGetValue(std::nullopt, value));
    EXPECT_EQ(value, std::nullopt);
    EXPECT_THROW(names.Add(std::nullopt, "v"), ArgumentNullException);
    EXPECT_THROW(names.Item(std::nullopt), ArgumentNullException);
    // Null is allowed as a value and stays distinct from an empty string.
    names.Add("end", std::nullopt);
    EXPECT_TRUE(names.Contains({"end", std::nullopt}));
    EXPECT_FALSE(names.Contains({"end", ""}));
}

TEST(GSObjectDictionary, CopyToLeavesEarlierPositions) {
    Credits credits;
    credits.Add("a", 1);
    credits.Add("b", 2);
    std::vector<Credits::Pair> array(3, {"keep", -1});
    credits.CopyTo(array, 1);
    EXPECT_EQ(array, (std::vector<Credits::Pair>{{"keep", -1}, {"a", 1}, {"b", 2}}));
    // Two slots from index 1 leave room for one entry, but there are two, so the copy throws.
    std::vector<Credits::Pair> small(2);
    EXPECT_THROW(credits.CopyTo(small, 1), ArgumentException);
}

TEST(GSObjectDictionary, LoadedKeysCompareAsTheKeyType) {
    GSObjectDictionary<int32_t, std::string> byNumber;
    // The key is planted as a 64-bit 4 while the key type is int32_t; lookup must convert before
    // comparing, or Item(4) would miss it.
    byNumber.SetListProperty(std::make_shared<PropertyList>(PropertyList{int64_t(4)}), "keys");
    byNumber.SetListProperty(std::make_shared<PropertyList>(PropertyList{std::string("four")}), "values");
    EXPECT_EQ(byNumber.Item(4), "four");
    // The name follows the .NET form for generics, with `2 giving the number of type arguments.
    EXPECT_NE(byNumber.GetType().FullName().find("GSObjectDictionary`2[[System.Int32, mscorlib"),
              std::string::npos);
}

// Keys and values are read position by position: a value that does not read as
// the value type keeps its place instead of moving the next value onto its key.
TEST(GSObjectDictionary, ValuesStayOnTheirKeys) {
    Credits credits;
    credits.SetListProperty<std::string>("keys", {"a", "b", "c"});
    // "NaN" parses as a number, "lots" reads as 0 and 2.0 stays with "c". The first needs isnan
    // because NaN never equals itself.
    auto values = std::make_shared<PropertyList>(PropertyList{std::string("NaN"), std::string("lots"), 2.0});
    credits.SetListProperty(values, "values");
    EXPECT_TRUE(std::isnan(credits.Item("a")));
    EXPECT_EQ(credits.Item("b"), 0.0);
    EXPECT_EQ(credits.Item("c"), 2.0);
    // The write must hit position 1. If the unreadable entry had been dropped, that position would
    // belong to "c" and its 2 would be lost.
    credits.SetItem("b", 5);
    EXPECT_EQ(credits.Item("c"), 2.0);
    EXPECT_EQ(credits.Item("b"), 5.0);
    EXPECT_EQ(credits.GetEnumerator().size(), 3u);
}

}  // namespace gsobject_dictionary_test
