#include <gtest/gtest.h>

#include "core/json/JsonDataExtensions.h"
#include "core/json/JsonUtilities.h"

using Engine::Json;
using Moorfield::Json::JsonDataExtensions;
using Moorfield::Json::JsonUtilities;

TEST(JsonDataExtensionsTest, NaturalsAndRealsStayApart) {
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
    EXPECT_FALSE(JsonDataExtensions::TryGetObject(array, object, "obj"));
    EXPECT_FALSE(object.has_value());
    EXPECT_TRUE(JsonDataExtensions::TryGetObject(doc, object, "obj"));
    EXPECT_EQ(object->size(), 1u);

    std::optional<std::vector<Json>> elements;
    EXPECT_TRUE(JsonDataExtensions::TryGetArray(doc, elements, "arr"));
    ASSERT_EQ(elements->size(), 2u);
    EXPECT_EQ((*elements)[1], "x");
    EXPECT_FALSE(JsonDataExtensions::TryGetArray(doc, elements, "obj"));
    EXPECT_FALSE(elements.has_value());
}

TEST(JsonDataExtensionsTest, IsInitializedAndNestedLookup) {
    const Json doc = Engine::ParseJson(R"({"a": {"b": {"c": 5}, "n": null}})");
    EXPECT_TRUE(JsonDataExtensions::IsInitialized(doc));
    EXPECT_FALSE(JsonDataExtensions::IsInitialized(doc["a"]["n"]));
    EXPECT_FALSE(JsonDataExtensions::IsInitialized(nullptr));
    EXPECT_EQ(JsonDataExtensions::GetNestedObject(doc, {"a", "b", "c"}), 5);
    EXPECT_TRUE(JsonDataExtensions::GetNestedObject(doc, {"a", "n"}).is_null());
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
        EXPECT_EQ(JsonUtilities::JsonDiffMinimal(c.oldJson, c.newJson), c.diff);
    }
}

TEST(JsonUtilitiesTest, FailsOnTextThatIsNotAnObject) {
    EXPECT_THROW(JsonUtilities::JsonDiffMinimal("{", "{}"), Engine::JsonException);
    EXPECT_THROW(JsonUtilities::JsonDiffMinimal("{}", "[1]"), Engine::JsonException);
    EXPECT_THROW(JsonUtilities::JsonDiffMinimal("3", "{}"), Engine::JsonException);
}
