/*
 * Plays boss fights frame by frame on a game clock the tests step themselves, and checks the boss
 * records that configure them. A fight runs a 4-second countdown, then its own timer; taps deal
 * damage that fills one health bar after another, and the fight ends through onFinished either at
 * time up or shortly after the last bar. Progress lives in a FinaleBossState that the fixture
 * shares with the fight, so it can be read after the fight is destroyed. The fixture's order is
 * Make, Start, frames until the fight phase, then taps each followed by a frame.
 */
#include "goals/finale/BossFight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/testing/LogCapture.h"
#include "goals/records/FinaleBossData.h"
#include "goals/records/SeasonData.h"
#include "player/StoreTesting.h"
#include "player/records/FinaleBossState.h"
#include "rewards/records/CrateData.h"
#include "support/LoadedReference.h"

namespace boss_fight_test {

namespace {

using Testing::LoadedReference;
using CrateRef = Moorfield::Services::AssetManagement::AssetReferenceCrateData;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Bar n, counted from 1, gets a crate with n rewards, so the number of rewards in a crate tells
// which bar it came from.
std::shared_ptr<FinaleBossData> Boss(const std::vector<double>& healths, float duration = 30) {
    auto boss = std::make_shared<FinaleBossData>();
    boss->name = "TestBoss";
    boss->_duration = duration;
    int32_t rewards = 1;
    for (double health : healths) {
        auto crate = std::make_shared<CrateData>();
        crate->name = "Crate" + std::to_string(rewards);
        // The increment comes after the name is built, so Crate1 holds 1 reward, Crate2 holds 2,
        // and so on.
        crate->_numberOfRewards = rewards++;
        FinaleBossData::RewardBar bar;
        bar._barHealth = health;
        bar._rewardCrateAssetReference = LoadedReference<CrateRef>(crate, "test/" + crate->name);
        boss->_rewardBars.push_back(bar);
    }
    return boss;
}

class BossFightTest : public Testing::GameClockTest {
protected:
    void TearDown() override {
        // The fight was built over the state and the base fixture's triggers, so it goes before
        // either is reset or torn down.
        fight.reset();
        state->Reset();
        GameClockTest::TearDown();
    }

    // The state takes the boss's duration before the fight is built over it. The counters are left
    // alone, so a test that calls this in a loop zeroes them itself.
    void Make(std::shared_ptr<FinaleBossData> boss, double tapPower) {
        state->InitializeBossFight(boss->duration());
        fight = std::make_unique<BossFight>(boss, state, *triggers, tapPower);
        fight->onFightStarted = [this] { ++started; };
        fight->onFinished = [this](const BossFight::Result& result) {
            ++finished;
            last = result;
        };
    }
    // One frame of the game and of the fight.
    void Frame(double seconds) {
        // The clock moves first, and its timers may run onFinished, which can destroy the fight.
        // That is why the pointer is tested after the step and not before it.
        driver.StepFrame(seconds);
        if (fight)
            fight->Update(float(seconds));
    }
    // Steps of one second convert to float exactly, so long waits gather no rounding error.
    void Seconds(int count) {
        for (int i = 0; i < count; ++i)
            Frame(1.0);
    }
    void StartAndFight() {
        fight->Start();
        Seconds(4);
        // A failed ASSERT returns from this helper only; the calling test still runs on.
        ASSERT_EQ(fight->phase(), BossFight::Phase::Fight);
    }

