#pragma once
// The game program's command line: what it asks for (how long to run, where
// the data goes, the clock, where it shows, the input script, the servers)
// and the folders it needs. A bad command line ends the program with the
// usage and exit code 2.
//
// Threading: main thread, before the runtime starts.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Game {

struct Options {
    double seconds = 0;
    std::vector<std::string> answers;
    std::string dataDir;
    // --store-dir: the app store's own folder; empty: "<dataDir>/store".
    std::string storeDir;
    bool virtualClock = false;
    // Time each drawn frame in Main (its logic and its drawing) and print the means at the end.
    bool frameTimes = false;
    // --whole-frames: every changed frame drawn whole, not only where it changed (to time a whole frame).
    bool wholeFrames = false;
    bool headless = false;
    bool offscreen = false;
    // --window-size: the window's (or the off-screen frame's) size; none: the display's fit.
    std::optional<std::pair<int, int>> windowSize;
    std::string screenshot;
    std::string input;
    // --input-follow: the script read line by line as a driver writes it (a pipe).
    bool followInput = false;
    // Quit after this many frames in Main once the boot has finished (-1: no).
    long long framesInMain = -1;
    // Where the analytics batches go instead of the build's service.
    std::string analyticsUrl;
    // --remote-config: a JSON object of remote settings (key → setting) the
    // remote configuration serves; empty: it cannot be reached.
    std::string remoteConfig;
    // --browser: the program web pages are opened with (given the address); empty: none.
    std::string browser;
    // The backend's root address; empty: offline.
    std::string backend;
    // Where the virtual clock's wall clock starts, in seconds since the Unix epoch (none: now).
    std::optional<double> clockStart;
    // --seed: where the game's random draws start (none: a seed of the device's).
    std::optional<uint32_t> seed;
    // --no-tutorial: a first start without its tutorial, for a scripted run that plays its own start.
    bool tutorial = true;
    // --deep-link: the game's link to open once started (or to hand to the game already running).
    std::string deepLink;
};

// Reads the command line; prints the usage and exits on --help or a mistake.
Options ParseOptions(int argc, char** argv);

// Whether a display is named (DISPLAY or WAYLAND_DISPLAY).
bool DisplayNamed();
// $XDG_DATA_HOME/moorfield, else ~/.local/share/moorfield.
std::string DefaultDataDir();
// Empty when the folder and its cache folder exist (or were made) and take a
// file; otherwise what is wrong.
std::string DataFolderProblem(const std::string& dataDir);
// The folder the program runs from, where its shipped content lies.
std::string ProgramFolder();

}  // namespace Game
