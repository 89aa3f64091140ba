/*
 * Checks the tagged JSON of a save in both directions: what a record graph is written as, and what
 * a text gives when read. Write builds a tree with RootSerialize and turns it into text; Read
 * parses text and hands the tree to RootDeserialize. Tests either send a graph through both or
 * feed Read a text put together by hand. Identities are new on every write, so tests that compare
 * whole texts first replace them.
 */
#include <cmath>
#include <limits>
#include <map>

#include <gtest/gtest.h>

#include <cctype>

#include "engine/Log.h"
#include "engine/testing/LogCapture.h"
#include "save/JSONParser.h"
#include "save/SaveJsonWriter.h"
#include "save/records/GSObjectDictionary.h"
#include "support/FakeGSObjectStore.h"
#include "support/TestGSObjects.h"

namespace json_parser_test {

using namespace Moorfield::GenericStore;
using Engine::Json;
using Testing::TestMood;
using Testing::TestRecord;

MOORFIELD_GSOBJECT_DICTIONARY_TYPE(std::string, double);

namespace {

using RecordPtr = std::shared_ptr<TestRecord>;

std::string Write(const GSObject& record) {
    return WriteSaveJson(JSONParser().RootSerialize(record));
}

// The converters must be set before RootDeserialize, since they act while values are being read.
// The result can be null, which is why many callers assert on it before using it.
GSObjectPtr Read(const std::string& text, std::vector<SaveConverter> converters = {}) {
    JSONParser parser;
    parser.SetSaveConverters(std::move(converters));
    return parser.RootDeserialize(Engine::ParseJson(text));
}

bool IsGuidAt(const std::string& text, size_t at) {
    // All 36 characters must exist before any is looked at; near the end of the text the answer is
    // simply no.
    if (at + 36 > text.size())
        return false;
    for (size_t i = 0; i < 36; ++i) {
        const char c = text[at + i];
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    // Position 14 must be 4 and position 19 one of 8, 9, a or b, the form of a random UUID. An
    // identity of another shape stays in the text and makes the exact comparison fail.
    return text[at + 14] == '4' && std::string("89ab").find(text[at + 19]) != std::string::npos;
}

// The text with every identity replaced by G1, G2, ... in order of appearance.
std::string WithoutGuids(const std::string& text) {
    std::map<std::string, std::string> names;
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (IsGuidAt(text, i)) {
            // A known identity adds nothing and gives back its earlier name, so identities A, B, A
            // become G1, G2, G1. References can thus still be checked against the record they
            // point to.
            auto [entry, added] = names.emplace(text.substr(i, 36), "G" + std::to_string(names.size() + 1));
            out += entry->second;
            i += 36;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Both the exact text expected from the writer and the inputs put together by hand use this name,
// so they have to agree on it.
const std::string kRecordType =
    "Testing.TestRecord, Moorfield, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

SaveConverter Converter(const std::string& key, std::vector<std::pair<std::string, std::string>> map) {
    SaveConverter converter;
    converter.SaveKey = key;
    // The map is empty as an optional until this call, and the Set calls below reach through it.
    converter.AssetNameMap.dictionary.emplace();
    for (auto& [from, to] : map)
        converter.AssetNameMap.dictionary->Set(from, to);
    return converter;
}

}  // namespace

TEST(JSONParser, WritesTheTaggedForm) {
    Testing::FakeGSObjectStore store;
    TestRecord root;
    auto child = std::make_shared<TestRecord>();
    root.SetProperty(int32_t(5), "count");
    root.SetProperty(5.0, "amount");
    root.SetProperty(0.1f, "ratio");
    root.SetProperty(std::string("caf\xc3\xa9 \"x\""), "name");
    root.SetProperty(true, "on");
    root.SetProperty(TestMood::Busy, "mood");
    root.SetProperty(Engine::DateTime(637000000000000000), "when");
    root.SetProperty(PropertyValue(), "nothing");
    root.SetProperty(child, "child");
    // The child was already written under its own key, so the list holds only a reference to it.
    // An enumeration inside a list is written as its bare number, here 2, while the one under
    // "mood" is written with its type and name.
    root.SetListProperty(std::make_shared<PropertyList>(
                             PropertyList{int32_t(1), child, PropertyValue(),
                                          EnumValue{Moorfield::Core::TypeRegistry::Find<TestMood>(), 2}}),
                         "list");
    // Reals keep a form that sets them apart from integers: 5.0 stays "5.0" beside the integer 5,
    // and 1e20 is written with an exponent.
    root.SetProperty(1e20, "big");

    const std::string expected =
        "{\"~type\":\"" + kRecordType +
        "\",\"~guid\":\"G1\",\"count\":5,\"amount\":5.0,\"ratio\":0.1,"
        "\"name\":\"caf\xc3\xa9 \\\"x\\\"\",\"on\":true,"
        "\"mood\":{\"~enum\":\"Testing.TestMood, Moorfield, Version=0.0.0.0, Culture=neutral, "
        "PublicKeyToken=null\","
        "\"~enumValue\":\"Busy\"},\"when\":{\"~dateTicks\":637000000000000000},\"nothing\":{\"~null\":true},"
        "\"child\":{\"~type\":\"" +
        kRecordType +
        "\",\"~guid\":\"G2\"},"
        "\"list\":[1,{\"~refGuid\":\"G2\"},{\"~null\":true},2],\"big\":1E+20}";
    EXPECT_EQ(WithoutGuids(Write(root)), expected);
}

TEST(JSONParser, SharedRecordsAndCyclesSurvive) {
    auto a = std::make_shared<TestRecord>("a");
    auto b = std::make_shared<TestRecord>("b");
    a->SetProperty(b, "first");
    a->SetProperty(b, "second");
    b->SetProperty(a, "back");
    const std::string text = Write(*a);
    const Json tree = Engine::ParseJson(text);
    // The second mention of b has a single member, the reference, so the record's content is
    // written once.
    EXPECT_EQ(tree["second"].size(), 1u);
    EXPECT_EQ(tree["first"]["back"]["~refGuid"], tree["~guid"]);

    const auto read = std::dynamic_pointer_cast<TestRecord>(Read(text));
    ASSERT_NE(read, nullptr);
    const auto first = read->GetProperty<RecordPtr>("first");
    // Comparing pointers shows that both keys lead to one object again and not to two equal
    // copies.
    EXPECT_EQ(first, read->GetProperty<RecordPtr>("second"));
    EXPECT_EQ(first->GetProperty<RecordPtr>("back"), read);
    EXPECT_EQ(first->id(), "b");
    first->data().Clear();  // break the cycles of both graphs
    b->data().Clear();
}

TEST(JSONParser, ReferenceBeforeTheRecordItNamesResolves) {
    // The reference to c stands before the record that carries that identity, so it cannot be
    // resolved at the moment it is read.
    const std::string text = "{\"~type\":\"" + kRecordType +
                             "\",\"~guid\":\"r\",\"early\":{\"~refGuid\":\"c\"},"
                             "\"late\":{\"~type\":\"" +
                             kRecordType + "\",\"~guid\":\"c\",\"id\":\"child\"}}";
    const auto read = Read(text);
    ASSERT_NE(read, nullptr);
    const auto early = read->GetProperty<RecordPtr>("early");
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early, read->GetProperty<RecordPtr>("late"));
    EXPECT_EQ(early->id(), "child");
}

TEST(JSONParser, ValuesComeBackInTheirLoadedKinds) {
    TestRecord root;
    const Engine::DateTime when(2026, 12, 6, 20, 5, 3, Engine::DateTimeKind::Utc);
    root.SetProperty(int32_t(5), "i");
    root.SetProperty(5.0, "d");
    root.SetProperty(0.1f, "f");
    // The 1234 extra ticks are a fraction of a second, and they show that nothing is rounded away
    // on the round trip.
    root.SetProperty(when.AddTicks(1234), "when");
    root.SetProperty(TestMood::Sleepy, "mood");
    root.SetProperty(PropertyValue(), "none");
    root.SetListProperty(std::make_shared<PropertyList>(PropertyList{
                             EnumValue{Moorfield::Core::TypeRegistry::Find<TestMood>(), 1}, PropertyValue()}),
                         "list");
    root.SetProperty(std::numeric_limits<uint64_t>::max(), "huge");

    const auto read = Read(Write(root));
    ASSERT_NE(read, nullptr);
    const auto& bag = read->data();
    // The text does not tell integer widths apart, so the int32_t 5 comes back as an int64_t;
    // typed reads convert it when asked.
    EXPECT_TRUE(SameValue(bag.at("i"), int64_t(5)));
    EXPECT_TRUE(SameValue(bag.at("d"), 5.0));
    EXPECT_EQ(read->GetProperty<float>("f"), 0.1f);
    const auto& date = std::get<Engine::DateTime>(bag.at("when"));
    EXPECT_EQ(date.Ticks(), when.Ticks() + 1234);
    // Only the ticks are in the text. The Utc kind is lost, and the date comes back as
    // Unspecified.
    EXPECT_EQ(date.Kind(), Engine::DateTimeKind::Unspecified);
    EXPECT_EQ(read->GetProperty<TestMood>("mood"), TestMood::Sleepy);
    EXPECT_TRUE(bag.at("none").IsAbsent());
    const auto list = read->GetProperty<PropertyListPtr>("list");
    ASSERT_EQ(list->size(), 2u);
    // A list keeps just the number of an enumeration, so its type cannot be restored and the
    // element is a plain int64 1.
    EXPECT_TRUE(SameValue((*list)[0], int64_t(1)));
    EXPECT_TRUE((*list)[1].IsAbsent());
    // The largest uint64_t does not fit an int64_t, so it needs its own path through the reader to
    // come back exact.
    EXPECT_EQ(read->GetProperty<uint64_t>("huge"), std::numeric_limits<uint64_t>::max());
}

TEST(JSONParser, NonFiniteRealsStayReadable) {
    TestRecord root;
    // JSON has no number for infinity or NaN. The test leaves their spelling open and asks only
    // that the text parses and the typed reads return the same values.
    root.SetProperty(std::numeric_limits<double>::infinity(), "up");
    root.SetProperty(-std::numeric_limits<float>::infinity(), "down");
    root.SetProperty(std::nan(""), "nan");
    const auto read = Read(Write(root));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetProperty<double>("up"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(read->GetProperty<float>("down"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(read->GetProperty<double>("nan")));
}

// The save pipeline writes text straight from the graph; it must be the very
// text the tree writer makes.
TEST(JSONParser, TheGraphTextIsTheTreeText) {
    TestRecord root;
    // The accent, the quote and the line break make both writers go through their handling of
    // non-ASCII text and of escapes.
    auto child = std::make_shared<TestRecord>("c\u00e9\"q\n");
    root.SetProperty(GSObjectPtr(child), "child");
    root.SetProperty(GSObjectPtr(child), "again");
    root.SetProperty(int8_t(-5), "small");
    root.SetProperty(uint64_t(18446744073709551615ull), "big");
    root.SetProperty(0.1f, "single");
    root.SetProperty(1e21, "huge");
    root.SetProperty(5.0, "whole");
    root.SetProperty(std::nan(""), "nan");
    root.SetProperty(char16_t(u'\u00e9'), "letter");
    root.SetProperty(Engine::DateTime(638000000000000000), "when");
    root.SetProperty(TestMood::Busy, "mood");
    root.SetProperty(Decimal::Parse("1.50"), "price");
    // The byte 0xff never occurs in valid UTF-8. Both writers must treat it alike, and the result
    // must still parse, as the last check of this test demands.
    root.SetProperty(std::string("\xff broken"), "bytes");
    root.SetProperty(GSObjectPtr(), "none");
    root.SetListProperty<PropertyValue>(
        "mixed", {PropertyValue(int32_t(1)), ToPropertyValue(TestMood::Busy),
                  PropertyValue(Engine::DateTime(5)), PropertyValue(), PropertyValue(GSObjectPtr(child)),
                  PropertyValue(std::make_shared<PropertyList>())});
    // This key has the same name as the identity tag that the writer adds itself, so the two
    // writers must also agree on how they settle the clash.
    root.data().Set("~guid", PropertyValue(std::string("own")));
    JSONParser parser;
    const std::string fromGraph = parser.RootSerializeToText(root);
    const Engine::Json tree = parser.RootSerialize(root);
    // Identities are fresh per write: compare with them blanked out.
    const auto blank = [](std::string text) {
        const auto isIdentity = [&](size_t at) {
            for (size_t i = 0; i < 36; ++i) {
                const char c = text[at + i];
                const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
                // The cast matters because the text holds bytes above 0x7f, and passing a negative
                // char to isxdigit is undefined.
                if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c)))
                    return false;
            }
            return true;
        };
        // The loop condition keeps the 36 characters inside the text, which isIdentity does not
        // check itself. Replaced characters are not hexadecimal, so they cannot match again.
        for (size_t at = 0; at + 36 <= text.size(); ++at)
            if (isIdentity(at))
                text.replace(at, 36, std::string(36, 'x'));
        return text;
    };
    EXPECT_EQ(blank(fromGraph), blank(WriteSaveJson(tree)));
    EXPECT_NO_THROW(Engine::ParseJson(fromGraph));
}

TEST(JSONParser, DecimalsKeepTheirExactDigits) {
    TestRecord root;
    // These 29 digits are far more than a double can hold, so the value is written as a quoted
    // string, where no number parser can round it.
    const Decimal price = Decimal::Parse("79228162514264337593543950.335");
    root.SetProperty(price, "price");
    root.SetListProperty<Decimal>("prices", {Decimal::Parse("0.10"), Decimal::FromInt64(-3)});
    const std::string text = Write(root);
    EXPECT_NE(text.find("\"price\":\"79228162514264337593543950.335\""), std::string::npos) << text;
    const auto read = Read(text);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetProperty<Decimal>("price").ToString(), "79228162514264337593543950.335");
    const std::vector<Decimal> prices = read->GetListProperty<Decimal>("prices");
    ASSERT_EQ(prices.size(), 2u);
    EXPECT_EQ(prices[0].ToString(), "0.10");
}

TEST(JSONParser, EnumerationsByName) {
    // The text stops inside the open "mood" object; each case adds the value and closes both
    // braces. The type name without version and culture is enough to find the type.
    const std::string head = "{\"~type\":\"" + kRecordType +
                             "\",\"~guid\":\"g\",\"mood\":{\"~enum\":\"Testing.TestMood, Moorfield\",";
    EXPECT_EQ(Read(head + "\"~enumValue\":\"Busy\"}}")->GetProperty<TestMood>("mood"), TestMood::Busy);
    // A value without a member name is written as its number and reads back.
    EXPECT_EQ(Read(head + "\"~enumValue\":\"7\"}}")->GetProperty<int32_t>("mood"), 7);
    // A name that is no member throws, so a renamed member is not silently read as some other
    // value.
    EXPECT_THROW(Read(head + "\"~enumValue\":\"Renamed\"}}"), Moorfield::Core::ArgumentException);
    EXPECT_THROW(Read("{\"~type\":\"" + kRecordType +
                      "\",\"~guid\":\"g\",\"m\":{\"~enum\":\"No.Such\",\"~enumValue\":\"A\"}}"),
                 std::exception);

    TestRecord odd;
    odd.SetProperty(PropertyValue(EnumValue{Moorfield::Core::TypeRegistry::Find<TestMood>(), 7}), "mood");
    EXPECT_EQ(Read(Write(odd))->GetProperty<int32_t>("mood"), 7);
}

TEST(JSONParser, ConvertersRenameNamesUnderTheirKey) {
    // Both converters are for the key k, and the first one's rename stands: "Old" becomes "New"
    // and not "Other". The empty target for "Gone" leaves that name as it is.
    const std::vector<SaveConverter> converters{Converter("k", {{"Old", "New"}, {"Gone", ""}}),
                                                Converter("k", {{"Old", "Other"}})};
    const auto read =
        Read("{\"~type\":\"" + kRecordType + "\",\"~guid\":\"g\",\"k\":\"Old\",\"j\":\"Old\"}", converters);
    EXPECT_EQ(read->GetProperty<std::string>("k"), "New");
    // The same text under j is untouched, because a converter applies only to its own key.
    EXPECT_EQ(read->GetProperty<std::string>("j"), "Old");
    for (const char* name : {"Gone", "Other"}) {
        const auto kept =
            Read("{\"~type\":\"" + kRecordType + "\",\"~guid\":\"g\",\"k\":\"" + name + "\"}", converters);
        EXPECT_EQ(kept->GetProperty<std::string>("k"), name);
    }
    // Under a converter's key only text is accepted: a number throws, and so does a tagged null.
    EXPECT_THROW(Read("{\"~type\":\"" + kRecordType + "\",\"~guid\":\"g\",\"k\":3}", converters),
                 std::exception);
    EXPECT_THROW(
        Read("{\"~type\":\"" + kRecordType + "\",\"~guid\":\"g\",\"k\":{\"~null\":true}}", converters),
        std::exception);
}

TEST(JSONParser, DuplicateIdentityWarnsAndKeepsTheFirst) {
    Engine::Testing::LogCapture log;
    const std::string text = "{\"~type\":\"" + kRecordType +
                             "\",\"~guid\":\"root\","
                             "\"a\":{\"~type\":\"" +
                             kRecordType +
                             "\",\"~guid\":\"same\",\"id\":\"first\"},"
                             "\"b\":{\"~type\":\"" +
                             kRecordType +
                             "\",\"~guid\":\"same\",\"id\":\"second\"},"
                             "\"ref\":{\"~refGuid\":\"same\"}}";
    const auto read = Read(text);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1u);
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Warning, "Discarded duplicate key same for object Testing.TestRecord"));
    // References to the doubled identity go to the record read first, so the order in the text
    // decides.
    EXPECT_EQ(read->GetProperty<RecordPtr>("ref")->id(), "first");
}

