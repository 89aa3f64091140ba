/*
 * Turns the command line into an Options value and answers the questions about folders and
 * displays that go with it. ParseOptions walks the arguments once, left to right, checks each
 * value as it is read, and checks combinations of options only after the last argument. A mistake
 * goes to Usage, which ends the program, so a caller that gets Options back holds values that
 * passed these checks. The remaining functions keep no state: they read the environment, the file
 * system or /proc and report failure through their return value.
 */
#include "apps/game/Options.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "apps/game/Online.h"

namespace Game {

namespace {

// The latest start --clock-start takes (in 2096), well inside the calendar of the saves.
constexpr double kMaxClockStartSeconds = 4e9;
// The sides --window-size takes.
constexpr int kMinWindowSide = 16, kMaxWindowSide = 8192;
// The longest link --deep-link takes (the deep-link service refuses longer ones anyway).
constexpr size_t kMaxDeepLinkBytes = 2048;

// Adjacent literals join into one string, so each line carries its own newline. The option list
// and the limits quoted here are plain text, not built from the parser or the constants above: a
// new option or a changed limit has to be edited in both places.
constexpr const char* kUsage =
    "usage: moorfield [--seconds N] [--answers A,B,...] [--data-dir DIR] [--store-dir DIR] "
    "[--virtual-clock]\n"
    "                 [--headless | --offscreen] [--window-size WxH] [--screenshot FILE]\n"
    "                 [--input FILE | --input-follow FILE] [--seed N] [--no-tutorial]\n"
    "  --seconds N        quit N seconds after reaching Main (N > 0)\n"
    "  --answers A,B,...  in the terminal: answers to the first dialogs, before standard input\n"
    "  --data-dir DIR     where saves and preferences go (default: $XDG_DATA_HOME/moorfield,\n"
    "                     else ~/.local/share/moorfield)\n"
    "  --store-dir DIR    the app store's own folder, its account on this device (default:\n"
    "                     <data-dir>/store); two data folders with one store folder play two\n"
    "                     installs of the game on one store account (a restore after a reinstall)\n"
    "  --virtual-clock    frames on a virtual clock, without waiting\n"
    "  --clock-start S    with --virtual-clock: the wall clock starts at S seconds since\n"
    "                     1970-01-01 UTC (default: now), so a later run can come back later\n"
    "  --headless         in the terminal, even when a display is there\n"
    "  --offscreen        drawn off screen (no display needed)\n"
    "  --window-size WxH  the window (or the off-screen frame) at W x H pixels; by default\n"
    "                     the largest 9:16 size the display leaves room for, at most\n"
    "                     720 x 1280 (off screen: 720 x 1280); the screen scales to fit\n"
    "  --screenshot FILE  write the last frame drawn to FILE (PNG) at the end\n"
    "  --input FILE       play the script of input in FILE (wait, tap, tap-node, drag,\n"
    "                     back, screenshot, quit; one command a line)\n"
    "  --input-follow FILE  the same, read as lines arrive (a pipe a driver writes to); the\n"
    "                     game waits for each next line, so the driver can read a layout\n"
    "                     before it taps\n"
    "  --seed N           the game's random draws (crates, loot) start from N (0 to 4294967295),\n"
    "                     so a scripted run draws the same again\n"
    "  --no-tutorial      a first start without its season's announcement and tutorial (for\n"
    "                     scripts that play their own)\n"
    "  --frames-in-main N quit after N frames in Main (for benchmarks)\n"
    "  --frame-times      print the mean logic and drawing time of the drawn frames in Main\n"
    "                     (in the terminal: the logic of every frame in Main)\n"
    "  --whole-frames     draw every changed frame whole, not only where it changed (to time\n"
    "                     a frame drawn whole with --frame-times)\n"
    "  --remote-config F  serve the remote settings of the JSON object in F (key: setting)\n"
    "  --browser PROGRAM  open web pages (the web shop's pay page) with PROGRAM, given the\n"
    "                     address as its one argument (xdg-open, a browser)\n"
    "  --analytics-url U  send the analytics batches to U (a local collector) instead\n"

