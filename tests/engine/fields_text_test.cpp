// A record read straight from its text must come out as the same record, with
// the same log lines, as one read from the parsed document; text the direct
// read hands back must leave no trace of the attempt.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Fields.h"
#include "engine/JsonReader.h"
#include "engine/testing/LogCapture.h"

namespace fields_text_test {

namespace {

// Serves both as a lone field and as a list element of Offer, so one small type takes the direct
// read through a nested record and a list of records.
struct Price : Engine::Record {
    int32_t amount = 0;
    std::string currency;
};

// Holds one member of each kind the two reads must agree on. Several initialisers differ from the
// defaults given at registration (active is false here and true there, count 0 here and 3 there),
// so a record whose defaults were never applied can be told from one that was filled in.
struct Offer : Engine::Record {
    bool active = false;
    int32_t count = 0;
    int64_t total = 0;
    float ratio = 0;
    double rate = 0;
    std::string title;
    Price price;
    std::vector<int32_t> tiers;
    std::vector<double> weights;
    std::vector<std::string> tags;
    std::vector<Price> prices;
    Engine::Color tint;
    Engine::Json extra;
};

struct SpecialOffer : Offer {
    std::string badge;
    int32_t count = 0;  // shadows the base's field of that name, which is the one read
};

// Runs before each test of the fixture, because a test may change the registrations: the one that
// registers TextPrice again with a single field would otherwise leave its version to whichever
// test runs next.
void RegisterTypes() {
    using Engine::Fields;
    // The last argument is what an absent member reads as: {"currency":"zc"} gives amount 5, and
    // {} gives 5 and "cash".
    Fields::Register<Price>("TextPrice", {Fields::Field("amount", &Price::amount, 5),
                                          Fields::Field("currency", &Price::currency, std::string("cash"))});
    Fields::Register<Offer>(
        "TextOffer",
        {Fields::Field("active", &Offer::active, true), Fields::Field("count", &Offer::count, 3),
         Fields::Field("total", &Offer::total, int64_t{60}), Fields::Field("ratio", &Offer::ratio, 0.5f),
         Fields::Field("rate", &Offer::rate, 1.5), Fields::Field("title", &Offer::title, std::string("Old")),
         Fields::Field("price", &Offer::price), Fields::Field("tiers", &Offer::tiers, {7, 8}),
         Fields::Field("weights", &Offer::weights), Fields::Field("tags", &Offer::tags),
         Fields::Field("prices", &Offer::prices), Fields::Field("tint", &Offer::tint),
         Fields::Field("extra", &Offer::extra)});
    // The second type names the base, so the fields of TextOffer are read for this type too.
    // "count" is now registered on both levels, with defaults 3 and 11, which is what the shadowed
    // field case exercises.
    Fields::Register<SpecialOffer, Offer>(
        "TextSpecialOffer",
        {Fields::Field("badge", &SpecialOffer::badge), Fields::Field("count", &SpecialOffer::count, 11)});
}

// What the two ways of reading are compared by. Writing the record back to text lets one string
// comparison cover nested records, lists and the free-form member, and a mismatch prints both
// versions in full. When nothing was built, record stays empty.
struct Outcome {
    bool built = false;
    std::string record;  // the record written back
    std::vector<std::string> lines;
};

// Joins type and message into one string, so comparing two results checks severity, wording and
// order together.
std::vector<std::string> Lines(const Engine::Testing::LogCapture& log) {
    std::vector<std::string> lines;
    for (const auto& entry : log.entries())
        lines.push_back(std::string(Engine::LogTypeName(entry.type)) + ": " + entry.message);
    return lines;
}

// The document way, as a bundle reads a record whose text it parses.
Outcome ThroughDocument(const std::string& text) {
    // Must exist before the read starts, as the lines logged during the read are half of the
    // outcome.
    Engine::Testing::LogCapture log;
    Outcome out;
    const auto document = Engine::TryParseJson(text);
    // Text that does not parse, or parses to something other than an object such as [1,2], never
    // reaches FromJson and leaves built false.
    if (document && document->is_object()) {
        auto record = Engine::Fields::FromJson("TextSpecialOffer", *document);
        out.built = record != nullptr;
        if (record)
            out.record = Engine::WriteJson(Engine::Fields::ToJson(*record, "TextSpecialOffer"));
    }
    // Taken after the record is written back, here and in Direct alike, so a line logged by the
    // writing would count on both sides.
    out.lines = Lines(log);
    return out;
}

// Mirrors ThroughDocument step by step, so that any difference between the outcomes comes from the
// read itself. The call reports through handled whether it took the text; a null record alone
// would not say why there is none.
Outcome Direct(const std::string& text, bool& handled) {
    Engine::Testing::LogCapture log;
    Outcome out;
    auto record = Engine::Fields::FromJsonText("TextSpecialOffer", text, handled);
    out.built = record != nullptr;
    if (record)
        out.record = Engine::WriteJson(Engine::Fields::ToJson(*record, "TextSpecialOffer"));
    out.lines = Lines(log);
    return out;
}

class FieldsTextTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTypes(); }
};

