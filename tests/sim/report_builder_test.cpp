/*
 * Runs ReportBuilder through whole report sessions in temporary folders and checks the CSV text it
 * leaves on disk. A test changes the snapshot in Economy and then adds an entry; the builder gets
 * the snapshot through a callback, so the row shows the values of that moment. The calls go Open,
 * InitializeDataHeader, then Initialize, AddEntry and PublishFile for a run, and EndReport after
 * the runs. Results are compared with golden files, read back for their shape, or searched for
 * short pieces of text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/csv/CSVReader.h"
#include "engine/testing/LogCapture.h"
#include "sim/ReportBuilder.h"
#include "support/TempFolder.h"

namespace report_builder_test {

namespace {

using Moorfield::Simulator::BusinessValues;
using Moorfield::Simulator::CharacterValues;
using Moorfield::Simulator::EconomySnapshot;
using Moorfield::Simulator::ReportBuilder;

// Binary mode keeps the line breaks as written, so a comparison sees the exact bytes. A file that
// can't be opened gives an empty string, not an error.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file against its golden copy in tests/fixtures/sim/ (MOORFIELD_WRITE_GOLDEN=1 writes the copy).
void ExpectGolden(const std::string& path, const std::string& golden) {
    const std::string goldenPath = std::string(MOORFIELD_FIXTURES_DIR) + "/sim/" + golden;
    const std::string text = Slurp(path);
    // Any value counts, even 0, as the check is for the variable being set. Nothing is compared in
    // this mode, so a second run without the variable is needed to check the text.
    if (std::getenv("MOORFIELD_WRITE_GOLDEN")) {
        std::ofstream(goldenPath, std::ios::binary) << text;
        return;
    }
    EXPECT_EQ(text, Slurp(goldenPath)) << golden;
}

// Every non-empty row read back with the header's number of cells.
void ExpectRectangular(const std::string& path) {
    Moorfield::Core::CSVReader reader(path);
    const std::optional<Moorfield::Core::CSVReader::Row> header = reader.ReadNextRow();
    ASSERT_TRUE(header.has_value()) << path;
    int rows = 0;
    while (const auto row = reader.ReadNextRow()) {
        // An empty line reads back as one empty cell. It is skipped before the count, so the row
        // number in a failure message counts data rows from 0.
        if (row->size() == 1 && row->front().empty())
            continue;  // the summary's empty line before Mean
        EXPECT_EQ(row->size(), header->size()) << path << " row " << rows;
        ++rows;
    }
    // Without this a file of just a header would pass, since the loop would check nothing.
    EXPECT_GT(rows, 0) << path;
}

// A small economy: two businesses (one with a comma in its name) and one character.
struct Economy {
    // The callback below holds a pointer to this object and returns a copy of the snapshot as it
    // stands at the call. An Economy must therefore not be copied or moved once built.
    EconomySnapshot now;
    ReportBuilder report{{"Bakery", "Mill, Old"}, {"Baker"}, [this] { return now; }};
    Testing::TempFolder folder;

    Economy() {
        now.businesses = {{0, 0, 0}, {0, 0, 0}};
        now.characters = {{0, 0}};
    }
};

// Fixed, so that folder names and golden files come out the same in each test run. Minute and
// second have one digit, which shows the padding.
const Engine::DateTime kOpenedAt(2026, 12, 31, 13, 5, 9);

TEST(ReportBuilderTest, RunFilesAreNumberedWithAtLeastThreeDigits) {
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "Run_001.csv"}, {12, "Run_012.csv"}, {999, "Run_999.csv"}, {1000, "Run_1000.csv"}};
    for (const auto& [run, name] : cases)
        EXPECT_EQ(ReportBuilder::RunFileName(run), name);
    // A 12-hour clock without a marker: 13:05 reads 01-05.
    EXPECT_EQ(ReportBuilder::RunFolderName(kOpenedAt), "SimulationRun_2026-12-31 01-05-09");
}

TEST(ReportBuilderTest, TwoRunsWriteTheirRowsAndTheSummaryWithMeanAndMedian) {
    Economy economy;
    ASSERT_TRUE(economy.report.Open(economy.folder.path, kOpenedAt));
    EconomySnapshot& now = economy.now;
    economy.report.InitializeDataHeader();

    economy.report.Initialize();
    economy.report.AddEntry("Simulation starting time: 1/1/2026 12:00:00 AM");
    now.gameTime = Engine::TimeSpan(0, 0, 0, 42, 250);
    now.cash = 1234567;
    now.liquor = 2.5;
    now.zoltCoins = 10.4;
    now.goalId = "Goal_BakeryLevel10";
    now.businesses[0] = {12, 1, 3};
    now.businesses[1] = {0, 2, 1};  // bought, not built: no customers shown
    economy.report.AddEntry("12 CUSTOMERS bought for Bakery");
    now.gameTime = Engine::TimeSpan(1, 2, 3, 4, 5);
    now.cash = 0.5;
    economy.report.AddEntry("PURCHASED business Mill, Old");  // a comma in the text stays one field
    now.season = 2;
    now.goal = 3;
    now.characters[0] = {4, 7};
    economy.report.AddEntry("CLAIMED GOAL S1-G2 \"quoted\"");
    economy.report.PublishFile();

    economy.report.Initialize();
    // Assigned through the reference, so the callback sees it. It clears what run 1 left, such as
    // its goal id, and the lists have to be filled again to match the names given to the report.
    now = EconomySnapshot();
    now.businesses = {{30, 0, 9}, {5, 1, 0}};
    now.characters = {{2, 1}};
    // Beyond the range of a 64-bit integer (about 1.8e19 at most), so the amount can't be
    // formatted by way of one.
    now.cash = 9.99e20;
    now.liquor = 7;
    now.zoltCoins = 1;
    economy.report.AddEntry("UPGRADE business Bakery to 1");
    economy.report.PublishFile();
    economy.report.EndReport();

    const std::string folder = economy.report.runFolder();
    EXPECT_EQ(std::filesystem::path(folder).filename(), "SimulationRun_2026-12-31 01-05-09");
    ExpectGolden(folder + "/Run_001.csv", "Run_001.csv");
    ExpectGolden(folder + "/Run_002.csv", "Run_002.csv");
    ExpectGolden(folder + "/HighLevelReport.csv", "HighLevelReport.csv");
    for (const char* file : {"/Run_001.csv", "/Run_002.csv", "/HighLevelReport.csv"})
        ExpectRectangular(folder + file);
    // Four entries in the first run and one in the second: the count runs on across runs and
    // leaves out headers and summary lines.
    EXPECT_EQ(economy.report.rowsWritten(), 5u);
    // The summary's last line has no line break.
    const std::string summary = Slurp(folder + "/HighLevelReport.csv");
    ASSERT_FALSE(summary.empty());
    EXPECT_NE(summary.back(), '\n');
}

// Each season's end time per run; the Mean only when every run got there,
// the Median counting a run that did not as never.
TEST(ReportBuilderTest, TheSummaryGivesEachSeasonsEndTimeWithItsMeanAndMedian) {
    Economy economy;
    // Comes before the header is written, as each season has its own column there.
    economy.report.SetSeasonCount(2);
    ASSERT_TRUE(economy.report.Open(economy.folder.path, kOpenedAt));
    economy.report.InitializeDataHeader();
    // One row per run, with the ends of season 1 and season 2 in minutes; -1 stands for a season
    // the run did not finish.
    const std::vector<std::vector<int>> minutes = {{6, 70}, {8, -1}, {7, 90}};
    for (const std::vector<int>& run : minutes) {
        economy.report.Initialize();
        for (int season = 0; season < 2; ++season)
            if (run[size_t(season)] >= 0) {
                economy.now.gameTime = Engine::TimeSpan(0, run[size_t(season)], 0);
                economy.report.SeasonCompleted(season + 1);
            }
        // In the first run the clock stands at 70 minutes by now, so an overwrite would put 01:10
        // in place of 00:06 in the Season 1 column.
        economy.report.SeasonCompleted(1);  // told again: the first time stays
        economy.report.SeasonCompleted(3);  // no such season: nothing
        economy.report.PublishFile();
    }
    economy.report.EndReport();
    const std::string path = economy.report.runFolder() + "/HighLevelReport.csv";
    ExpectRectangular(path);
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Header, three runs, the empty line, Mean and Median, which puts Mean at index 5 and Median
    // at 6.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_NE(lines[0].find(",Cash Crate Price,Season 1 End,Season 2 End,"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(",?,00.00:06:00.000,00.01:10:00.000,"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(",?,00.00:08:00.000,-,"), std::string::npos) << lines[2];
    // Season 1 averages (6 + 8 + 7) / 3 = 7 minutes. Season 2 has a dash, as the second run did
    // not finish it.
    EXPECT_NE(lines[5].find(",?,00.00:07:00.000,-,"), std::string::npos) << lines[5];
    // Season 2 sorted: 70, 90, never: the middle is 90 minutes.
    EXPECT_NE(lines[6].find(",?,00.00:07:00.000,00.01:30:00.000,"), std::string::npos) << lines[6];
}

TEST(ReportBuilderTest, ARunIsSummarisedOnceAndAQuitMidRunStillClosesAndSummarisesIt) {
    Economy economy;
    ASSERT_TRUE(economy.report.Open(economy.folder.path, kOpenedAt));
    economy.report.InitializeDataHeader();
    economy.report.Initialize();
    economy.report.AddEntry("first");
    economy.report.PublishFile();
    economy.report.PublishFile();  // nothing open: no second row
    economy.report.Initialize();
    economy.report.AddEntry("cut short");
    // The quit: the run in progress, then the closing lines.
    economy.report.PublishFile();
    economy.report.EndReport();
    economy.report.EndReport();
    const std::string summary = Slurp(economy.report.runFolder() + "/HighLevelReport.csv");
    EXPECT_NE(summary.find("\nRun1,"), std::string::npos) << summary;
    EXPECT_NE(summary.find("\nRun2,"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("Run1,", summary.find("Run1,") + 1), std::string::npos) << summary;
    // The first and the last hit are the same, so the second EndReport added no further Mean line.
    EXPECT_EQ(summary.find("Mean,"), summary.rfind("Mean,")) << summary;
    EXPECT_LT(summary.find("Run2,"), summary.find("\n\nMean,")) << summary;
    EXPECT_NE(Slurp(economy.report.runFolder() + "/Run_002.csv").find("cut short"), std::string::npos);
}

TEST(ReportBuilderTest, AnInvalidFolderWritesNothing) {
    Testing::TempFolder folder;
    const std::string file = folder.path + "/plain-file";
    std::ofstream(file) << "x";
    // An empty path, a folder that doesn't exist and a path that names a plain file.
    for (const std::string& base : {std::string(), folder.path + "/missing", file}) {
        Engine::Testing::LogCapture log;
        Economy economy;
        std::string error;
        EXPECT_FALSE(economy.report.Open(base, kOpenedAt, &error)) << base;
        EXPECT_EQ(error, "ReportManager: filename is invalid. Can't initialize file report");
        EXPECT_FALSE(economy.report.isReady());
        economy.report.InitializeDataHeader();
        economy.report.Initialize();
        economy.report.AddEntry("nothing");
        economy.report.PublishFile();
        economy.report.EndReport();
        EXPECT_EQ(economy.report.currRun(), 0);
        EXPECT_EQ(economy.report.rowsWritten(), 0u);
    }
    // Nothing was made anywhere.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 1);
}

TEST(ReportBuilderTest, TwoBuildersInOneSecondWriteToTwoFolders) {
    Testing::TempFolder folder;
    // All three open in the shared folder, not in their own temporary ones. The first keeps the
    // plain name and the suffix starts at 2.
    Economy first, second, third;
    ASSERT_TRUE(first.report.Open(folder.path, kOpenedAt));
    ASSERT_TRUE(second.report.Open(folder.path, kOpenedAt));
    ASSERT_TRUE(third.report.Open(folder.path, kOpenedAt));
    EXPECT_EQ(std::filesystem::path(second.report.runFolder()).filename(),
              "SimulationRun_2026-12-31 01-05-09_2");
    EXPECT_EQ(std::filesystem::path(third.report.runFolder()).filename(),
              "SimulationRun_2026-12-31 01-05-09_3");
    EXPECT_TRUE(std::filesystem::is_directory(first.report.runFolder()));
}

TEST(ReportBuilderTest, LoggedErrorsBecomeLinesOfTheOpenRunFileOnly) {
    Economy economy;
    ASSERT_TRUE(economy.report.Open(economy.folder.path, kOpenedAt));
    economy.report.AddLogLine("before any run", "");
    economy.report.Initialize();
    economy.report.AddLogLine("bad, thing", "at Frame()");
    economy.report.PublishFile();
    const std::string run = Slurp(economy.report.runFolder() + "/Run_001.csv");
    // The message holds a comma and is therefore quoted, the second argument follows as the next
    // cell, and the line ends there: a log line has two cells, not the width of a data row.
    EXPECT_NE(run.find("\n\"bad, thing\",at Frame()\n"), std::string::npos) << run;
    EXPECT_EQ(run.find("before any run"), std::string::npos);
}

}  // namespace

}  // namespace report_builder_test
