// The terminal's commands on the season's businesses, over the map panel
// fixture's small world: "Diner" (the first business, with its panel) and
// "Mill" (the second, the same design numbers, no panel). What a typed command
// does to the second business must be what the panel's buttons do to the
// first; a refused command says why and changes nothing; "help" lists every
// command; the status line is printed only when what it shows changed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/game/BusinessDesk.h"
#include "apps/game/Terminal.h"
#include "goals/records/ActiveBusinessData.h"
#include "tests/map/MapPanelFixture.h"

namespace business_desk_test {

namespace {

class BusinessDeskTest : public Testing::MapPanelFixture {
protected:
    void SetUp() override {
        MapPanelFixture::SetUp();
        mill = MakeData("Mill", 10, 60);
        FreshMill();
        seasons.season->active = {diner, mill};
        for (const auto& data : {diner, mill}) {
            ActiveBusinessData& entry = seasons.season->EntryFor(*data);
            entry.canAutoCollect = true;
            entry.autoCollectCost = EconomyEquationField("autoCollectCost", "500");
            entry.requiredBusinessLevel = 1;
        }
        services.wallet = &user;
        services.owned = &user;
        services.multiBuy = multiBuy;
        services.seasons = &seasons;
        services.goals = &goals;
        services.collection = &user;
        services.businesses = seasons.season->active;
        services.changed = [this](const BusinessData& data) { changedNames.push_back(data.GetDataName()); };
    }

    void TearDown() override {
        millRecord.reset();
        MapPanelFixture::TearDown();
    }

    // A new record of the second business, not bought.
    void FreshMill() {
        millRecord = MakeBusiness(mill);
        user.businesses[mill.get()] = millRecord;
    }

    std::string Run(const std::string& line) {
        const std::optional<std::string> answer = Game::RunBusinessCommand(line, services);
        EXPECT_TRUE(answer.has_value()) << line;
        return answer.value_or("");
    }

    // Frames until both businesses have cash waiting.
    void FinishBothCycles() {
        for (int i = 0; i < 2000 && !(business->IsCashWaiting() && millRecord->IsCashWaiting()); ++i)
            driver.Step();
        ASSERT_TRUE(business->IsCashWaiting());
        ASSERT_TRUE(millRecord->IsCashWaiting());
    }

    // What a command may change of a business and of the player.
    struct State {
        double cash;
        bool purchased, built, automated, waiting, producing;
        int level, collects;
        bool operator==(const State&) const = default;
    };
    State Of(Business& record) {
        return {Cash(),
                record.purchased(),
                record.isBuilt(),
                record.hasAutoCollect(),
                record.IsCashWaiting(),
                record.IsProducing(),
                record.level(),
                record.numberOfCollect()};
    }

