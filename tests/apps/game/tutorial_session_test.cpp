// The first start's tutorial played on the real program (off screen, on the
// virtual clock, with a fixed seed): after the terms, the intro and the
// starting character, the first season's intro scene dims the map and points
// at the Bakery's BUILD!, its collect, its level-up and its automation offer
// in turn. Each step is played by tapping what the tutorial lifts above its
// dim ("tap-tutorial"), so a step that lifts the wrong control, or none, stops
// the script. A second session quits in the middle of the tutorial: nothing of
// it was saved, and the next start plays it again from its first step. With
// MOORFIELD_SESSION_SHOTS=DIR the steps' screenshots are kept there.

#include <gtest/gtest.h>

#include <filesystem>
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
// The terms, the intro, the starting character's unlock and its reveal story, on the very first start.
const std::string kBeforeTheTutorial = std::string("wait 1.5\ntap-node Accept\n") + kIntroClips +
                                       "tap-node Unlock\nwait 2\ntap-node Continue\nwait 0.5\n" +
                                       ProgramScreens::kStartingCharacterStory;
// A first start again: the terms were accepted and the character unlocked
// before the tutorial began (and saved); the intro plays again.
const std::string kBeforeTheTutorialAgain = std::string("wait 1.5\n") + kIntroClips;

// The tutorial's steps up to the collect: BUILD! (and the new business's
// presentation), then the collect once the first cycle has run.
template <class Shot>
std::string BuildAndCollect(Shot&& shot) {
    return "wait 2.5\n" + shot("1-build") + "tap-tutorial\nwait 0.5\ntap-node Continue\nwait 6\n" +
           shot("2-collect") + "tap-tutorial\nwait 2.5\n";
}

// The rest: the level-up, then the automation offer, which opens its dialog.
template <class Shot>
std::string LevelAndAutomate(Shot&& shot) {
    return shot("3-level") + "tap-tutorial\nwait 2.5\n" + shot("4-automate") + "tap-tutorial\nwait 1.5\n" +
           shot("5-offer");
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

TEST(TutorialSession, AGameLeftInTheTutorialPlaysItAgainFromItsFirstStep) {
    Testing::TempFolder folder;
    const std::string dir = folder.path;
    const auto noShot = [](const std::string&) { return std::string(); };
    int status = 0;
    // Left after the build and the collect, before the level-up.
    const std::string first = ProgramScreens::RunProgramScript(
        dir, "left", kBeforeTheTutorial + BuildAndCollect(noShot) + "quit\n", status);
    ASSERT_EQ(status, 0) << first;
    ExpectEveryStepFoundItsControl(first);
    EXPECT_EQ(first.find("the first start is over"), std::string::npos) << first;
    // Saving was blocked while the tutorial played: the Bakery bought in it
    // is not in the save, and the start is still the first.
    const Engine::Json left = Progress(dir);
    if (left.is_object()) {
        EXPECT_EQ(left.value("isFirstStart", true), true);
        const Engine::Json* bakery = SavedBusiness(left, "Bakery");
        EXPECT_TRUE(bakery == nullptr || !bakery->value("isBuilt", false)) << left.dump();
    }

    // The next start is a first start again: the tutorial from BUILD! on.
    const std::string again = ProgramScreens::RunProgramScript(
        dir, "again",
        kBeforeTheTutorialAgain + BuildAndCollect(noShot) + LevelAndAutomate(noShot) + "hud\nquit\n", status,
        1900000600);
    ASSERT_EQ(status, 0) << again;
    ExpectEveryStepFoundItsControl(again);
    EXPECT_EQ(Count(again, "[Story] playing Assets/AssetBundles/Data/Story/FirstStart.asset"), 1u) << again;
    EXPECT_NE(again.find("[GameController] the first start is over"), std::string::npos) << again;
    const Engine::Json progress = Progress(dir);
    ASSERT_TRUE(progress.is_object()) << again;
    EXPECT_EQ(progress.value("isFirstStart", true), false);
    const Engine::Json* bakery = SavedBusiness(progress, "Bakery");
    ASSERT_NE(bakery, nullptr) << progress.dump();
    EXPECT_EQ(bakery->value("level", 0), 2);
}

}  // namespace

}  // namespace tutorial_session_test
