// A played session with the goals on the real program (off screen, on the
// virtual clock, with a fixed seed): the map's goal panel shows the first
// season's three goals, building the Bakery meets the first easy goal, its
// claim opens the goal's crate, which gives the Baker's Toque; the next easy
// goal takes the track. A second start finds the completed goal and the
// costume once in the save and claims nothing again.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/Json.h"
#include "support/TempFolder.h"
#include "tests/apps/game/ProgramScreens.h"

namespace goal_session_test {

#ifndef MOORFIELD_PROGRAM
#error "MOORFIELD_PROGRAM names the game program"
#endif

namespace {

using ProgramScreens::ReadJson;
using ProgramScreens::Slurp;

std::string RunProgram(const std::string& dir, const std::string& name, const std::string& script,
                       int& status) {
    return ProgramScreens::RunProgramScript(dir, name, script, status);
}

int CountCostumes(const Engine::Json& progress, const std::string& name) {
    int count = 0;
    if (progress["costumes"].is_array())
        for (const Engine::Json& costume : progress["costumes"])
            if (costume.value("costumeDataName", std::string()) == name)
                ++count;
    return count;
}

TEST(GoalSession, AClaimedGoalsCrateGivesTheCostumeOnceAndTheSaveKeepsIt) {
    Testing::TempFolder folder;
    const std::string dir = folder.path;
    // The terms, the intro's three clips, the starting character's unlock.
    std::string script = "wait 1.5\ntap-node Accept\n";
    for (int clip = 0; clip < 3; ++clip)
        script += "wait 4\ntap-node Ok\n";
    script += "wait 3\ntap-node Unlock\nwait 2\ntap-node Continue\nwait 0.5\n";
    script += ProgramScreens::kStartingCharacterStory;
    script += ProgramScreens::kSeasonAnnouncement;
    // Build the Bakery, claim the goal, open the crate and take its costume.
    script += ProgramScreens::kFirstStartTutorial + "wait 1\n";
    script +=
        "tap-node ClaimGoalButton\nwait 1\ntap-node ClaimRewardButton\nwait 1\ntap 360 860\nwait 3\ntap 360 "
        "1000\nwait 2\nquit\n";
    int status = 0;
    const std::string out = RunProgram(dir, "first", script, status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("[GoalService] tracking Assets/AssetBundles/Data/Goals/BuildTheBakery.asset"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("[GoalService] tracking Assets/AssetBundles/Data/Goals/BakeryToLevel10.asset"),
              std::string::npos)
        << "the next easy goal takes the track\n"
        << out;

    // A second start: the completion and the costume are saved, once.
    // The boot to the map takes some three seconds of game time: the script waits past it.
    const std::string again = RunProgram(dir, "second", "wait 6\nquit\n", status);
    ASSERT_EQ(status, 0) << again;
    const Engine::Json progress = ReadJson(dir + "/data/localPermanentProgressionStore.json")["progress"];
    ASSERT_TRUE(progress.is_object()) << again;
    EXPECT_EQ(progress["easyGoalState"]["completedGoalIndexes"], Engine::Json::array({0}));
    EXPECT_EQ(CountCostumes(progress, "Baker's Toque"), 1);
    EXPECT_NE(again.find("[GoalService] tracking Assets/AssetBundles/Data/Goals/BakeryToLevel10.asset"),
              std::string::npos)
        << again;
    EXPECT_EQ(again.find("BuildTheBakery"), std::string::npos) << "a completed goal is not tracked again";
}

}  // namespace

}  // namespace goal_session_test
