/*
 * Drives the whole simulator frame by frame on a simulated clock, with a fake world and a fake
 * action source, and checks what it did through the fakes' counters and the report files it wrote.
 * A frame step moves the clock and the player's polling, while Update starts the next run once one
 * has ended, so multi-run tests need both. Idle stretches are drawn from the engine's random
 * generator, which is seeded before each run of a test. The clock must be in simulated time and
 * initialized before a simulator is built on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/ResetQueue.h"
#include "app/TimerService.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "sim/ReportBuilder.h"
#include "sim/SimulationSpan.h"
#include "sim/Simulator.h"
#include "support/TempFolder.h"
#include "tests/sim/SimFakes.h"

namespace simulator_run_test {

namespace {

using Moorfield::Simulator::BaseInputAction;
using Moorfield::Simulator::ReportBuilder;
using Moorfield::Simulator::Simulator;
using Moorfield::Simulator::SimulatorSettings;
using SimTesting::Make;

// A file that cannot be opened gives an empty list, so callers check the size before they index.
// Empty lines are kept and counted.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The action column of a run file's rows (the game time and the season before it have no commas).
std::vector<std::string> Actions(const std::string& path) {
    std::vector<std::string> actions;
    const std::vector<std::string> lines = Lines(path);
    // Row 0 is the header.
    for (size_t i = 1; i < lines.size(); ++i) {
        std::stringstream row(lines[i]);
        std::string cell;
        // The loop has no body of its own: the fifth read leaves the action in cell. An action
        // that held a comma would be cut at it.
        for (int column = 0; column < 5 && std::getline(row, cell, ','); ++column) {
        }
        actions.push_back(cell);
    }
    return actions;
}

// Matches the start of a line only, since rfind with position 0 tries no later place. This lets a
// test ignore the times and numbers that follow a fixed text.
bool Has(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            return true;
    return false;
}

class SimulatorRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = Engine::Node::Create("Simulator")->AddComponent<TimerService>();
        // The mode is set before Initialize, and the simulator refuses to start on a clock in real
        // time.
        clock->mode = TimerService::TimerServiceMode::SimulatedTime;
        clock->Initialize();
        ASSERT_TRUE(report.Open(folder.path, Engine::DateTime(2026, 1, 1)));
        // A fixed seed makes the idle stretches the same each time the tests run.
        Engine::Random::InitState(7);
    }
    // The simulator was built on the clock, world and report, so it is destroyed before the reset
    // steps run and while those still exist.
    void TearDown() override {
        simulator.reset();
        ResetQueue::RunResetSteps();
    }
    // A duration that does not parse becomes zero, which Initialize refuses just as it does a
    // typed "0:00". That lets the invalid-entry test use this same helper. Calling Build again
    // replaces the earlier simulator.
    void Build(const std::string& duration, int runs, SimulatorSettings settings = {}) {
        std::optional<Engine::TimeSpan> span = Moorfield::Simulator::ParseSimulationSpan(duration);
        simulator = std::make_unique<Simulator>(*clock, settings, span.value_or(Engine::TimeSpan::Zero()),
                                                runs, world, source, report);
    }
    // Frames until the simulator has finished (a bound keeps a fault from hanging the test).
    void RunToEnd(int frames = 200000) {
        // Step lets game time pass; Update then picks up a finished run and starts the next one.
        // With Step alone a test of several runs would stay at the end of the first.
        for (int i = 0; i < frames && !simulator->finished(); ++i) {
            driver.Step();
            simulator->Update();
        }
    }
    std::string RunFile(int run) const { return report.runFolder() + "/" + ReportBuilder::RunFileName(run); }

    Engine::Testing::FrameDriver driver;
    // Owned by the node that SetUp creates, not by the fixture.
    TimerService* clock = nullptr;
    Testing::TempFolder folder;
    ReportBuilder report{{}, {}, [] { return Moorfield::Simulator::EconomySnapshot(); }};
    SimTesting::FakeSource source;
    SimTesting::FakeWorld world;
    SimTesting::Wallet wallet;
    // Names of the performed actions, in the order they were performed.
    std::vector<std::string> done;
    std::unique_ptr<Simulator> simulator;
};

// The offset is minus the remainder of the idle time over the cycle: 100 seconds over a 30 second
// cycle leave 10, so -10, and 3600 over 7 leave 2, so -2. A cycle of zero or less has no phase and
// gives 0.
TEST(SimulatorIdleTest, AnAutomatedCycleResumesAtThePhaseTheIdleStretchLeftIt) {
    const std::vector<std::tuple<double, double, double>> cases = {
        {100, 30, -10}, {90, 30, 0}, {3600, 7, -2}, {0.75, 0.5, -0.25}, {10, 0, 0}, {10, -3, 0}};
    for (const auto& [idle, cycle, offset] : cases)
        EXPECT_DOUBLE_EQ(Moorfield::Simulator::IdleResumeOffset(idle, cycle), offset) << idle << " " << cycle;
}

TEST_F(SimulatorRunTest, CashActionsAreTakenCheapestFirstTiesInListOrderEachOncePerPass) {
    // Traced through: the two free actions leave 6, "cheap" leaves 4 and "mid" leaves 1, so "dear"
    // at 4 cannot be paid.
    wallet.cash = 6;
    // An automation costs nothing and sorts first; "dear" is out of reach once "mid" is paid.
    source.tracked = {Make("dear", BaseInputAction::CashCost, 4, &wallet, &done),
                      Make("automate", BaseInputAction::CashCost, 0, &wallet, &done),
                      Make("mid", BaseInputAction::CashCost, 3, &wallet, &done),
                      Make("also free", BaseInputAction::CashCost, 0, &wallet, &done),
                      Make("cheap", BaseInputAction::CashCost, 2, &wallet, &done)};
    Build("0:10", 1);
    ASSERT_TRUE(simulator->Initialize());
    // Stops as soon as four actions are in, and gives up after three frames so that a missing
    // action fails the assertion below.
    for (int i = 0; i < 3 && done.size() < 4; ++i)
        driver.Step();
    ASSERT_GE(done.size(), 4u);
    // Only the first four are compared, as a later pass may already have begun and repeated the
    // free actions.
    EXPECT_EQ(std::vector<std::string>(done.begin(), done.begin() + 4),
              (std::vector<std::string>{"automate", "also free", "cheap", "mid"}));
    EXPECT_EQ(world.blocked, 1);
    EXPECT_EQ(world.resets, 1);
}

TEST_F(SimulatorRunTest, AQuietPlayerGoesIdleAfterFiveMinutesAndComesBackToTheAwayCash) {
    Build("1.00:00", 1);
    ASSERT_TRUE(simulator->Initialize());
    const Engine::DateTime start = clock->now();
    // The ten game minutes bound the wait, so a player who never goes idle fails the next
    // assertion instead of looping forever.
    while (!simulator->isIdle() && clock->now() < start.AddMinutes(10))
        driver.Step();
    ASSERT_TRUE(simulator->isIdle());
    // The check runs at the clock's ticks: the mass collection's every second.
    EXPECT_NEAR((clock->now() - start).TotalSeconds(), 300, 50);
    // With default settings the stretch is drawn between one hour and four, hence 3600 to 14400
    // seconds. It is measured here, as idling begins, to compare with what the world is told at
    // its end.
    const double idleSeconds = (simulator->idleEndTime() - clock->now()).TotalSeconds();
    EXPECT_GE(idleSeconds, 3600);
    EXPECT_LT(idleSeconds, 14400);
    EXPECT_EQ(world.idles, 1);
    const Engine::DateTime idleEnd = simulator->idleEndTime();
    while (simulator->isIdle())
        driver.Step();
    EXPECT_GE(clock->now(), idleEnd);
    ASSERT_EQ(world.idleSpans.size(), 1u);
    // The world is given the planned stretch, without the little extra by which the last clock
    // tick may pass the idle end.
    EXPECT_DOUBLE_EQ(world.idleSpans[0].TotalSeconds(), idleSeconds);
    // The one-day run is far from over, so it is ended by hand to get its file written before the
    // rows are read.
    simulator->HandleSimulationCompleted();
    const std::vector<std::string> actions = Actions(RunFile(1));
    ASSERT_GE(actions.size(), 4u);
    EXPECT_EQ(actions[0].rfind("Simulation starting time: ", 0), 0u);
    EXPECT_TRUE(Has(actions, "Idle For: 0")) << actions[1];
    EXPECT_TRUE(Has(actions, "Idle Ended"));
    EXPECT_TRUE(Has(actions, "Simulation Completed - ended at game time: "));
}

TEST_F(SimulatorRunTest, FiveActionsAMinuteKeepThePlayerBusy) {
    // Something to do every poll (every two game seconds): never idle.
    wallet.cash = 1e9;
    source.tracked = {Make("buy", BaseInputAction::CashCost, 1, &wallet, &done)};
    Build("0:30", 1);
    ASSERT_TRUE(simulator->Initialize());
    const Engine::DateTime start = clock->now();
    // Twenty minutes is four times the quiet time that leads to idling, and shorter than the 30
    // minute run.
    while (simulator->isRunning() && clock->now() < start.AddMinutes(20))
        driver.Step();
    EXPECT_EQ(world.idles, 0);
    // Twenty minutes hold 1200 seconds, or about 600 polls with one purchase each; 500 leaves some
    // margin.
    EXPECT_GT(done.size(), 500u);
}

TEST_F(SimulatorRunTest, AnIdleStretchLongerThanTheRunLeftEndsTheRun) {
    Build("0:30", 1);  // 30 minutes: any idle stretch (an hour or more) outlasts it
    ASSERT_TRUE(simulator->Initialize());
    RunToEnd();
    ASSERT_TRUE(simulator->finished());
    // The player would go idle after about five minutes with some 25 left, so the run ends there
    // and the world never hears of an idle stretch.
    EXPECT_EQ(world.idles, 0);
    const std::vector<std::string> actions = Actions(RunFile(1));
    ASSERT_GE(actions.size(), 3u);
    // The note on the idle period must come directly before the completion row, which closes the
    // file.
    EXPECT_EQ(actions[actions.size() - 2], "SIMULATION ENDED DURING IDLE PERIOD");
    EXPECT_EQ(actions.back().rfind("Simulation Completed - ", 0), 0u);
}

TEST_F(SimulatorRunTest, ThreeRunsResetTheGameTwiceAndEndTheReport) {
    report.InitializeDataHeader();
    // Three minutes is less than the five quiet ones before idling, so these runs end by reaching
    // their duration.
    Build("0:03", 3);
    ASSERT_TRUE(simulator->Initialize());
    RunToEnd();
    ASSERT_TRUE(simulator->finished());
    EXPECT_EQ(simulator->currentRun(), 3);
    // The game is reset between runs, so three runs need two resets, while resets and ends count
    // once per run.
    EXPECT_EQ(world.gameResets, 2);
    EXPECT_EQ(world.resets, 3);
    EXPECT_EQ(world.ends, 3);
    for (int run = 1; run <= 3; ++run)
        EXPECT_TRUE(Has(Actions(RunFile(run)), "Simulation Completed - ")) << run;
    const std::vector<std::string> summary = Lines(report.runFolder() + "/HighLevelReport.csv");
    ASSERT_EQ(summary.size(), 7u);  // header, three runs, the empty line, Mean, Median
    EXPECT_EQ(summary[3].rfind("Run3,", 0), 0u);
    EXPECT_EQ(summary[5].rfind("Mean,", 0), 0u);
    EXPECT_EQ(summary[6].rfind("Median,", 0), 0u);
}

// Each run on a game of its own: a run's end hands over to the next game's
// simulator (nothing reset in place), which goes on from the next run; the
// reports span them all and are ended once, by the last.
TEST_F(SimulatorRunTest, RunsOnGamesOfTheirOwnHandOverAndTheLastEndsTheReport) {
    report.InitializeDataHeader();
    // Tells the simulator that this world gives the next run a game of its own, so it hands over
    // where it would otherwise reset the game.
    world.restarts = true;
    for (int run = 0; run < 3; ++run) {
        // The last argument is the number of runs already done, so the first simulator gets 0 and
        // reports currentRun as 1. The new simulator is constructed before the assignment destroys
        // the previous one.
        simulator = std::make_unique<Simulator>(*clock, SimulatorSettings{},
                                                *Moorfield::Simulator::ParseSimulationSpan("0:03"), 3, world,
                                                source, report, run);
        ASSERT_TRUE(simulator->Initialize());
        // A simulator that handed over never becomes finished, so both states have to end the
        // loop.
        for (int i = 0; i < 200000 && !simulator->finished() && !simulator->handedOver(); ++i) {
            driver.Step();
            simulator->Update();
        }
        EXPECT_EQ(simulator->currentRun(), run + 1);
        EXPECT_EQ(simulator->handedOver(), run < 2) << run;
        EXPECT_EQ(simulator->finished(), run == 2) << run;
        EXPECT_FALSE(simulator->isRunning());
    }
    EXPECT_EQ(world.gameResets, 0);
    EXPECT_EQ(report.currRun(), 3);
    const std::vector<std::string> summary = Lines(report.runFolder() + "/HighLevelReport.csv");
    ASSERT_EQ(summary.size(), 7u);
    EXPECT_EQ(summary[1].rfind("Run1,", 0), 0u);
    EXPECT_EQ(summary[3].rfind("Run3,", 0), 0u);
    EXPECT_EQ(summary[6].rfind("Median,", 0), 0u);
}

// A run that ends short of the game's end has the world's stall line before
// its completion row; a run that completes the game has none.
TEST_F(SimulatorRunTest, ARunEndingShortOfTheGamesEndSaysWhereItStalled) {
    world.stall = "stalled at S2-G6 CompleteFiveTrades from 0d05:43";
    Build("0:30", 2);
    ASSERT_TRUE(simulator->Initialize());
    // Ended at once, before any frame, which is why the completion row below shows a game time of
    // zero.
    simulator->HandleSimulationCompleted();
    std::vector<std::string> actions = Actions(RunFile(1));
    ASSERT_GE(actions.size(), 3u);
    EXPECT_EQ(actions[actions.size() - 2], world.stall);
    EXPECT_EQ(actions.back(), "Simulation Completed - ended at game time: 00.00:00:00.000");
    // Starts the second run, which CompletedGame then ends as a completed game although the world
    // still has a stall text to offer.
    simulator->Update();
    ASSERT_TRUE(simulator->isRunning());
    simulator->CompletedGame();
    actions = Actions(RunFile(2));
    ASSERT_GE(actions.size(), 2u);
    EXPECT_FALSE(Has(actions, "stalled at"));
}

TEST_F(SimulatorRunTest, TheLastSeasonDoneEndsTheRunInsideTheClaim) {
    const auto claim = Make("claim", BaseInputAction::ExternalConstraint, 0, nullptr, &done);
    const auto after = Make("after", BaseInputAction::CharacterRequirement, 0, nullptr, &done);
    source.claimGoal = claim;
    source.tracked = {claim};
    Build("1.00:00", 2);
    // Ends the run from inside the action being performed. The lambda reads the simulator through
    // the fixture when it is called, so it follows whichever one Build made last.
    claim->onPerform = [this] { simulator->CompletedGame(); };
    ASSERT_TRUE(simulator->Initialize());
    simulator->actions().HandleGoalReady();
    // One frame performs the claim. Update is deliberately not called yet, so the state between
    // the two runs can be checked.
    driver.Step();
    EXPECT_FALSE(simulator->isRunning());
    EXPECT_EQ(simulator->currentRun(), 1);
    EXPECT_EQ(done, (std::vector<std::string>{"claim"}));
    // The next run starts from the next update, not inside the claim.
    EXPECT_EQ(world.gameResets, 0);
    // Without this a claim in the second run would end that run as well.
    claim->onPerform = nullptr;
    simulator->Update();
    EXPECT_EQ(world.gameResets, 1);
    EXPECT_TRUE(simulator->isRunning());
}

// Reads the bytes unchanged, so that two runs can be compared exactly, line endings included.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Two days of a quiet player (idle stretches drawn from the seed), in a process's fresh clock and folder.
std::string RunWithSeed(uint32_t seed) {
    Engine::Testing::FrameDriver driver;
    TimerService* clock = Engine::Node::Create("Simulator")->AddComponent<TimerService>();
    clock->mode = TimerService::TimerServiceMode::SimulatedTime;
    clock->Initialize();
    Testing::TempFolder folder;
    ReportBuilder report({}, {}, [] { return Moorfield::Simulator::EconomySnapshot(); });
    // The report date is the same in each call, so it cannot make two outputs differ.
    EXPECT_TRUE(report.Open(folder.path, Engine::DateTime(2026, 1, 1)));
    report.InitializeDataHeader();
    // Seeded before the simulator exists, so that whatever it draws, from its construction on,
    // comes from this seed.
    Engine::Random::InitState(seed);
    SimTesting::FakeSource source;
    SimTesting::FakeWorld world;
    std::string files;
    {
        Simulator simulator(*clock, {}, *Moorfield::Simulator::ParseSimulationSpan("2.00:00"), 2, world,
                            source, report);
        EXPECT_TRUE(simulator.Initialize());
        for (int i = 0; i < 200000 && !simulator.finished(); ++i) {
            driver.Step();
            simulator.Update();
        }
        EXPECT_TRUE(simulator.finished());
        // The separator keeps the file boundaries in the joined text, so bytes moving from one
        // file to the next would still show as a difference.
        for (const char* file : {"/Run_001.csv", "/Run_002.csv", "/HighLevelReport.csv"})
            files += Slurp(report.runFolder() + file) + "\n--\n";
    }
    ResetQueue::RunResetSteps();
    return files;
}

TEST(SimulatorSeedTest, OneSeedWritesTheSameBytesAndAnotherSeedOtherRuns) {
    const std::string first = RunWithSeed(42), again = RunWithSeed(42), other = RunWithSeed(43);
    // Proves that an idle stretch was drawn and written. Without one, the seed would have nothing
    // to change in the files.
    EXPECT_NE(first.find("Idle For: "), std::string::npos);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST_F(SimulatorRunTest, InvalidEntriesStartNoRun) {
    // Each settings object has one fault and defaults elsewhere: a text that does not parse, one
    // with four parts, and a minimum of five hours, which is above the default maximum.
    const std::vector<std::pair<std::string, SimulatorSettings>> cases = [] {
        SimulatorSettings badMin, badMax, reversed;
        badMin._minIdleTime = "abc";
        badMax._maxIdleTime = "4:00:00:00";
        reversed._minIdleTime = "5:00";
        return std::vector<std::pair<std::string, SimulatorSettings>>{
            {"abc", {}}, {"0:00", {}}, {"1:00", badMin}, {"1:00", badMax}, {"1:00", reversed}};
    }();
    for (const auto& [duration, settings] : cases) {
        // A new capture for each case, so an error logged by an earlier one cannot satisfy the
        // check.
        Engine::Testing::LogCapture log;
        Build(duration, 1, settings);
        EXPECT_FALSE(simulator->Initialize()) << duration;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error,
                                 "Simulation duration entry is invalid. Use format: [d.]hh:mm[:ss] "));
        EXPECT_FALSE(simulator->isRunning());
        EXPECT_EQ(world.resets, 0);
    }
    // Nor does a clock in real time.
    clock->mode = TimerService::TimerServiceMode::RealTime;
    Engine::Testing::LogCapture log;
    // The duration is valid, so the clock's mode is the reason for the refusal.
    Build("1:00", 1);
    EXPECT_FALSE(simulator->Initialize());
}

}  // namespace

}  // namespace simulator_run_test
