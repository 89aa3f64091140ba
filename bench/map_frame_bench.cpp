// A frame of the map in the game program, off screen at 720 x 1280 on the
// virtual clock: the seven business panels of the default season (the first
// bought and producing, so its timer ring turns; the others for sale), the
// HUD's currency bars, the multi-buy button, the automation traveller and the
// repeater of the map's repeater panel (its ring timer running, then its
// collect button up).
//   MapFrameLogic    one frame's update of the whole scene: panels, timers,
//                    HUD, layout and animations (target: at most 0.5 ms);
//   MapFrameDrawing  the frame drawn by the software renderer (target: at
//                    most 8 ms).
// The program runs as a child process and times its own frames in Main
// (--frame-times); the benchmark reports its means as the iteration time.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifndef MOORFIELD_GAME_PROGRAM
#error "MOORFIELD_GAME_PROGRAM names the game program"
#endif

namespace {

struct Means {
    bool ran = false;
    double logicMs = 0, drawMs = 0;
    long long frames = 0;
};

// One run of the program: the boot, the first business bought, then 60 s of
// game time on the map (the repeater's 45 s cooldown ends on the way).
Means Run() {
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
        script << "wait 3\ntap-business 0 BuyButton\nwait 60\nquit\n";
    }
    const std::string command = std::string(MOORFIELD_GAME_PROGRAM) +
                                " --offscreen --virtual-clock --frame-times --input " + dir +
                                "/script --data-dir " + dir + "/data </dev/null >" + dir + "/out.txt 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream out(dir + "/out.txt");
    for (std::string line; std::getline(out, line);)
        if (std::sscanf(line.c_str(), "[Frames] %lld frames in Main: logic %lf ms, drawing %lf ms",
                        &means.frames, &means.logicMs, &means.drawMs) == 3)
            means.ran = status == 0;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return means;
}

const Means& Measured() {
    static const Means means = Run();
    return means;
}

void Report(benchmark::State& state, double ms) {
    const Means& means = Measured();
    if (!means.ran) {
        state.SkipWithError("the game program did not run its frames");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(ms / 1000);
    state.counters["frames"] = double(means.frames);
}

void MapFrameLogic(benchmark::State& state) {
    Report(state, Measured().logicMs);
}
BENCHMARK(MapFrameLogic)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

void MapFrameDrawing(benchmark::State& state) {
    Report(state, Measured().drawMs);
}
BENCHMARK(MapFrameDrawing)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
