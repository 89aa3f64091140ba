// A story scene played on the real program (off screen, on the virtual
// clock, with a fixed seed): on the first start the starting character's
// unlock is followed by its reveal story on the town-square stage; each line
// waits in the speaker's bubble until the story's tap area is tapped (a tap
// in the first moments after the stage is set is refused), and
// once the last line is gone the scene closes and the first start goes on to
// its tutorial. A line shared through the scene's share button reaches the
// share sheet and still waits for its tap. With MOORFIELD_SESSION_SHOTS=DIR the lines' screenshots are
// kept there (docs/screens/story/ holds a set).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "tests/apps/game/ProgramScreens.h"

namespace story_session_test {

#ifndef MOORFIELD_PROGRAM
#error "MOORFIELD_PROGRAM names the game program"
#endif

namespace {

const char* const kReveal = "Assets/AssetBundles/Data/Story/Reveals/Miller.asset";
// The story's lines, in order, as the program's text dump shows them.
const char* const kLines[] = {
    "Miller Rusk! The stones of the old mill have been still too long.",
    "Give me grain and a steady wind and the Bakery will never want for flour.",
    "Then Moorfield eats well tonight. Welcome home.",
};
// The line shared before its tap.
constexpr size_t kSharedLine = 1;
const char* const kTutorial = "Assets/AssetBundles/Data/Story/FirstStart.asset";

TEST(StorySession, TheStartingCharactersRevealStoryPlaysLineByLineThenTheTutorialBegins) {
    Testing::TempFolder folder;
    const std::string dir = folder.path;
    std::vector<std::string> shots;
    const auto shot = [&](const std::string& name) {
        shots.push_back(name);
        return "screenshot " + dir + "/" + name + ".png\n";
    };
    // The terms, the intro's three clips and the starting character's unlock and presentation.
    std::string script = "wait 1.5\ntap-node Accept\n";
    for (int clip = 0; clip < 3; ++clip)
        script += "wait 4\ntap-node Ok\n";
    script += "wait 3\ntap-node Unlock\nwait 2\ntap-node Continue\nwait 0.5\n";
    // The story: a tap while the stage has just been set is refused; then each
    // of the three lines is tapped away.
    script += shot("1-first-line") + "tap-node StoryTapArea\nwait 2.5\n" + shot("2-first-line-still") +
              "tap-node StoryTapArea\nwait 0.5\n" + shot("3-second-line");
    // The second line is shared: its share button takes a picture, the share
    // dialog shows it, and confirming hands it to the share sheet; the line
    // still waits for its tap after.
    script += "tap-node ShareButton\nwait 2\n" + shot("3-second-line-shared") + "tap-node Yes\nwait 1\n";
    script += "tap-node StoryTapArea\nwait 0.5\n" + shot("4-last-line") + "tap-node StoryTapArea\nwait 1\n" +
              ProgramScreens::kSeasonAnnouncement + "wait 1.5\n" + shot("5-tutorial") + "quit\n";
    int status = 0;
    const std::string out = ProgramScreens::RunProgramScript(dir, "story", script, status);
    ASSERT_EQ(status, 0) << out;
    size_t at = out.find(std::string("[Story] playing ") + kReveal);
    ASSERT_NE(at, std::string::npos) << out;
    // Each line shows once, in order, and the tutorial starts only after the
    // last; each asks for its tap once (the scene offers its tap once the
    // stage takes it, so a line shows first without it). The shared line's
    // screen is drawn again when the share dialog goes, but never once the
    // next line has come.
    std::vector<size_t> firstShown;
    for (const char* line : kLines) {
        const size_t shown = out.find(std::string("+-- ") + line, at);
        EXPECT_NE(shown, std::string::npos) << line << "\n" << out;
        firstShown.push_back(shown);
        if (shown != std::string::npos)
            at = shown;
    }
    for (size_t i = 0; i < firstShown.size(); ++i) {
        if (firstShown[i] == std::string::npos)
            continue;
        const size_t after =
            i == kSharedLine && i + 1 < firstShown.size() ? firstShown[i + 1] : firstShown[i] + 1;
        const std::string asking = std::string("+-- ") + kLines[i] + "\n| \n|  [1] tap\n";
        const size_t asked = out.find(asking, firstShown[i]);
        EXPECT_NE(asked, std::string::npos) << kLines[i] << " never asked for its tap";
        if (after != std::string::npos && asked != std::string::npos) {
            EXPECT_EQ(out.find(asking, std::max(after, asked + 1)), std::string::npos)
                << kLines[i] << " again";
        }
    }
    const size_t shared = out.find("[Share] ");
    EXPECT_NE(shared, std::string::npos) << "the line's picture reaches the share sheet\n" << out;
    EXPECT_GT(shared, firstShown[kSharedLine]);
    EXPECT_LT(shared, firstShown[kSharedLine + 1]) << "the line waited for its tap through the share";
    const size_t tutorial = out.find(std::string("[Story] playing ") + kTutorial);
    ASSERT_NE(tutorial, std::string::npos) << out;
    EXPECT_GT(tutorial, at) << "the tutorial waits for the story's end";
    for (const char* fault : {"Cannot find slot", "Failed to set set dialogue", "stopped at", "no stage",
                              "does not load", "is refused"})
        EXPECT_EQ(out.find(fault), std::string::npos) << fault << "\n" << out;
    for (const std::string& name : shots)
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + name + ".png")) << name;
    ProgramScreens::KeepSessionShots(dir, shots);
}

}  // namespace

}  // namespace story_session_test
