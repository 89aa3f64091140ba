#pragma once
// What the tests that run the real program and read its screenshots share:
// a pixel of a screenshot at a point of the 720 x 1280 screen, colour
// comparison, the program's output and what its lines report, and whether the
// run is in a real window (MOORFIELD_BOOT_SCREEN=window, as ctest's window runs
// under a virtual X server set it).

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Json.h"

namespace ProgramScreens {

struct Rgb {
    int r, g, b;
};

// The pixel at a point of the 720 x 1280 screen (top-left origin), wherever the
// frame's size put the screen; r = -1 when it cannot be read.
inline Rgb PixelOf(const std::string& path, int logicalX, int logicalY) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr)
        return {-1, -1, -1};
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (surface == nullptr)
        return {-1, -1, -1};
    // A window's frame is letterboxed: scaled to fit, centred.
    const double scale = std::min(surface->w / 720.0, surface->h / 1280.0);
    const int x = int(std::floor((surface->w - 720 * scale) / 2) + (logicalX + 0.5) * scale);
    const int y = int(std::floor((surface->h - 1280 * scale) / 2) + (logicalY + 0.5) * scale);
    if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) {
        SDL_FreeSurface(surface);
        return {-1, -1, -1};
    }
    const auto* at = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    const Rgb rgb{at[0], at[1], at[2]};
    SDL_FreeSurface(surface);
    return rgb;
}

inline bool Near(Rgb got, Rgb want, int tolerance) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

inline std::string Show(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A JSON file's document; null when it cannot be read or parsed.
inline Engine::Json ReadJson(const std::string& path) {
    const std::optional<Engine::Json> parsed = Engine::TryParseJson(Slurp(path));
    return parsed ? *parsed : Engine::Json();
}

// An amount as the HUD and the panels write it: from 10,000 on in thousands,
// millions, ... floored to hundredths ("137.97 Thousand"); 0 for no number.
inline double Amount(const std::string& text) {
    std::istringstream words(text);
    double amount = 0;
    std::string unit;
    words >> amount >> unit;
    const char* const units[] = {"Thousand", "Million", "Billion", "Trillion"};
    for (int power = 0; power < 4; ++power)
        if (unit == units[power])
            amount *= std::pow(1000.0, power + 1);
    return amount;
}

// The items of a "[Map] breakpoint ... gives 2 cards baker, 37 cash" line,
// given the text after "gives ": what each is ("cards baker", "cash") to its
// quantity.
inline std::map<std::string, double> CrateItems(const std::string& rest) {
    std::map<std::string, double> items;
    std::istringstream line(rest.substr(0, rest.find('\n')));
    for (std::string entry; std::getline(line, entry, ',');) {
        std::istringstream words(entry);
        double amount = 0;
        words >> amount;
        std::string name;
        std::getline(words >> std::ws, name);
        items[name] += amount;
    }
    return items;
}

inline bool WindowMode() {
    const char* mode = std::getenv("MOORFIELD_BOOT_SCREEN");
    return mode && std::string(mode) == "window";
}

#ifdef MOORFIELD_PROGRAM
// Runs the program off screen on the virtual clock from `clockStart`, with the
// seed 1, playing `script` (kept as DIR/NAME.input) over the data folder
// DIR/data; its output is DIR/NAME.out, and is returned. `status` is
// std::system's.
// `tutorial` false: a first start without its tutorial (the script plays its own start).
inline std::string RunProgramScript(const std::string& dir, const std::string& name,
                                    const std::string& script, int& status, long clockStart = 1900000000,
                                    bool tutorial = true) {
    {
        std::ofstream file(dir + "/" + name + ".input");
        file << script;
    }
    const std::string command =
        std::string(MOORFIELD_PROGRAM) + " --offscreen --virtual-clock --clock-start " +
        std::to_string(clockStart) + (tutorial ? "" : " --no-tutorial") + " --seed 1 --input " + dir + "/" +
        name + ".input --data-dir " + dir + "/data </dev/null >" + dir + "/" + name + ".out 2>&1";
    status = std::system(command.c_str());
    return Slurp(dir + "/" + name + ".out");
}
#endif

// The starting character's reveal story, after its presentation: once the
// stage's input delay (2 s) is over, each of its three lines is tapped away
// on the story's tap area.
inline const char* const kStartingCharacterStory =
    "wait 2.5\ntap-node StoryTapArea\nwait 0.5\ntap-node StoryTapArea\nwait 0.5\ntap-node StoryTapArea\nwait "
    "0.5\n";
// Then the first season's announcement: its go button, once it shows.
inline const char* const kSeasonAnnouncement = "wait 1.5\ntap-node GoButton\nwait 0.5\n";
// The first start's tutorial, from the map after the starting character's
// unlock: each of its steps played by a tap on what it lifts above its dim
// (BUILD! and the new business's presentation, the first collect, the first
// level-up; then, once the Bakery's collects have paid for it, the automation
// offer, which is closed again). Afterwards the Bakery is built at level 2,
// collected twenty times, and the cash is 250 - 100 + 10 - 25 + 19 x 20 = 515.
// Its first steps alone (the build, the collect, the level-up), some twenty
// seconds; then the map is the player's until the automation is paid for.
inline const std::string kFirstStartTutorialFirstSteps =
    "wait 2.5\ntap-tutorial\nwait 0.5\ntap-node Continue\nwait 6\ntap-tutorial\nwait 2.5\n"
    "tap-tutorial\nwait 1\n";
// The rest: the collects that pay for the automation, then its offer.
inline const std::string kFirstStartTutorialAutomation = [] {
    std::string script;
    for (int collect = 0; collect < 19; ++collect)
        script += "wait 5.1\ntap-business 0 CollectButton\n";
    return script + "wait 2.5\ntap-tutorial\nwait 1.5\ntap-node CloseButton\nwait 0.5\n";
}();
inline const std::string kFirstStartTutorial = kFirstStartTutorialFirstSteps + kFirstStartTutorialAutomation;
constexpr double kCashAfterTheTutorial = 515;
// The automation's price: the tutorial's last step waits until the cash covers it.
constexpr double kAutomationPrice = 500;

// With MOORFIELD_SESSION_SHOTS=DIR, the session's screenshots DIR/NAME.png of
// `shots` are kept there.
inline void KeepSessionShots(const std::string& dir, const std::vector<std::string>& shots) {
    const char* keep = std::getenv("MOORFIELD_SESSION_SHOTS");
    if (keep == nullptr || *keep == '\0')
        return;
    std::filesystem::create_directories(keep);
    for (const std::string& name : shots)
        std::filesystem::copy_file(dir + "/" + name + ".png", std::string(keep) + "/" + name + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace ProgramScreens
