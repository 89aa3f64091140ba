// moorfield-sim: the economy simulator. Boots the game headless on the
// virtual clock with a fresh player (the terms and the intro answered with
// their first buttons), then plays its economy with the simulated player on
// simulated game time, run after run, and writes the reports: a run folder
// inside the output folder with Run_001.csv, ... and HighLevelReport.csv.
//
//   moorfield-sim --duration [d.]hh:mm[:ss] --out DIR [--runs N] [--seed S] [--content DIR]
//
// --out names a folder that does not exist yet, inside an existing one; it is
// made. --runs defaults to 1, --seed to 0. --content DIR plays other content:
// a source folder as a designer edits it, in the layout of the project's
// content/ (resources/, bundles/, art/pictures.json), which is checked and
// packed as the build packs content/; or content packed already (resources/
// and StreamingAssets/). One seed gives the same run files and summary byte
// for byte.
//
// Exit codes: 0 the reports are written; 1 the content has problems (each
// named with its file, field and value), does not load, or the simulation
// cannot start; 2 a bad command line.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "apps/game/GameProgram.h"
#include "apps/game/Options.h"
#include "apps/game/Terminal.h"
#include "apps/sim/ContentSource.h"
#include "apps/sim/GameSimulation.h"
#include "core/web/ConnectionTester.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "sim/SimulationSpan.h"

namespace {

constexpr const char* kUsage =
    "usage: moorfield-sim --duration [d.]hh:mm[:ss] --out DIR [--runs N] [--seed S] [--content DIR]\n";

int Usage(const std::string& problem) {
    std::fprintf(stderr, "moorfield-sim: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

bool ReadWhole(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty() || text.size() > 12)
        return false;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high)
        return false;
    out = value;
    return true;
}

// The program's log with every line printed once: a line logged again is
// counted, not printed, and the lines logged more than once are listed with
// their counts when the simulation ends (a broken content can log the same
// error every frame for hours of game time).
class RepeatedLines {
public:
    void Install() {
        _restore =
            Engine::Logger::instance().SetSink([this](const Engine::LogEntry& entry) { Write(entry); });
        _next = _restore ? _restore : Engine::Logger::Sink(Engine::WriteToStderr);
        _installed = true;
    }
    void Flush() {
        std::vector<std::pair<std::string, uint64_t>> repeated;
        {
            const std::lock_guard<std::mutex> lock(_mutex);
            for (const auto& [line, count] : _counts)
                if (count > 1)
                    repeated.emplace_back(line, count);
        }
        for (const auto& [line, count] : repeated)
            std::printf("[Sim] logged %llu times: %s\n", static_cast<unsigned long long>(count),
                        line.c_str());
        if (_overflow > 0)
            std::printf(
                "[Sim] %llu more lines past the %zu distinct ones counted were printed as they came\n",
                static_cast<unsigned long long>(_overflow), kMaxDistinct);
        std::fflush(stdout);
        // The lines logged from here on (the program's own teardown) go where they went before.
        if (_installed)
            Engine::Logger::instance().SetSink(_restore);
        _installed = false;
    }

private:
    static constexpr size_t kMaxDistinct = 20000;
    void Write(const Engine::LogEntry& entry) {
        const std::string key = std::string(Engine::LogTypeName(entry.type)) + ": " + entry.message;
        {
            const std::lock_guard<std::mutex> lock(_mutex);
            const auto found = _counts.find(key);
            if (found != _counts.end()) {
                ++found->second;
                return;
            }
            if (_counts.size() < kMaxDistinct)
                _counts.emplace(key, 1);
            else
                ++_overflow;
        }
        _next(entry);
    }
    std::mutex _mutex;
    std::map<std::string, uint64_t> _counts;
    uint64_t _overflow = 0;
    Engine::Logger::Sink _next, _restore;
    bool _installed = false;
};

// Every simulation's clock starts at this fixed time, so one seed plays the same way.
constexpr double kClockStart = 1767225600;  // 2026-01-01 00:00:00 UTC

}  // namespace

