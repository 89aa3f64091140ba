// The boot of the game program with the default content, headless on the
// virtual clock: CPU time from process start to "Main" (a returning player's
// start, the save made by a first run) and CPU time of one "Main" frame (the
// difference of runs with and without extra frames in Main). Targets: start to
// Main under 500 ms of CPU, a Main frame under 1 ms.
//
// The program runs as a child process; its CPU time is what wait4 reports.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

// CPU seconds (user + system) of one run of the program.
double RunGame(const std::string& dataDir, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {MOORFIELD_GAME_PROGRAM, "--headless", "--virtual-clock",
                                     "--no-tutorial",        "--data-dir", dataDir};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start the game program");
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the game program failed");
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct SavedGame {
    SavedGame() {
        dir = std::filesystem::temp_directory_path() / ("moorfield-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The first start: the terms, the intro clips and the pop-ups of the
        // start-up queue, then frames enough for the queue to end the first
        // start, so every later run starts as a returning player.
        RunGame(dir.string(), {"--answers", ",,,,,,,,,,,,", "--frames-in-main", "300"});
    }
    ~SavedGame() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

SavedGame& Saved() {
    static SavedGame saved;
    return saved;
}

void BM_StartToMain(benchmark::State& state) {
    const std::string dir = Saved().dir.string();
    double cpu = 0;
    for (auto _ : state) {
        const double seconds = RunGame(dir, {"--frames-in-main", "0"});
        cpu += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000 / double(state.iterations()));
    state.counters["target_ms"] = 500;
}
BENCHMARK(BM_StartToMain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MainFrame(benchmark::State& state) {
    const std::string dir = Saved().dir.string();
    constexpr int kFrames = 20000;
    double perFrame = 0;
    for (auto _ : state) {
        const double base = RunGame(dir, {"--frames-in-main", "0"});
        const double with = RunGame(dir, {"--frames-in-main", std::to_string(kFrames)});
        const double frame = std::max(0.0, with - base) / kFrames;
        perFrame += frame;
        state.SetIterationTime(frame);
    }
    state.counters["cpu_us"] = benchmark::Counter(perFrame * 1e6 / double(state.iterations()));
    state.counters["target_us"] = 1000;
}
BENCHMARK(BM_MainFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

}  // namespace
