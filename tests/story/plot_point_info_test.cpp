// The plot-point info records: when a breakpoint's story is ready to be
// seen, and the info as a CSV row for balance work (its errors, and formula
// text that reads back whole).

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/csv/CSVReader.h"
#include "economy/business/Business.h"
#include "economy/ports/OwnedItems.h"
#include "economy/ports/PlayerBusinesses.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/EconomyModifier.h"
#include "engine/Fields.h"
#include "engine/testing/LogCapture.h"
#include "story/rewards/PlotPointInfo.h"
#include "story/rewards/PlotPointRewards.h"
#include "support/TempFolder.h"
#include "tests/economy/EconomyTesting.h"

namespace plot_point_info_test {

namespace {

using Engine::LogType;

// The player's businesses and unlocked characters, as the test sets them.
class Player final : public PlayerBusinesses, public OwnedItems {
public:
    // The match is by address, so a different record with the same contents would find nothing,
    // and ownedData left null means the player owns no business.
    std::shared_ptr<AbstractBusiness> GetBusinessFromData(const AbstractBusinessData& data) const override {
        return &data == ownedData ? business : nullptr;
    }
    std::vector<std::shared_ptr<Business>> GetBusinesses(UserDataContent) const override { return {}; }
    int32_t highestBusinessLevel() const override { return 0; }
    void SetHighestBusinessLevel(int32_t) override {}
    Engine::DateTime adBonusEndTimeUtc() const override { return {}; }
    void AddCashWhileAway(double) override {}
    Engine::DateTime lastActiveTime() const override { return {}; }
    // Both the type and the record's address must match. With unlocked still null nothing counts
    // as unlocked, since a reference's address is never null.
    bool IsUnlocked(UpgradeableType type, const IProgressData& data) const override {
        return type == UpgradeableType::Character && &data == unlocked;
    }
    Engine::Subscribable<>& onCharacterAdded() override { return added; }
    Engine::Subscribable<>& onCostumeAdded() override { return added; }

    // These raw pointers own nothing; the test's shared pointers to the mill and the miller have
    // to outlive the player.
    const AbstractBusinessData* ownedData = nullptr;
    std::shared_ptr<Business> business;
    const IProgressData* unlocked = nullptr;
    Engine::Event<> added;
};

// The first two cases are ready; each later one breaks a single condition of the first, so a
// failure points at the condition that was lost.
TEST(PlotPointInfoTest, ReadyOnlyForAPurchasedBusinessAtItsLevelWithItsCharacter) {
    auto mill = std::make_shared<BusinessData>();
    auto miller = std::make_shared<CharacterData>();
    PlotPointInfo info;
    info.businessData = mill;
    info.breakpointLevel = 10;
    info.requiredCharacter = miller;
    struct Case {
        const char* name;
        bool owned, purchased;
        int level;
        bool characterUnlocked, ready;
    };
    // Level 10 against a breakpoint of 10 is ready, 25 is too, and 9 is not, so the level is a
    // lower bound that includes itself.
    const Case cases[] = {
        {"purchased at the level with the character", true, true, 10, true, true},
        {"purchased above the level", true, true, 25, true, true},
        {"owned but not purchased", true, false, 10, true, false},
        {"one level below", true, true, 9, true, false},
        {"without the character", true, true, 10, false, false},
        {"not in the player's town", false, true, 10, true, false},
    };
    for (const Case& c : cases) {
        // A new player for each case keeps an earlier case's business or character from carrying
        // over.
        Player player;
        // When the business is not owned, the purchased flag and level of the case are never
        // applied; the lookup just returns null.
        if (c.owned) {
            player.ownedData = mill.get();
            player.business = std::make_shared<Business>();
            player.business->SetPurchased(c.purchased);
            player.business->SetLevel(c.level);
        }
        if (c.characterUnlocked)
            player.unlocked = miller.get();
        // One object fills both roles, the businesses and the unlocked items, hence the argument
        // given twice.
        EXPECT_EQ(PlotPointInfo::IsReadyForViewing(&info, player, player), c.ready) << c.name;
    }
    Player player;
    // A null info must answer false before anything is read from it.
    EXPECT_FALSE(PlotPointInfo::IsReadyForViewing(nullptr, player, player));
}

// The fixture holds an info that is complete except for its reward, which each test adds.
// GoogleTest builds a new fixture for every test, so a changed reward or a logged error stays
// within one test.
struct PlotPointRow : Testing::EconomyTest {
    Engine::Testing::LogCapture logs;
    PlotPointInfo info;
    std::shared_ptr<PlotPointSequenceData> story = std::make_shared<PlotPointSequenceData>();
    std::shared_ptr<PlotPointUnlockAction> action = std::make_shared<PlotPointUnlockAction>();

