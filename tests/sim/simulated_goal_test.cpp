/*
 * Runs SimulatedGoal::Collect against a GoalService and a ReportBuilder, with small doubles for
 * the seasons, the player and the wallet, and checks the rewards, the ascension and the report
 * lines. World wires them together and keeps what the callbacks were told in its lists. A test
 * fills the seasons, calls UpdateGoals so that the service takes them up, calls Meet to fulfil the
 * active goal, and then Collect. Lines closes the run file and reads the actions back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "economy/records/EconomyEquation.h"
#include "engine/Random.h"
#include "engine/testing/LogCapture.h"
#include "goals/GoalService.h"
#include "goals/ports/SeasonService.h"
#include "goals/records/FinaleBossData.h"
#include "goals/records/SeasonData.h"
#include "player/records/UserProgressData.h"
#include "rewards/records/CrateData.h"
#include "sim/ReportBuilder.h"
#include "sim/goals/SimulatedGoal.h"
#include "support/FakeUserDataService.h"
#include "support/LoadedReference.h"
#include "support/TempFolder.h"

namespace simulated_goal_test {

namespace {

using Moorfield::Simulator::ReportBuilder;
using Moorfield::Simulator::SimulatedGoal;
using Testing::LoadedReference;
using GoalRef = Moorfield::Services::AssetManagement::AssetReferenceGoalTargetData;
using CrateRef = Moorfield::Services::AssetManagement::AssetReferenceCrateData;
using BossRef = Moorfield::Services::AssetManagement::AssetReferenceFinaleBossData;

class Seasons final : public SeasonService {
public:
    // Past the last season there is none, so the result is null. That state is reached when the
    // only season of a test is completed and the index moves to 1.
    std::shared_ptr<SeasonData> currentSeasonData() override {
        return index < int32_t(seasons.size()) ? seasons[size_t(index)] : nullptr;
    }
    std::vector<std::shared_ptr<SeasonData>> seasons;
    int32_t index = 0;
};

// A player who owns nothing. The goals here ask for trades, which Meet sets in the progress, so
// these values don't help a goal along.
class NoPlayer final : public GoalPlayerView {
public:
    double CashBalance() const override { return 0; }
    std::vector<BusinessState> Businesses() const override { return {}; }
    int32_t CharacterLevel(const AbstractCharacterData&) const override { return 0; }
    std::vector<int32_t> OwnedLevels(bool) const override { return {}; }
    double TotalCustomers() const override { return 0; }
    std::string Text(const std::string& key) const override { return key; }
    std::string BusinessName(const AbstractBusinessData&) const override { return {}; }
    std::string CharacterName(const AbstractCharacterData&) const override { return {}; }
    std::string CurrencyName(UserDataCurrency) const override { return {}; }
};

std::shared_ptr<CrateData> Crate(const std::string& name) {
    auto crate = std::make_shared<CrateData>();
    // Both names are alike, so the expected texts are the same whichever of the two is printed.
    crate->name = name;
    crate->_obsoleteDisplayName = name;
    return crate;
}

// A goal of one trade (the tests count the trades as done).
std::shared_ptr<GoalTargetData> Goal(const std::string& name) {
    auto goal = std::make_shared<GoalTargetData>();
    goal->name = name;
    goal->_numberOfTradesRequired = 1;
    return goal;
}

// A season of one chain whose finale boss has the bars' crates.
std::shared_ptr<SeasonData> Season(const std::vector<std::shared_ptr<GoalTargetData>>& goals, int bars) {
    auto season = std::make_shared<SeasonData>();
    for (const auto& goal : goals)
        season->_easyGoalsAssetReference.push_back(LoadedReference<GoalRef>(goal, "Goals/" + goal->name));
    // One goal at a time: the second goal of the chain has its turn after the first is claimed.
    // The medium and hard chains stay empty.
    season->_maxSimultaneousGoals = 1;
    auto boss = std::make_shared<FinaleBossData>();
    // Counts from 1 so that the crate's name carries the bar's number: with three bars, bar 2 has
    // 20 health and the crate Bar2.
    for (int i = 1; i <= bars; ++i) {
        FinaleBossData::RewardBar bar;
        bar._barHealth = 10.0 * i;
        bar._rewardCrateAssetReference =
            LoadedReference<CrateRef>(Crate("Bar" + std::to_string(i)), "Crates/Bar");
        boss->_rewardBars.push_back(bar);
    }
    season->_finaleBossDataAssetReference = LoadedReference<BossRef>(boss, "Bosses/Boss");
    return season;
}

// The callbacks hold a pointer to this object, so a World must not be copied or moved. goals is
// declared after the seasons, progress and wallet it uses, and so is destroyed before them.
struct World {
    Seasons seasons;
    std::shared_ptr<UserProgressData> progress = std::make_shared<UserProgressData>();
    Testing::FakeUserDataService wallet;
    std::unique_ptr<GoalService> goals;
    Testing::TempFolder folder;
    ReportBuilder report{{}, {}, [] { return Moorfield::Simulator::EconomySnapshot(); }};
    std::vector<std::string> crates;
    std::vector<int32_t> ascensions;
    int completed = 0;

    World() {
        InstallEconomyEquationCompiler();
        GoalService::Collaborators c;
        c.seasons = &seasons;
        // Looks the progress up at the call, since ascend replaces the object.
        c.progress = [this] { return progress; };
        c.player = std::make_shared<NoPlayer>();
        c.wallet = &wallet;
        c.realTime = [] { return 0.0; };
        c.save = [] {};
        // Reports the crate as closed at once, as there is no screen here that would do it later.
        c.openCrate = [](const std::shared_ptr<CrateData>&, const std::string&,
                         std::function<void()> closed) { closed(); };
        goals = std::make_unique<GoalService>(std::move(c));
        report.Open(folder.path, Engine::DateTime(2026, 1, 1));
        report.Initialize();
        Engine::Random::InitState(3);
    }
    // Every track's goal met.
    void Meet() {
        // Sets the count on the current progress. It has to be called again for the next goal, and
        // an ascension brings a new progress with nothing met.
        for (auto state : {progress->easyGoalState(), progress->mediumGoalState(), progress->hardGoalState()})
            state->SetTradesCompleted(1);
    }
    // The result points into this World and must not outlive it.
    SimulatedGoal Make(int32_t minBar = 1, int32_t maxBar = 4) {
        Moorfield::Simulator::GoalOperations o;
        o.goals = goals.get();
        o.seasons = &seasons;
        o.wallet = &wallet;
        o.report = &report;
        o.seasonIndex = [this] { return seasons.index; };
        o.openCrate = [this](const std::shared_ptr<CrateData>& crate, const std::string& reason) {
            crates.push_back(crate->name + ": " + reason);
        };
        // The index and the progress change before UpdateGoals, as the service reaches both
        // through its collaborators; called earlier, it would still find the old season and
        // progress.
        o.ascend = [this](int32_t index) {
            ascensions.push_back(index);
            seasons.index = index;
            progress = std::make_shared<UserProgressData>();  // the new season's goals from the start
            goals->UpdateGoals(true);
        };
        o.completedGame = [this] { ++completed; };
        o.minBossReward = minBar;
        o.maxBossReward = maxBar;
        return SimulatedGoal(std::move(o));
    }
    std::vector<std::string> Lines() {
        report.PublishFile();
        std::ifstream in(report.runFolder() + "/Run_001.csv");
        std::vector<std::string> actions;
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            // Steps past four commas to the fifth cell, the action. Plain searching works as long
            // as neither this cell nor the four before it hold a comma of their own.
            size_t at = 0;
            for (int column = 0; column < 4; ++column)
                at = line.find(',', at) + 1;
            actions.push_back(line.substr(at, line.find(',', at) - at));
        }
        return actions;
    }
};

TEST(SimulatedGoalTest, NoClaimableGoalClaimsAndReportsNothing) {
    World world;
    world.seasons.seasons = {Season({}, 3)};
    world.goals->UpdateGoals(true);
    world.Make().Collect();
    EXPECT_TRUE(world.Lines().empty());
    EXPECT_TRUE(world.ascensions.empty());
}

TEST(SimulatedGoalTest, AClaimCountsTheGoalAndGrantsItsCrateOrCurrency) {
    World world;
    // The third goal keeps the season from ending with the second claim, so no ascension is
    // expected.
    auto first = Goal("g1"), second = Goal("g2"), third = Goal("g3");
    first->_rewardCrateAssetReference = LoadedReference<CrateRef>(Crate("GoalCrate"), "Crates/Goal");
    second->_rewardCurrency = UserDataCurrency::ZoltCoins;
    second->_rewardAmount = EconomyEquationField("reward", "25");
    world.seasons.seasons = {Season({first, second, third}, 3)};
    world.goals->UpdateGoals(true);
    world.Meet();
    SimulatedGoal claim = world.Make();
    claim.Collect();
    EXPECT_EQ(world.goals->completedGoals(), 1);
    EXPECT_EQ(world.crates, (std::vector<std::string>{"GoalCrate: completing goal S1-G1"}));
    world.Meet();
    claim.Collect();
    EXPECT_EQ(world.goals->completedGoals(), 2);
    EXPECT_DOUBLE_EQ(world.wallet.zoltCoins, 25);
    EXPECT_TRUE(world.ascensions.empty());
    EXPECT_EQ(world.Lines(), (std::vector<std::string>{"CLAIMED GOAL S1-G1", "CLAIMED GOAL S1-G2"}));
}

TEST(SimulatedGoalTest, TheLastGoalOfTheLastSeasonOpensTheFinaleCrateAscendsAndCompletesTheGame) {
    World world;
    world.seasons.seasons = {Season({Goal("only")}, 3)};
    world.goals->UpdateGoals(true);
    world.Meet();
    world.Make(2, 2).Collect();  // equal bounds: that one bar
    EXPECT_EQ(world.crates, (std::vector<std::string>{"Bar2: season 1 completion reward: Bar2"}));
    // The index goes up to 1 although there is no season there; the game then counts as completed,
    // and the last line says so in place of an ascension.
    EXPECT_EQ(world.ascensions, (std::vector<int32_t>{1}));
    EXPECT_EQ(world.completed, 1);
    EXPECT_EQ(world.Lines(),
              (std::vector<std::string>{"CLAIMED GOAL S1-G1", "SEASON S1 COMPLETED",
                                        "FINALE S1: bar 2 of 3 with crate Bar2", "♪♫ GAME COMPLETED ♪♫"}));
}

// The defaults (1 and 4, the upper bound excluded) fit a boss of three bars:
// the finale crate is given, and the season's end, the finale and the
// ascension each have their line.
TEST(SimulatedGoalTest, TheDefaultBoundsGiveAFinaleCrateOfAThreeBarBoss) {
    World world;
    world.seasons.seasons = {Season({Goal("only")}, 3), Season({Goal("next")}, 3)};
    world.goals->UpdateGoals(true);
    world.Meet();
    SimulatedGoal claim = world.Make();
    Engine::Testing::LogCapture log;
    claim.Collect();
    ASSERT_EQ(world.crates.size(), 1u);
    EXPECT_NE(world.crates[0].find(": season 1 completion reward: Bar"), std::string::npos)
        << world.crates[0];
    EXPECT_FALSE(log.Contains(Engine::LogType::Error, "[SimulatedGoal]"));
    const std::vector<std::string> lines = world.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "SEASON S1 COMPLETED");
    EXPECT_EQ(lines[2].rfind("FINALE S1: bar ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], "ASCENDED from S1 to S2");
}

TEST(SimulatedGoalTest, TheFinaleBarIsDrawnBelowTheUpperBound) {
    // One slot per bar number; slot 0 stays unused and slot 3 is for the bar that the bounds 1 and
    // 3 exclude.
    std::vector<int> seen(4, 0);
    for (int draw = 0; draw < 60; ++draw) {
        World world;
        // Comes after the World is built, as its constructor sets the seed to 3 and would undo
        // this one.
        Engine::Random::InitState(uint32_t(draw));
        world.seasons.seasons = {Season({Goal("only")}, 3), Season({Goal("next")}, 3)};
        world.goals->UpdateGoals(true);
        world.Meet();
        world.Make(1, 3).Collect();
        ASSERT_EQ(world.crates.size(), 1u);
        // "Bar2: season 1..." has '2' at position 3, which gives slot 2. This works for bar
        // numbers of one digit.
        ++seen[size_t(world.crates[0][3] - '0')];
        EXPECT_EQ(world.completed, 0);  // a second season follows
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_EQ(seen[3], 0);
}

TEST(SimulatedGoalTest, InvalidFinaleBoundsSkipTheCrateYetTheSeasonAdvances) {
    // The boss has three bars. With 1 and 5 a draw could reach bar 4; 4 and 4 ask for bar 4
    // itself; 0 is below the first bar.
    const std::vector<std::tuple<int32_t, int32_t, std::string>> cases = {
        {1, 5, "[SimulatedGoal] Max boss reward exceeds number of possible rewards for S1"},
        {4, 4, "[SimulatedGoal] Max boss reward exceeds number of possible rewards for S1"},
        {0, 2, "[SimulatedGoal] Min boss reward must be at least 1"},
    };
    for (const auto& [low, high, error] : cases) {
        World world;
        world.seasons.seasons = {Season({Goal("only")}, 3), Season({Goal("next")}, 3)};
        world.goals->UpdateGoals(true);
        world.Meet();
        Engine::Testing::LogCapture log;
        world.Make(low, high).Collect();
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, error)) << error;
        EXPECT_TRUE(world.crates.empty());
        EXPECT_EQ(world.ascensions, (std::vector<int32_t>{1}));
    }
}

}  // namespace

}  // namespace simulated_goal_test