    std::shared_ptr<FinaleBossState> state = std::make_shared<FinaleBossState>();
    std::unique_ptr<BossFight> fight;
    int started = 0;
    int finished = 0;
    // A copy of the result, so it can be read once the fight is gone.
    BossFight::Result last;
};

struct DamageCase {
    const char* label;
    double tapPower;
    int taps;
    // Bars filled so far, which is also the index of the bar being filled. It reaches 3, one past
    // the last index, when all three bars are full.
    int32_t barIndex;
    double progress;
    bool won;
    // One less than the bars filled, but not below 0: filling no bar and filling one both give 0.
    int32_t rewardLevel;
};

// Bars of 10, 20 and 40 damage; a frame follows each tap, then the fight
// runs out its time (or ends on the last bar).
TEST_F(BossFightTest, DamageFillsTheBarsOneAfterTheOtherAndPicksTheRewardLevel) {
    // At 10 a tap, six taps deal 60: the first fills the bar of 10, the next two the bar of 20,
    // and the last three put 30 into the bar of 40, hence 0.75. Damage beyond a bar's health is
    // lost, so one tap of 1000 leaves the second bar at 0.
    const DamageCase cases[] = {
        {"no tap", 1, 0, 0, 0, false, 0},
        {"just below the first bar", 9.5, 1, 0, 0.95, false, 0},
        {"the first bar exactly", 10, 1, 1, 0, false, 0},
        {"first and second bar exactly", 10, 3, 2, 0, false, 1},
        {"three quarters into the last bar", 10, 6, 2, 0.75, false, 1},
        {"one tap worth every bar fills only the first", 1000, 1, 1, 0, false, 0},
        {"every bar", 10, 7, 3, 1, true, 2},
        {"every bar by large taps", 1000, 3, 3, 1, true, 2},
        {"a NaN tap power deals nothing", kNaN, 5, 0, 0, false, 0},
        {"a negative tap power deals nothing", -10, 5, 0, 0, false, 0},
        {"an infinite tap power fills a bar a tap", kInf, 2, 2, 0, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Engine::Testing::LogCapture log;
        started = finished = 0;
        Make(Boss({10, 20, 40}), c.tapPower);
        StartAndFight();
        for (int i = 0; i < c.taps; ++i) {
            fight->Tap();
            // Damage lands in the frame after its tap, so large taps need a frame each to fill a
            // bar each.
            Frame(0.05);
        }
        Frame(0.05);
        Frame(0.05);
        if (!c.won) {
            EXPECT_NEAR(fight->barProgress(), c.progress, 1e-9);
        }
        EXPECT_EQ(state->barIndex(), c.barIndex);
        Seconds(31);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(last.won, c.won);
        EXPECT_EQ(last.barIndex, c.barIndex);
        EXPECT_EQ(last.rewardLevel, c.rewardLevel);
        // Infinite tap power may fill a bar but must not enter the state: infinity less any finite
        // health is still infinity.
        EXPECT_TRUE(std::isfinite(state->damageInflicted()));
        if (c.won) {
            // Seven taps with their frames take 0.35 seconds, so no whole second has been counted
            // when the last bar stops the clock.
            EXPECT_EQ(last.secondsRemaining, 30) << "the seconds left are kept after the last bar";
            EXPECT_EQ(state->secondsRemaining(), 30);
        } else {
            EXPECT_EQ(last.secondsRemaining, 0);
        }
        // Make would build the next fight before destroying this one, leaving two on the same
        // state, so the old one goes first.
        fight.reset();
        state->Reset();
    }
}

TEST_F(BossFightTest, TimeUpEndsTheFightOnceAndTapsBeforeOrAfterItDealNothing) {
    Make(Boss({10, 20}), 5);
    fight->Tap();
    fight->Start();
    fight->Tap();
    Seconds(3);
    // Three taps of 5 have now been made, one before Start and two during the countdown; had they
    // counted, their 15 would have filled the bar of 10.
    fight->Tap();
    EXPECT_EQ(fight->phase(), BossFight::Phase::Countdown);
    EXPECT_FALSE(fight->countdownComplete());
    Seconds(1);
    EXPECT_EQ(state->damageInflicted(), 0) << "no tap before the fight counts";
    EXPECT_TRUE(fight->countdownComplete());
    EXPECT_EQ(started, 1);

    Seconds(29);
    EXPECT_EQ(finished, 0);
    // 31 seconds in all, one more than the duration, so the end need not fall on the exact frame.
    Seconds(2);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(fight->bossFightComplete());
    EXPECT_FALSE(last.won);
    EXPECT_EQ(last.rewardLevel, 0);
    EXPECT_EQ(state->secondsRemaining(), 0);
    fight->Tap();
    Seconds(5);
    EXPECT_EQ(state->damageInflicted(), 0);
    EXPECT_EQ(finished, 1);
}

TEST_F(BossFightTest, TheLastBarStopsTheClockAndTheTimerNeverEndsTheFightASecondTime) {
    Make(Boss({10}), 10);
    StartAndFight();
    Seconds(3);
    fight->Tap();
    Frame(0.05);
    EXPECT_FALSE(fight->bossFightActive());
    EXPECT_EQ(fight->barProgress(), 1);
    EXPECT_EQ(finished, 0) << "the end waits a tenth of a second";
    // Two frames of 0.05 make up the tenth of a second between the last bar and onFinished.
    Frame(0.05);
    Frame(0.05);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(last.won);
    EXPECT_EQ(last.secondsRemaining, 27);
    // Well past the 27 seconds that were left, so a timer still running would have finished the
    // fight again.
    Seconds(60);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(state->secondsRemaining(), 27);
}

TEST_F(BossFightTest, ACountdownPausedTwiceResumesFromTheFirstPauseAndStartsTheFightOnce) {
    Make(Boss({10}), 1);
    fight->Start();
    Frame(1.4);
    fight->PauseCountdownTimer();
    EXPECT_NEAR(fight->countdownSecondsLeft(), 2.6, 1e-6);
    Seconds(2);
    // The second pause comes 2 seconds after the first. Measuring from the clock again would leave
    // 0.6 instead of 2.6.
    fight->PauseCountdownTimer();
    Seconds(100);
    EXPECT_EQ(fight->phase(), BossFight::Phase::Countdown);
    EXPECT_NEAR(fight->countdownSecondsLeft(), 2.6, 1e-6);
    EXPECT_FALSE(fight->countdownComplete());

    fight->ResumeCountdownTimer();
    // A second resume must not arm a second timer, which would start the fight twice.
    fight->ResumeCountdownTimer();
    // 2.5 of the 2.6 seconds pass here, leaving 0.1; the next 0.2 crosses the end.
    Frame(2.5);
    EXPECT_EQ(fight->phase(), BossFight::Phase::Countdown);
    Frame(0.2);
    EXPECT_EQ(fight->phase(), BossFight::Phase::Fight);
    EXPECT_EQ(started, 1);

    fight->PauseCountdownTimer();
    fight->ResumeCountdownTimer();
    Seconds(5);
    EXPECT_EQ(started, 1) << "a pause and resume after the countdown change nothing";
    EXPECT_EQ(fight->phase(), BossFight::Phase::Fight);
}

TEST_F(BossFightTest, APausedFightKeepsItsSecondsAndTapsAndAResumeFinishesThem) {
    Make(Boss({10, 20}), 4);
    StartAndFight();
    Seconds(5);
    ASSERT_EQ(state->secondsRemaining(), 25);
    fight->PauseBossTimer();
    // 4 damage stays below the bar of 10, so the tap can be seen in the state without filling
    // anything.
    fight->Tap();
    Seconds(100);
    EXPECT_EQ(state->secondsRemaining(), 25);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(state->damageInflicted(), 4) << "taps still count while the fight is paused";
    fight->ResumeBossTimer();
    // If the second resume added another timer, two seconds would go by per second and the
    // remaining 25 would be spent after 13, failing the check at 24.
    fight->ResumeBossTimer();
    Seconds(24);
    EXPECT_EQ(finished, 0);
    Seconds(2);
    EXPECT_EQ(finished, 1);
}

TEST_F(BossFightTest, BarsAndDurationsTheDataCannotFightWithEndTheFightByTimeUp) {
    // With one of these as its health a bar can never be filled, even by a tap of 1e300, and its
    // progress reads 0 instead of a NaN or infinite quotient. The sound bar behind it is not
    // reached.
    for (double health : {kNaN, kInf, -5.0, 0.0}) {
        SCOPED_TRACE(health);
        Engine::Testing::LogCapture log;
        finished = 0;
        Make(Boss({health, 10}), 1e300);
        StartAndFight();
        fight->Tap();
        Frame(0.05);
        EXPECT_EQ(state->barIndex(), 0);
        EXPECT_EQ(fight->barProgress(), 0);
        Seconds(31);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(last.rewardLevel, 0);
        fight.reset();
        state->Reset();
    }
}

TEST_F(BossFightTest, AFinishedHandlerMayDestroyTheFight) {
    Make(Boss({10}), 10);
    fight->onFinished = [this](const BossFight::Result& result) {
        // The copy comes before the reset because destroying the fight can take both the result
        // and this closure with it. Nothing may follow the reset here.
        last = result;
        fight.reset();
    };
    StartAndFight();
    fight->Tap();
    Frame(0.05);
    Frame(0.1);
    EXPECT_EQ(fight, nullptr);
    EXPECT_TRUE(last.won);
}

TEST_F(BossFightTest, AFightDestroyedMidwayKeepsItsSecondsAndItsTimerCallsNothing) {
    Make(Boss({10}), 1);
    StartAndFight();
    Seconds(5);
    fight.reset();
    Seconds(60);
    EXPECT_EQ(finished, 0);
    // 30 less the 5 seconds fought; the 60 seconds after the fight is destroyed take nothing more.
    EXPECT_EQ(state->secondsRemaining(), 25);
    EXPECT_TRUE(state->IsSecondsRemaining()) << "a restart finds the fight that was left";
}

TEST(FinaleBossDataTest, TheRewardLevelIsTheLastBarFilledHeldToTheBars) {
    const auto boss = Boss({10, 20, 40});
    // The level is barIndex - 1 held to 0 through 2. INT32_MIN has to be held before the
    // subtraction, which would overflow.
    const std::pair<int32_t, int32_t> cases[] = {{INT32_MIN, 0}, {-1, 0}, {0, 0}, {1, 0},
                                                 {2, 1},         {3, 2},  {4, 2}, {INT32_MAX, 2}};
    for (const auto& [barIndex, level] : cases) {
        EXPECT_EQ(boss->RewardLevel(barIndex), level) << barIndex;
        EXPECT_EQ(boss->RewardCrate(barIndex)->numberOfRewards(), level + 1) << barIndex;
    }
    const auto none = Boss({});
    // Without bars there is no valid index, so the level is -1 and the crate is null; callers have
    // to allow for both.
    EXPECT_EQ(none->RewardLevel(0), -1);
    EXPECT_EQ(none->RewardCrate(3), nullptr);
}

TEST(FinaleBossDataTest, DurationsAreHeldToWhatAFightCanUse) {
    Engine::Testing::LogCapture log;
    // NaN fails every ordered comparison, so a plain minimum and maximum could let it through; it
    // must come out as 0. Zero itself is kept.
    const std::pair<float, float> cases[] = {
        {30, 30},
        {0, 0},
        {-1, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), FinaleBossData::MAX_DURATION},
        {1e9f, FinaleBossData::MAX_DURATION}};
    for (const auto& [raw, held] : cases)
        EXPECT_EQ(Boss({10}, raw)->duration(), held) << raw;
}

TEST(BossFightWhiteoutTest, TheWhiteStartsBeforeTheEndAndIsFullAfterTheClosingDelay) {
    // A 30-second fight whose white starts 5 seconds before its end and ends
    // 3 seconds after it.
    const std::pair<double, double> cases[] = {{0, 0},  {24.9, 0}, {25, 0},   {29, 0.25},
                                               {33, 1}, {100, 1},  {kNaN, 0}, {kInf, 0}};
    for (const auto& [time, alpha] : cases)
        EXPECT_NEAR(BossFight::WhiteoutAlpha(time, 30, 5, 3), alpha, 1e-9) << time;
    // With both lengths zero the ramp has no width to divide by, so the white switches from 0 to 1
    // around the end.
    EXPECT_EQ(BossFight::WhiteoutAlpha(31, 30, 0, 0), 1.0);
    EXPECT_EQ(BossFight::WhiteoutAlpha(29, 30, 0, 0), 0.0);
}

// A file that can't be read gives an empty string, which the boss test asserts against before
// parsing.
std::string ShippedData(const std::string& path) {
    auto bytes = Engine::Files::ReadAll(std::string(MOORFIELD_FIXTURES_DIR) +
                                        "/../../content/bundles/data/Assets/AssetBundles/Data/" + path);
    return bytes ? *bytes : std::string();
}

TEST(FinaleBossDataTest, TheShippedBossesReadTheirCharacterDurationAndRisingBars) {
    // Records are built below from type names, so the types are registered first.
    RegisterSeasonDataTypes();
    for (const char* path : {"Bosses/MayorPell.asset", "Bosses/SmithAnvar.asset"}) {
        SCOPED_TRACE(path);
        const std::string text = ShippedData(path);
        ASSERT_FALSE(text.empty());
        auto record = Engine::Fields::FromJson("FinaleBossData", Engine::ParseJson(text));
        auto* boss = dynamic_cast<FinaleBossData*>(record.get());
        ASSERT_NE(boss, nullptr);
        EXPECT_FALSE(boss->_bossCharacterDataAssetReference.path().empty());
        EXPECT_GT(boss->duration(), 0);
        // With fewer than two bars the comparison of neighbours below would pass without comparing
        // anything.
        ASSERT_GE(boss->barCount(), 2);
        for (int32_t i = 0; i < boss->barCount(); ++i) {
            EXPECT_TRUE(std::isfinite(boss->bar(i)->barHealth()));
            EXPECT_FALSE(boss->bar(i)->_rewardCrateAssetReference.path().empty());
            if (i > 0) {
                EXPECT_GT(boss->bar(i)->barHealth(), boss->bar(i - 1)->barHealth());
            }
        }
    }
    auto season =
        Engine::Fields::FromJson("SeasonData", Engine::ParseJson(ShippedData("Seasons/FoundingDays.asset")));
    auto* founding = dynamic_cast<SeasonData*>(season.get());
    ASSERT_NE(founding, nullptr);
    // The season names its boss by full asset path, while ShippedData takes paths relative to the
    // Data folder; this is the first boss of the loop above.
    EXPECT_EQ(founding->_finaleBossDataAssetReference.path(),
              "Assets/AssetBundles/Data/Bosses/MayorPell.asset");
}

}  // namespace

}  // namespace boss_fight_test
