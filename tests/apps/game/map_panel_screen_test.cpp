// The map of the real program drawn off screen: the first business's ring
// fills as its cycle runs, and the multi-buy button under the map scrolls
// with the panels. Screenshots of the 720 x 1280 frame are read back.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "tests/apps/game/ProgramScreens.h"

namespace map_panel_screen_test {

#ifndef MOORFIELD_PROGRAM
#error "MOORFIELD_PROGRAM names the game program"
#endif

namespace {

using ProgramScreens::Rgb;
using ProgramScreens::Slurp;

// A screenshot's pixels, row by row from the top.
struct Frame {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

Frame Load(const std::string& path) {
    Frame frame;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr)
        return frame;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (surface == nullptr)
        return frame;
    frame.width = surface->w;
    frame.height = surface->h;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) {
            const auto* at = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
            frame.pixels.push_back({at[0], at[1], at[2]});
        }
    SDL_FreeSurface(surface);
    return frame;
}

// How many pixels of the box have the colour.
int Count(const Frame& frame, int x0, int y0, int x1, int y1, Rgb colour) {
    int count = 0;
    for (int y = y0; y < y1 && y < frame.height; ++y)
        for (int x = x0; x < x1 && x < frame.width; ++x)
            count += ProgramScreens::Near(frame.At(x, y), colour, 12) ? 1 : 0;
    return count;
}

// The HUD's top strip, which does not scroll (its currency pictures hold gold too).
constexpr int kTopHudBottom = 100;

// The first row under the HUD's strip holding at least `least` pixels of the colour; -1 when none does.
int TopRow(const Frame& frame, Rgb colour, int least) {
    for (int y = kTopHudBottom; y < frame.height; ++y)
        if (Count(frame, 0, y, frame.width, y + 1, colour) >= least)
            return y;
    return -1;
}

const Rgb kRingGold{250, 204, 64};
// The first business's level-up button, the only one of its colour on a new map.
const Rgb kLevelOrange{242, 153, 38};
const Rgb kMultiBuyTeal{26, 153, 153};
// The first panel's band on the screen when the map is at its start: below
// it only the ground the courier and the multi-buy button stand on.
constexpr int kFirstPanelTop = 667, kFirstPanelBottom = 947;

std::string RunProgram(const std::string& dir, const std::string& script, int& status) {
    {
        std::ofstream file(dir + "/script");
        file << script;
    }
    const std::string command = std::string(MOORFIELD_PROGRAM) +
                                " --offscreen --virtual-clock --clock-start 1900000000 --input " + dir +
                                "/script --data-dir " + dir + "/data </dev/null >" + dir + "/out.txt 2>&1";
    status = std::system(command.c_str());
    return Slurp(dir + "/out.txt");
}

TEST(MapPanelScreen, TheRingFillsThroughTheCycleAndTheMultiBuyButtonScrollsWithTheMap) {
    Testing::TempFolder folder;
    const std::string dir = folder.path;
    std::ostringstream script;
    // The boot: the terms, the intro's three clips.
    script << "wait 1.5\ntap 250 840\n";
    for (int clip = 0; clip < 3; ++clip)
        script << "wait 4\ntap-node Ok\n";
    // The starting character's unlock, offered once the intro has ended.
    script << "wait 3\ntap-node Unlock\ntap-node Continue\nwait 0.5\n"
           << ProgramScreens::kStartingCharacterStory << ProgramScreens::kSeasonAnnouncement;
    // The first business (a 5 s cycle): bought, its reveal (1 s) dismissed, then
    // seen early in the cycle (about 1 s in), at its middle and near its end.
    script << "tap-business 0 BuyButton\ntap-node Continue\nscreenshot " << dir << "/start.png\n";
    script << "wait 1.4\nscreenshot " << dir << "/half.png\n";
    script << "wait 2.0\nscreenshot " << dir << "/late.png\n";
    // A drag down the map shows the businesses above; the frame once it stands still.
    script << "drag 360 500 360 620 1.0\nwait 2\nscreenshot " << dir << "/scrolled.png\nquit\n";
    int status = 0;
    const std::string out = RunProgram(dir, script.str(), status);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    ASSERT_EQ(WEXITSTATUS(status), 0) << out;

    const Frame start = Load(dir + "/start.png"), half = Load(dir + "/half.png"),
                late = Load(dir + "/late.png"), scrolled = Load(dir + "/scrolled.png");
    for (const Frame* frame : {&start, &half, &late, &scrolled})
        ASSERT_EQ(frame->width, 720);
    const auto ring = [](const Frame& frame) {
        return Count(frame, 0, kFirstPanelTop, 720, kFirstPanelBottom, kRingGold);
    };
    // The ring is about 93 px square around a 53 px icon: some 5,800 px of gold when full.
    EXPECT_LT(ring(start), 1800) << "the ring is not near empty early in the cycle";
    EXPECT_GT(ring(half), ring(start) + 1000) << "the ring did not fill to half";
    EXPECT_GT(ring(late), ring(half) + 1200) << "the ring did not go on filling";

    // The panel is followed by its level-up button's straight top edge (the
    // ring's round top shows as much of it as the fill has reached).
    const int multiBuyBefore = TopRow(late, kMultiBuyTeal, 40), ringBefore = TopRow(late, kLevelOrange, 40);
    const int multiBuyAfter = TopRow(scrolled, kMultiBuyTeal, 40),
              ringAfter = TopRow(scrolled, kLevelOrange, 40);
    ASSERT_GT(multiBuyBefore, kFirstPanelBottom) << "the multi-buy button is not under the first panel";
    ASSERT_GT(ringBefore, 0);
    ASSERT_GT(ringAfter, ringBefore + 50) << "the map did not scroll";
    ASSERT_GT(multiBuyAfter, 0) << "the multi-buy button left the view";
    EXPECT_NEAR(multiBuyAfter - multiBuyBefore, ringAfter - ringBefore, 2)
        << "the multi-buy button did not move with the panels";
}

}  // namespace

}  // namespace map_panel_screen_test