    "  --backend URL      play online against the backend at URL (http://127.0.0.1:PORT)\n"
    "  --deep-link URL    open the game's link URL (moorfield://...?screen=Store) once it has\n"
    "                     started; when the game already runs on the same data folder, the\n"
    "                     link is handed to it and this program exits\n";

// Being noreturn lets the checks in ParseOptions call this without a return or else after it: the
// code below a failed check is never reached. The error and the usage go to stderr, while --help
// prints to stdout and exits with 0.
[[noreturn]] void Usage(const std::string& error) {
    std::fprintf(stderr, "moorfield: %s\n%s", error.c_str(), kUsage);
    std::exit(2);
}

// Empty pieces are kept, because an empty answer still takes its place in the order: "yes,,2"
// gives "yes", "" and "2". The last piece is pushed after the loop, so a text without a comma
// gives one answer, and an empty text gives one empty answer.
std::vector<std::string> SplitAnswers(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    for (char c : text) {
        if (c == ',') {
            out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    out.push_back(current);
    return out;
}

}  // namespace

// Options are matched by their exact text, and a value is the argument after its option, so
// "--seed=5" is an unknown argument. When an option with a plain value is repeated, the later one
// replaces the earlier; --answers adds up instead, and the input script may be given only once.
Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Captures the loop index by reference and moves it on, so the loop does not read the
        // value again as an option. Each branch must call it exactly once. The next argument is
        // taken whatever it looks like, even when it starts with dashes.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                Usage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--seconds") {
            const std::string text = value();
            char* end = nullptr;
            options.seconds = std::strtod(text.c_str(), &end);
            // strtod stops at the first character it cannot use: end still at the start means no
            // number at all, and a character left over means trailing text, as in "10s". It also
            // reads "inf" and "nan", which isfinite turns away.
            if (end == text.c_str() || *end != '\0' || !std::isfinite(options.seconds) ||
                options.seconds <= 0)
                Usage("--seconds takes a number of seconds above 0, not \"" + text + "\"");
        } else if (arg == "--answers") {
            // Appends, so "--answers a,b --answers c" gives a, b, c in that order.
            for (auto& a : SplitAnswers(value()))
                options.answers.push_back(a);
        } else if (arg == "--data-dir") {
            options.dataDir = value();
        } else if (arg == "--deep-link") {
            options.deepLink = value();
            // Empty is refused because an empty deepLink in Options stands for no link given. The
            // message names the limit and not the link, which could be very long.
            if (options.deepLink.empty() || options.deepLink.size() > kMaxDeepLinkBytes)
                Usage("--deep-link takes a link of 1 to " + std::to_string(kMaxDeepLinkBytes) + " bytes");
        } else if (arg == "--remote-config") {
            options.remoteConfig = value();
            // In Options an empty text means the option was not given. Refusing it here keeps a
            // script's unset variable from silently running without the file; --browser and
            // --store-dir refuse it for the same reason.
            if (options.remoteConfig.empty())
                Usage("--remote-config takes a file, not an empty text");
        } else if (arg == "--browser") {
            options.browser = value();
            if (options.browser.empty())
                Usage("--browser takes a program, not an empty text");
        } else if (arg == "--store-dir") {
            options.storeDir = value();
            if (options.storeDir.empty())
                Usage("--store-dir takes a folder, not an empty text");
        } else if (arg == "--analytics-url") {
            options.analyticsUrl = value();
        } else if (arg == "--frames-in-main") {
            const std::string text = value();
            char* end = nullptr;
            options.framesInMain = std::strtoll(text.c_str(), &end, 10);
            // 0 is allowed and differs from leaving the option out: the default is -1, which means
            // no limit, so negative numbers are refused here.
            if (end == text.c_str() || *end != '\0' || options.framesInMain < 0)
                Usage("--frames-in-main takes a non-negative whole number, not \"" + text + "\"");
        } else if (arg == "--frame-times") {
            options.frameTimes = true;
        } else if (arg == "--whole-frames") {
            options.wholeFrames = true;
        } else if (arg == "--backend") {
            options.backend = value();
            // Checked while parsing, so an address the client cannot join routes to ends the
            // program here and not at the first request.
            if (!Game::OnlineBackend::IsUsableRoot(options.backend))
                Usage("--backend takes an http address, not \"" + options.backend + "\"");
        } else if (arg == "--virtual-clock") {
            options.virtualClock = true;
        } else if (arg == "--no-tutorial") {
            options.tutorial = false;
        } else if (arg == "--clock-start") {
            const std::string text = value();
            char* end = nullptr;
            const double start = std::strtod(text.c_str(), &end);
            // 0 is a valid start, the epoch itself, and fractions are accepted. The upper limit
            // also holds off huge values that are still finite, such as 1e300.
            if (end == text.c_str() || *end != '\0' || !std::isfinite(start) || start < 0 ||
                start > kMaxClockStartSeconds)
                Usage("--clock-start takes seconds since 1970 (0 to 4000000000), not \"" + text + "\"");
            options.clockStart = start;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--offscreen") {
            options.offscreen = true;
        } else if (arg == "--window-size") {
            const std::string text = value();
            int width = 0, height = 0;
            char x = 0, rest = 0;
            // The scan must convert exactly three items: "720x1280" gives 3, while "720x1280p"
            // also fills the last %c and gives 4. Nine characters are enough for the largest size,
            // "8192x8192", and keep the numbers short enough for an int. The digit test refuses a
            // leading space or sign, which %d would accept.
            if (text.size() > 9 || text.empty() ||
                std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x' ||
                width < kMinWindowSide || height < kMinWindowSide || width > kMaxWindowSide ||
                height > kMaxWindowSide || !std::isdigit((unsigned char)text[0]))
                Usage("--window-size takes WIDTHxHEIGHT, each 16 to 8192, not \"" + text + "\"");
            options.windowSize = {width, height};
        } else if (arg == "--seed") {
            const std::string text = value();
            char* end = nullptr;
            // strtoull sets errno on overflow but does not clear it on success, so a value left by
            // an earlier call would look like an overflow.
            errno = 0;
            const unsigned long long seed = std::strtoull(text.c_str(), &end, 10);
            // strtoull accepts a minus sign and wraps the result, so "-1" would come out as a huge
            // number; asking for a digit first refuses it. The last test keeps the cast below from
            // cutting bits off: 4294967296 would otherwise become seed 0.
            if (text.empty() || !std::isdigit((unsigned char)text[0]) || *end != '\0' || errno == ERANGE ||
                seed > 0xFFFFFFFFull)
                Usage("--seed takes a whole number from 0 to 4294967295, not \"" + text + "\"");
            options.seed = static_cast<uint32_t>(seed);
        } else if (arg == "--screenshot") {
            options.screenshot = value();
        } else if (arg == "--input") {
            // Both input options store their file in the same field, so whichever comes second is
            // refused, in either order.
            if (!options.input.empty())
                Usage("one input script: --input or --input-follow");
            options.input = value();
        } else if (arg == "--input-follow") {
            if (!options.input.empty())
                Usage("one input script: --input or --input-follow");
            options.input = value();
            options.followInput = true;
        } else if (arg == "--help" || arg == "-h") {
            // Takes effect where it stands: a mistake before it has already ended the program with
            // code 2, and the arguments after it are not read.
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else {
            Usage("unknown argument \"" + arg + "\"");
        }
    }
    // These checks wait until every argument is read, so the order of the options does not matter.
    if (options.headless && options.offscreen)
        Usage("--headless and --offscreen exclude each other");
    // Tests whether a start was given, not its value, so "--clock-start 0" needs --virtual-clock
    // too.
    if (options.clockStart && !options.virtualClock)
        Usage("--clock-start sets the virtual clock: only with --virtual-clock");
    if (options.headless && !options.screenshot.empty())
        Usage("--screenshot needs a drawn frame: not with --headless");
    return options;
}

// Looks only at the environment and does not try to connect. A variable set to an empty text
// counts as not set.
bool DisplayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value)
            return true;
    return false;
}

