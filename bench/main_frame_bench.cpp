// A frame of "Main" in the game program as a player's device runs it in the
// terminal: headless, on the virtual clock, a returning player (the save of a
// first start that accepted the terms, watched the intro and bought the first
// business) booted to the map, then kFrames frames timed by the program
// itself (--frame-times: each host frame from end to end, boot frames left
// out). Budget: 5 us a frame. Three runs; the counters give the median and
// the lowest of their means, beside the budget.
//
// The program runs as a child process, so its boot, its threads and its
// process-wide state are the player's, not a copy of them in this process.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef MOORFIELD_GAME_PROGRAM
#error "MOORFIELD_GAME_PROGRAM names the game program"
#endif

namespace {

constexpr double kBudgetMicroseconds = 5;
// About eight minutes of game time: long enough to time, short of the offline
// device's later notices (a dialog left waiting ends the run with exit code 3).
constexpr long long kFrames = 30000;
constexpr int kRuns = 3;

// The program's output of one run, or empty when it did not end cleanly.
std::string Run(const std::string& dir, const std::string& arguments) {
    const std::string out = dir + "/out.txt";
    const std::string command = std::string(MOORFIELD_GAME_PROGRAM) +
                                " --headless --virtual-clock --no-tutorial --data-dir " + dir + "/data " +
                                arguments + " </dev/null >" + out + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return status == 0 ? text : std::string();
}

// The mean milliseconds of a frame the run printed; negative when it printed none.
double FrameMilliseconds(const std::string& output) {
    long long frames = 0;
    double logic = -1, drawing = 0;
    for (size_t at = output.find("[Frames] "); at != std::string::npos; at = output.find("[Frames] ", at + 1))
        if (std::sscanf(output.c_str() + at, "[Frames] %lld frames in Main: logic %lf ms, drawing %lf ms",
                        &frames, &logic, &drawing) != 3)
            logic = -1;
    return frames > 0 ? logic + drawing : -1;
}

void HeadlessMainFrame(benchmark::State& state) {
    char folder[] = "/tmp/main-frame-bench-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string dir = folder;
    // The first start: the terms, three intro clips, the start-up queue's pop-ups and
    // an empty line that buys the first business.
    const std::string first = Run(dir, "--answers ,,,,,,,,,,,, --frames-in-main 300");
    std::vector<double> means;
    bool failed = first.empty();
    for (auto _ : state) {
        const double ms =
            failed ? -1
                   : FrameMilliseconds(Run(dir, "--frame-times --frames-in-main " + std::to_string(kFrames)));
        if (ms < 0) {
            failed = true;
            state.SetIterationTime(0);
            continue;
        }
        means.push_back(ms * 1000);
        state.SetIterationTime(ms / 1000);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    if (failed || means.empty()) {
        state.SkipWithError("the game program did not run its frames in Main");
        return;
    }
    std::sort(means.begin(), means.end());
    state.counters["median_us"] = means[means.size() / 2];
    state.counters["min_us"] = means.front();
    state.counters["budget_us"] = kBudgetMicroseconds;
    state.counters["frames"] = double(kFrames);
    std::printf("headless Main frame: median %.2f us, min %.2f us of %d runs (budget %.0f us)\n",
                means[means.size() / 2], means.front(), int(means.size()), kBudgetMicroseconds);
}
BENCHMARK(HeadlessMainFrame)->UseManualTime()->Iterations(kRuns)->Unit(benchmark::kMicrosecond);

}  // namespace
