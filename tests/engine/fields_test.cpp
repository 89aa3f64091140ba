/*
 * Checks how record types registered by name are created, filled from JSON, merged, written back
 * and queried. RegisterTypes describes Cost, Tuning and SpecialTuning to the registry, and the
 * fixture calls it ahead of each test because the lookups by name depend on it. Values travel from
 * text through ParseJson or FromJsonText into plain struct members, and return through ToJson and
 * WriteJson. A refused value shows in two ways: the member keeps what it had, and a warning is
 * logged.
 */
#include "engine/Fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/testing/LogCapture.h"

namespace fields_test {

namespace {

// The initializers here hold only for a Cost built directly in C++, whose amount is 0. One made
// through the registry starts from the declared defaults instead, 5 and "cash".
struct Cost : Engine::Record {
    int32_t amount = 0;
    std::string currency;
};

struct Tuning : Engine::Record {
    bool enabled = false;
    int64_t cooldwon = 0;  // stored misspelt, as the stored assets name it
    double rate = 0;
    std::string title;
    Cost cost;
    std::vector<int32_t> tiers;
    std::vector<Cost> extras;
};

// Adds one field to Tuning's seven, which lets the tests tell inherited fields from own ones.
struct SpecialTuning : Tuning {
    float bonus = 0;
};

void RegisterTypes() {
    using Engine::Fields;
    // The optional third argument of Field is the default that a newly created record starts with.
    Fields::Register<Cost>("Cost", {Fields::Field("amount", &Cost::amount, 5),
                                    Fields::Field("currency", &Cost::currency, std::string("cash"))});
    // Fields are written in the order listed here. Those without a default start empty, except
    // cost, which starts from Cost's own declared defaults. The stored name has to keep its
    // spelling, or existing data would no longer match the field.
    Fields::Register<Tuning>(
        "Tuning",
        {Fields::Field("enabled", &Tuning::enabled, true),
         Fields::Field("cooldwon", &Tuning::cooldwon, int64_t{60}), Fields::Field("rate", &Tuning::rate, 1.5),
         Fields::Field("title", &Tuning::title), Fields::Field("cost", &Tuning::cost),
         Fields::Field("tiers", &Tuning::tiers), Fields::Field("extras", &Tuning::extras)});
    // The second template argument names the base type, from which the fields listed before bonus
    // are inherited.
    Fields::Register<SpecialTuning, Tuning>("SpecialTuning", {Fields::Field("bonus", &SpecialTuning::bonus)});
}

class FieldsTest : public ::testing::Test {
protected:
    // Runs before each test, so tests sharing a process register the same types repeatedly.
    void SetUp() override { RegisterTypes(); }
};

TEST_F(FieldsTest, CreateAppliesDeclaredDefaultsAndWriteUsesStoredNames) {
    auto record = Engine::Fields::Create("Tuning");
    ASSERT_NE(record, nullptr);
    const auto json = Engine::Fields::ToJson(*record, "Tuning");
    // The comparison is by exact text, so it also fixes the order of the members and the lack of
    // spaces.
    EXPECT_EQ(Engine::WriteJson(json),
              R"({"enabled":true,"cooldwon":60,"rate":1.5,"title":"","cost":{"amount":5,"currency":"cash"},)"
              R"("tiers":[],"extras":[]})");
    EXPECT_EQ(Engine::Fields::Create("Unknown"), nullptr);
}

TEST_F(FieldsTest, ReadWriteRoundTrip) {
    // Names every field in registered order and without spaces; otherwise the text written back
    // could not equal it.
    const auto text =
        R"({"enabled":false,"cooldwon":7,"rate":0.25,"title":"Bar","cost":{"amount":9,"currency":"liquor"},)"
        R"("tiers":[1,2,3],"extras":[{"amount":1,"currency":"cash"}]})";
    auto record = Engine::Fields::FromJson("Tuning", Engine::ParseJson(text));
    EXPECT_EQ(Engine::WriteJson(Engine::Fields::ToJson(*record, "Tuning")), text);
}

TEST_F(FieldsTest, OverwriteMergesRecordsReplacesListsAndIgnoresUnknownMembers) {
    Engine::Testing::LogCapture log;
    auto record = Engine::Fields::FromJson(
        "Tuning",
        Engine::ParseJson(R"({"title":"Old","cost":{"amount":9,"currency":"liquor"},"tiers":[1,2,3],)"
                          R"("extras":[{"amount":1},{"amount":2}]})"));
    auto& t = static_cast<Tuning&>(*record);
    // The 3 stands for cost, tiers and extras. The unknown "cooldown", the string given for rate
    // and the null title change nothing and are not counted.
    const int changed = Engine::Fields::Overwrite(
        t, Engine::ParseJson(R"({"cost":{"amount":11},"tiers":[4],"extras":[{"currency":"zc"}],)"
                             R"("cooldown":3,"rate":"fast","title":null})"));
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(t.cost.amount, 11);
    EXPECT_EQ(t.cost.currency, "liquor");  // nested record merged
    EXPECT_EQ(t.tiers, std::vector<int32_t>{4});
    ASSERT_EQ(t.extras.size(), 1u);  // list replaced; its new element starts from defaults
    EXPECT_EQ(t.extras[0].amount, 5);
    EXPECT_EQ(t.extras[0].currency, "zc");
    EXPECT_EQ(t.cooldwon, 60);  // "cooldown" is no declared field
    EXPECT_EQ(t.rate, 1.5);     // wrong kind kept
    EXPECT_EQ(t.title, "Old");  // null reads as absent
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Tuning has no field \"cooldown\""));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Tuning.rate cannot take a JSON string"));
}