    std::shared_ptr<BusinessData> mill;
    std::shared_ptr<Business> millRecord;
    Game::DeskServices services;
    std::vector<std::string> changedNames;
};

// Each step is done once by the first business's panel and once by a typed
// command on the second: the cash each takes or gives, and the business's
// state after it, must agree.
TEST_F(BusinessDeskTest, BuyLevelCollectAndAutomateByNumberDoToTheSecondBusinessWhatThePanelDoesToTheFirst) {
    user.SetCash(2000);
    SetUpPanel();
    struct Step {
        const char* name;
        std::function<void()> byPanel;
        std::string typed;
        const char* answered;
    };
    const std::vector<Step> steps = {
        {"buy", [&] { panel->BuyButtonTapped(); }, "buy 2", "[Map] bought [2] Mill for 100.00 cash"},
        {"level up", [&] { panel->UpgradeButtonTapped(); }, "level 2",
         "[Map] levelled [2] Mill up to level 2"},
        {"collect", [&] { panel->CollectPayoutTapped(); }, "collect 2",
         "[Map] collected 20.00 cash at [2] Mill"},
        // The offer's buy button ends in the business's own purchase.
        {"automate", [&] { business->PurchaseAutoCollect(); }, "automate 2",
         "[Map] automated [2] Mill for 500.00"},
    };
    for (const Step& step : steps) {
        if (std::string(step.name) == "collect")
            FinishBothCycles();
        const State panelBefore = Of(*business);
        step.byPanel();
        const State panelAfter = Of(*business);
        const State typedBefore = Of(*millRecord);
        changedNames.clear();
        const std::string answer = Run(step.typed);
        const State typedAfter = Of(*millRecord);
        EXPECT_EQ(answer.rfind(step.answered, 0), 0u) << step.name << ": " << answer;
        EXPECT_NE(panelAfter, panelBefore) << step.name << ": the panel did nothing";
        EXPECT_DOUBLE_EQ(typedAfter.cash - typedBefore.cash, panelAfter.cash - panelBefore.cash) << step.name;
        State panelSide = panelAfter, typedSide = typedAfter;
        panelSide.cash = typedSide.cash = 0;
        EXPECT_EQ(typedSide, panelSide) << step.name;
        EXPECT_EQ(changedNames, std::vector<std::string>{"Mill"}) << step.name << ": the panel is not told";
        driver.Step();
    }
    EXPECT_TRUE(millRecord->hasAutoCollect());
    EXPECT_TRUE(millRecord->IsProducing());
}

TEST_F(BusinessDeskTest, ARefusedCommandSaysWhyAndChangesNothing) {
    struct Case {
        const char* name;
        double cash;
        bool built;
        std::string typed;
        const char* why;
        int completedGoals = 0, minimumGoals = 0;
    };
    const std::vector<Case> cases = {
        {"buying without the cash", 99.99, false, "buy 2",
         "not enough cash: [2] Mill costs 100.00, you have 99.99"},
        {"a number past the map's", 1000, false, "buy 3", "no business number 3 (1 to 2; list shows them)"},
        {"number 0", 1000, false, "collect 0", "no business number 0"},
        {"no number", 1000, false, "buy", "buy takes one business number"},
        {"not a number", 1000, false, "level two", "no business number two"},
        {"a huge number", 1000, false, "buy 99999999999999999999", "no business number 99999999999999999999"},
        {"levelling what is not built", 1000, false, "level 2", "[2] Mill is not built yet (buy 2 first)"},
        {"collecting from what is not built", 1000, false, "collect 2", "[2] Mill is not built yet"},
        {"automating what is not built", 1000, false, "automate 2", "[2] Mill is not built yet"},
        {"buying it twice", 1000, true, "buy 2", "[2] Mill is bought already (level 1)"},
        {"collecting while the cycle runs", 1000, true, "collect 2",
         "no cash waits at [2] Mill yet (60 s left)"},
        {"levelling without the cash", 4, true, "level 2", "not enough cash"},
        {"automating without the cash", 499, true, "automate 2",
         "not enough cash: automating [2] Mill costs 500.00, you have 499.00"},
        {"automating before the goals", 1000, true, "automate 2",
         "automation opens after 3 completed goals (you have 2)", 2, 3},
    };
    for (const Case& c : cases) {
        FreshMill();
        if (c.built)
            Own(*millRecord);
        user.SetCash(c.cash);
        goals.completed = c.completedGoals;
        seasons.season->EntryFor(*mill).autoCollectMinimumGoal = c.minimumGoals;
        const State before = Of(*millRecord);
        changedNames.clear();
        const std::string answer = Run(c.typed);
        EXPECT_EQ(Of(*millRecord), before) << c.name;
        EXPECT_EQ(answer.rfind("  (", 0), 0u) << c.name << ": " << answer;
        EXPECT_NE(answer.find(c.why), std::string::npos) << c.name << ": " << answer;
        EXPECT_TRUE(changedNames.empty()) << c.name;
    }
}

TEST_F(BusinessDeskTest, ListAndTheStatusShowEveryBusinessByItsNumber) {
    Own(*millRecord);
    user.SetCash(12.5);
    EXPECT_EQ(Run("list"),
              "[Map] the season's businesses (cash 12.50):\n"
              "  [1] Diner: for sale at 100.00\n"
              "  [2] Mill: level 1, producing (60 s left)");
    EXPECT_EQ(Game::PlayerStatus(services),
              " | cash 12.50 | [1] Diner: for sale at 100.00 | [2] Mill: level 1, producing");
}

// What the status line shows of the player, checked every frame as the game
// runs: printed once, then nothing while the cycle only counts down, then once
// when the cycle finishes, once when the cash is collected.
TEST_F(BusinessDeskTest, TheStatusIsPrintedOnlyWhenWhatItShowsChanged) {
    Own(*millRecord);
    user.SetCash(10);
    Game::ChangeGate gate(1.0);
    double now = 0;
    std::vector<std::string> printed;
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            driver.Step();
            now += 0.1;
            const std::string shown = Game::PlayerStatus(services);
            if (gate.ShouldPrint(shown, now))
                printed.push_back(shown);
        }
    };
    frames(300);  // 30 of the cycle's 60 seconds
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_NE(printed[0].find("[2] Mill: level 1, producing"), std::string::npos) << printed[0];
    frames(400);  // the cycle ends
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_NE(printed[1].find("[2] Mill: level 1, cash waiting"), std::string::npos) << printed[1];
    Run("collect 2");
    frames(50);
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_NE(printed[2].find("cash 20.00"), std::string::npos) << printed[2];
}

