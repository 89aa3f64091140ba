// The developer's goal commands on the real program (development build, off
// screen, virtual clock): the tracked goals are made claimable and claimed,
// one is marked complete without its reward, and the season is completed,
// its open awards and the finale's top crate given, into the next season.

#include <gtest/gtest.h>

#include <string>

#include "engine/Json.h"
#include "support/TempFolder.h"
#include "tests/apps/game/ProgramScreens.h"

namespace goal_developer_session_test {

#ifndef MOORFIELD_PROGRAM
#error "MOORFIELD_PROGRAM names the game program"
#endif

namespace {

using ProgramScreens::ReadJson;

const char* const kClaim = "tap-node ClaimGoalButton\nwait 1\ntap-node ClaimRewardButton\nwait 2\n";

TEST(GoalDeveloperSession, TheGoalCommandsMakeGoalsClaimableAndTheSeasonCompletionAscendsOnce) {
    Testing::TempFolder folder;
    const std::string dir = folder.path;
    std::string script = "wait 1.5\ntap-node Accept\n";
    for (int clip = 0; clip < 3; ++clip)
        script += "wait 4\ntap-node Ok\n";
    script += "wait 3\ntap-node Unlock\nwait 2\ntap-node Continue\nwait 0.5\n";
    // The Bakery is not bought: the first goal's command buys and builds it.
    script += "console complete-goal easy\nwait 1\ntap-node Continue\nwait 1\n";
    script += "console complete-goal medium\nwait 1\n";
    script += "console complete-goal sideways\nconsole increment-goal hard\nwait 1\n";
    script += kClaim;
    script += "wait 8\nconsole complete-season\nwait 3\nhud\nwait 1\nquit\n";
    int status = 0;
    const std::string out =
        ProgramScreens::RunProgramScript(dir, "dev-goals", script, status, 1900000000, false);
    ASSERT_EQ(status, 0) << out;

    EXPECT_NE(out.find("Goals/BuildTheBakery.asset (own a business): bought; claimable"), std::string::npos)
        << out;
    EXPECT_NE(out.find("Goals/EarnCash25000.asset (earn cash): added 25000 cash; claimable"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("[Goals] complete-goal takes a track: easy, medium or hard"), std::string::npos)
        << out;
    EXPECT_NE(out.find("marked complete (no reward)"), std::string::npos) << out;
    EXPECT_NE(out.find("+-- Goal complete!"), std::string::npos) << out;
    EXPECT_NE(out.find("[Season] the awards of"), std::string::npos) << out;
    EXPECT_NE(out.find("Crates/FinaleGold.asset given"), std::string::npos) << out;
    EXPECT_NE(out.find("now in Assets/AssetBundles/Data/Seasons/HarvestFair.asset"), std::string::npos)
        << out;
    size_t ascensions = 0;
    for (size_t at = out.find("Ascension to season index"); at != std::string::npos;
         at = out.find("Ascension to season index", at + 1))
        ++ascensions;
    EXPECT_EQ(ascensions, 1u) << out;

    const Engine::Json progress = ReadJson(dir + "/data/localPermanentProgressionStore.json")["progress"];
    ASSERT_TRUE(progress.is_object()) << out;
    EXPECT_EQ(progress.value("season", -1), 1) << out;
    EXPECT_FALSE(progress.value("pendingSeasonAscension", true)) << out;
    EXPECT_EQ(progress.value("cash", -1.0), 500) << "the second season's starting cash";
}

}  // namespace

}  // namespace goal_developer_session_test