int main(int argc, char** argv) {
    Game::SimulationRequest request;
    std::string durationText, out, content;
    long long runs = 1, seed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("%s", kUsage);
            return 0;
        }
        if (arg != "--duration" && arg != "--out" && arg != "--runs" && arg != "--seed" && arg != "--content")
            return Usage("unknown option " + arg);
        if (i + 1 >= argc)
            return Usage(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--duration")
            durationText = value;
        else if (arg == "--out")
            out = value;
        else if (arg == "--content")
            content = value;
        else if (arg == "--runs" && !ReadWhole(value, 1, 9999, runs))
            return Usage("--runs takes a whole number from 1 to 9999, not \"" + value + "\"");
        else if (arg == "--seed" && !ReadWhole(value, 0, 4294967295LL, seed))
            return Usage("--seed takes a whole number from 0 to 4294967295, not \"" + value + "\"");
    }
    if (durationText.empty())
        return Usage("--duration is missing");
    const std::optional<Engine::TimeSpan> duration = Moorfield::Simulator::ParseSimulationSpan(durationText);
    if (!duration || !(*duration > Engine::TimeSpan::Zero()))
        return Usage("the duration \"" + durationText + "\" is not a span of [d.]hh:mm[:ss] above zero");
    if (out.empty())
        return Usage("--out is missing");
    std::error_code ec;
    if (std::filesystem::exists(out, ec) || ec)
        return Usage("the output folder " + out + " exists already; name a new one");
    const std::filesystem::path outPath = std::filesystem::absolute(out, ec);
    if (ec || !std::filesystem::is_directory(outPath.parent_path(), ec))
        return Usage("the output folder's parent " + outPath.parent_path().string() + " is not a folder");
    const bool source = !content.empty() && Game::IsContentSource(content);
    if (!content.empty() && !source &&
        (!std::filesystem::exists(content + "/resources/BuildConfig.json", ec) ||
         !std::filesystem::is_directory(content + "/StreamingAssets", ec))) {
        std::fprintf(stderr,
                     "moorfield-sim: the content folder %s holds no content (a source folder with bundles/, "
                     "or packed content with resources/ and StreamingAssets/)\n",
                     content.c_str());
        return 1;
    }
    // A content source is checked and packed as the build packs content/, in a folder of its own.
    std::string staging;
    if (source) {
        std::string stagingTemplate =
            (std::filesystem::temp_directory_path() / "moorfield-sim-content-XXXXXX").string();
        if (mkdtemp(stagingTemplate.data()) == nullptr) {
            std::fprintf(stderr, "moorfield-sim: cannot make a folder to pack the content in\n");
            return 1;
        }
        staging = stagingTemplate;
        const Game::StagedContent staged =
            Game::StageContentSource(content, Game::ProgramFolder(), staging, MOORFIELD_EMOJI_FONT);
        if (staged.folder.empty()) {
            std::fprintf(stderr, "moorfield-sim: the content of %s does not check out:\n", content.c_str());
            for (const std::string& problem : staged.problems)
                std::fprintf(stderr, "  %s\n", problem.c_str());
            std::filesystem::remove_all(staging, ec);
            return 1;
        }
        std::printf("[Sim] the content of %s checked and packed\n", content.c_str());
        content = staged.folder;
    }
    if (!std::filesystem::create_directory(outPath, ec) || ec) {
        std::fprintf(stderr, "moorfield-sim: cannot make the output folder %s: %s\n", outPath.c_str(),
                     ec.message().c_str());
        return 1;
    }
    // The player is new every time: a data folder of its own, removed at the end.
    std::string dataTemplate = (std::filesystem::temp_directory_path() / "moorfield-sim-XXXXXX").string();
    if (mkdtemp(dataTemplate.data()) == nullptr) {
        std::fprintf(stderr, "moorfield-sim: cannot make a data folder\n");
        return 1;
    }
    const std::string dataDir = dataTemplate;

    Game::Options options;
    options.headless = true;
    options.virtualClock = true;
    // The simulated player plays its own start: no first-start tutorial.
    options.tutorial = false;
    // Only for the boot's time limit: a boot that never reaches the map ends the program.
    options.seconds = 1e12;
    options.dataDir = dataDir;
    options.clockStart = kClockStart;
    options.seed = uint32_t(seed);
    request.duration = *duration;
    request.runs = int32_t(runs);
    request.outputFolder = outPath.string();
    Game::SimulationOutcome outcome;
    RepeatedLines repeats;
    std::printf("Simulation has random seed %lld\n", seed);
    const auto began = std::chrono::steady_clock::now();
    int code = 0;
    {
        Game::GameProgram program(options);
        program.contentFolder = content;
        program.onConsoleNode = [&request, &outcome](Engine::Node* node) {
            auto* driver = node->AddComponent<Game::SimulationDriver>();
            driver->request = request;
            driver->outcome = &outcome;
        };
        code = program.Prepare();
        // A line logged again and again is printed once, and its count at the end.
        repeats.Install();
        // The simulated player's device has no network: nothing to probe.
        Moorfield::Core::ConnectionTester::SetEndpoints({"", "", ""});
        if (code == 0)
            code = program.ChooseDisplay();
        if (code == 0) {
            program.SetUpConsole();
            // The simulation answers the dialogs itself and nothing else plays: the
            // terminal neither shows the dialogs nor taps the map, and never waits for a line.
            Game::Console& console = Game::Console::instance();
            console.dialogs = [] { return std::vector<Game::DialogView>(); };
            console.tap = nullptr;
            console.scriptPlaying = [] { return true; };
            program.RegisterScenes();
            code = program.Run();
        }
    }
    std::filesystem::remove_all(dataDir, ec);
    if (!staging.empty())
        std::filesystem::remove_all(staging, ec);
    repeats.Flush();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (!outcome.finished) {
        if (!outcome.started && outcome.error.empty())
            std::fprintf(stderr, "moorfield-sim: the content did not load: the game never reached its map\n");
        else
            std::fprintf(stderr, "moorfield-sim: the simulation did not finish%s%s\n",
                         outcome.error.empty() ? "" : ": ", outcome.error.c_str());
        // An output folder left empty is taken away again.
        if (std::filesystem::is_empty(outPath, ec) && !ec)
            std::filesystem::remove(outPath, ec);
        return code != 0 ? code : 1;
    }
    const double days = duration->TotalSeconds() / 86400.0 * double(runs);
    std::printf("[Sim] %lld run(s) of %s in %.2f s: %.1f game days/s, %.0f triggers/s, %.0f rows/s\n", runs,
                durationText.c_str(), seconds, days / seconds, double(outcome.triggers) / seconds,
                double(outcome.rows) / seconds);
    // The same without the game's boot: the simulation's own speed.
    const double running = std::chrono::duration<double>(outcome.finishedAt - outcome.startedAt).count();
    if (running > 0)
        std::printf("[Sim] the runs alone: %.2f s: %.1f game days/s, %.0f triggers/s, %.0f rows/s\n", running,
                    days / running, double(outcome.triggers) / running, double(outcome.rows) / running);
    std::printf("[Sim] report folder: %s\n", outcome.runFolder.c_str());
    return 0;
}
