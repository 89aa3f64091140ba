/*
 * Checks three helpers that don't depend on each other: a four-finger corner gesture, the ordering
 * of timer rows, and the export of an economy breakpoint to a CSV line. The first two are fed
 * hand-made values and need no services. The export tests build real variables and modifiers
 * through the economy fixture and capture the log, because a refused export shows both in the
 * return value and as logged errors.
 */
#include "devtools/DebugTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/csv/CSVReader.h"
#include "economy/records/EconomyEquation.h"
#include "economy/records/EconomyModifier.h"
#include "economy/records/EconomyVariable.h"
#include "economy/records/UnlockAction.h"
#include "engine/testing/LogCapture.h"
#include "support/TempFolder.h"
#include "tests/economy/EconomyTesting.h"

namespace debug_tools_test {

namespace {

using namespace Moorfield::Utilities::DebugErrors;
using P = DebugGesture::Point;
using Engine::LogType;

TEST(DebugGesture, FourFingersOneInEachCornerAndNothingElse) {
    DebugGesture gesture;
    // The size must be given first, since the corners are measured from it: a quarter of 1000
    // across and a quarter of 2000 up.
    gesture.Start(1000, 2000);  // corners of 250 x 500
    struct Case {
        const char* name;
        std::vector<P> touches;
        bool gesture;
    };
    // The last three cases fix the borders. x = 250 is already outside the left corner and y = 500
    // outside the bottom one, while x = 750 and y = 0 are inside the bottom-right corner, so a
    // corner includes its lower bounds and excludes its upper ones.
    const Case cases[] = {
        {"one in each corner", {{10, 10}, {990, 10}, {10, 1990}, {990, 1990}}, true},
        {"in any order", {{990, 1990}, {10, 10}, {990, 10}, {10, 1990}}, true},
        {"two in one corner, none in another", {{10, 10}, {20, 20}, {990, 10}, {10, 1990}}, false},
        {"three fingers", {{10, 10}, {990, 10}, {10, 1990}}, false},
        {"five fingers", {{10, 10}, {990, 10}, {10, 1990}, {990, 1990}, {500, 1000}}, false},
        {"on the right edge of the bottom-left corner",
         {{250, 10}, {990, 10}, {10, 1990}, {990, 1990}},
         false},
        {"on the top edge of the bottom-left corner", {{10, 500}, {990, 10}, {10, 1990}, {990, 1990}}, false},
        {"on the left edge of the bottom-right corner", {{10, 10}, {750, 0}, {10, 1990}, {990, 1990}}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gesture.HasGesture(c.touches), c.gesture) << c.name;
}

TEST(TimerRows, EarlierStartsFirstAndEqualStartsByIdWithoutAnIdFirst) {
    const Engine::DateTime t0 = Engine::DateTime::FromUnixTimeSeconds(1900000000);
    // The ends are chosen to disagree with the expected order: sorted by end the ids would read
    // "", late, b, a, so sorting on the wrong field fails.
    std::vector<TimerRow> rows = {
        {"b", t0, t0.AddSeconds(5)},
        {"late", t0.AddSeconds(1), t0.AddSeconds(2)},
        {"a", t0, t0.AddSeconds(9)},
        {"", t0, t0.AddSeconds(1)},
    };
    SortTimerRows(rows);
    std::vector<std::string> ids;
    for (const TimerRow& row : rows)
        ids.push_back(row.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"", "a", "b", "late"}));
}

// Adds a captured log and a breakpoint of level 25 to the economy fixture. The breakpoint starts
// without unlock actions, and each test appends what it needs.
struct BreakpointRow : Testing::EconomyTest {
    Engine::Testing::LogCapture logs;
    BusinessData::Breakpoint breakpoint;
    BreakpointRow() { breakpoint.level = 25; }
    // Wraps the modifier in the kind of unlock action that the export accepts and appends it;
    // calling it again would add a second action.
    void GiveModifier(std::shared_ptr<EconomyModifier> modifier) {
        auto give = std::make_shared<GiveModifierUnlockAction>();
        give->modifier = std::move(modifier);
        breakpoint._unlockActions.push_back(give);
    }
};

// A formula holding a comma reads back as six cells, its text whole.
TEST_F(BreakpointRow, AModifierExportsItsVariableFormulaAndDisplayTypeAndReadsBackWhole) {
    auto payout = Aux("bakeryPayout", 100);
    auto modifier = Modifier(payout, "max(value, 2) * 2");
    modifier->SetDisplayType(EconomyModifier::DisplayType::XMultiplier);
    GiveModifier(modifier);
    BreakpointFromCSV row;
    EXPECT_TRUE(row.InitFromBreakpoint("Bakery", breakpoint));
    EXPECT_EQ(row.modifier_display_type, "XMultiplier");

    Testing::TempFolder folder;
    const std::string path = folder.path + "/breakpoints.csv";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the reader opens the file.
    std::ofstream(path) << row.GetCSVOutput() << "\n";
    Moorfield::Core::CSVReader reader(path);
    const auto cells = reader.ReadNextRow();
    // Stops the test here if no row was read, because the next check dereferences the result.
    ASSERT_TRUE(cells.has_value());
    // The comma inside the formula must be protected in the output, or the reader would split it
    // in two and return seven cells. The third cell stays empty for this breakpoint.
    EXPECT_EQ(*cells, (std::vector<std::string>{"Bakery", "25", "", "bakeryPayout", "max(value, 2) * 2",
                                                "XMultiplier"}));
}

TEST_F(BreakpointRow, ABreakpointWithoutActionsIsWholeAndOneWithoutAModifierIsRefused) {
    BreakpointFromCSV none;
    EXPECT_TRUE(none.InitFromBreakpoint("Bakery", breakpoint));
    // Empty cells keep their commas, so a row has six columns even with nothing but a name and a
    // level.
    EXPECT_EQ(none.GetCSVOutput(), "Bakery,25,,,,");

    breakpoint._unlockActions.push_back(std::make_shared<UnlockAction>());  // not a modifier (a crate's, say)
    BreakpointFromCSV crate;
    // Refusal doesn't undo the row: the name and level are already filled in and still come out
    // below.
    EXPECT_FALSE(crate.InitFromBreakpoint("Bakery", breakpoint));
    EXPECT_TRUE(logs.Contains(
        LogType::Error, "Error while exporting [Breakpoint level: 25]: unsupported type of UnlockAction"));
    EXPECT_EQ(crate.GetCSVOutput(), "Bakery,25,,,,");

    // Removes the unsupported action, so that the next refusal can come from the modifier alone.
    breakpoint._unlockActions.clear();
    GiveModifier(std::make_shared<EconomyModifier>());  // neither variable nor formula
    BreakpointFromCSV bare;
    EXPECT_FALSE(bare.InitFromBreakpoint("Bakery", breakpoint));
    EXPECT_TRUE(logs.Contains(LogType::Error, "can't export economy variable"));
    // Both errors are expected from one call: a missing variable doesn't keep the formula from
    // being checked, and the display type is still filled in.
    EXPECT_TRUE(logs.Contains(LogType::Error, "can't export economy equation"));
    EXPECT_EQ(bare.modifier_display_type, "Raw");

    CSVRow read;
    // Just two of the columns are given; the missing ones don't make the import fail.
    read.Add("business_name", "Mill");
    read.Add("level", "10");
    BreakpointFromCSV in;
    EXPECT_TRUE(in.InitFromCSVEntry(read));
    EXPECT_EQ(in.business_name, "Mill");
    EXPECT_EQ(in.level, "10");
}

}  // namespace

}  // namespace debug_tools_test