// One text and the way it is expected to be read. The expected record and log lines are not
// written down, since the document read supplies them.
struct Case {
    const char* what;
    std::string text;
    bool direct;  // read straight from the text, not handed back
};

// Reads the text both ways and compares. When the direct read takes the text, the document read
// must build a record too, with equal written form and equal log lines. When it hands the text
// back, the document outcome is not looked at; what counts is that there is no record and no log
// line.
void ExpectTheDocumentsOutcome(const Case& c) {
    SCOPED_TRACE(c.what);
    const Outcome document = ThroughDocument(c.text);
    bool handled = false;
    const Outcome direct = Direct(c.text, handled);
    // Pins the route as well as the result. Without it, a direct read that handed back every text
    // would pass, since the branch for handed-back text asks only for silence.
    EXPECT_EQ(handled, c.direct);
    // Branches on what happened rather than on c.direct, so a case that took the wrong route still
    // gets the checks that fit it.
    if (handled) {
        EXPECT_TRUE(document.built) << "read straight from text the document read refuses";
        EXPECT_EQ(direct.record, document.record);
        EXPECT_EQ(direct.lines, document.lines);
    } else {
        EXPECT_FALSE(direct.built);
        EXPECT_TRUE(direct.lines.empty()) << "the handed-back attempt logged";
    }
}