// A table whose entries only its users name: every member that no field names
// is kept by its stored name, read as the entry type, and written back.
struct PriceTable : Engine::Record {
    std::string currency;
    // Entries come out sorted by key, whatever their order in the input. std::less<> allows a
    // lookup by other string types without building a std::string.
    std::map<std::string, Cost, std::less<>> prices;
};

TEST_F(FieldsTest, ATypeKeepingOtherMembersReadsAndWritesThemByName) {
    using Engine::Fields;
    // Takes the record type, void where SpecialTuning's registration names its base, and the type
    // each kept entry is read as. The last argument is the map that receives them.
    Fields::RegisterKeepingOtherMembers<PriceTable, void, Cost>(
        "PriceTable", {Fields::Field("currency", &PriceTable::currency)}, &PriceTable::prices);
    const std::string text =
        R"({"currency":"cash","_hat":{"amount":3},"_coat":{"amount":7,"currency":"zc"},"_scarf":null,)"
        R"("_shoe":12})";
    // Both ways of reading must give the same table, the same warnings and the same output.
    for (const bool fromText : {false, true}) {
        SCOPED_TRACE(fromText ? "from the text" : "from the document");
        Engine::Testing::LogCapture log;
        std::unique_ptr<Engine::Record> record;
        if (fromText) {
            // Starts false, so the assertion below proves that FromJsonText set it.
            bool handled = false;
            record = Fields::FromJsonText("PriceTable", text, handled);
            ASSERT_TRUE(handled);
        } else {
            record = Fields::FromJson("PriceTable", Engine::ParseJson(text));
        }
        ASSERT_NE(record, nullptr);
        const auto& table = static_cast<const PriceTable&>(*record);
        EXPECT_EQ(table.currency, "cash");
        ASSERT_EQ(table.prices.size(), 2u);  // null reads as absent; a number is no Cost
        EXPECT_EQ(table.prices.at("_hat").amount, 3);
        EXPECT_EQ(table.prices.at("_hat").currency, "cash");  // an entry starts from its defaults
        EXPECT_EQ(table.prices.at("_coat").currency, "zc");
        // Tuning warns about a member it does not declare; here such members become entries, so
        // that warning must not appear.
        EXPECT_FALSE(log.Contains(Engine::LogType::Warning, "has no field"));
        EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "PriceTable._shoe cannot take a JSON"));
        // _coat now precedes _hat because the map is sorted, and _hat gains the default currency
        // it was read with. The null _scarf and the refused _shoe leave no trace.
        EXPECT_EQ(
            Engine::WriteJson(Fields::ToJson(*record, "PriceTable")),
            R"({"currency":"cash","_coat":{"amount":7,"currency":"zc"},"_hat":{"amount":3,"currency":"cash"}})");
    }
}

