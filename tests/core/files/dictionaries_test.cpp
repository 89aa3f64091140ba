/*
 * Tests two dictionaries whose stored form is a pair of parallel arrays, keys and values, and a
 * wrapper that carries an interface pointer through serialisation. EngineSerializableDictionary
 * holds its entries in a dictionary object and uses the arrays while reading, whereas
 * SerializableDictionary keeps its entries in the arrays themselves. One test writes the second
 * form and reads it as the first, which ties the two formats together. The wrapper's callbacks are
 * called by hand, in the order a save and a load would need them.
 */
#include <gtest/gtest.h>

#include "core/files/EngineSerializableDictionary.h"
#include "core/files/SerializedFile.h"
#include "core/files/SerializedInterface.h"
#include "engine/Json.h"
#include "support/TempFolder.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include "core/files/SerializableDictionary.h"

namespace dictionaries_test {

using Moorfield::Core::EngineSerializableDictionary;
using Moorfield::Core::RecordFromJson;
using Moorfield::Core::RecordToJson;

namespace {

// A subclass as the game declares them: a public constructor and the two conversions.
class NameMap : public EngineSerializableDictionary<std::string, std::string> {
public:
    // Leaves dictionary unset, which is not the same as empty: writing such a map throws.
    NameMap() = default;
    // Takes the entries by value and moves them in, so the map has its own copy and later changes
    // to the caller's dictionary do not reach it.
    NameMap(Dictionary d) { dictionary = std::move(d); }
    // Dereferences dictionary directly, so it must be set first. A map from New has one; a
    // default-constructed map does not.
    operator Dictionary&() { return *dictionary; }
};

NameMap Read(const char* json) {
    NameMap map;
    Engine::ParseJson(json).get_to(map);
    return map;
}

}  // namespace

TEST(EngineSerializableDictionaryTest, WritesPairsAsParallelArraysInOrder) {
    NameMap::Dictionary d;
    // The keys go in unsorted, so output in insertion order can be told from sorted output.
    d.Set("zeta", "z");
    d.Set("alpha", "a");
    d.Set("mid", "m");
    const NameMap map(d);
    EXPECT_EQ(Engine::WriteJson(RecordToJson(map)),
              R"({"keys":["zeta","alpha","mid"],"values":["z","a","m"]})");
    EXPECT_EQ(Engine::WriteJson(RecordToJson(NameMap::New<NameMap>())), R"({"keys":[],"values":[]})");
}

TEST(EngineSerializableDictionaryTest, ReadingBuildsTheDictionaryAndReleasesTheArrays) {
    // Three keys meet four values, and the surplus value is ignored. The key a is set to 1 and
    // then to 3, which leaves two entries.
    const NameMap map = Read(R"({"keys":["a","b","a"],"values":["1","2","3","extra"]})");
    ASSERT_TRUE(map.dictionary);
    EXPECT_EQ(map.dictionary->Count(), 2u);
    EXPECT_EQ(map.dictionary->at("a"), "3");  // the last occurrence wins
    EXPECT_EQ(map.dictionary->at("b"), "2");
    // A completed read drops both arrays, so the dictionary is then the one place that holds the
    // entries.
    EXPECT_FALSE(map.keys);
    EXPECT_FALSE(map.values);

    // Empty arrays still produce a dictionary with no entries, not an unset one, so the result can
    // be written again.
    const NameMap empty = Read(R"({"keys":[],"values":[]})");
    ASSERT_TRUE(empty.dictionary);
    EXPECT_EQ(empty.dictionary->Count(), 0u);
}

TEST(EngineSerializableDictionaryTest, ShortValuesStopTheReadAndKeepWhatWasSet) {
    NameMap map;
    // The key a takes the value 1, then b finds no second value and the read throws. The entry
    // already set stays, and the arrays, which a completed read releases, are still held.
    EXPECT_THROW(Engine::ParseJson(R"({"keys":["a","b","c"],"values":["1"]})").get_to(map),
                 Moorfield::Core::IndexOutOfRangeException);
    ASSERT_TRUE(map.dictionary);
    EXPECT_EQ(map.dictionary->Count(), 1u);
    EXPECT_TRUE(map.keys);
    EXPECT_TRUE(map.values);
}

TEST(EngineSerializableDictionaryTest, WritingWithoutADictionaryFails) {
    const NameMap none;
    EXPECT_THROW(RecordToJson(none), Moorfield::Core::NullReferenceException);
}

TEST(EngineSerializableDictionaryTest, RoundTripsThroughAFileStore) {
    Testing::TempFolder tmp;
    NameMap map = NameMap::New<NameMap>();
    // The cast runs the conversion to Dictionary&, so Set changes the entries inside map and not a
    // copy.
    static_cast<NameMap::Dictionary&>(map).Set("old_asset", "new_asset");
    Moorfield::Core::SerializedFile<NameMap> store(tmp.dir(), "map");
    store.Save(map, false);
    const auto back = store.Load();
    ASSERT_TRUE(back && back->dictionary);
    EXPECT_EQ(back->dictionary->at("old_asset"), "new_asset");
}

using Moorfield::Core::SerializableDictionary;

TEST(SerializableDictionaryTest, KeepsInsertionOrderAndClosesGapsOnRemove) {
    SerializableDictionary<std::string, int> d;
    d.Add("a", 1);
    d.Add("b", 2);
    d.Add("c", 3);
    // Removing b takes its slot out of both arrays, so c moves from index 2 to 1 in each and keys
    // stay aligned with values. The second removal finds nothing and returns false.
    EXPECT_TRUE(d.Remove("b"));
    EXPECT_FALSE(d.Remove("b"));
    EXPECT_EQ(d.keys, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(d.values, (std::vector<int>{1, 3}));
    EXPECT_EQ(d.Count(), 2u);

    std::vector<std::pair<std::string, int>> walked(d.begin(), d.end());
    EXPECT_EQ(walked, (std::vector<std::pair<std::string, int>>{{"a", 1}, {"c", 3}}));

    // Starts at -1 so that the 0 below proves a failed lookup overwrites the output with a default
    // value.
    int value = -1;
    EXPECT_FALSE(d.TryGetValue("b", value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(d.TryGetValue("c", value));
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(d.Contains({"c", 3}));
    // The pair form needs key and value to match: c holds 3, so asking for 4 removes nothing and
    // the value is still found afterwards.
    EXPECT_FALSE(d.Remove(std::pair<std::string, int>{"c", 4}));
    EXPECT_TRUE(d.ContainsValue(3));
}

TEST(SerializableDictionaryTest, TheIndexerNeverAddsAndDuplicatesAreRefused) {
    SerializableDictionary<std::string, int> d;
    d.Add("a", 1);
    try {
        // SetItem only replaces. An absent key throws, and a present one, as at the end of this
        // test, leaves the count at 1.
        d.SetItem("z", 5);
        FAIL();
    } catch (const Moorfield::Core::KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "Attempt to set a key z was attempted and not found");
    }
    try {
        (void)d.Item("z");
        FAIL();
    } catch (const Moorfield::Core::KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "Attempt to get a key z was attempted and not found");
    }
    try {
        d.Add("a", 2);
        FAIL();
    } catch (const Moorfield::Core::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Attempted to add duplicate key: a");
    }
    d.SetItem("a", 9);
    EXPECT_EQ(d.Item("a"), 9);
    EXPECT_EQ(d.Count(), 1u);
}

TEST(SerializableDictionaryTest, CopyToChecksItsTarget) {
    SerializableDictionary<std::string, int> d;
    d.Add("a", 1);
    d.Add("b", 2);
    // Three slots for two entries: from index 2 only one slot is left, so the copy is refused,
    // while from index 1 the entries fill slots 1 and 2 exactly.
    std::vector<std::pair<std::string, int>> array(3);
    EXPECT_THROW(d.CopyTo(nullptr, 0), Moorfield::Core::ArgumentNullException);
    EXPECT_THROW(d.CopyTo(&array, -1), Moorfield::Core::ArgumentOutOfRangeException);
    EXPECT_THROW(d.CopyTo(&array, 2), Moorfield::Core::ArgumentException);
    d.CopyTo(&array, 1);
    EXPECT_EQ(array[1], (std::pair<std::string, int>{"a", 1}));
    EXPECT_EQ(array[2], (std::pair<std::string, int>{"b", 2}));
}

TEST(SerializableDictionaryTest, ItsStoredFormIsTheEngineDictionarysForm) {
    SerializableDictionary<std::string, std::string> old;
    old.Add("k", "v");
    // The temporary string lives until the end of the full expression, so the pointer stays valid
    // while Read parses it.
    const NameMap moved = Read(Engine::WriteJson(RecordToJson(old)).c_str());
    EXPECT_EQ(moved.dictionary->at("k"), "v");
}

#pragma GCC diagnostic pop

namespace {

class IFallback {
public:
    virtual ~IFallback() = default;
    virtual int Price() const = 0;
};

class PlainFallback : public IFallback {
public:
    int Price() const override { return 5; }
};

// Has both bases, so a reference held as Engine::Object can be turned back into an IFallback.
class SceneFallback : public Engine::Object, public IFallback {
public:
    const std::string& name() const override { return name_; }
    int Price() const override { return 7; }

private:
    std::string name_ = "fallback";
};

// An engine object without the interface, for a reference that points at the wrong kind of object.
class NotAFallback : public Engine::Object {
public:
    const std::string& name() const override { return name_; }

private:
    std::string name_ = "other";
};

}  // namespace

TEST(SerializedInterfaceTest, OnlyEngineObjectsSurviveASerialisation) {
    using Wrapper = Moorfield::Core::SerializedInterface<IFallback>;
    EXPECT_EQ(Wrapper().GetInterfaceType(), typeid(IFallback));

    PlainFallback plain;
    Wrapper wrapsPlain(&plain);
    EXPECT_EQ(wrapsPlain.AsInteface(), &plain);
    // This step turns the interface pointer into an engine object reference. PlainFallback is no
    // engine object, so the target ends up empty and the later callback has nothing to restore.
    wrapsPlain.OnBeforeSerialize();
    EXPECT_FALSE(wrapsPlain.target());
    wrapsPlain.OnAfterDeserialize();
    EXPECT_EQ(wrapsPlain.AsInteface(), nullptr);

    SceneFallback scene;
    Wrapper wrapsScene(&scene);
    wrapsScene.OnBeforeSerialize();
    Wrapper readBack;
    // Only the target passes to the second wrapper, as it would through a stored form, so the
    // interface pointer must be rebuilt from it.
    readBack.SetTarget(wrapsScene.target());
    readBack.OnAfterDeserialize();
    ASSERT_EQ(readBack.AsInteface(), &scene);
    EXPECT_EQ(readBack.AsInteface()->Price(), 7);

    NotAFallback other;
    Wrapper wrongKind;
    wrongKind.SetTarget(Engine::Ref<Engine::Object>(&other));
    // The reference is valid but its object is no IFallback, so the result is null and not a
    // mistyped pointer.
    wrongKind.OnAfterDeserialize();
    EXPECT_EQ(wrongKind.AsInteface(), nullptr);

    Wrapper empty(nullptr);
    empty.OnBeforeSerialize();
    EXPECT_FALSE(empty.target());
}

}  // namespace dictionaries_test