TEST_F(FieldsTextTest, ReadsAsTheDocumentReadDoesOrHandsTheTextBackUntouched) {
    // A well-formed value nested 200 levels deep. Shallow unknown members are expected to be read
    // directly, so this case shows that depth alone is enough to hand the text back.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // Wrong kinds and out-of-range values are still direct: the text is valid, and the fields
    // concerned must end up as in the document read. 9007199254740993 is 2^53 + 1, which a double
    // cannot hold, so a total read by way of a double would come out one lower. 2147483648 is one
    // past int32_t, and 18446744073709551615 fits uint64_t but not int64_t. The handed-back cases
    // include well-formed texts too, such as repeated members. The NUL case passes its length, as
    // a plain literal would end at the NUL and be just {}.
    const Case cases[] = {
        {"empty object", "{}", true},
        {"every kind",
         R"({"active":false,"count":-4,"total":9007199254740993,"ratio":0.1,"rate":-2.5e-3,"title":"Bar",)"
         R"("price":{"amount":9,"currency":"liquor"},"tiers":[1,2,3],"weights":[1,2.5],"tags":["a","b"],)"
         R"("prices":[{"amount":1},{"currency":"zc"}],"tint":{"r":0.5,"g":1},"extra":{"k":[1,{"z":null}]},)"
         R"("badge":"new"})",
         true},
        {"nested record merges", R"({"price":{"amount":2}})", true},
        {"wrong kinds keep their fields",
         R"({"active":1,"count":"x","total":1.0,"rate":true,"title":5,"price":[],"tiers":{},"tags":[1],)"
         R"("tint":"red","prices":{"amount":1}})",
         true},
        {"null is absent, in a list it is refused",
         R"({"title":null,"price":null,"tiers":[null],"badge":null})", true},
        {"one bad element refuses the list", R"({"prices":[{"amount":1},5,{"amount":2}],"tiers":[1,"2",3]})",
         true},
        {"out of range", R"({"count":2147483648,"tiers":[-2147483649],"total":18446744073709551615})", true},
        {"unknown members, nested and null", R"({"nope":null,"also":{"a":[1,{"b":2}],"c":"\u00e9"},"z":[]})",
         true},
        {"numbers at the edges",
         R"({"weights":[0,-0,-0.0,1e-7,1E+2,18446744073709551615,18446744073709551616,-9223372036854775808,)"
         R"(-9223372036854775809,123456789012345678901234567890,1.7976931348623157e308,4.9e-324],)"
         R"("total":-9223372036854775808,"ratio":3.4028235e38,"rate":0.30000000000000004})",
         true},
        {"escapes and UTF-8",
         R"({"title":"a\"b\\c\/d\b\f\n\r\t\u0041\u00e9\u20ac\ud83d\ude00\u0000","tags":["é","€","😀",""],)"
         R"("badge":"\uD834\uDD1E"})",
         true},
        {"whitespace everywhere", " \r\n\t{ \"count\" : 1 , \"tiers\" : [ 1 , 2 ] , \"price\" : { } } \n ",
         true},
        {"repeats inside a document value", R"({"extra":{"k":1,"k":[2]},"tint":{"r":1,"r":0}})", true},
        {"shadowed field", R"({"count":5,"badge":"b"})", true},
        {"deep unknown member", R"({"x":)" + deep + "}", false},
        {"repeated field", R"({"count":1,"title":"a","count":"x"})", false},
        {"repeated field, first null", R"({"title":null,"title":"b"})", false},
        {"repeated unknown member", R"({"zz":1,"zz":2})", false},
        {"byte order mark", "\xEF\xBB\xBF{\"count\":1}", false},
        {"real out of range", R"({"rate":1e400})", false},
        {"not an object", "[1,2]", false},
        {"empty text", "", false},
        {"unterminated", R"({"count":1)", false},
        {"trailing comma", R"({"count":1,})", false},
        {"trailing comma in a list", R"({"tiers":[1,]})", false},
        {"missing comma", R"({"tiers":[1 2]})", false},
        {"trailing content", R"({"count":1} x)", false},
        {"two objects", R"({}{})", false},
        {"leading zero", R"({"count":01})", false},
        {"bare minus", R"({"count":-})", false},
        {"fraction without digits", R"({"rate":1.})", false},
        {"exponent without digits", R"({"rate":1e})", false},
        {"plus sign", R"({"count":+1})", false},
        {"single quotes", R"({'count':1})", false},
        {"comment", R"({"count":1 /* one */})", false},
        {"bad literal", R"({"active":tru})", false},
        {"control character", "{\"title\":\"a\tb\"}", false},
        {"bad escape", R"({"title":"\x41"})", false},
        {"short unicode escape", R"({"title":"\u00e"})", false},
        {"lone high surrogate", R"({"title":"\ud83d"})", false},
        {"lone low surrogate", R"({"title":"\ude00"})", false},
        {"high surrogate then no low one", R"({"title":"\ud83d\u0041"})", false},
        {"invalid UTF-8", "{\"title\":\"\xC3\x28\"}", false},
        {"overlong UTF-8", "{\"title\":\"\xC0\xAF\"}", false},
        {"UTF-8 surrogate", "{\"title\":\"\xED\xA0\x80\"}", false},
        {"past U+10FFFF", "{\"title\":\"\xF4\x90\x80\x80\"}", false},
        {"truncated UTF-8", "{\"title\":\"\xE2\x82", false},
        {"unquoted key", R"({count:1})", false},
        {"missing colon", R"({"count" 1})", false},
        {"invalid text in an unknown member", R"({"nope":[1,,2]})", false},
        {"NUL after the object", std::string("{}\0", 3), false},
    };
    for (const Case& c : cases)
        ExpectTheDocumentsOutcome(c);
}