TEST(JSONParser, WhatReadsAsAbsent) {
    const std::string head = "{\"~type\":\"" + kRecordType + "\",\"~guid\":\"g\",\"v\":";
    // The four nodes are an unknown type, a null tag set to false, an object without tags, and a
    // known type that is an enumeration and not a record.
    for (const std::string& node :
         {std::string("{\"~type\":\"No.Such.Type, Moorfield\",\"~guid\":\"x\"}"),
          std::string("{\"~null\":false,\"other\":1}"), std::string("{\"plain\":1}"),
          std::string("{\"~type\":\"Testing.TestMood, Moorfield\",\"~guid\":\"x\"}")}) {
        const auto read = Read(head + node + "}");
        ASSERT_NE(read, nullptr) << node;
        // The key stays in the bag with an absent value, so a later read with a default sees
        // absent and does not store the default.
        EXPECT_TRUE(read->data().ContainsKey("v")) << node;
        EXPECT_TRUE(read->data().at("v").IsAbsent()) << node;
    }
    EXPECT_EQ(Read("{\"~null\":true}"), nullptr);
    EXPECT_EQ(Read("[1,2]"), nullptr);
}

TEST(JSONParser, ReadErrors) {
    const std::string head = "{\"~type\":\"" + kRecordType + "\",";
    // A bare JSON null is refused; an absent value has to be written as the tagged null object. A
    // record without an identity is an error as well, and so is a reference that no record
    // answers.
    EXPECT_THROW(Read(head + "\"~guid\":\"g\",\"v\":null}"), Engine::JsonException);
    EXPECT_THROW(Read(head + "\"v\":1}"), Engine::JsonException);
    EXPECT_THROW(Read(head + "\"~guid\":\"g\",\"v\":{\"~refGuid\":\"nobody\"}}"),
                 Moorfield::Core::KeyNotFoundException);
}

