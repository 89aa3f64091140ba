// A frame of the map in the game program, off screen at 720 x 1280 on the
// virtual clock: the seven business panels of the default season (the first
// bought, its reveal dismissed, and producing, so its timer ring turns; the
// others for sale), the HUD's currency bars, the multi-buy button, the
// automation traveller and the repeater of the map's repeater panel (its ring
// timer running, then its collect button up).
//   MapFrameLogic    one frame's update of the whole scene: panels, timers,
//                    HUD, layout and animations (target: at most 0.5 ms);
//   MapFrameDrawing  a frame that changed (the rings turn, so most do), drawn
//                    by the software renderer as the program draws it: only
//                    where it changed, or whole when most of it did (budget:
//                    at most 2 ms); the counters say how many of the frames
//                    were drawn, how many of those only in part, what one
//                    drawn whole cost, and what a frame that was not drawn
//                    cost (the look for a change).
//   MapFrameDrawnWhole  the same run with every changed frame drawn whole
//                    (--whole-frames), as a dialog opening, a scene switch or
//                    a scroll draws it (budget: at most 2 ms).
// The program runs as a child process and times its own frames in Main
// (--frame-times). Three runs; the iteration time is the median of their
// means, the counters give the lowest beside the budget.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef MOORFIELD_GAME_PROGRAM
#error "MOORFIELD_GAME_PROGRAM names the game program"
#endif

namespace {

constexpr int kRuns = 3;
constexpr double kLogicBudgetMs = 0.5;
constexpr double kDrawnBudgetMs = 2;

struct Means {
    bool ran = false;
    double logicMs = 0, drawMs = 0, drawnMs = 0, unchangedMs = 0, wholeMs = 0;
    long long frames = 0, drawn = 0, inPart = 0, whole = 0;
};

// One run of the program: the boot, the character offer taken, the first business bought, then 60 s of
// game time on the map (the repeater's 45 s cooldown ends on the way).
Means Run(bool whole) {
    Means means;
    char folder[] = "/tmp/map-frame-bench-XXXXXX";
    if (::mkdtemp(folder) == nullptr)
        return means;
    const std::string dir = folder;
    {
        std::ofstream script(dir + "/script");
        script << "wait 1.5\ntap 250 840\n";
        for (int clip = 0; clip < 3; ++clip)
            script << "wait 4\ntap-node Ok\n";
        // The new player's character offer is taken and its reveal closed,
        // and so is the first business's reveal, so the frames timed are the
        // map's own, not the map under a dialog.
        script << "wait 3\ntap-node Unlock\nwait 2\ntap-node Continue\nwait 0.5\n";
        script << "tap-business 0 BuyButton\nwait 0.6\ntap-node Continue\nwait 60\nquit\n";
    }
    const std::string command = std::string(MOORFIELD_GAME_PROGRAM) +
                                " --offscreen --virtual-clock --no-tutorial --frame-times " +
                                (whole ? "--whole-frames " : "") + "--input " + dir + "/script --data-dir " +
                                dir + "/data </dev/null >" + dir + "/out.txt 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream out(dir + "/out.txt");
    bool frames = false, drawing = false;
    for (std::string line; std::getline(out, line);) {
        long long all = 0;
        double total = 0;
        frames =
            frames || std::sscanf(line.c_str(), "[Frames] %lld frames in Main: logic %lf ms, drawing %lf ms",
                                  &means.frames, &means.logicMs, &means.drawMs) == 3;
        drawing = drawing || std::sscanf(line.c_str(),
                                         "[Drawing] %lld of %lld frames drawn, %lf ms in all; in Main %lld "
                                         "drawn, %lf ms each; %lld of them only where they changed; the "
                                         "%lld drawn whole %lf ms each",
                                         &all, &all, &total, &means.drawn, &means.drawnMs, &means.inPart,
                                         &means.whole, &means.wholeMs) == 8;
    }
    means.ran = status == 0 && frames && drawing && means.drawn > 0;
    if (means.ran && means.frames > means.drawn)
        means.unchangedMs = (means.drawMs * double(means.frames) - means.drawnMs * double(means.drawn)) /
                            double(means.frames - means.drawn);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return means;
}

const std::vector<Means>& Measured(bool whole = false) {
    const auto runAll = [whole] {
        std::vector<Means> all;
        for (int i = 0; i < kRuns; ++i)
            all.push_back(Run(whole));
        return all;
    };
    if (whole) {
        static const std::vector<Means> runs = runAll();
        return runs;
    }
    static const std::vector<Means> runs = runAll();
    return runs;
}

template <class Field>
void Report(benchmark::State& state, Field field, double budgetMs, bool whole = false) {
    std::vector<double> values;
    for (const Means& means : Measured(whole)) {
        if (!means.ran) {
            state.SkipWithError("the game program did not run its frames");
            return;
        }
        values.push_back(field(means));
    }
    std::sort(values.begin(), values.end());
    const double median = values[values.size() / 2];
    for (auto _ : state)
        state.SetIterationTime(median / 1000);
    state.counters["median_ms"] = median;
    state.counters["min_ms"] = values.front();
    state.counters["budget_ms"] = budgetMs;
    const Means& first = Measured(whole).front();
    state.counters["frames"] = double(first.frames);
    state.counters["drawn"] = double(first.drawn);
}

void MapFrameLogic(benchmark::State& state) {
    Report(
        state, [](const Means& m) { return m.logicMs; }, kLogicBudgetMs);
}
BENCHMARK(MapFrameLogic)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

void MapFrameDrawing(benchmark::State& state) {
    Report(
        state, [](const Means& m) { return m.drawnMs; }, kDrawnBudgetMs);
    std::vector<double> unchanged;
    for (const Means& means : Measured())
        unchanged.push_back(means.unchangedMs);
    std::sort(unchanged.begin(), unchanged.end());
    if (!unchanged.empty())
        state.counters["unchanged_ms"] = unchanged[unchanged.size() / 2];
    std::vector<double> whole;
    for (const Means& means : Measured())
        if (means.whole > 0)
            whole.push_back(means.wholeMs);
    std::sort(whole.begin(), whole.end());
    if (!whole.empty())
        state.counters["whole_ms"] = whole[whole.size() / 2];
    const Means& first = Measured().front();
    state.counters["in_part"] = double(first.inPart);
}
BENCHMARK(MapFrameDrawing)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void MapFrameDrawnWhole(benchmark::State& state) {
    Report(
        state, [](const Means& m) { return m.drawnMs; }, kDrawnBudgetMs, true);
}
BENCHMARK(MapFrameDrawnWhole)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
