// The business viewer on the real program (development build, off screen,
// virtual clock): the console opens its preview scene, LEVEL +1 plays the
// renovation for a second and puts the next flat building up, a UI key's
// button hides that element on the panels, and the fence panel takes no part.

#include <gtest/gtest.h>

#include <string>

#include "support/TempFolder.h"
#include "tests/apps/game/ProgramScreens.h"

namespace business_viewer_session_test {

#ifndef MOORFIELD_PROGRAM
#error "MOORFIELD_PROGRAM names the game program"
#endif

namespace {

using ProgramScreens::Near;
using ProgramScreens::PixelOf;
using ProgramScreens::Rgb;
using ProgramScreens::Show;

TEST(BusinessViewerSession, TheConsoleOpensThePreviewAndItsButtonsStepTheBuilding) {
    Testing::TempFolder folder;
    const std::string dir = folder.path;
    std::string script = "wait 1.5\ntap-node Accept\n";
    for (int clip = 0; clip < 3; ++clip)
        script += "wait 4\ntap-node Ok\n";
    script += "wait 3\ntap-node Unlock\nwait 2\ntap-node Continue\nwait 0.5\n";
    script += ProgramScreens::kStartingCharacterStory;
    script += ProgramScreens::kSeasonAnnouncement;
    script += "console business-viewer\nwait 2\nscreenshot " + dir + "/start.png\n";
    script += "tap-node LevelButton\nwait 0.3\nscreenshot " + dir + "/renovating.png\n";
    script += "wait 1.5\ntap-node SignsToggle\nwait 0.3\nscreenshot " + dir + "/level1.png\nquit\n";
    int status = 0;
    const std::string out = ProgramScreens::RunProgramScript(dir, "viewer", script, status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("[Viewer] the business viewer opens on the preview workshop"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("flattened business blueprints"), std::string::npos) << out;

    // The left panel's walls: the first flat building, the renovating one, the next flat one.
    const Rgb flat0{140, 115, 89}, renovating{217, 140, 77}, flat1{166, 128, 77};
    const Rgb sign{230, 204, 102}, panel{237, 224, 194}, fence{115, 140, 102};
    struct Look {
        const char* shot;
        int x, y;
        Rgb want;
    };
    for (const Look& look :
         {Look{"start", 100, 250, flat0}, Look{"renovating", 100, 250, renovating},
          Look{"level1", 100, 250, flat1}, Look{"start", 475, 698, sign}, Look{"level1", 475, 698, panel},
          Look{"start", 600, 800, fence}, Look{"renovating", 600, 800, fence}}) {
        const Rgb got = PixelOf(dir + "/" + look.shot + ".png", look.x, look.y);
        EXPECT_TRUE(Near(got, look.want, 14)) << look.shot << " at " << look.x << "," << look.y << ": "
                                              << Show(got) << " not " << Show(look.want);
    }
}

}  // namespace

}  // namespace business_viewer_session_test