TEST_F(FieldsTest, IntegersOutOfRangeAreRefused) {
    Engine::Testing::LogCapture log;
    Cost c;
    // The value is 2^32, which cut down to 32 bits would be 0, the same as the untouched amount.
    // The warning is what tells a refusal from a wrapped value.
    Engine::Fields::Overwrite(c, Engine::ParseJson(R"({"amount":4294967296})"));
    EXPECT_EQ(c.amount, 0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Cost.amount"));
}

// A number the field cannot hold is refused (the field keeps its value), for
// every width, whether the record is read from a document or from its text.
TEST_F(FieldsTest, NumbersBeyondAFieldsRangeAreRefusedNotClampedOrInfinite) {
    // taken says whether the value should replace the field's default.
    struct Case {
        const char* member;
        const char* value;
        bool taken;
    };
    // For the 64-bit field, 9223372036854775807 is the largest value that fits and one more is
    // refused; 18446744073709551615 would turn into -1 if its bits were reused. The float takes
    // that same number, rounded, since its limit is near 3.4e38 and only magnitude counts there.
    const Case cases[] = {
        {"cooldwon", "9223372036854775807", true},
        {"cooldwon", "9223372036854775808", false},
        {"cooldwon", "18446744073709551615", false},
        {"cooldwon", "-9223372036854775808", true},
        {"bonus", "3.4028235e38", true},  // the largest float, as it is written back
        {"bonus", "-3.4028235e38", true},
        {"bonus", "3.5e38", false},
        {"bonus", "1e39", false},
        {"bonus", "-1e39", false},
        {"bonus", "18446744073709551615", true},
        {"rate", "1e308", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.value);
        // The first case becomes {"cooldwon":9223372036854775807}. The number is pasted in as
        // text, so no C++ conversion alters it before the parser sees it.
        const std::string text = std::string(R"({")") + c.member + R"(":)" + c.value + "}";
        bool handled = false;
        std::unique_ptr<Engine::Record> fromText =
            Engine::Fields::FromJsonText("SpecialTuning", text, handled);
        ASSERT_TRUE(handled);
        std::unique_ptr<Engine::Record> fromDocument =
            Engine::Fields::FromJson("SpecialTuning", Engine::ParseJson(text));
        for (const Engine::Record* record : {fromText.get(), fromDocument.get()}) {
            const auto& tuning = static_cast<const SpecialTuning&>(*record);
            const std::string member = c.member;
            // Compares the member with its starting value: 60, 0 or 1.5. No case uses one of these
            // as input, so an equal member can only mean that the value was refused.
            const bool kept = member == "cooldwon" ? tuning.cooldwon == 60
                              : member == "bonus"  ? tuning.bonus == 0
                                                   : tuning.rate == 1.5;
            EXPECT_EQ(kept, !c.taken);
            // Converting 1e39 to float could give infinity, so a refused value must not leave one
            // behind either.
            EXPECT_TRUE(std::isfinite(tuning.bonus));
        }
    }
}

TEST_F(FieldsTest, ReflectionOverTheRegistry) {
    using Engine::Fields;
    std::vector<std::string> names;
    // Inherited fields come first, in the base's order, followed by the type's own.
    for (auto* f : Fields::GetFields("SpecialTuning"))
        names.push_back(f->name);
    EXPECT_EQ(names, (std::vector<std::string>{"enabled", "cooldwon", "rate", "title", "cost", "tiers",
                                               "extras", "bonus"}));
    // A nested record adds dotted names after its own entry, but lists are not entered: there is
    // no "extras.amount".
    EXPECT_EQ(Fields::GetFieldsRecursive("Tuning"),
              (std::vector<std::string>{"enabled", "cooldwon", "rate", "title", "cost", "cost.amount",
                                        "cost.currency", "tiers", "extras"}));
    ASSERT_NE(Fields::GetField("SpecialTuning", "cost"), nullptr);
    // For a field holding a single record, the element type is that record's registered name.
    EXPECT_EQ(Fields::GetField("SpecialTuning", "cost")->elementType(), "Cost");
    // The lookup reaches up to base types, as with cost above, but not down to a subclass: bonus
    // belongs to SpecialTuning.
    EXPECT_EQ(Fields::GetField("Tuning", "bonus"), nullptr);
    EXPECT_TRUE(Fields::IsSubclassOf("SpecialTuning", "Tuning"));
    EXPECT_FALSE(Fields::IsSubclassOf("Tuning", "SpecialTuning"));
    EXPECT_EQ(Fields::GetSubclasses("Tuning"), std::vector<std::string>{"SpecialTuning"});
    EXPECT_EQ(Fields::NameOf<SpecialTuning>(), "SpecialTuning");
}

TEST_F(FieldsTest, WhitelistAllowsNamedTypesAndTheirSubclassesOnly) {
    Engine::TypeWhitelist list{"Tuning"};
    EXPECT_TRUE(list.Allows("Tuning"));
    EXPECT_TRUE(list.Allows("SpecialTuning"));
    // Being registered is not enough: Cost is known but neither listed nor derived from Tuning.
    // "Nothing" shows that an unregistered name is simply refused.
    EXPECT_FALSE(list.Allows("Cost"));
    EXPECT_FALSE(list.Allows("Nothing"));
}

}  // namespace

}  // namespace fields_test
