// The finale's dialogs as they ship: the fight driven by taps on its stage
// through to the prize panel's claim, and the end-season question.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "goals/finale/EndSeasonDialog.h"
#include "goals/finale/FinaleBongoBattleDialog.h"
#include "goals/records/FinaleBossData.h"
#include "player/StoreTesting.h"
#include "player/TimerServiceTriggers.h"
#include "player/records/FinaleBossState.h"
#include "rewards/records/CrateData.h"
#include "support/LoadedReference.h"
#include "tests/ui/ScreenTesting.h"

namespace finale_dialogs_test {

namespace {

using Testing::LoadedReference;

// Returns only the "root" part of the shipped asset, written out again as JSON. A file that cannot
// be read gives an empty string instead of a failure here, so callers check the opened dialog for
// null.
std::string ShippedDialog(const std::string& name) {
    auto bytes = Engine::Files::ReadAll(std::string(MOORFIELD_FIXTURES_DIR) +
                                        "/../../content/bundles/prefabs/Prefabs/Dialogs/" + name + ".asset");
    return bytes ? Engine::WriteJson(Engine::ParseJson(*bytes)["root"], Engine::JsonStyle::Indented)
                 : std::string();
}

// Depth first: a child is compared before its own subtree, and the first match in child order
// wins. The starting node itself is not compared and must not be null. A name that several nodes
// may carry, such as "Label", is therefore looked up from a nearer parent like ClaimButton.
Engine::Node* Find(Engine::Node* node, const std::string& name) {
    for (Engine::Node* child : node->children()) {
        if (child->name() == name)
            return child;
        if (Engine::Node* found = Find(child, name))
            return found;
    }
    return nullptr;
}

// A null node or one without a RichText reads as the empty string, so a node missing from the
// prefab fails the text comparison instead of crashing the test.
std::string Label(Engine::Node* node) {
    const auto* text = node ? node->GetComponent<Engine::RichText>() : nullptr;
    return text ? text->text() : std::string();
}

// Both bars have 8 health, and the fixture hands 4 to Setup, so two taps fill a bar (2 x 4 = 8)
// and four taps win the fight.
std::shared_ptr<FinaleBossData> TwoBarBoss() {
    auto boss = std::make_shared<FinaleBossData>();
    boss->_duration = 30;
    // The two crates differ in their number of rewards, so a label reading 2 or 3 tells which
    // bar's crate the dialog is showing.
    for (int32_t rewards : {2, 3}) {
        auto crate = std::make_shared<CrateData>();
        crate->_numberOfRewards = rewards;
        FinaleBossData::RewardBar bar;
        bar._barHealth = 8;
        bar._rewardCrateAssetReference =
            LoadedReference<Moorfield::Services::AssetManagement::AssetReferenceCrateData>(crate);
        boss->_rewardBars.push_back(bar);
    }
    return boss;
}

// Opens the shipped dialog over a real clock and fight state, with the end of the fight recorded.
// `dialog` stays null when it could not be opened, so each test asserts it before going on.
struct FightScene {
    ScreenTest::Scene scene;
    TimerService* clock = nullptr;
    std::unique_ptr<TimerServiceTriggers> triggers;
    UILocalizationSettings texts;
    std::shared_ptr<FinaleBossState> state = std::make_shared<FinaleBossState>();
    FinaleBongoBattleDialog* dialog = nullptr;
    // Counts the reports instead of noting that one came, so a claim reported twice is caught;
    // `result` keeps the latest.
    int ended = 0;
    BossFight::Result result;

