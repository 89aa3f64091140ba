// The data records' own field forms (enumerations, boxed records, fields kept
// in a link block) read straight from text exactly as through the document.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/records/CoreFieldCodecs.h"
#include "data/records/DataReferences.h"
#include "data/records/RecordFields.h"
#include "engine/testing/LogCapture.h"

namespace {

// Reads the same JSON texts in two ways, through a parsed document and straight from the text, and
// requires equal records and equal log messages. The document's result is the yardstick, so the
// tests fix no expected values of their own. Each test registers its record types by name before
// it reads. Records are compared by writing them back to JSON, which covers their registered
// fields in one comparison.
enum class Tier : int8_t { Low = 1, High = 2 };

}  // namespace

// Stands ahead of RegisterTypes, which uses Tier as a field type both alone and in a list.
MOORFIELD_ENUM_FIELD(Tier);

namespace record_fields_text_test {

namespace {

struct Bonus : Engine::Record {
    int32_t amount = 0;
    std::string label;
};

// Held by Perk through a pointer, though its two fields appear in the JSON beside Perk's own.
struct BonusLinks {
    Tier tier = Tier::Low;
    std::vector<Tier> tiers;
};

struct Perk : Engine::Record {
    Tier tier = Tier::Low;
    Moorfield::Data::Boxed<Bonus> bonus;
    // Created with the record, so the linked fields have a block to be read into. A copied Perk
    // would share this block, not get its own.
    std::shared_ptr<BonusLinks> links = std::make_shared<BonusLinks>();
};

void RegisterTypes() {
    using Engine::Fields;
    // The registered defaults differ from the member initialisers: amount 4 against 0 here, and
    // tier High against Low below. The written record therefore shows which of the two a field
    // took.
    Fields::Register<Bonus>("TextBonus", {Fields::Field("amount", &Bonus::amount, 4),
                                          Fields::Field("label", &Bonus::label, std::string("base"))});
    // A linked field names the pointer in Perk first and then the member inside the block it
    // points to.
    Fields::Register<Perk>(
        "TextPerk", {Fields::Field("tier", &Perk::tier, Tier::High), Fields::Field("bonus", &Perk::bonus),
                     LinkedField("linkedTier", &Perk::links, &BonusLinks::tier),
                     LinkedField("linkedTiers", &Perk::links, &BonusLinks::tiers)});
}

struct Read {
    std::string record;
    std::vector<std::string> lines;
};

// A null record leaves the text empty, so a failed read can still be compared. The record is
// written before the entries are copied, so messages logged while writing are included.
Read Capture(const std::unique_ptr<Engine::Record>& record, const Engine::Testing::LogCapture& log) {
    Read out;
    if (record)
        out.record = Engine::WriteJson(Engine::Fields::ToJson(*record, "TextPerk"));
    for (const auto& entry : log.entries())
        out.lines.push_back(entry.message);
    return out;
}

TEST(RecordFieldsTextTest, EnumerationsBoxedRecordsAndLinkedFieldsReadAsThroughTheDocument) {
    RegisterTypes();
    // Tier is stored in an int8_t, which holds -128 to 127: 99 and -1 fit without being members,
    // while 128, -129 and 300 do not. The two longest numbers are the largest unsigned and the
    // smallest signed 64-bit values. The last two texts use wrong kinds, nulls and an unregistered
    // key.
    const char* texts[] = {
        "{}",
        R"({"tier":1,"bonus":{"amount":7},"linkedTier":2,"linkedTiers":[1,2,9]})",
        R"({"tier":99,"linkedTier":-1})",                           // no such member: kept as it is
        R"({"tier":128,"linkedTier":-129,"linkedTiers":[1,300]})",  // outside the underlying type
        R"({"tier":18446744073709551615,"linkedTier":-9223372036854775808})",
        R"({"tier":1.0,"bonus":[],"linkedTier":"High","linkedTiers":{"a":1}})",
        R"({"tier":null,"bonus":null,"bonus2":{"amount":1}})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Read document, direct;
        {
            // Each way of reading has its own capture in its own block, so the first is closed
            // before the second opens and no message is counted for both.
            Engine::Testing::LogCapture log;
            document = Capture(Engine::Fields::FromJson("TextPerk", Engine::ParseJson(text)), log);
        }
        bool handled = false;
        {
            Engine::Testing::LogCapture log;
            direct = Capture(Engine::Fields::FromJsonText("TextPerk", text, handled), log);
        }
        // The direct reader must take every text, the badly typed ones included; otherwise the
        // comparison below would say nothing about it.
        EXPECT_TRUE(handled);
        EXPECT_EQ(direct.record, document.record);
        EXPECT_EQ(direct.lines, document.lines);
    }
}

// Holds a localised text alone and in a list, so both forms are read.
struct Caption : Engine::Record {
    Moorfield::Services::Localization::LocalizableString title;
    std::vector<Moorfield::Services::Localization::LocalizableString> lines;
};

// A localised text reads its two members straight from the text: a member
// named twice counts with its last value, as in the document; others are passed over.
TEST(RecordFieldsTextTest, LocalizedTextsReadAsThroughTheDocument) {
    using Engine::Fields;
    Fields::Register<Caption>(
        "TextCaption", {Fields::Field("title", &Caption::title), Fields::Field("lines", &Caption::lines)});
    const char* texts[] = {
        R"({"title":{"_text":"a","_guid":"g"}})",
        R"({"title":{"_text":"a"},"lines":[{"_guid":"g"},{},{"_text":"x","_guid":"y"}]})",
        R"({"title":{"_text":5,"_guid":null}})",
        R"({"title":{"_text":"a","_text":"b","_guid":"g","_guid":[1]}})",
        R"({"title":{"_text":"a","_text":null}})",
        R"({"title":{"_text":"a","x":[1,{"_text":"no"}],"_guid":"g","y":{}}})",
        R"({"title":{"_text":"\u00e9\"q\n","_guid":""}})",
        R"({"title":"plain","lines":[{"_text":"x"},"bad"]})",
        R"({"title":[],"lines":{}})",
        R"({"title":null,"lines":[null]})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::string document, direct;
        std::vector<std::string> documentLines, directLines;
        {
            Engine::Testing::LogCapture log;
            const auto record = Fields::FromJson("TextCaption", Engine::ParseJson(text));
            document = Engine::WriteJson(Fields::ToJson(*record, "TextCaption"));
            for (const auto& entry : log.entries())
                documentLines.push_back(entry.message);
        }
        bool handled = false;
        {
            Engine::Testing::LogCapture log;
            const auto record = Fields::FromJsonText("TextCaption", text, handled);
            // The record is dereferenced on the next line, so a null has to end the test here.
            ASSERT_NE(record, nullptr);
            direct = Engine::WriteJson(Fields::ToJson(*record, "TextCaption"));
            for (const auto& entry : log.entries())
                directLines.push_back(entry.message);
        }
        EXPECT_TRUE(handled);
        EXPECT_EQ(direct, document);
        // Compares the messages in number, wording and order.
        EXPECT_EQ(directLines, documentLines);
    }
}

}  // namespace

}  // namespace record_fields_text_test