// Strings are passed over many bytes at a time: a quote, an escape, a control
// character or a multi-byte character at any place of a long string, or on
// either side of a block's edge, must still be seen. Whole numbers are summed
// as they are scanned: the 19- and 20-digit edges of 64 bits.
TEST_F(FieldsTextTest, MarksAnywhereInALongStringAndNumbersAtTheWidthsOfSixtyFourBits) {
    // Built in loops rather than listed: 41 lengths times 9 marks, then 14 numbers times 4 fields,
    // 425 cases in all.
    std::vector<Case> cases;
    // The flag says whether the mark is valid inside a string. The invalid ones are a raw tab,
    // another control character, a lead byte with no continuation and a continuation byte with no
    // lead; a letter or the closing quote follows, so neither byte ever becomes a whole character.
    const std::pair<const char*, bool> marks[] = {
        {"\\\"", true}, {"\\\\", true},  {"\\n", true},   {"\xC3\xA9", true}, {"\xF0\x9F\x98\x80", true},
        {"\t", false},  {"\x01", false}, {"\xC3", false}, {"\x80", false},
    };
    for (int length = 0; length <= 40; ++length)
        for (const auto& [mark, valid] : marks) {
            // Cycling through the alphabet makes neighbouring bytes differ, so a byte lost,
            // doubled or moved at a block's edge changes the text read back.
            std::string title;
            for (int i = 0; i < length; ++i)
                title += char('A' + i % 26);
            // Moves the mark along as the string grows: length 0 puts it at 0, and length 40 puts
            // it after 13 letters with 27 to follow. The unmarked badge next to it has every
            // length from 0 to 40, which puts its closing quote at as many distances.
            const size_t at = size_t(length) / 3;
            const std::string text = R"({"title":")" + title.substr(0, at) + mark + title.substr(at) +
                                     R"(","badge":")" + title + "\"}";
            cases.push_back({"mark in a string", text, valid});
        }
    for (const char* number :
         {"9999999999999999999", "10000000000000000000", "18446744073709551615", "18446744073709551616",
          "99999999999999999999", "100000000000000000000", "-9223372036854775807", "-9223372036854775808",
          "-9223372036854775809", "-18446744073709551615", "-99999999999999999999", "0", "-0", "7"})
        for (const char* field : {"total", "count", "rate", "weights"}) {
            // "weights" is a list, so its number needs brackets; the other fields take it bare.
            // Each case expects a direct read, even for "count" with a 20-digit number, because a
            // value the field cannot hold does not make the text invalid.
            const std::string value =
                std::string(field) == "weights" ? "[" + std::string(number) + "]" : number;
            cases.push_back({"a whole number", R"({")" + std::string(field) + R"(":)" + value + "}", true});
        }
    for (const Case& c : cases) {
        // The cases share two descriptions between them, so the text itself is traced to tell
        // which one failed.
        SCOPED_TRACE(c.text);
        ExpectTheDocumentsOutcome(c);
    }
}

// Reads keep each record type's fields at hand; registering a type again must
// show in the fields of every record that holds one, either way of reading.
TEST_F(FieldsTextTest, RegisteringANestedTypeAgainShowsInTheRecordsThatHoldIt) {
    // Leaves out the amount in the nested record and everything in the list element, so the values
    // read show the registered defaults of TextPrice in both places.
    const std::string text = R"({"price":{"currency":"zc"},"prices":[{}]})";
    // Sums up both places as one string, price first and then the first list element. handled
    // starts false and is passed only to the direct read, so it must equal direct on either path.
    const auto read = [&](bool direct) {
        bool handled = false;
        auto record = direct ? Engine::Fields::FromJsonText("TextSpecialOffer", text, handled)
                             : Engine::Fields::FromJson("TextSpecialOffer", Engine::ParseJson(text));
        EXPECT_EQ(handled, direct);
        const auto& offer = static_cast<const Offer&>(*record);
        return std::to_string(offer.price.amount) + offer.price.currency + "," +
               std::to_string(offer.prices.at(0).amount) + offer.prices.at(0).currency;
    };
    EXPECT_EQ(read(true), "5zc,5cash");
    EXPECT_EQ(read(false), "5zc,5cash");
    // Comes after a read of each kind on purpose: whatever those reads kept of the old fields must
    // give way now. The amount default becomes 9, and "zc" belongs to an unknown member, so
    // currency stays empty and each price shows as a bare 9.
    Engine::Fields::Register<Price>("TextPrice", {Engine::Fields::Field("amount", &Price::amount, 9)});
    EXPECT_EQ(read(true), "9,9");  // "currency" is no field any more
    EXPECT_EQ(read(false), "9,9");
}