// Empty variables are passed over like unset ones; an empty XDG_DATA_HOME would otherwise give
// "/moorfield" at the root of the file system. With neither variable the result is relative, so it
// depends on the current folder.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/moorfield";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/moorfield";
    return ".moorfield";
}

// Creates what is missing as it checks, so a good result leaves both folders in place. The parent
// comes first, so the message names the folder that failed first.
std::string DataFolderProblem(const std::string& dataDir) {
    for (const std::string& folder : {dataDir, dataDir + "/cache"}) {
        std::error_code error;
        // With an error code this does not throw, and a folder that already exists is not an
        // error.
        std::filesystem::create_directories(folder, error);
        if (error)
            return folder + ": " + error.message();
        if (!std::filesystem::is_directory(folder, error))
            return folder + " is not a folder";
    }
    // Making a real file finds what permission bits do not show, such as a read-only file system.
    // mkstemp replaces the six X in place with a unique ending, so it needs the string's own
    // buffer, and unlink later removes the name it made.
    std::string probe = dataDir + "/.write-check-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return std::string("cannot write there: ") + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

// Follows the kernel's link to the running executable, so the result does not depend on the
// current folder or on how the program was called. If the link cannot be read, the current folder
// stands in.
std::string ProgramFolder() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : path.parent_path().string();
}

}  // namespace Game
