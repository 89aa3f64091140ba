// The data records' own field forms (enumerations, boxed records, fields kept
// in a link block) read straight from text exactly as through the document.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/records/DataReferences.h"
#include "data/records/RecordFields.h"
#include "engine/testing/LogCapture.h"

namespace {

enum class Tier : int8_t { Low = 1, High = 2 };

}  // namespace

MOORFIELD_ENUM_FIELD(Tier);

namespace {

struct Bonus : Engine::Record {
    int32_t amount = 0;
    std::string label;
};

struct BonusLinks {
    Tier tier = Tier::Low;
    std::vector<Tier> tiers;
};

struct Perk : Engine::Record {
    Tier tier = Tier::Low;
    Moorfield::Data::Boxed<Bonus> bonus;
    std::shared_ptr<BonusLinks> links = std::make_shared<BonusLinks>();
};

void RegisterTypes() {
    using Engine::Fields;
    Fields::Register<Bonus>("TextBonus", {Fields::Field("amount", &Bonus::amount, 4),
                                          Fields::Field("label", &Bonus::label, std::string("base"))});
    Fields::Register<Perk>(
        "TextPerk", {Fields::Field("tier", &Perk::tier, Tier::High), Fields::Field("bonus", &Perk::bonus),
                     LinkedField("linkedTier", &Perk::links, &BonusLinks::tier),
                     LinkedField("linkedTiers", &Perk::links, &BonusLinks::tiers)});
}

struct Read {
    std::string record;
    std::vector<std::string> lines;
};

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
            Engine::Testing::LogCapture log;
            document = Capture(Engine::Fields::FromJson("TextPerk", Engine::ParseJson(text)), log);
        }
        bool handled = false;
        {
            Engine::Testing::LogCapture log;
            direct = Capture(Engine::Fields::FromJsonText("TextPerk", text, handled), log);
        }
        EXPECT_TRUE(handled);
        EXPECT_EQ(direct.record, document.record);
        EXPECT_EQ(direct.lines, document.lines);
    }
}

}  // namespace
