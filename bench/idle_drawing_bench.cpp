// What drawing costs the game program when its screen stands still:
//   IdleMapInWindow    a returning player's start in a real window on a
//                      virtual X server, on the real clock: once the map is
//                      up and the preloader gone, the program's CPU time
//                      (user + system, all its threads, from /proc) over a few
//                      seconds of nothing happening, as a share of one core
//                      (budget: at most 3 %); the map stands still;
//   IdleMapAsPlayed    the same on the map as a player leaves it after the
//                      first session (scripts/first-session, played with the
//                      tutorial by taps, ten minutes in the past): the Bakery
//                      automated and turning, the Courier's collect up and
//                      its trade offered, the goal panel up; the welcome back
//                      is collected, then the map is left alone (budget: at
//                      most 3 %);
//   FirstStartDrawing  a first start off screen on the virtual clock (the
//                      terms tapped, the intro's three clips, a few seconds
//                      of the map): the time the program spent drawing
//                      frames, boot included, as it prints it (--frame-times).
// Three runs each; the counters give each run and the median and lowest of
// them, beside the budget.
//
// The program runs as a child process, in its own X server (Xvfb, started
// here on a free display), so its pid is known and nothing else draws there.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef MOORFIELD_GAME_PROGRAM
#error "MOORFIELD_GAME_PROGRAM names the game program"
#endif
#ifndef MOORFIELD_SOURCE_DIR
#error "MOORFIELD_SOURCE_DIR names the project's folder (its scripts)"
#endif
#ifndef MOORFIELD_SCREENSHEET
#error "MOORFIELD_SCREENSHEET names the screen-sheet tool the played session takes"
#endif

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kIdleBudgetPercent = 3;
// How long the map is left alone before and while it is measured.
constexpr double kSettleSeconds = 3;
constexpr double kMeasureSeconds = 8;
constexpr double kBootLimitSeconds = 120;

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts `args` with `env` added to this process's environment, its output
// into `out`; 0 when it cannot start.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& out,
            int keepFd = -1) {
    std::vector<std::string> environment = env;
    for (char** e = environ; *e; ++e)
        environment.emplace_back(*e);
    std::vector<char*> argv, envp;
    std::vector<std::string> argsCopy = args;
    for (auto& a : argsCopy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (keepFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? 0 : pid;
}

bool Finished(pid_t pid, int& status) {
    return waitpid(pid, &status, WNOHANG) == pid;
}

// A virtual X server on a display of its own choosing, stopped when this goes.
struct VirtualDisplay {
    pid_t pid = 0;
    std::string name;

    explicit VirtualDisplay(const std::string& log) {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {}, log,
                    fds[1]);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (pid != 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            name = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid != 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

// CPU seconds (user + system, every thread) the process has used so far; negative when it is gone.
double CpuSeconds(pid_t pid) {
    const std::string stat = Slurp("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

struct Folder {
    std::string path;
    Folder() {
        char name[] = "/tmp/idle-drawing-bench-XXXXXX";
        if (::mkdtemp(name) != nullptr)
            path = name;
    }
    ~Folder() {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
};

// The first start in the terminal: the terms, the intro's three clips and the
// start-up queue's pop-ups, with frames enough for the queue to end the first
// start. It is played ten minutes in the past, so that what a first
// start sets going on the map (the repeater's cooldown, whose ring turns) is
// over when the measured starts come: the map stands still.
bool FirstStart(const std::string& dir) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const long long past = std::chrono::duration_cast<std::chrono::seconds>(now).count() - 600;
    const std::string command =
        std::string(MOORFIELD_GAME_PROGRAM) + " --headless --virtual-clock --no-tutorial --clock-start " +
        std::to_string(past) + " --data-dir " + dir +
        "/data --answers ,,,,,,,,,,,, --frames-in-main 300 </dev/null >" + dir + "/first.txt 2>&1";
    return std::system(command.c_str()) == 0;
}

// The first session as a player plays it, by taps with the tutorial on,
// ended ten minutes ago: its data folder is left in `dir`/data.
bool PlayedFirstSession(const std::string& dir) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const long long past = std::chrono::duration_cast<std::chrono::seconds>(now).count() - 600;
    const std::string command = "FIRST_SESSION_ONLY=1 FIRST_SESSION_START=" + std::to_string(past) + " " +
                                std::string(MOORFIELD_SOURCE_DIR) + "/scripts/first-session " +
                                MOORFIELD_GAME_PROGRAM + " " + MOORFIELD_SCREENSHEET + " " + dir + "/shots " +
                                dir + "/session >" + dir + "/session.txt 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    std::error_code error;
    std::filesystem::rename(dir + "/session/data", dir + "/data", error);
    return !error;
}

// One returning start in the window: the share of a core (in %) the program
// used while the map was left alone; negative (with `why`) when it did not
// get there. `script`, when given, is played first (the welcome back's collect).
double IdleRun(const std::string& dir, const std::string& display, std::string& why,
               const std::string& script = {}, double settleSeconds = kSettleSeconds) {
    const std::string out = dir + "/idle.txt";
    std::vector<std::string> args = {MOORFIELD_GAME_PROGRAM, "--data-dir", dir + "/run", "--seconds", "60"};
    if (!script.empty()) {
        std::ofstream(dir + "/idle-script") << script;
        args.insert(args.end(), {"--input", dir + "/idle-script"});
    }
    // Each run comes back to the same save.
    std::error_code ignored;
    std::filesystem::remove_all(dir + "/run", ignored);
    std::filesystem::copy(dir + "/data", dir + "/run", std::filesystem::copy_options::recursive, ignored);
    const pid_t pid = Spawn(args, {"DISPLAY=" + display}, out);
    if (pid == 0) {
        why = "the game program did not start";
        return -1;
    }
    int status = 0;
    const auto start = Clock::now();
    bool up = false, ended = false;
    while (!up && !(ended = Finished(pid, status))) {
        const std::string text = Slurp(out);
        up = text.find("[Game] reached Main") != std::string::npos &&
             text.find("[Game] shown in a window") != std::string::npos;
        if (std::chrono::duration<double>(Clock::now() - start).count() > kBootLimitSeconds)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    double percent = -1;
    if (up) {
        std::this_thread::sleep_for(std::chrono::duration<double>(settleSeconds));
        const double cpuFrom = CpuSeconds(pid);
        const auto from = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
        const double cpuTo = CpuSeconds(pid);
        const double wall = std::chrono::duration<double>(Clock::now() - from).count();
        if (cpuFrom >= 0 && cpuTo >= cpuFrom)
            percent = (cpuTo - cpuFrom) / wall * 100;
        else
            why = "the game program ended while it was measured";
    } else {
        why = "the game did not reach the map in a window: " + Slurp(out).substr(0, 2000);
    }
    // A quit as the player's: it saves, then ends.
    if (!ended) {
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
    }
    return percent;
}

// Three runs of one iteration each, timed by the benchmark, with their lowest beside the median.
void ThreeRuns(benchmark::internal::Benchmark* b) {
    b->UseManualTime()
        ->Iterations(1)
        ->Repetitions(3)
        ->ComputeStatistics(
            "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->Unit(benchmark::kMillisecond);
}

// The returning starts of a benchmark's repetitions in a window of their own
// virtual X server, on the data folder made in `dir`.
void MeasureIdleRuns(benchmark::State& state, const std::string& dir, const std::string& script = {},
                     double settleSeconds = kSettleSeconds) {
    VirtualDisplay display(dir + "/xvfb.txt");
    if (display.name.empty()) {
        state.SkipWithError("no virtual X server (Xvfb)");
        return;
    }
    for (auto _ : state) {
        std::string why;
        const double percent = IdleRun(dir, display.name, why, script, settleSeconds);
        if (percent < 0) {
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(percent / 100);
        state.counters["core_percent"] = percent;
    }
    state.counters["budget_percent"] = kIdleBudgetPercent;
}

void IdleMapInWindow(benchmark::State& state) {
    Folder folder;
    if (folder.path.empty() || !FirstStart(folder.path)) {
        state.SkipWithError("the first start did not run");
        return;
    }
    MeasureIdleRuns(state, folder.path);
}
BENCHMARK(IdleMapInWindow)->Apply(ThreeRuns);

void IdleMapAsPlayed(benchmark::State& state) {
    Folder folder;
    if (folder.path.empty() || !PlayedFirstSession(folder.path)) {
        state.SkipWithError("the first session did not play (see scripts/first-session)");
        return;
    }
    // The welcome back is collected as it opens; the map is measured a few seconds later.
    MeasureIdleRuns(state, folder.path, "wait 1\ntap-node Confirm\n", 6);
}
BENCHMARK(IdleMapAsPlayed)->Apply(ThreeRuns);

void FirstStartDrawing(benchmark::State& state) {
    for (auto _ : state) {
        Folder folder;
        const std::string dir = folder.path;
        {
            std::ofstream script(dir + "/script");
            script << "wait 1.5\ntap 250 840\n";
            for (int clip = 0; clip < 3; ++clip)
                script << "wait 4\ntap-node Ok\n";
            script << "wait 3\nquit\n";
        }
        const std::string command = std::string(MOORFIELD_GAME_PROGRAM) +
                                    " --offscreen --virtual-clock --no-tutorial --frame-times --input " +
                                    dir + "/script --data-dir " + dir + "/data </dev/null >" + dir +
                                    "/out.txt 2>&1";
        const int status = std::system(command.c_str());
        long long drawn = 0, frames = 0;
        double ms = -1;
        std::istringstream out(Slurp(dir + "/out.txt"));
        for (std::string line; std::getline(out, line);)
            if (std::sscanf(line.c_str(), "[Drawing] %lld of %lld frames drawn, %lf ms in all", &drawn,
                            &frames, &ms) == 3)
                break;
        if (status != 0 || ms < 0) {
            state.SkipWithError("the game program did not print its drawing time");
            return;
        }
        state.SetIterationTime(ms / 1000);
        state.counters["frames"] = double(frames);
        state.counters["drawn"] = double(drawn);
    }
}
BENCHMARK(FirstStartDrawing)->Apply(ThreeRuns);

}  // namespace