    // `withScene`: the boss names a story scene, which the dialog plays through
    // FinaleBongoBattleDialog::game().playScene.
    explicit FightScene(bool withScene = false) {
        // Fixes the time zone so that the clock does not depend on the machine running the test;
        // tzset makes the C library take up the changed variable.
        setenv("TZ", "UTC", 1);
        tzset();
        FinaleBongoBattleDialog::RegisterType();
        clock = Engine::Node::Create("Clock")->AddComponent<TimerService>();
        clock->Initialize();
        // The triggers are built on a reference to the clock, so the clock has to exist and be
        // initialized first.
        triggers = std::make_unique<TimerServiceTriggers>(*clock);
        UILocalizationSettings::RegisterTypes();
        // The strings the tests expect come from here and not from the shipped texts, so a change
        // of wording in the content does not break them.
        Engine::Fields::Overwrite(texts,
                                  Engine::Json{{"_bossFightDialogWin", {{"_text", "YOU WIN!"}}},
                                               {"_bossFightDialogTimeUp", {{"_text", "TIME'S UP!"}}},
                                               {"_bossFightDialogFight", {{"_text", "FIGHT!"}}},
                                               {"_bossFinaleWinDialogContent", {{"_text", "{0} is beaten!"}}},
                                               {"_claim", {{"_text", "CLAIM"}}}});
        scene.AddDialog("FinaleBongoBattleDialog", ShippedDialog("FinaleBongoBattleDialog"));
        dialog = scene.Open<FinaleBongoBattleDialog>("FinaleBongoBattleDialog", true, true);
        // A dialog that does not open turns the captured log entries into test failures, which
        // gives the reason next to the bare null check in the test. The early return still leaves
        // a complete object, so the destructor runs as usual.
        if (dialog == nullptr) {
            for (const auto& entry : scene.log.entries())
                ADD_FAILURE() << entry.message;
            return;
        }
        const auto boss = TwoBarBoss();
        if (withScene)
            boss->_plotPointDataAssetReference =
                Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData(
                    "Assets/AssetBundles/Data/Story/Bosses/Boss.asset");
        // The state gets the boss's 30 seconds and the end handler is in place before Setup, which
        // receives both the boss and this state and may already start the boss's scene.
        state->InitializeBossFight(boss->duration());
        dialog->onFightEnded = [this](const BossFight::Result& r) {
            ++ended;
            result = r;
        };
        dialog->Setup(boss, state, *triggers, 4, &texts);
    }
    // The hooks in game() are static and outlive the fixture, while a playScene set by a test
    // captures that test's locals by reference. Emptying them keeps a later test from calling into
    // a finished one.
    ~FightScene() {
        FinaleBongoBattleDialog::game() = {};
        state->Reset();
        triggers.reset();
        ResetQueue::RunResetSteps();
    }
    // Advances in frames of a quarter second, so Seconds(0.5) steps two frames, at t = 0 and 0.25.
    // A length between two multiples rounds up: 0.3 also takes two. The small slack keeps rounding
    // in the argument from adding a frame.
    void Seconds(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.25)
            scene.driver.StepFrame(0.25);
    }
    Engine::Node* Node(const std::string& name) { return Find(dialog->node(), name); }
};

TEST(FinaleDialogsTest, TheFightIsWonByTapsOnTheStageAndClaimedFromThePrizePanel) {
    FightScene s;
    ASSERT_NE(s.dialog, nullptr);
    Engine::Node* tapArea = s.Node("TapArea");
    ASSERT_NE(tapArea, nullptr);
    s.Seconds(1);
    EXPECT_EQ(Label(s.Node("Countdown")), "3");
    // This tap falls within the countdown. Its effect is checked after the countdown and before
    // the next tap, so any damage found there could only come from it.
    s.scene.input.Tap(tapArea);
    // The countdown has about 3 of its 4 seconds left after the first one, so 3.5 more lead into
    // the fight.
    s.Seconds(3.5);
    ASSERT_EQ(s.dialog->fight()->phase(), BossFight::Phase::Fight);
    EXPECT_EQ(s.state->damageInflicted(), 0) << "taps in the countdown deal nothing";
    EXPECT_EQ(Label(s.Node("Prize")), "2");

    // Two taps of 4 fill the first bar of 8: the index goes from 0 to 1 and the prize label from
    // the first crate's 2 rewards to the second's 3.
    s.scene.input.Tap(tapArea);
    s.scene.input.Tap(tapArea);
    s.Seconds(0.5);
    EXPECT_EQ(s.state->barIndex(), 1);
    EXPECT_EQ(Label(s.Node("Prize")), "3") << "the prize rises with the bar";
    s.scene.input.BackKey();
    s.Seconds(0.5);
    EXPECT_FALSE(s.dialog->isClosed()) << "the back key cannot leave the fight";
    s.scene.input.Tap(tapArea);
    s.scene.input.Tap(tapArea);
    s.Seconds(0.5);
    EXPECT_TRUE(s.dialog->fight()->bossFightComplete());
    EXPECT_EQ(Label(s.Node("FightDone")), "YOU WIN!");
    Engine::Node* panel = s.Node("WinPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeInHierarchy()) << "the closing text shows first";

    s.Seconds(2.5);
    ASSERT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(Label(s.Node("WinRewardCount")), "x3") << "the last bar filled is the prize";
    EXPECT_EQ(Label(Find(s.Node("ClaimButton"), "Label")), "CLAIM");
    // Winning alone does not report the fight's end; the handler is called once the prize has been
    // claimed.
    EXPECT_EQ(s.ended, 0);
    s.scene.input.Tap(s.Node("ClaimButton"));
    s.Seconds(0.5);
    EXPECT_EQ(s.ended, 1);
    EXPECT_TRUE(s.result.won);
    // The bar index counts filled bars, here 2, while the reward level is the position of the
    // crate won: the last filled bar, at 1.
    EXPECT_EQ(s.result.barIndex, 2);
    EXPECT_EQ(s.result.rewardLevel, 1);
    EXPECT_GT(s.state->secondsRemaining(), 20) << "the seconds left are kept";
}

TEST(FinaleDialogsTest, TimeUpShowsItsClosingTextAndThePrizeOfTheFirstBar) {
    FightScene s;
    ASSERT_NE(s.dialog, nullptr);
    // Covers the 4 seconds of countdown and the 30 of the fight, with 2 to spare.
    s.Seconds(36);
    ASSERT_TRUE(s.dialog->fight()->bossFightComplete());
    EXPECT_EQ(Label(s.Node("FightDone")), "TIME'S UP!");
    s.Seconds(2.5);
    // No bar was filled, yet the prize is the first bar's crate with its 2 rewards, so a lost
    // fight still pays out.
    EXPECT_EQ(Label(s.Node("WinRewardCount")), "x2");
    // The first claim may destroy the dialog. The Ref then reads null, so the second claim is made
    // only on a dialog that still exists, and it must not report the end again.
    const Engine::Ref<FinaleBongoBattleDialog> alive(s.dialog);
    s.dialog->OnClaimButtonPressed();
    if (alive.Get() != nullptr)
        alive.Get()->OnClaimButtonPressed();
    s.Seconds(0.5);
    EXPECT_EQ(s.ended, 1);
    EXPECT_FALSE(s.result.won);
    EXPECT_EQ(s.result.rewardLevel, 0);
}

// The boss's story scene plays over the fight from its start; its steps
// pause and resume the countdown (here the test does what they do), and the
// closing text and the prize wait for the scene's end.
TEST(FinaleDialogsTest, TheBossSceneHoldsTheCountdownAndTheClosingWaitsForItsEnd) {
    std::function<void()> sceneEnded;
    std::string played;
    // Has to be set before the fixture is built, because its constructor calls Setup, which asks
    // for the scene. The locals captured here are declared ahead of the fixture and so outlive it.
    FinaleBongoBattleDialog::game().playScene =
        [&](const Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData& scene,
            std::function<void()> done) {
            played = scene.path();
            sceneEnded = std::move(done);
            // True tells the dialog that the scene is playing and that `done` will be called; from
            // then on the closing text waits for that call.
            return true;
        };
    FightScene s(true);
    ASSERT_NE(s.dialog, nullptr);
    EXPECT_EQ(played, "Assets/AssetBundles/Data/Story/Bosses/Boss.asset");
    ASSERT_TRUE(sceneEnded);
    EXPECT_TRUE(s.dialog->scenePlaying());
    BossFight* fight = s.dialog->fight();
    s.Seconds(1);
    fight->PauseCountdownTimer();
    // Twice the 3 seconds left on the countdown, so it would have run out long ago if the pause
    // did not hold.
    s.Seconds(6);
    EXPECT_EQ(fight->phase(), BossFight::Phase::Countdown) << "a paused countdown does not run out";
    EXPECT_NEAR(fight->countdownSecondsLeft(), 3, 0.01);
    EXPECT_EQ(Label(s.Node("Countdown")), "3");
    fight->ResumeCountdownTimer();
    // 2 of the 3 kept seconds pass, so the countdown still runs; the next 1.5 bring it to 3.5 and
    // into the fight.
    s.Seconds(2);
    EXPECT_EQ(fight->phase(), BossFight::Phase::Countdown);
    s.Seconds(1.5);
    ASSERT_EQ(fight->phase(), BossFight::Phase::Fight) << "the kept seconds run on after the resume";

    s.Seconds(31);
    ASSERT_TRUE(fight->bossFightComplete()) << "time is up";
    // Longer than the 2.5 seconds after which the prize panel appears otherwise, so what holds it
    // back is the scene and not the delay.
    s.Seconds(5);
    EXPECT_FALSE(s.Node("FightDone")->activeInHierarchy()) << "the closing text waits for the scene";
    EXPECT_FALSE(s.Node("WinPanel")->activeInHierarchy());
    sceneEnded();
    EXPECT_FALSE(s.dialog->scenePlaying());
    s.Seconds(0.25);
    EXPECT_TRUE(s.Node("FightDone")->activeInHierarchy());
    EXPECT_EQ(Label(s.Node("FightDone")), "TIME'S UP!");
    s.Seconds(2.5);
    EXPECT_TRUE(s.Node("WinPanel")->activeInHierarchy());
    sceneEnded();  // a second end changes nothing
    s.scene.input.Tap(s.Node("ClaimButton"));
    s.Seconds(0.5);
    EXPECT_EQ(s.ended, 1);
}

// A scene the game cannot play (the story off, the scene missing) leaves
// the fight as it is without one; so does a boss without a scene, whose
// fight asks for none.
TEST(FinaleDialogsTest, AFightWhoseSceneDoesNotPlayRunsAsWithoutOne) {
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "a scene that does not play" : "no scene");
        int asked = 0;
        FinaleBongoBattleDialog::game().playScene =
            [&](const Moorfield::Services::AssetManagement::AssetReferencePlotPointSequenceData&,
                std::function<void()>) {
                ++asked;
                // With false the callback is dropped and no end will ever come, so a dialog that
                // waited for one would never show its closing text.
                return false;
            };
        FightScene s(named);
        ASSERT_NE(s.dialog, nullptr);
        // The hook is asked once for a named scene and not at all for a boss without one.
        EXPECT_EQ(asked, named ? 1 : 0);
        EXPECT_FALSE(s.dialog->scenePlaying());
        s.Seconds(4.5);
        ASSERT_EQ(s.dialog->fight()->phase(), BossFight::Phase::Fight);
        s.Seconds(31);
        ASSERT_TRUE(s.dialog->fight()->bossFightComplete());
        s.Seconds(0.25);
        EXPECT_EQ(Label(s.Node("FightDone")), "TIME'S UP!");
        s.Seconds(2.5);
        EXPECT_TRUE(s.Node("WinPanel")->activeInHierarchy());
    }
}

