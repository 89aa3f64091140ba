/*
 * Checks the helpers that read typed values out of JSON, the minimal difference between two
 * objects, the limit on nesting depth, and the strict reading of record fields. The Try readers
 * report failure by returning false and resetting their output, whereas nested lookup, the
 * difference and record reading throw. Several cases turn on a whole number and a real number
 * being different kinds, even when their values are equal.
 */
#include <gtest/gtest.h>

#include "core/json/JsonDataExtensions.h"
#include "core/json/JsonUtilities.h"
#include "support/TestRecords.h"

namespace json_test {

using Engine::Json;
using Moorfield::Json::JsonDataExtensions;
using Moorfield::Json::JsonUtilities;

TEST(JsonDataExtensionsTest, NaturalsAndRealsStayApart) {
    // Both outputs start at 99 so that a failed read can be seen to set them to zero, not leave
    // them alone.
    int64_t natural = 99;
    double real = 99;
    EXPECT_FALSE(JsonDataExtensions::TryGetNatural(Engine::ParseJson("3.0"), natural));
    EXPECT_EQ(natural, 0);
    EXPECT_TRUE(JsonDataExtensions::TryGetNatural(Engine::ParseJson("3"), natural));
    EXPECT_EQ(natural, 3);
    EXPECT_FALSE(JsonDataExtensions::TryGetReal(Engine::ParseJson("3"), real));
    EXPECT_EQ(real, 0.0);
    EXPECT_TRUE(JsonDataExtensions::TryGetReal(Engine::ParseJson("2.5"), real));
    EXPECT_EQ(real, 2.5);
}

TEST(JsonDataExtensionsTest, KeyedReadsFailWithDefaults) {
    const Json doc =
        Engine::ParseJson(R"({"s": null, "t": "text", "b": true, "n": 4, "arr": [1, "x"], "obj": {"k": 1}})");
    const Json array = Engine::ParseJson("[1]");
    std::optional<std::string> text = "old";
    // A null value fails just like a missing name or a value of another kind, and the earlier text
    // is cleared.
    EXPECT_FALSE(JsonDataExtensions::TryGetString(doc, text, "s"));
    EXPECT_FALSE(text.has_value());
    EXPECT_FALSE(JsonDataExtensions::TryGetString(doc, text, "missing"));
    EXPECT_FALSE(JsonDataExtensions::TryGetString(doc, text, "n"));
    EXPECT_TRUE(JsonDataExtensions::TryGetString(doc, text, "t"));
    EXPECT_EQ(text, "text");
    EXPECT_FALSE(JsonDataExtensions::TryGetString(nullptr, text, "t"));

    bool flag = true;
    EXPECT_FALSE(JsonDataExtensions::TryGetBool(doc, flag, "n"));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(JsonDataExtensions::TryGetBool(doc, flag, "b"));
    EXPECT_TRUE(flag);

    std::optional<Json::object_t> object;
    // A keyed read on a document that is an array returns false; it does not throw.
    EXPECT_FALSE(JsonDataExtensions::TryGetObject(array, object, "obj"));
    EXPECT_FALSE(object.has_value());
    EXPECT_TRUE(JsonDataExtensions::TryGetObject(doc, object, "obj"));
    EXPECT_EQ(object->size(), 1u);

    std::optional<std::vector<Json>> elements;
    EXPECT_TRUE(JsonDataExtensions::TryGetArray(doc, elements, "arr"));
    ASSERT_EQ(elements->size(), 2u);
    EXPECT_EQ((*elements)[1], "x");
    // The output still holds the two elements of the read before, so this shows that a failure
    // empties a filled output too.
    EXPECT_FALSE(JsonDataExtensions::TryGetArray(doc, elements, "obj"));
    EXPECT_FALSE(elements.has_value());
}

TEST(JsonDataExtensionsTest, IsInitializedAndNestedLookup) {
    const Json doc = Engine::ParseJson(R"({"a": {"b": {"c": 5}, "n": null}})");
    EXPECT_TRUE(JsonDataExtensions::IsInitialized(doc));
    EXPECT_FALSE(JsonDataExtensions::IsInitialized(doc["a"]["n"]));
    EXPECT_FALSE(JsonDataExtensions::IsInitialized(nullptr));
    EXPECT_EQ(JsonDataExtensions::GetNestedObject(doc, {"a", "b", "c"}), 5);
    // A null at the end of the path is a valid result. A null in the middle, as in the last check,
    // has no members to go on with and throws, as do a missing name and a step into a number.
    EXPECT_TRUE(JsonDataExtensions::GetNestedObject(doc, {"a", "n"}).is_null());
    // An empty path gives the document itself. The addresses are compared, so the helper must
    // return a reference and not a copy.
    EXPECT_EQ(&JsonDataExtensions::GetNestedObject(doc, {}), &doc);
    EXPECT_THROW(JsonDataExtensions::GetNestedObject(doc, {"a", "x"}), Engine::JsonException);
    EXPECT_THROW(JsonDataExtensions::GetNestedObject(doc, {"a", "b", "c", "d"}), Engine::JsonException);
    EXPECT_THROW(JsonDataExtensions::GetNestedObject(doc, {"a", "n", "x"}), Engine::JsonException);
}

TEST(JsonUtilitiesTest, DifferenceTable) {
    struct Case {
        const char* oldJson;
        const char* newJson;
        const char* diff;
    };
    // Arrays are compared as a whole: going from [1,2] to [1,3] reports the full new array, not
    // the changed element. Nested objects are compared member by member, so when the order alone
    // differs the object is reported with nothing in it.
    const Case cases[] = {
        {R"({"a":1,"b":"x","c":[1,2]})", R"({"a":1,"b":"y","c":[1,3],"d":true})",
         R"({"b":"y","c":[1,3],"d":true})"},
        // a nested change reports only the changed field; a new nested object comes whole
        {R"({"o":{"p":1,"q":2}})", R"({"o":{"p":1,"q":3},"n":{"x":1,"y":{"z":2}}})",
         R"({"o":{"q":3},"n":{"x":1,"y":{"z":2}}})"},
        // removed members are not reported
        {R"({"a":1,"gone":2})", R"({"a":1})", R"({})"},
        // member order inside nested objects matters
        {R"({"o":{"p":1,"q":2}})", R"({"o":{"q":2,"p":1}})", R"({"o":{}})"},
        // an old non-object under the name counts as empty; natural 1 differs from real 1.0
        {R"({"o":5,"r":1})", R"({"o":{"k":1},"r":1.0})", R"({"o":{"k":1},"r":1.0})"},
        // null is kept as null; an unchanged null is left out
        {R"({"n":null})", R"({"n":null,"m":null})", R"({"m":null})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newJson);
        // The result is compared as text, so the order of the members and the difference between 1
        // and 1.0 count as well.
        EXPECT_EQ(JsonUtilities::JsonDiffMinimal(c.oldJson, c.newJson), c.diff);
    }
}

TEST(JsonUtilitiesTest, FailsOnTextThatIsNotAnObject) {
    // The three calls cover unfinished text, an array and a bare number, with the bad text on
    // either side of the comparison.
    EXPECT_THROW(JsonUtilities::JsonDiffMinimal("{", "{}"), Engine::JsonException);
    EXPECT_THROW(JsonUtilities::JsonDiffMinimal("{}", "[1]"), Engine::JsonException);
    EXPECT_THROW(JsonUtilities::JsonDiffMinimal("3", "{}"), Engine::JsonException);
}

namespace {

// A document nested depth levels deep, built without parsing (the parser
// refuses such text itself), so only the helpers' own limit protects them.
Json NestedArrays(int depth) {
    // The root is the first level and the loop adds depth - 1 more, so a depth of 3 gives [[[]]].
    Json root = Json::array();
    // Points at the innermost array so far. Each array receives a single element, so no later
    // insertion moves one that is already pointed at.
    Json* step = &root;
    for (int i = 1; i < depth; ++i)
        step = &step->emplace_back(Json::array());
    return root;
}

Json NestedObjects(int depth) {
    Json root = Json::object();
    // Indexing with "k" creates a null member, which the next round turns into an object by
    // indexing it in turn. The last one would stay null, which is why an empty object is assigned
    // after the loop.
    Json* step = &root;
    for (int i = 1; i < depth; ++i)
        step = &(*step)["k"];
    *step = Json::object();
    return root;
}

}  // namespace

TEST(JsonDepthTest, HelpersRefuseDocumentsPastTheLimitInsteadOfOverflowingTheStack) {
    // The limit itself is still allowed; one level more is too deep.
    EXPECT_FALSE(Engine::JsonTooDeep(NestedArrays(Engine::kMaxJsonDepth)));
    EXPECT_TRUE(Engine::JsonTooDeep(NestedArrays(Engine::kMaxJsonDepth + 1)));

    const Json deepArray = Json{{"a", NestedArrays(20000)}};
    std::optional<JsonDataExtensions::Array> array;
    // The Try readers answer an over-deep document with false and an empty output, while the
    // difference helper below throws, whichever of its two arguments is too deep.
    EXPECT_FALSE(JsonDataExtensions::TryGetArray(deepArray, array, "a"));
    EXPECT_FALSE(array.has_value());
    std::optional<JsonDataExtensions::Object> object;
    EXPECT_FALSE(JsonDataExtensions::TryGetObject(NestedObjects(20000), object));

    EXPECT_THROW(JsonUtilities::GetNewOrModifiedKeys(Json::object(), NestedObjects(20000)),
                 Engine::JsonException);
    EXPECT_THROW(JsonUtilities::GetNewOrModifiedKeys(NestedObjects(20000), Json::object()),
                 Engine::JsonException);
    // Within the limit both still work.
    EXPECT_TRUE(JsonDataExtensions::TryGetArray(NestedArrays(100), array));
    // Against an empty old object all the members are new, so the new document comes back whole.
    EXPECT_EQ(JsonUtilities::GetNewOrModifiedKeys(Json::object(), NestedObjects(3)), NestedObjects(3));
}

TEST(JsonRecordTest, RecordFieldsReadOnlyValuesOfTheirKind) {
    struct Case {
        const char* text;
        bool reads;
    };
    // The score takes whole numbers in the 32-bit signed range: -2147483648 is the lowest such
    // value and reads, 5000000000 is beyond the range. A real is refused even when it is whole, as
    // 3.0 is, and so are booleans and digits in quotes. Null is accepted.
    const Case cases[] = {
        {R"({"score":7})", true},
        {R"({"score":-2147483648})", true},
        {R"({"score":3.7})", false},
        {R"({"score":3.0})", false},
        {R"({"score":5000000000})", false},
        {R"({"score":true})", false},
        {R"({"score":1e20})", false},
        {R"({"score":"7"})", false},
        {R"({"score":18446744073709551615})", false},
        {R"({"tags":["a"]})", true},
        {R"({"tags":"a"})", false},
        {R"({"name":5})", false},
        {R"({"score":null})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Json doc = Engine::ParseJson(c.text);
        if (c.reads)
            EXPECT_NO_THROW(Moorfield::Core::RecordFromJson<Testing::CacheRecord>(doc));
        else
            EXPECT_ANY_THROW(Moorfield::Core::RecordFromJson<Testing::CacheRecord>(doc));
    }
    // The table shows just whether a read throws; this one checks that the value arrives in the
    // field.
    EXPECT_EQ(
        Moorfield::Core::RecordFromJson<Testing::CacheRecord>(Engine::ParseJson(R"({"score":7})"))->score, 7);
}

}  // namespace json_test