    PlotPointRow() {
        auto bakery = std::make_shared<BusinessData>();
        // Names are asset paths here while the exported cells hold only the file's stem: this one
        // comes out as "Bakery", and "The Baker" below keeps its space.
        bakery->name = "Data/Businesses/Bakery.asset";
        auto baker = std::make_shared<CharacterData>();
        baker->name = "Data/Characters/The Baker.asset";
        story->name = "Data/Story/BakeryOpens.asset";
        // The exported plot point name is reached through the action to this story, since the
        // action itself is given no name.
        action->_plotPointData = story;
        info.businessData = bakery;
        info.breakpointLevel = 25;
        info.plotPointUnlockAction = action;
        info.requiredCharacter = baker;
    }
    // A null modifier is accepted, which is how a test gets a bonus with nothing to export. The
    // description is set in every case, so an empty description cell can't come from missing
    // input.
    std::shared_ptr<BonusPlotPointReward> GiveBonus(std::shared_ptr<EconomyModifier> modifier) {
        auto bonus = std::make_shared<BonusPlotPointReward>();
        bonus->_modifier = std::move(modifier);
        bonus->_modifierDescription = "Double bread";
        // The info refers to this same action, so the next export sees the new reward without the
        // info being touched.
        action->_reward = std::shared_ptr<PlotPointReward>(bonus);
        return bonus;
    }
};

TEST_F(PlotPointRow, ACurrencyRewardExportsItsAmountAndCurrency) {
    auto cash = std::make_shared<CurrencyPlotPointReward>();
    cash->_amount = 250;
    cash->_currencyType = UserDataCurrency::Cash;
    action->_reward = std::shared_ptr<PlotPointReward>(cash);
    CSVPlotPointInfo row;
    EXPECT_TRUE(row.InitFromPlotPointInfo(info));
    // Six filled cells are followed by four empty ones for the modifier columns. Empty cells keep
    // their commas, nine in all, so that columns stay in place.
    EXPECT_EQ(row.GetCSVOutput(), "BakeryOpens,Bakery,25,The Baker,250,Cash,,,,");
    EXPECT_EQ(logs.Count(LogType::Error), 0u);
    // Cells are matched to columns by position, so a column added, dropped or moved has to change
    // in the header and the row alike.
    EXPECT_EQ(CSVUtility::GetGenericCSVHeader<CSVPlotPointInfo>(),
              "plot_point_name,business_name,breakpoint_level,required_character,amount,currency_type,"
              "modified_variable,modifier_equation,modifier_display_type,modifier_description");
}

TEST_F(PlotPointRow, ABonusRewardThatCannotBeExportedSaysWhyAndKeepsWhatItFilled) {
    struct Case {
        const char* name;
        bool modifier, variable, equation;
        const char* error;
    };
    // The middle two flags also say which cells are expected to be filled. A missing equation
    // still leaves the variable exported, and a missing variable still leaves the equation.
    const Case cases[] = {
        {"no modifier", false, false, false,
         "Error while exporting [BakeryOpens]: can't export economy modifier"},
        {"no equation", true, true, false,
         "Error while exporting [BakeryOpens]: can't export economy equation"},
        {"no variable", true, false, true,
         "Error while exporting [BakeryOpens]: can't export economy variable"},
    };
    for (const Case& c : cases) {
        // The capture lives as long as the fixture, so errors of the previous case are dropped
        // before this one is checked.
        logs.Clear();
        std::shared_ptr<EconomyModifier> modifier;
        if (c.modifier) {
            // The helper sets both target and equation, so only a bare modifier can lack an
            // equation. The case name is added to give each case its own variable.
            modifier = c.equation ? Modifier(Aux(std::string("bakeryPayout") + c.name, 100), "value * 2")
                                  : std::make_shared<EconomyModifier>();
            if (c.variable && !c.equation)
                modifier->SetTarget(Aux(std::string("bakeryPayout") + c.name, 100));
            // In the "no variable" case the helper has already set a target, which is taken away
            // again here while the equation stays.
            if (!c.variable)
                modifier->SetTarget(nullptr);
            modifier->SetDisplayType(EconomyModifier::DisplayType::Percent);
        }
        GiveBonus(modifier);
        CSVPlotPointInfo row;
        EXPECT_FALSE(row.InitFromPlotPointInfo(info)) << c.name;
        EXPECT_TRUE(logs.Contains(LogType::Error, c.error)) << c.name;
        EXPECT_EQ(row.plot_point_name, "BakeryOpens") << c.name;
        EXPECT_EQ(row.business_name, "Bakery") << c.name;
        EXPECT_EQ(row.breakpoint_level, "25") << c.name;
        EXPECT_EQ(row.required_character, "The Baker") << c.name;
        // The display type is filled even in the cases that fail, as long as there is a modifier
        // to take it from.
        EXPECT_EQ(row.modifier_display_type, c.modifier ? "Percent" : "") << c.name;
        EXPECT_EQ(row.modified_variable.empty(), !c.variable) << c.name;
        EXPECT_EQ(row.modifier_equation.empty(), !c.equation) << c.name;
        // The bonus does carry "Double bread", yet a failed export leaves this cell empty.
        EXPECT_EQ(row.modifier_description, "") << c.name;
    }
}

// Formula text holds commas: the row still reads back as ten cells.
TEST_F(PlotPointRow, AFormulaWithACommaReadsBackWhole) {
    auto modifier = Modifier(Aux("bakeryPayout", 100), "max(a, b)");
    modifier->SetDisplayType(EconomyModifier::DisplayType::XMultiplier);
    GiveBonus(modifier);
    CSVPlotPointInfo row;
    ASSERT_TRUE(row.InitFromPlotPointInfo(info));
    // Replaced after the export so that the row also has quotes to escape, besides the comma in
    // the formula.
    row.modifier_description = "say \"more\"";

    Testing::TempFolder folder;
    const std::string path = folder.path + "/plotpoints.csv";
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the file. A named stream could still hold the text in its buffer when the reader opens the
    // path.
    std::ofstream(path) << CSVUtility::GetGenericCSVHeader<CSVPlotPointInfo>() << "\n"
                        << row.GetCSVOutput() << "\n";
    Moorfield::Core::CSVReader reader(path);
    const auto header = reader.ReadNextRow();
    const auto cells = reader.ReadNextRow();
    ASSERT_TRUE(header.has_value());
    ASSERT_TRUE(cells.has_value());
    // The two empty cells are amount and currency, which a bonus reward does not fill.
    EXPECT_EQ(*cells, (std::vector<std::string>{"BakeryOpens", "Bakery", "25", "The Baker", "", "",
                                                "bakeryPayout", "max(a, b)", "XMultiplier", "say \"more\""}));

    // And back into a row from its columns: the named ones set, the others kept.
    CSVRow entry;
    // Header and cells are paired by position, so the row needs at least as many cells as the
    // header.
    for (size_t i = 0; i < header->size(); ++i)
        entry.Add((*header)[i], (*cells)[i]);
    CSVPlotPointInfo read;
    read.amount = "kept";
    // The bonus row has an empty amount cell, so the column itself must go for the entry to say
    // nothing about the amount.
    entry.Remove("amount");
    EXPECT_TRUE(read.InitFromCSVEntry(entry));
    EXPECT_EQ(read.modifier_equation, "max(a, b)");
    EXPECT_EQ(read.plot_point_name, "BakeryOpens");
    EXPECT_EQ(read.amount, "kept");
}

TEST(PlotPointInfoRecords, TheInfoAndItsListLoadFromTheirFields) {
    // The records below are created from a type name, so registration comes first.
    RegisterPlotPointInfoTypes();
    auto record = Engine::Fields::FromJson("PlotPointInfo", {{"breakpointLevel", 50}});
    // The cast gives null both for a record that was not created and for one of another type, so
    // one assertion covers the two.
    auto* info = dynamic_cast<PlotPointInfo*>(record.get());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->breakpointLevel, 50);
    EXPECT_NE(Engine::Fields::FromJson("PlotPointSortedList", Engine::Json::object()), nullptr);
    auto icon = Engine::Fields::FromJson("UnlockIconData", {{"text", "New!"}});
    auto* data = dynamic_cast<UnlockIconData*>(icon.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text, "New!");
}

}  // namespace

}  // namespace plot_point_info_test
