#pragma once
// ReportBuilder: the simulator's comma-separated reports. One run folder per
// builder, named after the local time it was opened at
// ("SimulationRun_yyyy-MM-dd hh-mm-ss", a "_2", "_3", ... added when that
// folder exists already), holding one file per run (Run_001.csv, ...) with a
// row for every simulated action and the economy as it stands after it, and
// the summary HighLevelReport.csv: one row per published run, then the Mean
// and Median rows over all of them.
//
// The builder knows no game: the column names come in at construction and
// every row's values from the snapshot source, read when the row is written.
// A field holding a comma, a double quote or a line break is quoted (quotes
// doubled), so every row reads back with the header's number of cells.
// Rows are assembled in memory and written with one write each; the files are
// flushed when closed (a run's file when the run is published, the summary at
// EndReport).
//
// Threading: main thread (the simulator's).

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DateTime.h"
#include "engine/TimeSpan.h"

namespace Moorfield::Simulator {

struct BusinessValues {
    int32_t customers = 0;
    int32_t renovation = 0;
    int32_t cards = 0;
};

struct CharacterValues {
    int32_t level = 0;
    int32_t cards = 0;
};

// The economy as one report row shows it.
struct EconomySnapshot {
    Engine::TimeSpan gameTime;  // game time since the run's clock started
    int32_t season = 1;         // 1-based
    int32_t goal = 1;           // goals completed + 1
    std::string goalId = "null";
    double cash = 0;
    double liquor = 0;
    double zoltCoins = 0;
    // One entry per column group, in the builder's column order.
    std::vector<BusinessValues> businesses;
    std::vector<CharacterValues> characters;
};

class ReportBuilder {
public:
    using SnapshotSource = std::function<EconomySnapshot()>;

    ReportBuilder(std::vector<std::string> businessNames, std::vector<std::string> characterNames,
                  SnapshotSource snapshot);
    ~ReportBuilder();
    ReportBuilder(const ReportBuilder&) = delete;
    ReportBuilder& operator=(const ReportBuilder&) = delete;

    // Makes the run folder inside `outputFolder`, an existing directory; false
    // (with the error logged and in `error`) when it is not one or the folder
    // cannot be made. The builder writes nothing until this succeeded.
    bool Open(const std::string& outputFolder, Engine::DateTime createdAt, std::string* error = nullptr);
    bool isReady() const { return _isReady; }
    const std::string& runFolder() const { return _runFolder; }
    int32_t currRun() const { return _currRun; }
    // Rows written to run files so far (the headers left out).
    uint64_t rowsWritten() const { return _rowsWritten; }

    // The next run: its number, its file (created anew) and the file's header.
    void Initialize();
    // One row of the current run's file for the action text; nothing while no run file is open.
    void AddEntry(std::string_view action);
    // A logged error as a line of the run file ("message,stack"); nothing while none is open.
    void AddLogLine(std::string_view message, std::string_view stackTrace);
    // Closes the current run's file and adds its row to the summary (when that is
    // open); nothing when no run file is open, so a run is summarised once.
    void PublishFile();
    // The summary's season columns ("Season 1 End", ...: the game time each
    // season's last goal was claimed at, "-" in a run that did not get there),
    // one per season of the game; set before InitializeDataHeader.
    void SetSeasonCount(int32_t seasons) { _seasonCount = std::max(0, seasons); }
    // The current run completed that season (1-based) now, at the snapshot's game time.
    void SeasonCompleted(int32_t seasonNumber);
    // Where the rows' values come from from now on (a restarted game's).
    void SetSnapshotSource(SnapshotSource snapshot) { _snapshot = std::move(snapshot); }
    // Creates the summary file and writes its header.
    void InitializeDataHeader();
    // The summary's closing lines (an empty line, Mean, Median); flushed and
    // closed. Nothing when the summary is not open.
    void EndReport();

    // The run folder's name for a local time, before any "_N" is added.
    static std::string RunFolderName(Engine::DateTime createdAt);
    // The run file's name: "Run_" and the number with at least three digits.
    static std::string RunFileName(int32_t run);
    // A field as the reports write it: quoted only when it must be.
    static std::string Field(std::string_view text);

private:
    void AppendGroups(std::string& row, const EconomySnapshot& snapshot) const;
    std::string Groups(const std::string& prefix) const;

    std::vector<std::string> _businessNames;
    std::vector<std::string> _characterNames;
    SnapshotSource _snapshot;
    bool _isReady = false;
    std::string _runFolder;
    int32_t _currRun = 0;
    uint64_t _rowsWritten = 0;
    std::unique_ptr<std::ofstream> _simulationOutput;
    std::unique_ptr<std::ofstream> _compiledDataFile;

    // The published runs' values, one entry per run.
    std::vector<int32_t> allSeasons, allGoals;
    std::vector<double> allCashes, allLiquors, allZoltCoins;
    std::vector<std::vector<int32_t>> allBusinessCustomers, allBusinessRenovations, allBusinessCards;
    std::vector<std::vector<int32_t>> allCharacterLevels, allCharacterCards;
    int32_t _seasonCount = 0;
    // The current run's season ends, and every published run's (none: not reached).
    std::vector<std::optional<Engine::TimeSpan>> _runSeasonEnds;
    std::vector<std::vector<std::optional<Engine::TimeSpan>>> allSeasonEnds;
    std::string SeasonHeader() const;
};

}  // namespace Moorfield::Simulator