TEST(JSONParser, ReadingMarksTheStoreAndCreatesThroughIt) {
    Testing::FakeGSObjectStore store;
    int made = 0;
    // The factory counts and then passes the call on, so records are still made as usual. One
    // record in the text must give exactly one call.
    store.factory = [&](const Moorfield::Core::Type& type) {
        ++made;
        return GSObjectTypes::Create(type);
    };
    const auto read = Read("{\"~type\":\"" + kRecordType + "\",\"~guid\":\"g\",\"id\":\"x\"}");
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(store.isDirty);
}

TEST(JSONParser, TwoWritesDifferOnlyInIdentities) {
    TestRecord root;
    auto child = std::make_shared<TestRecord>("c");
    root.SetProperty(child, "a");
    root.SetListProperty<RecordPtr>("l", {child});
    const std::string first = Write(root);
    const std::string second = Write(root);
    EXPECT_NE(first, second);
    // With the identities named by order of appearance, equal texts also mean that the reference
    // in the list points to the same record both times.
    EXPECT_EQ(WithoutGuids(first), WithoutGuids(second));
}

TEST(JSONParser, DictionariesRoundTrip) {
    TestRecord root;
    auto credits = std::make_shared<GSObjectDictionary<std::string, double>>();
    credits->Add("offer", 2.5);
    root.SetProperty(credits, "credits");
    const auto read = Read(Write(root));
    const auto back = read->GetProperty<std::shared_ptr<GSObjectDictionary<std::string, double>>>("credits");
    ASSERT_NE(back, nullptr);
    EXPECT_DOUBLE_EQ(back->Item("offer"), 2.5);
}

TEST(SaveJsonWriter, RealsUseTheRoundTripText) {
    struct Case {
        double value;
        const char* text;
    };
    // The sum 0.1 + 0.2 needs 17 digits to read back as the same double. 123456.0 is written
    // plainly while 1e15 takes an exponent, which has a sign and at least two digits, as in
    // 1.5E-07.
    for (const Case c : {Case{5.0, "5.0"}, Case{0.1 + 0.2, "0.30000000000000004"}, Case{-0.5, "-0.5"},
                         Case{1e15, "1E+15"}, Case{1.5e-7, "1.5E-07"}, Case{123456.0, "123456.0"}}) {
        EXPECT_EQ(WriteSaveJson(Json(c.value)), c.text);
    }
    // The writer itself passes a bare null through, although RootDeserialize refuses one inside a
    // record. The raw string keeps the \n as two characters, so the escape is compared literally.
    EXPECT_EQ(WriteSaveJson(Json::parse(R"({"a":[1,-2,true,null,"x\n"]})")),
              R"({"a":[1,-2,true,null,"x\n"]})");
}

}  // namespace json_parser_test
