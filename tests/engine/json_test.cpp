#include <gtest/gtest.h>

#include "engine/Json.h"

using Engine::Json;

TEST(JsonTest, ParseKeepsMemberOrderAndNumberKinds) {
    const Json doc = Engine::ParseJson(R"({"z": 1, "a": 1.0, "m": -2, "big": 1e3})");
    EXPECT_EQ(Engine::WriteJson(doc), R"({"z":1,"a":1.0,"m":-2,"big":1000.0})");
    EXPECT_EQ(Engine::JsonKindName(doc["z"]), "natural");
    EXPECT_EQ(Engine::JsonKindName(doc["a"]), "real");
    EXPECT_EQ(Engine::JsonKindName(doc["big"]), "real");
}

TEST(JsonTest, BadTextThrowsOrReportsWithoutThrowing) {
    for (const char* text : {"", "{", "{\"a\":}", "[1,]", "{} trailing", "nul", "{\"a\":\"\xff\"}"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Engine::ParseJson(text), Engine::JsonException);
        std::string error;
        EXPECT_FALSE(Engine::TryParseJson(text, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
    EXPECT_TRUE(Engine::TryParseJson(" [1, 2] ").has_value());
}

TEST(JsonTest, WriteIndentedAndInvalidUtf8) {
    EXPECT_EQ(Engine::WriteJson(Engine::ParseJson(R"({"a":[1]})"), Engine::JsonStyle::Indented),
              "{\n    \"a\": [\n        1\n    ]\n}");
    Json bad = std::string("a\xff");
    EXPECT_EQ(Engine::WriteJson(bad), "\"a\xEF\xBF\xBD\"");
}

TEST(JsonTest, NullReadsAsAbsent) {
    const Json doc = Engine::ParseJson(R"({"n": null, "s": "x", "arr": [null, 1]})");
    EXPECT_EQ(Engine::JsonMember(doc, "n"), nullptr);
    EXPECT_EQ(Engine::JsonMember(doc, "missing"), nullptr);
    EXPECT_NE(Engine::JsonMember(doc, "s"), nullptr);
    EXPECT_EQ(Engine::JsonMember(doc["s"], "s"), nullptr);  // not an object
    EXPECT_EQ(Engine::JsonMember(nullptr, "s"), nullptr);
    EXPECT_EQ(Engine::JsonElement(doc["arr"], 0), nullptr);
    EXPECT_NE(Engine::JsonElement(doc["arr"], 1), nullptr);
    EXPECT_EQ(Engine::JsonElement(doc["arr"], 2), nullptr);
    EXPECT_FALSE(Engine::JsonString(doc, "n").has_value());
    EXPECT_FALSE(Engine::JsonIsPresent(&doc["n"]));
    EXPECT_TRUE(Engine::JsonIsPresent(&doc["s"]));
}

TEST(JsonTest, TypedReadsKeepKindsApart) {
    const Json doc = Engine::ParseJson(
        R"({"i": 3, "r": 3.0, "neg": -7, "s": "3", "b": true, "o": {}, "a": [], "huge": 18446744073709551615})");
    struct Case {
        const char* key;
        bool string, boolean, natural, real, number;
    };
    const Case cases[] = {
        {"i", false, false, true, false, true},         {"r", false, false, false, true, true},
        {"neg", false, false, true, false, true},       {"s", true, false, false, false, false},
        {"b", false, true, false, false, false},        {"o", false, false, false, false, false},
        {"a", false, false, false, false, false},       {"huge", false, false, false, false, true},
        {"missing", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Engine::JsonString(doc, c.key).has_value(), c.string);
        EXPECT_EQ(Engine::JsonBool(doc, c.key).has_value(), c.boolean);
        EXPECT_EQ(Engine::JsonNatural(doc, c.key).has_value(), c.natural);
        EXPECT_EQ(Engine::JsonReal(doc, c.key).has_value(), c.real);
        EXPECT_EQ(Engine::JsonNumber(doc, c.key).has_value(), c.number);
    }
    EXPECT_EQ(*Engine::JsonNatural(doc, "neg"), -7);
    EXPECT_EQ(*Engine::JsonNumber(doc, "i"), 3.0);
    EXPECT_NE(Engine::JsonObject(doc, "o"), nullptr);
    EXPECT_EQ(Engine::JsonObject(doc, "a"), nullptr);
    EXPECT_NE(Engine::JsonArray(doc, "a"), nullptr);
}