TEST_F(FieldsTextTest, AnUnknownTypeIsHandedBack) {
    // Starts as true, so the false checked below has to come from the call.
    bool handled = true;
    EXPECT_EQ(Engine::Fields::FromJsonText("NoSuchType", "{}", handled), nullptr);
    EXPECT_FALSE(handled);
}

// The reader on its own: the kinds it gives numbers are the document's.
TEST(JsonReaderTest, NumbersTakeTheDocumentsKinds) {
    // Pairs on either side of each limit. A minus sign is enough to make a whole number Integer,
    // even for -0, and a whole number outside 64 bits turns Real: 18446744073709551615 is still
    // Unsigned, one more is not. A fraction or an exponent makes it Real even when the value is
    // whole, as in 1.0 and 1e2.
    const std::pair<const char*, Engine::JsonReader::Number::Type> numbers[] = {
        {"0", Engine::JsonReader::Number::Type::Unsigned},
        {"-0", Engine::JsonReader::Number::Type::Integer},
        {"18446744073709551615", Engine::JsonReader::Number::Type::Unsigned},
        {"18446744073709551616", Engine::JsonReader::Number::Type::Real},
        {"-9223372036854775808", Engine::JsonReader::Number::Type::Integer},
        {"-9223372036854775809", Engine::JsonReader::Number::Type::Real},
        {"1.0", Engine::JsonReader::Number::Type::Real},
        {"1e2", Engine::JsonReader::Number::Type::Real},
    };
    for (const auto& [text, type] : numbers) {
        SCOPED_TRACE(text);
        Engine::JsonReader in(text);
        const Engine::JsonReader::Number number = in.ReadNumber();
        in.Finish();
        EXPECT_EQ(number.type, type);
        const Engine::Json document = Engine::ParseJson(text);
        EXPECT_EQ(number.type == Engine::JsonReader::Number::Type::Unsigned, document.is_number_unsigned());
        EXPECT_EQ(number.type == Engine::JsonReader::Number::Type::Real, document.is_number_float());
        // Compared exactly, not within a tolerance, since both readers must round
        // 18446744073709551616 and its like to the same double.
        EXPECT_EQ(number.AsDouble(), document.get<double>());
    }
}

TEST(JsonReaderTest, CountsTheElementsLeftWithoutReadingThem) {
    // Built to mislead a count of commas or brackets: the first string holds a comma, a closing
    // bracket and an escaped quote, and two elements hold commas of their own. There are six
    // commas in the text but only three between elements, hence four.
    Engine::JsonReader in(R"([ "a,]\"", {"b":[1,2]}, [3,[4]], 5 ])");
    in.EnterArray();
    // Asked before the loop, which must still find all four elements, so counting may not move the
    // reader on.
    EXPECT_EQ(in.CountElements(), 4u);
    size_t read = 0;
    while (in.NextElement()) {
        in.Skip();
        ++read;
    }
    in.Finish();
    EXPECT_EQ(read, 4u);

    // No comma and no element: counting commas and adding one would give 1 here.
    Engine::JsonReader empty(" [ ] ");
    empty.EnterArray();
    EXPECT_EQ(empty.CountElements(), 0u);
    EXPECT_FALSE(empty.NextElement());
    empty.Finish();
}

}  // namespace

}  // namespace fields_text_test
