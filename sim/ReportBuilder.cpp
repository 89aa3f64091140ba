/*
 * Turns snapshots of a simulated economy into comma-separated text: a row per action in the
 * current run's file, a row per finished run in a summary file. Open makes the folder and has to
 * succeed first; InitializeDataHeader then starts the summary, and each run goes through
 * Initialize, AddEntry and PublishFile until EndReport closes the summary. An open stream pointer
 * is the state the writers check, so calls outside that order return without writing. PublishFile
 * also stores the run's values in per-run lists, which EndReport reduces to means and medians.
 */
#include "sim/ReportBuilder.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

#include "core/text/FormattingUtilities.h"
#include "engine/Format.h"
#include "engine/Log.h"

namespace Moorfield::Simulator {

namespace {

// The column order here is repeated by hand in AddEntry, so a column added to one must be added to
// the other at the same place.
constexpr const char* kRunHeader =
    "Game Time,Season,Goal ID,Goal String,Action,Cash,Liquor,Zolt Coins,Cash Crate Price";
// PublishFile fills these columns in this order, and EndReport's closing rows put "Mean" and
// "Median" in the Run# cell.
constexpr const char* kSummaryHeader = "Run#,Season,Goal ID,Cash,Liquor,Zolt Coins,Cash Crate Price";
constexpr const char* kInvalidFolder = "ReportManager: filename is invalid. Can't initialize file report";

// Not-a-number or an infinity in a report (a broken balance) is written as the
// number formatter writes it, never thrown out of a row.
std::string Number(std::string_view format, double value) {
    return Engine::FormatComposite(format, {Engine::FormatArg(value)});
}

// Sums in double, so adding many int32_t values cannot overflow and the division keeps its
// fraction: 3 and 4 give 3.5. An empty list gives 0 instead of dividing by zero.
template <class T>
double Mean(const std::vector<T>& values) {
    double sum = 0;
    for (const T value : values)
        sum += double(value);
    return values.empty() ? 0 : sum / double(values.size());
}

// Takes its own copy because sorting reorders it, while the caller's lists must stay in run order.
// With an even count it returns the upper of the two middle values, not their average: 10, 20, 30,
// 40 has index 4 / 2 = 2, so 30. The result is therefore a value that some run really had.
template <class T>
T Median(std::vector<T> values) {
    if (values.empty())
        return T();
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

// The per-name lists are sized from the members, not from the parameters, which have been moved
// from by then. This relies on _businessNames and _characterNames being declared before those
// lists in the class, since members are initialised in declaration order.
ReportBuilder::ReportBuilder(std::vector<std::string> businessNames, std::vector<std::string> characterNames,
                             SnapshotSource snapshot)
    : _businessNames(std::move(businessNames)),
      _characterNames(std::move(characterNames)),
      _snapshot(std::move(snapshot)),
      allBusinessCustomers(_businessNames.size()),
      allBusinessRenovations(_businessNames.size()),
      allBusinessCards(_businessNames.size()),
      allCharacterLevels(_characterNames.size()),
      allCharacterCards(_characterNames.size()) {}

// Streams still open are closed by their own destructors, but a run not yet published gets no
// summary row, and without EndReport there are no Mean and Median rows.
ReportBuilder::~ReportBuilder() = default;

std::string ReportBuilder::RunFolderName(Engine::DateTime createdAt) {
    return "SimulationRun_" + createdAt.ToString("yyyy-MM-dd hh-mm-ss");
}

// The number is padded, not cut: 7 gives "Run_007.csv" and 1000 gives "Run_1000.csv".
std::string ReportBuilder::RunFileName(int32_t run) {
    return "Run_" + Engine::Format("{0:000}", run) + ".csv";
}

// Text without a special character is returned unchanged. Otherwise it is wrapped in quotes and
// each inner quote is written twice: a,"b" becomes "a,""b""".
std::string ReportBuilder::Field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

bool ReportBuilder::Open(const std::string& outputFolder, Engine::DateTime createdAt, std::string* error) {
    // Logs the reason, hands it to the caller if wanted, and returns false so that each failing
    // check can return its result directly.
    const auto fail = [&](const std::string& why) {
        Engine::Log(Engine::LogType::Error, why);
        if (error)
            *error = why;
        return false;
    };
    std::error_code failed;
    if (outputFolder.empty() || !std::filesystem::is_directory(outputFolder, failed))
        return fail(kInvalidFolder);
    const std::filesystem::path base = std::filesystem::path(outputFolder) / RunFolderName(createdAt);
    std::filesystem::path folder = base;
    // Two builders in one second (or at 1:00 and 13:00) would share the name.
    for (int n = 2; std::filesystem::exists(folder, failed); ++n)
        folder = base.string() + "_" + std::to_string(n);
    // When the existence check above fails with an error it counts as "not there", which ends the
    // loop, so this call is what reports such a path. It also returns false for a directory that
    // already exists, so a folder is never shared.
    if (!std::filesystem::create_directory(folder, failed) || failed)
        return fail("ReportManager: the run folder " + folder.string() +
                    " cannot be made: " + failed.message());
    // Set only after the folder exists, because Initialize and InitializeDataHeader build their
    // paths from it once _isReady is true.
    _runFolder = folder.string();
    _isReady = true;
    return true;
}

// Appends three columns per business, then two per character; two businesses and one character add
// 2 * 3 + 2 = 8. AppendGroups must write its cells in the same order. Name and suffix are quoted
// together, as one cell.
std::string ReportBuilder::Groups(const std::string& prefix) const {
    std::string header = prefix;
    for (const std::string& name : _businessNames)
        for (const char* column : {" Customers", " Reno Lvl", " Cards"})
            header += "," + Field(name + column);
    for (const std::string& name : _characterNames)
        for (const char* column : {" Level", " Cards"})
            header += "," + Field(name + column);
    return header;
}

// Loops over the names, not over the snapshot's entries, so the cell count always matches Groups.
// A snapshot with too few entries gives zeros for the rest, and surplus entries are ignored.
void ReportBuilder::AppendGroups(std::string& row, const EconomySnapshot& snapshot) const {
    for (size_t i = 0; i < _businessNames.size(); ++i) {
        const BusinessValues values =
            i < snapshot.businesses.size() ? snapshot.businesses[i] : BusinessValues();
        row += ',' + std::to_string(values.customers) + ',' + std::to_string(values.renovation) + ',' +
               std::to_string(values.cards);
    }
    for (size_t i = 0; i < _characterNames.size(); ++i) {
        const CharacterValues values =
            i < snapshot.characters.size() ? snapshot.characters[i] : CharacterValues();
        row += ',' + std::to_string(values.level) + ',' + std::to_string(values.cards);
    }
}

// Each label brings its own leading comma so that the result can be joined straight onto
// kSummaryHeader; a count of 2 gives ",Season 1 End,Season 2 End".
std::string ReportBuilder::SeasonHeader() const {
    std::string header;
    for (int32_t season = 1; season <= _seasonCount; ++season)
        header += ",Season " + std::to_string(season) + " End";
    return header;
}

void ReportBuilder::SeasonCompleted(int32_t seasonNumber) {
    if (seasonNumber < 1 || seasonNumber > _seasonCount)
        return;
    // Initialize sized this list with the season count of that moment; resizing covers a count set
    // later and keeps the times already recorded.
    _runSeasonEnds.resize(size_t(_seasonCount));
    const EconomySnapshot snapshot = _snapshot ? _snapshot() : EconomySnapshot();
    // The first completion wins: a repeated call for the same season leaves the earlier time in
    // place.
    if (!_runSeasonEnds[size_t(seasonNumber - 1)])
        _runSeasonEnds[size_t(seasonNumber - 1)] = snapshot.gameTime;
}

void ReportBuilder::Initialize() {
    if (!_isReady)
        return;
    // Clears the previous run's times, which would otherwise show up as reached seasons in the new
    // run's summary row.
    _runSeasonEnds.assign(size_t(_seasonCount), std::nullopt);
    if (_simulationOutput)
        _simulationOutput->close();
    // The number is used up even if the file cannot be opened, so a later run never takes it
    // again.
    ++_currRun;
    // Binary mode keeps "\n" as a single byte on Windows too.
    _simulationOutput = std::make_unique<std::ofstream>(
        std::filesystem::path(_runFolder) / RunFileName(_currRun), std::ios::binary | std::ios::trunc);
    if (!*_simulationOutput) {
        Engine::Log(Engine::LogType::Error, "ReportManager: cannot write " + RunFileName(_currRun));
        // Dropping the failed stream turns AddEntry, AddLogLine and PublishFile into no-ops for
        // this run, so it is left out of the summary as well.
        _simulationOutput.reset();
        return;
    }
    const std::string header = Groups(kRunHeader) + "\n";
    _simulationOutput->write(header.data(), std::streamsize(header.size()));
}

void ReportBuilder::AddEntry(std::string_view action) {
    if (!_simulationOutput)
        return;
    // One snapshot feeds the whole row, so its cells describe the same moment.
    const EconomySnapshot snapshot = _snapshot ? _snapshot() : EconomySnapshot();
    std::string row = FormattingUtilities::GetFormattedDigitalTime(snapshot.gameTime);
    // The snapshot carries no crate price, so that column holds a literal "?".
    row += ',' + std::to_string(snapshot.season) + ',' + std::to_string(snapshot.goal) + ',' +
           Field(snapshot.goalId) + ',' + Field(action) + ',' + Number("{0:E3}", snapshot.cash) + ',' +
           Number("{0:0}", snapshot.liquor) + ',' + Number("{0:0}", snapshot.zoltCoins) + ",?";
    AppendGroups(row, snapshot);
    row += '\n';
    _simulationOutput->write(row.data(), std::streamsize(row.size()));
    ++_rowsWritten;
}

// Leaves _rowsWritten alone, so that counter covers action rows only.
void ReportBuilder::AddLogLine(std::string_view message, std::string_view stackTrace) {
    if (!_simulationOutput)
        return;
    const std::string line = Field(message) + ',' + Field(stackTrace) + '\n';
    _simulationOutput->write(line.data(), std::streamsize(line.size()));
}

void ReportBuilder::PublishFile() {
    if (!_isReady || !_simulationOutput)
        return;
    // The run file is closed before the summary is checked, so publishing also works without a
    // summary; such a run is then missing from the averages.
    _simulationOutput->close();
    _simulationOutput.reset();
    if (!_compiledDataFile)
        return;
    // Read at publishing time, so the source must still describe the finished run; switch it with
    // SetSnapshotSource afterwards.
    const EconomySnapshot snapshot = _snapshot ? _snapshot() : EconomySnapshot();
    std::string row = "Run" + std::to_string(_currRun) + ',' + std::to_string(snapshot.season) + ',' +
                      std::to_string(snapshot.goal) + ',' + Number("{0:E3}", snapshot.cash) + ',' +
                      Number("{0:0.}", snapshot.liquor) + ',' + Number("{0:0.}", snapshot.zoltCoins) + ",?";
    // Brings the list to the current season count, so the row has one cell per season even if the
    // count changed during the run.
    _runSeasonEnds.resize(size_t(_seasonCount));
    for (const std::optional<Engine::TimeSpan>& end : _runSeasonEnds)
        row += ',' + (end ? FormattingUtilities::GetFormattedDigitalTime(*end) : std::string("-"));
    allSeasonEnds.push_back(_runSeasonEnds);
    AppendGroups(row, snapshot);
    row += '\n';
    _compiledDataFile->write(row.data(), std::streamsize(row.size()));
    allSeasons.push_back(snapshot.season);
    allGoals.push_back(snapshot.goal);
    allCashes.push_back(snapshot.cash);
    allLiquors.push_back(snapshot.liquor);
    allZoltCoins.push_back(snapshot.zoltCoins);
    // Uses the same zero fallback as AppendGroups, so each list gains exactly one entry per
    // published run and the averages agree with the written rows.
    for (size_t i = 0; i < _businessNames.size(); ++i) {
        const BusinessValues values =
            i < snapshot.businesses.size() ? snapshot.businesses[i] : BusinessValues();
        allBusinessCustomers[i].push_back(values.customers);
        allBusinessRenovations[i].push_back(values.renovation);
        allBusinessCards[i].push_back(values.cards);
    }
    for (size_t i = 0; i < _characterNames.size(); ++i) {
        const CharacterValues values =
            i < snapshot.characters.size() ? snapshot.characters[i] : CharacterValues();
        allCharacterLevels[i].push_back(values.level);
        allCharacterCards[i].push_back(values.cards);
    }
}

// The season columns are fixed here, while later rows follow _seasonCount, so the count must not
// change after this call. A second call while the summary is open does nothing and keeps the rows
// already written.
void ReportBuilder::InitializeDataHeader() {
    if (!_isReady || _compiledDataFile)
        return;
    _compiledDataFile = std::make_unique<std::ofstream>(
        std::filesystem::path(_runFolder) / "HighLevelReport.csv", std::ios::binary | std::ios::trunc);
    if (!*_compiledDataFile) {
        Engine::Log(Engine::LogType::Error, "ReportManager: cannot write HighLevelReport.csv");
        _compiledDataFile.reset();
        return;
    }
    const std::string header = Groups(kSummaryHeader + SeasonHeader()) + "\n";
    _compiledDataFile->write(header.data(), std::streamsize(header.size()));
}

void ReportBuilder::EndReport() {
    if (!_isReady || !_compiledDataFile)
        return;
    std::string text = "\n";
    // Without a published run there is nothing to average.
    if (!allSeasons.empty()) {
        text += Engine::Format("Mean,{0:F1},{1:F1},{2:E3},{3:F0},{4:F0},?", Mean(allSeasons), Mean(allGoals),
                               Mean(allCashes), Mean(allLiquors), Mean(allZoltCoins));
        // A season's time: its mean when every run got there, its median
        // counting a run that did not as never ("-" when that is the middle).
        std::string meanEnds, medianEnds;
        // With three runs ending a season at 100, 200 and never, the mean is "-" and the median is
        // 200. With only 100 and never, the middle index is 2 / 2 = 1, which is the "never", so
        // both show "-".
        for (size_t season = 0; season < size_t(_seasonCount); ++season) {
            std::vector<int64_t> ticks;
            bool all = true;
            for (const auto& run : allSeasonEnds) {
                // A run published under a smaller season count has a shorter list; the size check
                // makes its missing seasons count as not reached.
                const bool reached = season < run.size() && run[season].has_value();
                all = all && reached;
                // The largest int64_t stands for "never", so such runs sort behind every real
                // time.
                ticks.push_back(reached ? run[season]->Ticks() : std::numeric_limits<int64_t>::max());
            }
            std::sort(ticks.begin(), ticks.end());
            double sum = 0;
            // Nothing is added unless every run got there, so the "never" marker cannot enter the
            // sum. Adding in double also avoids integer overflow over many runs.
            for (const int64_t t : ticks)
                sum += all ? double(t) : 0;
            meanEnds +=
                ',' + (all && !ticks.empty() ? FormattingUtilities::GetFormattedDigitalTime(
                                                   Engine::TimeSpan(int64_t(sum / double(ticks.size()))))
                                             : std::string("-"));
            const int64_t middle =
                ticks.empty() ? std::numeric_limits<int64_t>::max() : ticks[ticks.size() / 2];
            medianEnds += ',' + (middle != std::numeric_limits<int64_t>::max()
                                     ? FormattingUtilities::GetFormattedDigitalTime(Engine::TimeSpan(middle))
                                     : std::string("-"));
        }
        text += meanEnds;
        // Same group order as Groups and AppendGroups, so each mean lands under its own column.
        for (size_t i = 0; i < _businessNames.size(); ++i)
            for (const auto* list :
                 {&allBusinessCustomers[i], &allBusinessRenovations[i], &allBusinessCards[i]})
                text += ',' + Number("{0:F0}", Mean(*list));
        for (size_t i = 0; i < _characterNames.size(); ++i)
            for (const auto* list : {&allCharacterLevels[i], &allCharacterCards[i]})
                text += ',' + Number("{0:F0}", Mean(*list));
        text += '\n';
        // Seasons, goals and the group values stay whole numbers here, since Median returns one of
        // the recorded values; the means above need a number format.
        text += "Median," + std::to_string(Median(allSeasons)) + ',' + std::to_string(Median(allGoals)) +
                ',' + Number("{0:E3}", Median(allCashes)) + ',' + Number("{0:F0}", Median(allLiquors)) + ',' +
                Number("{0:F0}", Median(allZoltCoins)) + ",?" + medianEnds;
        for (size_t i = 0; i < _businessNames.size(); ++i)
            for (const auto* list :
                 {&allBusinessCustomers[i], &allBusinessRenovations[i], &allBusinessCards[i]})
                text += ',' + std::to_string(Median(*list));
        for (size_t i = 0; i < _characterNames.size(); ++i)
            for (const auto* list : {&allCharacterLevels[i], &allCharacterCards[i]})
                text += ',' + std::to_string(Median(*list));
    }
    _compiledDataFile->write(text.data(), std::streamsize(text.size()));
    _compiledDataFile->close();
    _compiledDataFile.reset();
}

}  // namespace Moorfield::Simulator
