// The first start's tutorial played on the real program (off screen, on the
// virtual clock, with a fixed seed): after the terms, the intro and the
// starting character, the first season's intro scene dims the map and points
// at the Bakery's BUILD!, its collect, its level-up and its automation offer
// in turn. Each step is played by tapping what the tutorial lifts above its
// dim ("tap-tutorial"), so a step that lifts the wrong control, or none, stops
// the script. Then a quit and a kill after each of its steps: the next start
// goes on at that step with everything done before it kept. With
// MOORFIELD_SESSION_SHOTS=DIR the steps' screenshots are kept there.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "support/TempFolder.h"
#include "tests/apps/game/ProgramScreens.h"

namespace tutorial_session_test {

#ifndef MOORFIELD_PROGRAM
#error "MOORFIELD_PROGRAM names the game program"
#endif

namespace {

using ProgramScreens::ReadJson;

// The three intro clips of a first start.
const char* const kIntroClips = "wait 4\ntap-node Ok\nwait 4\ntap-node Ok\nwait 4\ntap-node Ok\nwait 3\n";
// The terms, the intro, the starting character's unlock and its reveal story,
// the first season's announcement, on the very first start.
const std::string kBeforeTheTutorial = std::string("wait 1.5\ntap-node Accept\n") + kIntroClips +
                                       "tap-node Unlock\nwait 2\ntap-node Continue\nwait 0.5\n" +
                                       ProgramScreens::kStartingCharacterStory +
                                       ProgramScreens::kSeasonAnnouncement;

// The tutorial's steps up to the collect: BUILD! (and the new business's
// presentation), then the collect once the first cycle has run.
template <class Shot>
std::string BuildAndCollect(Shot&& shot) {
    return "wait 2.5\n" + shot("1-build") + "tap-tutorial\nwait 0.5\ntap-node Continue\nwait 6\n" +
           shot("2-collect") + "tap-tutorial\nwait 2.5\n";
}

// Collects of the Bakery at level 2 (20 a cycle of 5 s) from the 135 left
// after the level-up to the automation's 500.
std::string EarnTheAutomation() {
    std::string script;
    for (int i = 0; i < 19; ++i)
        script += "wait 5.1\ntap-business 0 CollectButton\n";
    return script;
}

// The rest: the level-up; then, the automation paid for by collects, its
// offer, which opens its dialog.
template <class Shot>
std::string LevelAndAutomate(Shot&& shot) {
    return shot("3-level") + "tap-tutorial\nwait 2.5\n" + EarnTheAutomation() + "wait 2.5\n" +
           shot("4-automate") + "tap-tutorial\nwait 1.5\n" + shot("5-offer");
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The saved progress of the permanent game; null when there is none.
Engine::Json Progress(const std::string& dir) {
    return ReadJson(dir + "/data/localPermanentProgressionStore.json")["progress"];
}

const Engine::Json* SavedBusiness(const Engine::Json& progress, const std::string& name) {
    if (progress.is_object() && progress["businesses"].is_array())
        for (const Engine::Json& business : progress["businesses"])
            if (business.value("dataName", "") == name)
                return &business;
    return nullptr;
}

// A step that did not find its control, or a script tap the dim refused.
void ExpectEveryStepFoundItsControl(const std::string& out) {
    for (const char* missing : {"not found", "has no business", "no tutorial control", "stopped at"})
        EXPECT_EQ(out.find(missing), std::string::npos) << missing << "\n" << out;
}

TEST(TutorialSession, TheFirstStartsTutorialPointsAtEachControlAndEndsTheFirstStart) {
    Testing::TempFolder folder;
    const std::string dir = folder.path;
    std::vector<std::string> shots;
    const auto shot = [&](const std::string& name) {
        shots.push_back(name);
        return "screenshot " + dir + "/" + name + ".png\n";
    };
    const std::string script =
        kBeforeTheTutorial + BuildAndCollect(shot) + LevelAndAutomate(shot) + "hud\nquit\n";
    int status = 0;
    const std::string out = ProgramScreens::RunProgramScript(dir, "tutorial", script, status);
    ASSERT_EQ(status, 0) << out;
    ExpectEveryStepFoundItsControl(out);
    EXPECT_EQ(Count(out, "[Story] playing Assets/AssetBundles/Data/Story/FirstStart.asset"), 1u) << out;
    EXPECT_NE(out.find("[GameController] the first start is over"), std::string::npos) << out;
    // The last tap opened the automation offer.
    EXPECT_NE(out.find("+-- AUTOMATE"), std::string::npos) << out;

    const Engine::Json progress = Progress(dir);
    ASSERT_TRUE(progress.is_object()) << out;
    EXPECT_EQ(progress.value("isFirstStart", true), false);
    const Engine::Json* bakery = SavedBusiness(progress, "Bakery");
    ASSERT_NE(bakery, nullptr) << progress.dump();
    EXPECT_EQ(bakery->value("level", 0), 2) << "bought at level 1, then levelled once";

    for (const std::string& name : shots)
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + name + ".png")) << name;
    ProgramScreens::KeepSessionShots(dir, shots);
}

// Runs the program on `script` as RunProgramScript does, but kills it
// (SIGKILL, as a phone ends a game) once its output holds `mark`; the output.
// `marked` is false when the mark never came (the program ended first, or
// five minutes passed).
std::string RunUntilThenKill(const std::string& dir, const std::string& name, const std::string& script,
                             const std::string& mark, bool& marked, long clockStart = 1900000000) {
    {
        std::ofstream file(dir + "/" + name + ".input");
        file << script;
    }
    const std::string out = dir + "/" + name + ".out";
    const std::string command = "exec " + std::string(MOORFIELD_PROGRAM) +
                                " --offscreen --virtual-clock --clock-start " + std::to_string(clockStart) +
                                " --seed 1 --input " + dir + "/" + name + ".input --data-dir " + dir +
                                "/data </dev/null >" + out + " 2>&1";
    marked = false;
    const pid_t pid = fork();
    if (pid < 0)
        return {};
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    bool ended = false;
    for (int i = 0; i < 30000 && !ended && !marked; ++i) {
        usleep(10000);
        marked = ProgramScreens::Slurp(out).find(mark) != std::string::npos;
        ended = !marked && waitpid(pid, nullptr, WNOHANG) == pid;
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return ProgramScreens::Slurp(out);
}

// One step of the tutorial, as the player goes through it, and what a start
// after a quit or a kill there finds.
struct Step {
    const char* name;
    // What the player has done since the terms, from the start of the tutorial.
    std::string played;
    // The line the save's completion prints once the step is on disk.
    const char* saved;
    // Where the next start goes on (-1: the tutorial is over).
    int resumedAt;
    // The first thing the tutorial says then ("": nothing, it has ended).
    const char* says;
    // The Bakery in the save: built, its level, automated; and the cash.
    bool built;
    int level;
    bool automated;
    double cash;
};

std::vector<Step> Steps() {
    const std::string build = "wait 2.5\ntap-tutorial\nwait 0.5\ntap-node Continue\nwait 0.5\n";
    const std::string collect = "wait 6\ntap-tutorial\nwait 1\n";
    const std::string level = "wait 2.5\ntap-tutorial\nwait 1\n";
    const std::string automate = EarnTheAutomation() + "wait 2.5\ntap-tutorial\nwait 1\n";
    return {
        {"begun", "wait 2.5\n", "the tutorial's step 0 is saved", 0, "[Tutorial] Tap BUILD!", false, 0, false,
         250},
        {"built", build, "the tutorial's step 5 is saved", 5, "[Tutorial] The first loaves are baked", true,
         1, false, 150},
        {"collected", build + collect, "the tutorial's step 10 is saved", 10, "[Tutorial] Tap the level-up",
         true, 1, false, 160},
        {"levelled", build + collect + level, "the tutorial's step 15 is saved", 15,
         "waits for the cash to pay it", true, 2, false, 135},
        // The last step's tap opens the automation offer: the tutorial is over, the offer open.
        {"offered", build + collect + level + automate, "the first start's end is saved", -1, "", true, 2,
         false, -1},
    };
}

struct LeftCase {
    Step step;
    bool killed;
};

void PrintTo(const LeftCase& c, std::ostream* out) {
    *out << c.step.name << (c.killed ? ", killed" : ", quit");
}

class TutorialLeft : public ::testing::TestWithParam<LeftCase> {};

// A quit or a kill after each step of the tutorial: the next start goes on at
// that step (no terms, no intro again) with everything done before it kept;
// after its last step the start is no first start any more.
TEST_P(TutorialLeft, TheNextStartGoesOnAtTheStepWithTheProgressKept) {
    const Step& step = GetParam().step;
    const bool killed = GetParam().killed;
    Testing::TempFolder folder;
    const std::string dir = folder.path;
    const std::string played = kBeforeTheTutorial + step.played;
    int status = 0;
    std::string first;
    if (killed) {
        bool marked = false;
        first = RunUntilThenKill(dir, "left", played + "wait 3600\n", step.saved, marked);
        ASSERT_TRUE(marked) << "never saved: " << step.saved << "\n" << first;
    } else {
        first = ProgramScreens::RunProgramScript(dir, "left", played + "quit\n", status);
        ASSERT_EQ(status, 0) << first;
        EXPECT_NE(first.find(step.saved), std::string::npos) << first;
    }
    ExpectEveryStepFoundItsControl(first);

    const Engine::Json left = Progress(dir);
    ASSERT_TRUE(left.is_object()) << first;
    EXPECT_EQ(left.value("isFirstStart", true), step.resumedAt >= 0);
    if (step.resumedAt >= 0) {
        EXPECT_EQ(left.value("firstStartTutorialStep", -1), step.resumedAt);
    }
    const Engine::Json* bakery = SavedBusiness(left, "Bakery");
    EXPECT_EQ(bakery != nullptr && bakery->value("isBuilt", false), step.built) << left.dump();
    if (step.built && bakery != nullptr) {
        EXPECT_EQ(bakery->value("level", 0), step.level);
        EXPECT_EQ(bakery->value("hasAutoCollect", false), step.automated);
    }
    if (step.cash >= 0) {
        EXPECT_DOUBLE_EQ(left.value("cash", 0.0), step.cash);
    }

    const std::string again =
        ProgramScreens::RunProgramScript(dir, "again", "wait 10\nhud\nquit\n", status, 1900000600);
    ASSERT_EQ(status, 0) << again;
    ExpectEveryStepFoundItsControl(again);
    EXPECT_EQ(again.find("first start: playing the intro"), std::string::npos) << again;
    EXPECT_EQ(again.find("+-- TERMS OF SERVICE"), std::string::npos) << again;
    // The starting character's shards were the gift, given once.
    EXPECT_EQ(again.find("+-- READY TO UNLOCK!"), std::string::npos) << again;
    const std::string playing = "[Story] playing Assets/AssetBundles/Data/Story/FirstStart.asset";
    if (step.resumedAt < 0) {
        EXPECT_EQ(again.find(playing), std::string::npos) << again;
    } else {
        EXPECT_EQ(Count(again, playing), 1u) << again;
        if (step.resumedAt > 0) {
            EXPECT_NE(again.find("goes on at step " + std::to_string(step.resumedAt)), std::string::npos)
                << again;
        }
        EXPECT_NE(again.find(step.says), std::string::npos) << again;
    }
    // What the save held is still there (the automated Bakery has earned since).
    const Engine::Json kept = Progress(dir);
    ASSERT_TRUE(kept.is_object()) << again;
    const Engine::Json* still = SavedBusiness(kept, "Bakery");
    EXPECT_EQ(still != nullptr && still->value("isBuilt", false), step.built);
    if (step.built && still != nullptr) {
        EXPECT_EQ(still->value("level", 0), step.level);
    }
    if (step.cash >= 0 && !step.automated) {
        EXPECT_GE(kept.value("cash", 0.0), step.cash);
    }
}

std::vector<LeftCase> LeftCases() {
    std::vector<LeftCase> cases;
    for (const Step& step : Steps())
        for (const bool killed : {false, true})
            cases.push_back({step, killed});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EachStep, TutorialLeft, ::testing::ValuesIn(LeftCases()),
                         [](const ::testing::TestParamInfo<LeftCase>& info) {
                             return std::string(info.param.step.name) +
                                    (info.param.killed ? "Killed" : "Quit");
                         });

}  // namespace

}  // namespace tutorial_session_test
