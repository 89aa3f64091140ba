// A whole season played on the real program (off screen, on the virtual
// clock, with a fixed seed): the first season's six goals are met by play
// (the Bakery built and levelled, the Bakery and the Mill automated, cash
// earned and held over their takings, the Tannery built) and
// claimed from the map's goal panel; the season row's boss-fight button ends
// the season; the boss is beaten by taps on the fight's stage; the finale
// crate opens; the player ascends to the second season with its starting
// cash. The save is read after the goals, and again after the ascension and a
// restart. With MOORFIELD_SESSION_SHOTS=DIR the step's screenshots are kept there.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "support/TempFolder.h"
#include "tests/apps/game/ProgramScreens.h"

namespace season_session_test {

#ifndef MOORFIELD_PROGRAM
#error "MOORFIELD_PROGRAM names the game program"
#endif

namespace {

using ProgramScreens::ReadJson;
using ProgramScreens::Slurp;

std::string RunProgram(const std::string& dir, const std::string& name, const std::string& script,
                       long clockStart, int& status) {
    return ProgramScreens::RunProgramScript(dir, name, script, status, clockStart, false);
}

// Collects at the Bakery every three seconds, and levels it after each
// collect when `level` (a level the cash does not reach is refused, and
// the next collect pays for it).
std::string Cycles(int count, bool level) {
    std::string script;
    for (int i = 0; i < count; ++i)
        script += std::string("wait 3\nconsole collect 1\n") + (level ? "console level 1\n" : "");
    return script;
}

// The goal panel's first met goal, claimed from its dialog.
const char* const kClaim = "tap-node ClaimGoalButton\nwait 1\ntap-node ClaimRewardButton\nwait 2\n";
// Offline, a crate's or a claim's cloud save fails and the connection message
// shows for a few seconds, once nothing else is on the screen.
const char* const kConnectionMessage = "wait 8\n";

// The first season from a new player to its six goals claimed. `shot(name)`
// gives the line that takes a screenshot of that name.
template <class Shot>
std::string GoalsScript(Shot&& shot) {
    // 1. The terms, the intro, the starting character; the Bakery built, and
    //    the first goal's crate (the Baker's Toque) claimed and revealed.
    std::string script = "wait 1.5\ntap-node Accept\n";
    for (int clip = 0; clip < 3; ++clip)
        script += "wait 4\ntap-node Ok\n";
    script += "wait 3\ntap-node Unlock\nwait 2\ntap-node Continue\nwait 0.5\n";
    script += "tap-business 0 BuyButton\ntap-node Continue\nwait 1\n" + shot("1-first-goal");
    script += kClaim;
    script += "tap 360 860\nwait 3\ntap 360 1000\nwait 2\ntap-node Continue\nwait 6\n";
    // 2. The Bakery played to level 40: its two level goals are met; the
    //    level 25 goal gives a trunk.
    script += Cycles(40, true) + shot("2-goals-met") + kClaim + "wait 2\n" + kClaim;
    script += shot("3-goal-trunk") + "tap 360 860\nwait 3\ntap 360 1000\nwait 2\ntap 360 1000\nwait 2\n";
    script += "tap 360 1000\nwait 2\n";
    script += kConnectionMessage;
    // 3. The Bakery automated once its takings pay for it, then the Mill
    //    built and automated: twenty minutes of their takings earn and hold
    //    the cash the next two goals ask for.
    script += Cycles(10, false) + "console automate 1\nwait 300\nhud\n";
    script += "console buy 2\nwait 1\ntap-node Continue\nwait 2\nwait 120\nconsole automate 2\n";
    script += "wait 1200\nhud\n" + std::string(kClaim) + kClaim;
    // 4. Another half hour of takings, then the Tannery built.
    script += "wait 1800\nhud\nconsole buy 3\nwait 1\ntap-node Continue\nwait 2\n" + std::string(kClaim) +
              kConnectionMessage + shot("4-season-goals-done") + "hud\nwait 1\nquit\n";
    return script;
}

// From the season's goals done: the end of the season, the fight won by taps,
// the prize, the finale crate, the new season's dialog.
template <class Shot>
std::string FinaleScript(Shot&& shot) {
    // The automated Bakery and Mill earned while the player was away: the
    // welcome back comes first.
    std::string script = "wait 3\ntap-node Confirm\nwait 2\n" + shot("5-season-row") +
                         "tap-node BossFightButton\nwait 1\n" + shot("6-end-season") +
                         "tap-node YesButton\nwait 5.5\n";
    for (int tap = 0; tap < 80; ++tap) {
        script += "tap-node TapArea\nwait 0.05\n";
        if (tap == 30)
            script += shot("7-fight");
    }
    // The finale crate comes out of white and opens by itself; each tap turns
    // an item over; after the last, the season-complete panel's continue.
    script += "wait 2.5\n" + shot("8-prize") + "tap-node ClaimButton\nwait 5\n" + shot("9-finale-crate");
    for (int card = 0; card < 5; ++card)
        script += "tap 360 1000\nwait 2\n";
    script += "wait 5\n" + shot("9b-season-complete") + "tap-node SeasonCompleteButton\nwait 2\n";
    script += "wait 1\n" + std::string(kConnectionMessage) + shot("10-new-season") +
              "tap-node GoButton\nwait 2\nhud\n" + shot("11-second-season") + "wait 1\nquit\n";
    return script;
}

int CountCostumes(const Engine::Json& progress, const std::string& name) {
    int count = 0;
    if (progress["costumes"].is_array())
        for (const Engine::Json& costume : progress["costumes"])
            if (costume.value("costumeDataName", std::string()) == name)
                ++count;
    return count;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST(SeasonSession, TheFirstSeasonsGoalsTheBossAndItsCrateAscendToTheSecondWithItsStartingCash) {
    Testing::TempFolder folder;
    const std::string dir = folder.path;
    std::vector<std::string> shots;
    const auto shot = [&](const std::string& name) {
        shots.push_back(name);
        return "screenshot " + dir + "/" + name + ".png\n";
    };

    std::string script = GoalsScript(shot);
    int status = 0;
    // The goals take some fifty minutes of game time: the finale's start comes after them.
    const std::string out = RunProgram(dir, "goals", script, 1900000000, status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(Count(out, "+-- Goal complete!"), 6u) << out;
    EXPECT_NE(out.find("[GoalService] tracking none, none, none of 6 goals"), std::string::npos) << out;

    Engine::Json progress = ReadJson(dir + "/data/localPermanentProgressionStore.json")["progress"];
    ASSERT_TRUE(progress.is_object()) << out;
    // Each chain's two goals, in the order they were met (a met goal of one
    // chain may take another track's place once that chain is done).
    for (const char* track : {"easyGoalState", "mediumGoalState", "hardGoalState"}) {
        std::vector<int> done;
        for (const Engine::Json& index : progress[track]["completedGoalIndexes"])
            done.push_back(index.get<int>());
        std::sort(done.begin(), done.end());
        EXPECT_EQ(done, (std::vector<int>{0, 1})) << track;
    }
    EXPECT_EQ(progress.value("season", -1), 0);
    EXPECT_EQ(CountCostumes(progress, "Baker's Toque"), 1);

    // 4. The season row's boss-fight button, the fight won by taps, the prize
    //    claimed, the finale crate opened; the new season's dialog.
    script = FinaleScript(shot);
    const std::string finale = RunProgram(dir, "finale", script, 1900003700, status);
    ASSERT_EQ(status, 0) << finale;
    EXPECT_NE(finale.find("[SeasonService] Ascension to season index 1"), std::string::npos) << finale;
    EXPECT_EQ(Count(finale, "[SeasonService] Ascension"), 1u) << finale;
    EXPECT_NE(finale.find("+-- A new season begins\n| Harvest Fair"), std::string::npos) << finale;
    EXPECT_NE(finale.find("[Hud] cash 500 |"), std::string::npos) << "the second season's starting cash\n"
                                                                  << finale;

    // 5. A restart: the save holds the second season, with its starting cash,
    //    its first goals and its businesses; what the player owns stays.
    const std::string again =
        RunProgram(dir, "again", "wait 6\nconsole list\nhud\nquit\n", 1900004700, status);
    ASSERT_EQ(status, 0) << again;
    progress = ReadJson(dir + "/data/localPermanentProgressionStore.json")["progress"];
    ASSERT_TRUE(progress.is_object()) << again;
    EXPECT_EQ(progress.value("season", -1), 1);
    EXPECT_EQ(progress.value("pendingSeasonAscension", true), false);
    EXPECT_EQ(progress.value("isLastSeason", false), true);
    EXPECT_EQ(progress.value("cash", -1.0), 500);
    for (const char* track : {"easyGoalState", "mediumGoalState", "hardGoalState"})
        EXPECT_TRUE(progress[track]["completedGoalIndexes"].empty()) << track << " starts afresh";
    EXPECT_EQ(CountCostumes(progress, "Baker's Toque"), 1) << "costumes are kept over an ascension";
    EXPECT_NE(again.find("[1] Chandlery"), std::string::npos) << again;
    EXPECT_NE(again.find("[GoalService] tracking Assets/AssetBundles/Data/Goals/OpenTheChandlery.asset"),
              std::string::npos)
        << again;
    EXPECT_EQ(again.find("Ascension"), std::string::npos) << "the ascension is not done again";

    for (const std::string& name : shots)
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + name + ".png")) << name;
    ProgramScreens::KeepSessionShots(dir, shots);
}

}  // namespace

namespace {

// Every shard the save holds, summed: the finale crate gives shards, and an
// ascension keeps them.
double SavedShards(const std::string& dir) {
    const Engine::Json user = ReadJson(dir + "/data/localUserDataStore.json");
    const Engine::Json* at = &user;
    for (const char* key : {"user", "userData", "shards", "collection"}) {
        if (!at->is_object() || !at->contains(key))
            return -1;
        at = &(*at)[key];
    }
    double sum = 0;
    if (at->is_array())
        for (const Engine::Json& shard : *at)
            sum += shard.value("amount", 0.0);
    return sum;
}

TEST(SeasonSession,
     AKillDuringTheFightTheFinaleCrateOrTheAscensionAscendsOnceOrNotAtAllAndGivesTheCrateOnce) {
    Testing::TempFolder folder;
    namespace fs = std::filesystem;
    const auto noShots = [](const std::string&) { return std::string(); };
    const std::string base = folder.path + "/base";
    fs::create_directories(base);
    int status = 0;
    std::string out = RunProgram(base, "goals", GoalsScript(noShots), 1900000000, status);
    ASSERT_EQ(status, 0) << out;
    const double before = SavedShards(base);
    ASSERT_GE(before, 0) << out;

    // The finale played whole: what its crate gives.
    const std::string whole = folder.path + "/whole";
    fs::copy(base, whole, fs::copy_options::recursive);
    out = RunProgram(whole, "finale", FinaleScript(noShots), 1900003700, status);
    ASSERT_EQ(status, 0) << out;
    const double crateShards = SavedShards(whole) - before;
    ASSERT_GT(crateShards, 0) << "the finale crate gives shards\n" << out;

    struct KillPoint {
        const char* name;
        const char* mark;
        int seasonAfter;  // the season index after the restart
    };
    const KillPoint points[] = {
        {"the fight", "| FIGHT!", 0},
        {"the finale crate", "+-- TAP TO OPEN", 1},
        {"the ascension", "[SeasonService] Ascension to season index 1", 1},
    };
    int n = 0;
    for (const KillPoint& point : points) {
        SCOPED_TRACE(std::string("killed during ") + point.name);
        const std::string dir = folder.path + "/kill" + std::to_string(n++);
        fs::copy(base, dir, fs::copy_options::recursive);
        {
            std::ofstream file(dir + "/finale.input");
            file << FinaleScript(noShots);
        }
        const std::string command =
            "exec " + std::string(MOORFIELD_PROGRAM) +
            " --offscreen --virtual-clock --no-tutorial --clock-start 1900003700 --seed 1 --input " + dir +
            "/finale.input --data-dir " + dir + "/data </dev/null >" + dir + "/finale.out 2>&1";
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Waits (five minutes at most) for the step's line, then kills.
        out.clear();
        bool ended = false;
        for (int i = 0; i < 30000 && !ended && out.find(point.mark) == std::string::npos; ++i) {
            usleep(10000);
            out = Slurp(dir + "/finale.out");
            ended = waitpid(pid, nullptr, WNOHANG) == pid;
        }
        ASSERT_FALSE(ended) << "the program ended before the step: " << out;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        out = Slurp(dir + "/finale.out");

        const std::string again = RunProgram(dir, "again", "wait 8\nquit\n", 1900004700, status);
        ASSERT_EQ(status, 0) << again;
        const Engine::Json progress = ReadJson(dir + "/data/localPermanentProgressionStore.json")["progress"];
        ASSERT_TRUE(progress.is_object()) << again;
        const int season = progress.value("season", -1);
        EXPECT_EQ(season, point.seasonAfter) << out << again;
        EXPECT_FALSE(progress.value("pendingSeasonAscension", true)) << "the restart finishes an ascension";
        // A second ascension would have moved the player past the second
        // season; an ascension the kill cut short is finished by the restart.
        EXPECT_LE(Count(again, "[SeasonService] Ascension"), 1u) << again;
        EXPECT_EQ(SavedShards(dir) - before, season == 1 ? crateShards : 0)
            << "the crate given once or not yet";
        if (season == 1) {
            EXPECT_EQ(progress.value("cash", -1.0), 500) << "the second season's starting cash";
        }
    }
}

}  // namespace

}  // namespace season_session_test