// Opens the shipped question for one season index and counts in `ends` how often its yes callback
// runs. As in the fight's fixture, `dialog` is null when it did not open.
struct EndSeasonScene {
    ScreenTest::Scene scene;
    UILocalizationSettings texts;
    EndSeasonDialog* dialog = nullptr;
    int ends = 0;

    explicit EndSeasonScene(int32_t seasonIndex) {
        EndSeasonDialog::RegisterType();
        UILocalizationSettings::RegisterTypes();
        Engine::Fields::Overwrite(texts,
                                  Engine::Json{{"_endSeasonDialogTitle", {{"_text", "END SEASON {0}?"}}},
                                               {"_endSeasonDialogYesButton", {{"_text", "FIGHT!"}}},
                                               {"_endSeasonDialogNoButton", {{"_text", "NOT YET"}}}});
        scene.AddDialog("EndSeasonDialog", ShippedDialog("EndSeasonDialog"));
        dialog = scene.Open<EndSeasonDialog>("EndSeasonDialog");
        if (dialog != nullptr)
            dialog->Setup(seasonIndex, &texts, nullptr, [this] { ++ends; });
        scene.driver.Step();
    }
};

TEST(FinaleDialogsTest, TheEndSeasonQuestionNamesTheSeasonAndEndsItOnceOnYes) {
    // The title shows the index plus one, with negative indexes treated as 0: -3 gives season 1.
    // The largest index gives 2147483648, which does not fit in 32 signed bits, so the addition
    // needs a wider type.
    const std::pair<int32_t, std::string> titles[] = {{0, "END SEASON 1?"},
                                                      {4, "END SEASON 5?"},
                                                      {-3, "END SEASON 1?"},
                                                      {INT32_MAX, "END SEASON 2147483648?"}};
    for (const auto& [index, title] : titles) {
        EndSeasonScene s(index);
        ASSERT_NE(s.dialog, nullptr);
        EXPECT_EQ(Label(Find(s.dialog->node(), "Title")), title);
    }
    EndSeasonScene s(0);
    ASSERT_NE(s.dialog, nullptr);
    ASSERT_NE(Find(s.dialog->node(), "YesButton"), nullptr);
    // The first yes may already destroy the dialog, so the second press goes through the Ref.
    // Either outcome is accepted afterwards, gone or closed, as long as the season ended once.
    const Engine::Ref<EndSeasonDialog> alive(s.dialog);
    s.dialog->HandleOKButtonPressed();
    if (alive.Get() != nullptr)
        alive.Get()->HandleOKButtonPressed();
    s.scene.driver.Step();
    EXPECT_EQ(s.ends, 1);
    EXPECT_TRUE(alive.Get() == nullptr || alive.Get()->isClosed());
}

TEST(FinaleDialogsTest, NoAndTheBackKeyCloseTheQuestionWithoutEndingTheSeason) {
    for (bool back : {false, true}) {
        EndSeasonScene s(0);
        ASSERT_NE(s.dialog, nullptr);
        const Engine::Ref<EndSeasonDialog> alive(s.dialog);
        if (back)
            s.scene.input.BackKey();
        else
            s.scene.input.Tap(Find(s.dialog->node(), "NoButton"));
        // Gives the closing a few frames to finish. After that the dialog may be gone, so it is
        // reached through `alive` and no longer through s.dialog.
        for (int i = 0; i < 5; ++i)
            s.scene.driver.Step();
        EXPECT_TRUE(alive.Get() == nullptr || alive.Get()->isClosed()) << back;
        EXPECT_EQ(s.ends, 0);
    }
}

}  // namespace

}  // namespace finale_dialogs_test
