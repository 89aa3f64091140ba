/*
 * Checks that a map timer turns a repeater's start time into one scheduled completion, and that
 * its texts and ring follow the repeater's level. The tests give the player a repeater, place its
 * start relative to Now(), hand its data to the timer and step the frames. The timer receives the
 * data, not the owned repeater, so ownership has to be set up before Setup. Each frame lasts one
 * second, so step counts read as seconds.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/records/UpgradePerkType.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "map/RepeaterTimer.h"
#include "tests/economy/RepeaterFixture.h"

namespace repeater_timer_test {

namespace {

// A repeater of 60 s on the fixture's one-second frames.
class MapRepeaterTimerTest : public Testing::RepeaterFixture {
protected:
    void SetUp() override {
        RepeaterFixture::SetUp();
        data_ = MakeData(60, {1.0f});
        timer = Engine::Node::Create("Timer")->AddComponent<RepeaterTimer>();
        // Subscribed before any Setup, because a cooldown already over completes inside that call.
        // The subscription is kept in a member so that it lasts for the whole test.
        completion = timer->onTimerComplete.Subscribe([this] { ++completions; });
    }

    std::shared_ptr<RepeaterData> data_;
    RepeaterTimer* timer = nullptr;
    Engine::Subscription completion;
    int completions = 0;
};

TEST_F(MapRepeaterTimerTest, ACooldownThatEndsLaterIsScheduledAndReportedOnce) {
    // 20 of 60 s are gone, which leaves 40: 38 steps stop just short, 4 more pass the end, and the
    // last 30 show that it does not fire again.
    Own(data_)->SetStartTimeUtc(Now().AddSeconds(-20));
    timer->Setup(data_);
    ASSERT_NE(timer->trigger(), nullptr);
    EXPECT_EQ(timer->trigger()->id, "REPEATER COMPLETE:" + data_->GetDataName());
    driver.Step(38);
    EXPECT_EQ(completions, 0);
    driver.Step(4);
    EXPECT_EQ(completions, 1);
    driver.Step(30);
    EXPECT_EQ(completions, 1);
}

TEST_F(MapRepeaterTimerTest, ACooldownAlreadyOverCompletesAtOnceAndSchedulesNothing) {
    Own(data_)->SetStartTimeUtc(Now().AddSeconds(-90));
    timer->Setup(data_);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(timer->trigger(), nullptr);
}

TEST_F(MapRepeaterTimerTest, ARepeaterNotStartedSchedulesNothing) {
    Own(data_);
    timer->Setup(data_);
    EXPECT_EQ(timer->trigger(), nullptr);
    EXPECT_EQ(completions, 0);
    timer->Setup(nullptr);  // ignored
    EXPECT_EQ(timer->repeaterData(), data_);
}

TEST_F(MapRepeaterTimerTest, MovingAnyRepeatersTimeReschedulesFromItsOwnRepeater) {
    const auto owned = Own(data_);
    // This leaves 50 s, far more than the 3 steps at the end, so only a new schedule can complete
    // in time.
    owned->SetStartTimeUtc(Now().AddSeconds(-10));
    timer->Setup(data_);
    const auto otherData = MakeData(30, {1.0f}, "Data/Repeaters/Other");
    Own(otherData);
    // Another repeater's time moves, and this one's start moved behind the timer's back.
    owned->SetStartTimeUtc(Now().AddSeconds(-58));
    // Adding time to the other repeater is what makes this timer look again. It then finds its own
    // start 58 s back, with 2 s left.
    RepeaterUtilities::AddTimeToRepeaterCollectProgress(*otherData, UserDataContent::Permanent, 5);
    driver.Step(3);
    EXPECT_EQ(completions, 1);
}

TEST_F(MapRepeaterTimerTest, CleanupCancelsTheTrigger) {
    Own(data_)->SetStartTimeUtc(Now().AddSeconds(-20));
    timer->Setup(data_);
    timer->Cleanup();
    EXPECT_EQ(timer->trigger(), nullptr);
    // 40 s were left, so a trigger that survived the cleanup would fire within these steps.
    driver.Step(60);
    EXPECT_EQ(completions, 0);
}

TEST_F(MapRepeaterTimerTest, TheRewardPerkShowsTheOldQuantityAsZeroWhenTheLevelBelowHadNone) {
    const auto two = MakeData(60, {1.0f, 1.0f});
    // Bonuses are indexed from zero, so index 1 belongs to level 2.
    RewardOf(*two, 1).quantity = 3;
    // Level 1 has no reward item.
    *two->_upgradeBonuses[0]._reward = Moorfield::Services::AssetManagement::AssetReferenceDataAsset();
    auto owned = Own(two, 1);
    timer->permanentMultiplierText.Set(
        Engine::Node::Create("New", timer->node())->AddComponent<Engine::RichText>());
    timer->oldPermanentMultiplierText.Set(
        Engine::Node::Create("Old", timer->node())->AddComponent<Engine::RichText>());
    timer->Setup(two);
    struct Case {
        int32_t level;
        const char* now;
        const char* before;
    } cases[] = {{2, "x3", "x0"}, {1, "x0", "x0"}};
    // Level 2 compares 3 with a level that has no reward, giving x3 and x0. Level 1 has neither a
    // reward nor a level below it, so both read x0.
    for (const Case& c : cases) {
        owned->SetLevel(c.level);
        timer->PlayPermanentBonus(*owned, UpgradePerkType::Reward);
        EXPECT_EQ(timer->permanentMultiplierText->text(), c.now) << c.level;
        EXPECT_EQ(timer->oldPermanentMultiplierText->text(), c.before) << c.level;
        EXPECT_FALSE(timer->permanentDisplayDone);
    }
}

// Each frame's ring reads the repeater anew: a restart, an upgrade or a reset
// between frames shows in the next frame's ring, never the frame before's.
TEST_F(MapRepeaterTimerTest, TheRingFollowsTheRepeaterFromFrameToFrame) {
    // The second level's factor of 2 halves the time: 60 s at level 1, 30 s at level 2.
    const auto two = MakeData(60, {1.0f, 2.0f});
    auto* ring = Engine::Node::Create("Ring", timer->node())->AddComponent<Engine::Image>();
    timer->progressRing.Set(ring);
    const auto owned = Own(two, 1);
    owned->SetStartTimeUtc(Now().AddSeconds(-15));
    timer->Setup(two);
    // 15 s before Setup and 15 steps make 30 of 60 s. The tolerance of 0.02 allows for one frame,
    // about 0.017 of the ring.
    driver.Step(15);
    EXPECT_NEAR(ring->fillAmount(), 0.5f, 0.02f) << "half of 60 s";
    owned->SetLevel(2);
    driver.Step();
    EXPECT_FLOAT_EQ(ring->fillAmount(), 1.0f) << "level 2 takes 30 s: over";
    owned->SetStartTimeUtc(Now());
    driver.Step(3);
    EXPECT_NEAR(ring->fillAmount(), 0.1f, 0.04f) << "restarted: 3 of 30 s";
    // The minimum date marks a repeater as not started, so the ring must be empty and not full
    // from an enormous elapsed time.
    owned->SetStartTimeUtc(Engine::DateTime::MinValue());
    driver.Step();
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.0f) << "never started";
}

}  // namespace

}  // namespace repeater_timer_test