// The status line makes its text only when its reading of the player changed:
// every change the text shows must change the reading, and a cycle only
// counting down changes neither.
TEST_F(BusinessDeskTest, EveryChangeTheStatusShowsChangesItsReading) {
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"cash earned", [&] { user.SetCash(700); }},
        {"the second bought and built", [&] { Run("buy 2"); }},
        {"its cycle ended",
         [&] {
             for (int i = 0; i < 5000 && !millRecord->IsCashWaiting(); ++i)
                 driver.Step();
         }},
        {"its cash collected", [&] { Run("collect 2"); }},
        {"a level bought", [&] { Run("level 2"); }},
        {"its automation bought", [&] { Run("automate 2"); }},
        {"the first bought", [&] { Run("buy 1"); }},
        {"the second unbuilt", [&] { millRecord->data().Set("isBuilt", false); }},
    };
    Game::PlayerStatusReading reading;
    Game::ReadPlayerStatus(services, reading);
    std::string shown = Game::PlayerStatus(services);
    for (const Step& step : steps) {
        step.change();
        Game::PlayerStatusReading after;
        Game::ReadPlayerStatus(services, after);
        const std::string now = Game::PlayerStatus(services);
        ASSERT_NE(now, shown) << step.what << ": the step should show";
        EXPECT_FALSE(after == reading) << step.what << ": " << now;
        reading = after;
        shown = now;
    }
    // Read again in place, nothing changed: the same reading.
    Game::ReadPlayerStatus(services, reading);
    Game::PlayerStatusReading again = reading;
    Game::ReadPlayerStatus(services, again);
    EXPECT_TRUE(again == reading);
}

TEST(TerminalChangeGate, PrintsAChangeOnceAndAtMostOnceAGap) {
    Game::ChangeGate gate(1.0);
    EXPECT_TRUE(gate.ShouldPrint("a", 0));
    for (double t = 0.1; t < 100; t += 0.1)
        ASSERT_FALSE(gate.ShouldPrint("a", t)) << t;
    EXPECT_TRUE(gate.ShouldPrint("b", 100));
    // Changes inside the gap wait for its end, and the state then is printed.
    EXPECT_FALSE(gate.ShouldPrint("c", 100.2));
    EXPECT_FALSE(gate.ShouldPrint("d", 100.5));
    EXPECT_TRUE(gate.ShouldPrint("d", 101.0));
    // A change undone inside the gap shows nothing.
    EXPECT_FALSE(gate.ShouldPrint("e", 101.5));
    EXPECT_FALSE(gate.ShouldPrint("d", 102.5));
}

// "help" lists every command, one a line; every business command it lists is
// one the game takes, and a line that is none of them is not taken.
TEST(TerminalHelp, ListsEveryCommandOneALine) {
    Game::Console console;
    console.commandHelp = Game::BusinessCommands();
    const std::string help = console.HelpText();
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = help.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(help.substr(at, end - at));
    const auto listed = [&](const std::string& syntax) {
        int count = 0;
        for (const std::string& line : lines)
            count += line.rfind("  " + syntax + " ", 0) == 0 ? 1 : 0;
        return count;
    };
    for (const char* builtIn : {"help", "q", "r", "(empty line)"})
        EXPECT_EQ(listed(builtIn), 1) << builtIn << "\n" << help;
    const Game::DeskServices none;
    for (const Game::TypedCommand& command : Game::BusinessCommands()) {
        EXPECT_EQ(listed(command.syntax), 1) << command.syntax << "\n" << help;
        std::string typed = command.syntax;
        if (const size_t n = typed.find(" N"); n != std::string::npos)
            typed.replace(n, 2, " 1");
        EXPECT_TRUE(Game::RunBusinessCommand(typed, none).has_value()) << typed;
    }
    for (const char* other : {"dance", "buyy 1", ""})
        EXPECT_FALSE(Game::RunBusinessCommand(other, none).has_value()) << other;
}

}  // namespace

}  // namespace business_desk_test
