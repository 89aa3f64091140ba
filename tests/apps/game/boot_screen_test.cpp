// The real boot, drawn. The program itself runs (off screen, or in a window
// when MOORFIELD_BOOT_SCREEN=window names a display, as ctest's
// Game.boot-screen-window does under a virtual X server) on the virtual clock,
// with an input script that takes screenshots and taps. The program and not
// the boot in this process: the choice of mode, the host's frame hooks, the
// input player and the screenshot writing are what a player runs, and a child
// keeps the boot's process-wide state (the store, the asset manager) away
// from the other tests.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TempFolder.h"
#include "tests/apps/game/ProgramScreens.h"

namespace boot_screen_test {

#ifndef MOORFIELD_PROGRAM
#error "MOORFIELD_PROGRAM names the game program"
#endif

namespace {

using ProgramScreens::PixelOf;
using ProgramScreens::Rgb;
using ProgramScreens::Show;
using ProgramScreens::Slurp;
using ProgramScreens::WindowMode;

bool Near(Rgb got, Rgb want, int tolerance = 10) {
    return ProgramScreens::Near(got, want, tolerance);
}

// Where the boot's screen puts things, in screenshot pixels (the 720 × 1280 screen).
constexpr int kAcceptX = 250, kAcceptY = 840;  // the accept button, beside its label
constexpr int kBarLeftX = 120, kBarY = 1112;   // the loading bar's left end
const Rgb kButtonGreen{51, 153, 76};
const Rgb kBarTrack{46, 36, 26};
const Rgb kBarFill{242, 179, 38};

TEST(BootScreen, TermsAcceptedByATapLetTheBootGoOnToMain) {
    if (WindowMode() && std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display for the window";
    Testing::TempFolder folder;
    const std::string dir = folder.path;
    {
        std::ofstream script(dir + "/script");
        script << "# the terms gate, shown 1.5 s into the boot\n"
                  "wait 1.5\n"
                  "screenshot "
               << dir << "/terms.png\n"
               << "tap " << kAcceptX << " " << kAcceptY << "\n"
               << "wait 0.3\n"
                  "screenshot "
               << dir << "/loading.png\n"
               << "wait 1.2\n"
                  "screenshot "
               << dir << "/loaded.png\n"
               << "# the intro's three clips, each with its next button\n";
        for (int clip = 0; clip < 3; ++clip)
            script << "wait 4\ntap-node Ok\n";
        script << "wait 3\nquit\n";
    }
    const std::string mode = WindowMode() ? "" : " --offscreen";
    const std::string command = std::string(MOORFIELD_PROGRAM) + mode + " --virtual-clock --input " + dir +
                                "/script --screenshot " + dir + "/end.png --data-dir " + dir +
                                "/data </dev/null >" + dir + "/out.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string out = Slurp(dir + "/out.txt");
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find(WindowMode() ? "[Game] shown in a window" : "[Game] shown off screen"),
              std::string::npos)
        << out;

    // The terms dialog is drawn with its accept button where the tap lands.
    const Rgb accept = PixelOf(dir + "/terms.png", kAcceptX, kAcceptY);
    EXPECT_TRUE(Near(accept, kButtonGreen)) << "accept button " << Show(accept);
    // The tap went through the input to the button: the gate opened, the dialog went.
    EXPECT_NE(out.find("[Preloader] step 9: server time"), std::string::npos) << out;
    const Rgb after = PixelOf(dir + "/loading.png", kAcceptX, kAcceptY);
    EXPECT_FALSE(Near(after, kButtonGreen)) << "the terms dialog stayed " << Show(after);
    // The loading bar: its track while nothing is loaded, filled once the content is.
    const Rgb empty = PixelOf(dir + "/loading.png", kBarLeftX, kBarY);
    EXPECT_TRUE(Near(empty, kBarTrack)) << "empty bar " << Show(empty);
    const Rgb full = PixelOf(dir + "/loaded.png", kBarLeftX, kBarY);
    EXPECT_TRUE(Near(full, kBarFill)) << "filled bar " << Show(full);
    // Three taps on the intro's next button, and the game runs.
    EXPECT_NE(out.find("[GameController] intro finished"), std::string::npos) << out;
    EXPECT_NE(out.find("[Game] reached Main: isInitialized"), std::string::npos) << out;
    // The last frame, written once the program has ended.
    EXPECT_NE(PixelOf(dir + "/end.png", 360, 640).r, -1) << "no readable last frame";
}

}  // namespace

}  // namespace boot_screen_test
