/*
 * Drives SeasonTutorials with callbacks that turn its two waits, for free screens and for the end
 * of a scene, into functions the test calls itself. A run checks its conditions, waits for the
 * screens, hands over the costume if it is due and plays the scene; the end of the scene marks the
 * kind as seen and completes the run. When a condition fails, the completion comes inside TryRun
 * and no wait begins. The tests judge a run by the fixture's log, its seen map and the number of
 * completions.
 */
#include "goals/season/SeasonTutorials.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/records/CostumeData.h"
#include "story/records/PlotPointData.h"

namespace season_tutorials_test {

namespace {

using Kind = SeasonTutorials::Kind;

struct Fixture {
    // The 2 equals the fixture's season, so the season condition just holds by default; with
    // season 1 it fails.
    SeasonTutorials::Settings costumes{2, true, nullptr, nullptr};
    SeasonTutorials::Settings collectors{2, true, nullptr, nullptr};
    int32_t season = 2;
    std::map<Kind, bool> seen;
    std::shared_ptr<CostumeData> costume = std::make_shared<CostumeData>();
    std::shared_ptr<PlotPointSequenceData> costumeScene = std::make_shared<PlotPointSequenceData>();
    std::shared_ptr<PlotPointSequenceData> collectorsScene = std::make_shared<PlotPointSequenceData>();
    std::vector<std::string> said;
    // Empty until the tutorial hands a callback over, and calling an empty std::function throws,
    // hence the checks before use. They are not cleared after a call, so a test can fire the same
    // one twice.
    std::function<void()> ready, sceneDone;
    bool owned = false;
    bool withCore = true;
    std::unique_ptr<SeasonTutorials> tutorials;

    Fixture() {
        SeasonTutorials::Collaborators c;
        costumes.costume = costume;
        costumes.scene = costumeScene;
        collectors.scene = collectorsScene;
        // Reads the members at call time, so changes made after construction count. Every kind but
        // Costume, CollectorsUnlock included, gets the collectors' settings.
        c.settings = [this](Kind kind) -> std::optional<SeasonTutorials::Settings> {
            if (!withCore)
                return std::nullopt;
            return kind == Kind::Costume ? costumes : collectors;
        };
        c.seasonNumber = [this]() -> std::optional<int32_t> { return season; };
        // Looking up a kind that was never marked inserts it as false, which reads as not seen.
        c.seen = [this](Kind kind) { return seen[kind]; };
        c.markSeen = [this](Kind kind) { seen[kind] = true; };
        c.ownsCostume = [this](const CostumeData&) { return owned; };
        // Only logs the gift; owned stays as the test set it.
        c.grantCostume = [this](const std::shared_ptr<CostumeData>&) { said.push_back("costume given"); };
        c.whenReady = [this](std::function<void()> start) { ready = std::move(start); };
        c.playScene = [this](const std::shared_ptr<PlotPointSequenceData>& scene,
                             std::function<void()> done) {
            // Scenes are told apart by pointer, so each tutorial needs a scene object of its own.
            said.push_back(scene == costumeScene      ? "costume scene"
                           : scene == collectorsScene ? "collectors scene"
                                                      : "other scene");
            sceneDone = std::move(done);
        };
        tutorials = std::make_unique<SeasonTutorials>(std::move(c));
    }
};

TEST(SeasonTutorials, ARunWaitsForTheScreensGivesTheCostumePlaysItsSceneAndCompletesOnceMarkedSeen) {
    Fixture f;
    int completed = 0;
    f.tutorials->TryRun(Kind::Costume, [&completed] { ++completed; });
    EXPECT_TRUE(f.said.empty()) << "nothing before the screens are free";
    ASSERT_TRUE(f.ready);
    f.ready();
    EXPECT_EQ(f.said, (std::vector<std::string>{"costume given", "costume scene"}));
    EXPECT_EQ(completed, 0);
    ASSERT_TRUE(f.sceneDone);
    f.sceneDone();
    // A scene that reports its end twice must not complete the run twice: the count stays at 1.
    f.sceneDone();
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(f.seen[Kind::Costume]);

    // Seen: the completion comes at once, nothing plays.
    f.said.clear();
    f.tutorials->TryRun(Kind::Costume, [&completed] { ++completed; });
    // The count goes from 1 to 2 within TryRun itself, with no callback fired by the test.
    EXPECT_EQ(completed, 2);
    EXPECT_TRUE(f.said.empty());
}

// Each condition that does not hold, the missing configuration included,
// completes at once without a scene.
TEST(SeasonTutorials, WhenItsConditionsDoNotHoldTheCompletionComesAtOnce) {
    struct Case {
        const char* name;
        Kind kind;
        std::function<void(Fixture&)> change;
    };
    const Case cases[] = {
        {"an earlier season", Kind::Costume, [](Fixture& f) { f.season = 1; }},
        {"costumes switched off", Kind::Costume, [](Fixture& f) { f.costumes.enabled = false; }},
        {"no tutorial costume", Kind::Costume, [](Fixture& f) { f.costumes.costume = nullptr; }},
        {"no core configuration", Kind::Costume, [](Fixture& f) { f.withCore = false; }},
        {"collectors switched off", Kind::Collectors, [](Fixture& f) { f.collectors.enabled = false; }},
        {"collectors seen", Kind::Collectors, [](Fixture& f) { f.seen[Kind::Collectors] = true; }},
        {"the unlock without a core configuration", Kind::CollectorsUnlock,
         [](Fixture& f) { f.withCore = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so the one change is the only condition that fails.
        Fixture f;
        c.change(f);
        int completed = 0;
        f.tutorials->TryRun(c.kind, [&completed] { ++completed; });
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(f.ready) << "no wait for the screens";
        EXPECT_TRUE(f.said.empty());
    }
}

TEST(SeasonTutorials, AnOwnedCostumeIsNotGivenAgainAndTheCollectorsTutorialPlaysItsOwnScene) {
    Fixture f;
    f.owned = true;
    // A null completion is accepted; the collectors run below reaches its end with one too.
    f.tutorials->TryRun(Kind::Costume, nullptr);
    f.ready();
    EXPECT_EQ(f.said, (std::vector<std::string>{"costume scene"}));
    f.said.clear();
    // The costume scene is still open here. This run replaces both ready and sceneDone, so the
    // sceneDone call below ends the collectors' scene alone.
    f.tutorials->TryRun(Kind::Collectors, nullptr);
    f.ready();
    EXPECT_EQ(f.said, (std::vector<std::string>{"collectors scene"}));
    f.sceneDone();
    EXPECT_TRUE(f.seen[Kind::Collectors]);
    EXPECT_FALSE(f.seen[Kind::Costume]) << "the costume scene never ended";
}

}  // namespace

}  // namespace season_tutorials_test
