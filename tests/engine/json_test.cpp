/*
 * Checks the JSON layer from text to typed values and back. Most tests parse a literal, then
 * compare the text written from it or ask the reader functions, which answer a null, missing or
 * mistyped member with nullptr or an empty optional instead of throwing. The last two tests grow
 * objects well past a handful of members and check that order, look-ups and the place of nested
 * values hold while members come and go.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "engine/Json.h"

namespace json_test {

using Engine::Json;

TEST(JsonTest, ParseKeepsMemberOrderAndNumberKinds) {
    const Json doc = Engine::ParseJson(R"({"z": 1, "a": 1.0, "m": -2, "big": 1e3})");
    // 1.0 and 1e3 are whole numbers but count as real, and the writer ends them in .0 so that the
    // kind is still visible in the text: 1e3 comes out as 1000.0, while 1 stays 1.
    EXPECT_EQ(Engine::WriteJson(doc), R"({"z":1,"a":1.0,"m":-2,"big":1000.0})");
    EXPECT_EQ(Engine::JsonKindName(doc["z"]), "natural");
    EXPECT_EQ(Engine::JsonKindName(doc["a"]), "real");
    EXPECT_EQ(Engine::JsonKindName(doc["big"]), "real");
}

TEST(JsonTest, BadTextThrowsOrReportsWithoutThrowing) {
    // In turn: no text, an object cut off, a member without a value, a trailing comma, text after
    // a complete value, a literal cut short, and a string holding the byte 0xFF, which cannot
    // occur in UTF-8.
    for (const char* text : {"", "{", "{\"a\":}", "[1,]", "{} trailing", "nul", "{\"a\":\"\xff\"}"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Engine::ParseJson(text), Engine::JsonException);
        std::string error;
        EXPECT_FALSE(Engine::TryParseJson(text, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
    // Spaces around a value do not count as trailing text, and the error pointer may be left out.
    EXPECT_TRUE(Engine::TryParseJson(" [1, 2] ").has_value());
}

TEST(JsonTest, WriteIndentedAndInvalidUtf8) {
    EXPECT_EQ(Engine::WriteJson(Engine::ParseJson(R"({"a":[1]})"), Engine::JsonStyle::Indented),
              "{\n    \"a\": [\n        1\n    ]\n}");
    // Built in code because the parser refuses this byte. The writer must still give valid UTF-8,
    // so it puts U+FFFD, the bytes EF BF BD, in its place.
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
    // Element 0 exists but is null, and element 2 is past the end of a two-element array. Both
    // give nullptr, so a caller needs one check for either case.
    EXPECT_EQ(Engine::JsonElement(doc["arr"], 0), nullptr);
    EXPECT_NE(Engine::JsonElement(doc["arr"], 1), nullptr);
    EXPECT_EQ(Engine::JsonElement(doc["arr"], 2), nullptr);
    EXPECT_FALSE(Engine::JsonString(doc, "n").has_value());
    // The pointer itself is not null here; it points to a null value, so JsonIsPresent has to look
    // at the value too.
    EXPECT_FALSE(Engine::JsonIsPresent(&doc["n"]));
    EXPECT_TRUE(Engine::JsonIsPresent(&doc["s"]));
}

TEST(JsonTest, TypedReadsKeepKindsApart) {
    const Json doc = Engine::ParseJson(
        R"({"i": 3, "r": 3.0, "neg": -7, "s": "3", "b": true, "o": {}, "a": [], "huge": 18446744073709551615})");
    // One row for each key, with the readers that must give a value for it. The number column is
    // true for naturals and reals alike.
    struct Case {
        const char* key;
        bool string, boolean, natural, real, number;
    };
    // "s" holds a digit but stays a string. "huge" is 2^64 - 1, past the largest signed 64-bit
    // value, so JsonNatural gives nothing rather than a wrapped number, while JsonNumber still
    // reads it.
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

// Objects of every size, below and past the size where look-ups start using an
// index: order, look-ups, repeated keys, erasing and copies must all agree with
// a plain member-by-member reading.
TEST(JsonTest, ObjectsOfAnySizeKeepOrderAndFindEveryKeyThroughChanges) {
    for (const int size : {0, 1, 15, 16, 17, 100, 5000}) {
        // Size 1 builds {"k0":0,"k0":-1}, which must parse to a single member with the value -1.
        // Size 0 has no key to repeat and gives {}.
        std::string text = "{";
        for (int i = 0; i < size; ++i)
            text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
        // A repeated key keeps its first place and takes the last value.
        text += size ? ",\"k0\":-1}" : "}";
        Json doc = Engine::ParseJson(text);
        ASSERT_EQ(doc.size(), static_cast<size_t>(size)) << size;
        int expected = 0;
        for (auto it = doc.begin(); it != doc.end(); ++it, ++expected)
            ASSERT_EQ(it.key(), "k" + std::to_string(expected)) << size;
        for (int i = 0; i < size; ++i)
            ASSERT_EQ(doc.at("k" + std::to_string(i)).get<int>(), i == 0 ? -1 : i) << size << " k" << i;
        EXPECT_FALSE(doc.contains("missing"));
        // The keys run from k0 to k(size - 1), so this one was not added.
        EXPECT_EQ(Engine::JsonMember(doc, "k" + std::to_string(size)), nullptr);

        // Erase every third member, add new ones, then check a copy and the original.
        for (int i = 0; i < size; i += 3)
            ASSERT_EQ(doc.erase("k" + std::to_string(i)), 1u);
        // Erasing moves the places of the members that stay, and these additions grow the object
        // again: from 17 members, 6 are erased and 20 added, which leaves 31.
        for (int i = 0; i < 20; ++i)
            doc["n" + std::to_string(i)] = i;
        const Json copy = doc;
        // The cast gives both pointers the same type for the list. k0 is among the erased keys, so
        // its value of -1 needs no special case here.
        for (const Json* d : {static_cast<const Json*>(&doc), &copy}) {
            for (int i = 0; i < size; ++i) {
                const auto it = d->find("k" + std::to_string(i));
                if (i % 3 == 0)
                    ASSERT_EQ(it, d->end()) << size << " k" << i;
                else
                    ASSERT_EQ(it->get<int>(), i) << size << " k" << i;
            }
            for (int i = 0; i < 20; ++i)
                ASSERT_EQ(d->at("n" + std::to_string(i)).get<int>(), i) << size;
            EXPECT_EQ(std::prev(d->end()).key(), "n19");
        }
        // Clearing must also forget where the old keys were, or n1 would still be found, and the
        // object must take new members afterwards.
        doc.clear();
        EXPECT_FALSE(doc.contains("n1"));
        doc["again"] = true;
        EXPECT_TRUE(doc.at("again").get<bool>());
        EXPECT_EQ(Engine::WriteJson(Engine::ParseJson(R"({"b":1,"a":2})")), R"({"b":1,"a":2})");
    }
}

// A growing object moves its members' values: a parsed object of many large
// members would otherwise copy each subtree again at every growth.
TEST(JsonTest, AGrowingObjectMovesItsValues) {
    Json doc = Json::object();
    doc["first"] = Json::array({std::string(1000, 'x')});
    // This is the address of the string object inside the array, not of its characters. It stays
    // the same only if growth hands over the array's storage; a copied member would have its
    // string elsewhere.
    const std::string* text = &doc["first"][0].get_ref<const std::string&>();
    for (int i = 0; i < 1000; ++i)
        doc["k" + std::to_string(i)] = i;
    EXPECT_EQ(&doc.at("first")[0].get_ref<const std::string&>(), text);
    EXPECT_EQ(doc.at("k999").get<int>(), 999);
    EXPECT_EQ(doc.begin().key(), "first");
}

}  // namespace json_test
