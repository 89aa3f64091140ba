// The economy simulator on the shipped content: a 30-day run of
// moorfield-sim, the program itself, held to one core. It prints the
// program's own figures (game days per second of real time, timer triggers
// per second, report rows per second) for the runs alone and for the whole
// program with its boot, the least and the median of three runs, against the
// target of 10 game days per second for the runs. Then, where perf is there
// and may sample, one more run under it and the top costs of its profile.
//
// The program runs as a child process with its processor affinity set to one
// core before it starts, so its save and web threads share that core too.

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Figures {
    double seconds = 0, daysPerSecond = 0, triggersPerSecond = 0, rowsPerSecond = 0;
};

struct Outcome {
    Figures runs, program;
};

// The first core this process may run on.
int FirstCore() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 0;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            return cpu;
    return 0;
}

// Runs `args` on one core and gives what it printed, or nothing when it failed.
std::optional<std::string> RunOnOneCore(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    const int core = FirstCore();
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(core, &set);
        sched_setaffinity(0, sizeof set, &set);
        dup2(out[1], 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0)
            break;
        text.append(buffer, size_t(n));
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return text;
}

std::optional<Figures> Parse(const std::string& text, const std::string& lead) {
    const std::regex line(lead +
                          R"(([0-9.]+) s: ([0-9.]+) game days/s, ([0-9.]+) triggers/s, ([0-9.]+) rows/s)");
    std::smatch m;
    if (!std::regex_search(text, m, line))
        return std::nullopt;
    return Figures{std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
}

std::vector<std::string> SimArguments(const std::filesystem::path& out) {
    return {MOORFIELD_SIM_PROGRAM, "--duration", "30.00:00", "--runs", "1", "--seed", "42", "--out",
            out.string()};
}

std::optional<Outcome> RunSimulation(const std::filesystem::path& scratch, int round) {
    const std::filesystem::path out = scratch / ("run" + std::to_string(round));
    const std::optional<std::string> text = RunOnOneCore(SimArguments(out));
    if (!text)
        return std::nullopt;
    const std::optional<Figures> runs = Parse(*text, R"(\[Sim\] the runs alone: )");
    const std::optional<Figures> program = Parse(*text, R"(\[Sim\] 1 run\(s\) of 30\.00:00 in )");
    if (!runs || !program)
        return std::nullopt;
    return Outcome{*runs, *program};
}

void PrintFigure(const char* name, std::vector<double> values, const char* target) {
    std::sort(values.begin(), values.end());
    std::printf("%-34s least %9.1f  median %9.1f  most %9.1f%s\n", name, values.front(),
                values[values.size() / 2], values.back(), target);
}

// The top costs of one more run, sampled by perf when it may sample here.
void PrintProfile(const std::filesystem::path& scratch) {
    if (std::system("perf --version > /dev/null 2>&1") != 0) {
        std::printf("profile: perf is not on this machine\n");
        return;
    }
    const std::filesystem::path data = scratch / "perf.data";
    std::string record = "perf record -q -F 999 -o " + data.string() + " --";
    for (const std::string& a : SimArguments(scratch / "profiled"))
        record += " '" + a + "'";
    record += " > /dev/null 2>&1";
    if (std::system(record.c_str()) != 0) {
        std::printf("profile: perf may not sample here\n");
        return;
    }
    std::printf("profile of one run, the top costs (self time):\n");
    const std::string report = "perf report -q -i " + data.string() +
                               " --no-children --sort dso,symbol --percent-limit 1.5 2>/dev/null"
                               " | sed -E 's/ +- +- *$//; s/ +$//' | cut -c1-160 | head -15";
    std::fflush(stdout);
    if (std::system(report.c_str()) != 0)
        std::printf("profile: perf report failed\n");
}

}  // namespace

int main() {
    std::error_code ec;
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("moorfield-sim-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch, ec);
    std::vector<double> days, triggers, rows, programDays;
    for (int round = 0; round < 3; ++round) {
        const std::optional<Outcome> outcome = RunSimulation(scratch, round);
        if (!outcome) {
            std::fprintf(stderr, "the simulator did not finish its run\n");
            std::filesystem::remove_all(scratch, ec);
            return 1;
        }
        days.push_back(outcome->runs.daysPerSecond);
        triggers.push_back(outcome->runs.triggersPerSecond);
        rows.push_back(outcome->runs.rowsPerSecond);
        programDays.push_back(outcome->program.daysPerSecond);
    }
    std::printf("a 30-day run of the shipped content on one core, three times:\n");
    PrintFigure("game days per second (runs)", days, "   (target 10)");
    PrintFigure("timer triggers per second", triggers, "");
    PrintFigure("report rows per second", rows, "");
    PrintFigure("game days per second (with boot)", programDays, "");
    PrintProfile(scratch);
    std::filesystem::remove_all(scratch, ec);
    return 0;
}
