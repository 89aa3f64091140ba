// The ad bonus on the game clock: a video's time step, arming and re-timing
// the one trigger, its end clearing the stored end, the reminder, the time
// skip, the content switch and the player's switch.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdBonusRunner.h"
#include "data/records/AdBonusData.h"
#include "map/VideoAdButtonUtils.h"
#include "support/FakeNotificationService.h"
#include "tests/economy/BusinessFixture.h"

namespace ad_bonus_test {

namespace {

using Engine::DateTime;

// Plays the ad bonus from a watched video to its end on a stepped clock. Watch() runs the video
// step, which stores a new end time and has the runner activate the bonus and arm its trigger;
// stepping the driver then brings that trigger due. The runner and the video step are reached
// through static hooks, which SetUp points at fixture fields and TearDown empties again. Because
// the hooks read those fields when called, a test can change the world, the player or the
// increment halfway through.
constexpr double kHour = 3600;

// user.adBonusEnd stands for the end of the current world's bonus, since that is the field both
// the runner and the video step read. eventEnd only records what was written for the event.
class AdBonusTest : public Testing::BusinessFixture {
protected:
    void SetUp() override {
        BusinessFixture::SetUp();
        // The base value of 1 is what GetBaseBonusValue is checked against at the end of the file.
        bonusValue = Aux("adBonus", 1);
        modifier = Modifier(bonusValue, "adBonus * 2");
        UseEconomy();
        // Both records share one variable and one modifier, so modifier->isActive() answers for
        // whichever world's bonus runs.
        for (const auto& [asset, content] : {std::pair{&permanent, UserDataContent::Permanent},
                                             std::pair{&event, UserDataContent::TimeLimitedEvent}}) {
            *asset = std::make_shared<AdBonusData>();
            (*asset)->name =
                content == UserDataContent::Permanent ? "DefaultAdBonus.asset" : "EventAdBonus.asset";
            (*asset)->contentMode = content;
            (*asset)->_adBonus = std::shared_ptr<Engine::Asset>(bonusValue);
            (*asset)->_adBonusModifier = std::shared_ptr<Engine::Asset>(modifier);
        }
        data.permanentAdBonusData = permanent;
        data.eventAdBonusData = event;
        user.content = UserDataContent::Permanent;
        AdBonusRunner::sources() = {
            .clock = [this] { return clock; },
            .adBonusData = [this] { return data.adBonusData(); },
            .notifications = [] { return NotificationService::instance(); },
            .contentMode = [this] { return user.content; },
            .adBonusEndTimeUtc = [this] { return user.adBonusEnd; },
            .notificationPermissionRequested = [this] { return user.permissionRequested; },
            .hasPlayer = [this] { return hasPlayer; },
            .setAdBonusEndTimeUtc =
                [this](UserDataContent content, DateTime end) {
                    (content == UserDataContent::TimeLimitedEvent ? eventEnd : user.adBonusEnd) = end;
                    // The getter reads only user.adBonusEnd, so an event end written while the
                    // event is current must land there too; the content switch test looks for the
                    // cleared end in that field.
                    if (content == user.content)
                        user.adBonusEnd = end;
                },
            .globalBonusChanged = [this] { ++bonusChanges; },
        };
        auto& step = VideoAdButtonUtils::rules();
        // Starts from empty rules, so nothing set by an earlier test remains beside the hooks
        // assigned below.
        step = {};
        step.adBonusEndTimeUtc = [this] { return user.adBonusEnd; };
        step.setAdBonusEndTimeUtc = [this](DateTime end) { user.adBonusEnd = end; };
        step.utcNow = [this] { return clock->utcNow(); };
        step.bonusIncrementSeconds = [this] { return increment; };
        step.maxBonusTimeSeconds = [this] { return cap; };
        // Ties the video step to the runner: without this hook a video would store an end, but no
        // modifier would be activated and no trigger armed.
        step.activateAdBonus = [] { AdBonusRunner::Installed().ActivateAdBonus(AdBonusRunner::Current()); };
    }
    // Ends running bonuses while the hooks still work, because a deactivation goes through them.
    // They must then be emptied before the fixture goes, as their lambdas hold its this pointer.
    void TearDown() override {
        for (const auto& asset : {permanent, event})
            if (AdBonusRunner::Installed().IsBonusActive(*asset))
                AdBonusRunner::Installed().DeactivateAdBonus(asset);
        AdBonusRunner::sources() = {};
        VideoAdButtonUtils::rules() = {};
        BusinessFixture::TearDown();
    }

    AdBonusRunner& runner() { return AdBonusRunner::Installed(); }
    double RemainingHours() const { return AdBonusRunner::GetRemainingTime().TotalSeconds() / kHour; }
    void Watch() { VideoAdButtonUtils::GiveVideoReward(); }
    // Walks the time in 20 equal steps instead of one jump: 3.9 hours become 20 steps of 702 s.
    void AdvanceHours(double hours) {
        for (int i = 0; i < 20; ++i)
            driver.Step(hours * kHour / 20);
    }

    std::shared_ptr<EconomyVariable> bonusValue;
    std::shared_ptr<EconomyModifier> modifier;
    std::shared_ptr<AdBonusData> permanent, event;
    DateTime eventEnd;
    // In seconds, like the hooks that return them. Three increments of 4 h fill the cap of 12 h
    // exactly.
    double increment = 4 * kHour, cap = 12 * kHour;
    bool hasPlayer = true;
    int bonusChanges = 0;
};

// The clock stands still here, so the hours add up exactly: 4, 8, 12, and the fourth video is held
// at 12 instead of reaching 16.
TEST_F(AdBonusTest, TheFirstVideoGivesExactlyTheIncrementAndLaterOnesNeverPassTheCap) {
    Watch();
    EXPECT_DOUBLE_EQ(RemainingHours(), 4);
    EXPECT_TRUE(runner().IsBonusActive(*permanent));
    EXPECT_TRUE(modifier->isActive());
    EXPECT_EQ(bonusChanges, 1);
    Watch();
    Watch();
    EXPECT_DOUBLE_EQ(RemainingHours(), 12);
    Watch();
    EXPECT_DOUBLE_EQ(RemainingHours(), 12) << "never later than now + the cap";
    // The trigger is the bonus's end, whatever was watched.
    const auto trigger = runner().GetTimerRequest(*permanent);
    ASSERT_NE(trigger, nullptr);
    // The end is stored in UTC while the trigger is scheduled in local time, hence the conversion.
    EXPECT_EQ(trigger->scheduledTime(), user.adBonusEnd.ToLocalTime());
}

TEST_F(AdBonusTest, ActivatingWhileItRunsAmendsTheSameTriggerAndActivatesTheModifierOnce) {
    Watch();
    const auto first = runner().GetTimerRequest(*permanent);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, "ACTIVATE AD BONUS");
    const size_t scheduled = clock->ScheduledCount();
    // Once more: a deactivation would be needed twice if it had stacked.
    runner().ActivateAdBonus(permanent);
    EXPECT_EQ(runner().GetTimerRequest(*permanent), first);
    EXPECT_EQ(first->id, "ACTIVATE AD BONUS");
    EXPECT_EQ(clock->ScheduledCount(), scheduled);
    // Takes one activation away directly. Had the second ActivateAdBonus stacked another, the
    // modifier would still be active after this.
    modifier->Deactivate();
    EXPECT_FALSE(modifier->isActive()) << "one activation, one deactivation";
    // Puts the activation back, so that the deactivation in TearDown has its counterpart.
    modifier->Activate();
}

TEST_F(AdBonusTest, WhenTheTriggerFiresTheBonusEndsAndItsWorldsEndIsCleared) {
    Watch();
    AdvanceHours(3.9);
    EXPECT_TRUE(runner().IsBonusActive(*permanent));
    // Counted just before the end, so the check below sees the one change made by the trigger and
    // not those of the activation.
    const int changes = bonusChanges;
    // 3.9 h and 0.2 h make 4.1 h, just past the 4 h end.
    AdvanceHours(0.2);
    EXPECT_FALSE(runner().IsBonusActive(*permanent));
    EXPECT_EQ(runner().GetTimerRequest(*permanent), nullptr);
    EXPECT_FALSE(modifier->isActive());
    EXPECT_EQ(user.adBonusEnd, DateTime::MinValue());
    EXPECT_DOUBLE_EQ(RemainingHours(), 0);
    EXPECT_EQ(bonusChanges, changes + 1);
}

TEST_F(AdBonusTest, AnEndedBonusStartsAfreshAtTheIncrementAndLeavesNoTriggerBehind) {
    Watch();
    runner().DeactivateAdBonus(permanent);
    EXPECT_EQ(clock->ScheduledCount(), 0u) << "a forgotten trigger must not end a later bonus";
    AdvanceHours(1);
    Watch();
    EXPECT_DOUBLE_EQ(RemainingHours(), 4);
    // This is 4.5 h after the first video and 3.5 h after the second. A trigger left from the
    // first would have fired at 4 h and ended the new bonus.
    AdvanceHours(3.5);
    EXPECT_TRUE(runner().IsBonusActive(*permanent));
}

TEST_F(AdBonusTest, TheReminderIsScheduledOnlyOnceThePlayerWasAskedForThePermission) {
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        // Made anew for each pass, so calls holds only what that pass scheduled.
        Testing::FakeNotificationService notifications;
        user.permissionRequested = asked;
        // The bonus runs on between the passes: the first video gives 4 h, the second extends it
        // to 8 h, which is why the reminder is expected after 28800 s.
        Watch();
        if (asked)
            EXPECT_EQ(notifications.calls,
                      (std::vector<std::string>{"schedule VideoAd " + std::to_string(int(8 * kHour)) +
                                                " after 0"}));
        else
            EXPECT_TRUE(notifications.calls.empty());
    }
}

TEST_F(AdBonusTest, WithoutAPlayerTheEndIsLeftAloneAndOnlyTheModifierGoes) {
    Watch();
    // Taken away after the video, so there is a stored end that the deactivation could have
    // cleared.
    hasPlayer = false;
    const DateTime end = user.adBonusEnd;
    runner().DeactivateAdBonus(permanent);
    EXPECT_FALSE(modifier->isActive());
    EXPECT_FALSE(runner().IsBonusActive(*permanent));
    EXPECT_EQ(user.adBonusEnd, end);
}

TEST_F(AdBonusTest, TheTimeSkipMovesTheEndEarlierAndRetimesTheTrigger) {
    runner().AdBonusSimulateTime(permanent, 3600);
    EXPECT_EQ(user.adBonusEnd, DateTime::MinValue()) << "no end stored: nothing moves";
    Watch();
    const DateTime end = user.adBonusEnd;
    // One hour off the end: 4 h remaining become 3 h, and the trigger has to follow or it would
    // fire an hour late.
    runner().AdBonusSimulateTime(permanent, int32_t(kHour));
    EXPECT_EQ(user.adBonusEnd, end.AddSeconds(-kHour));
    EXPECT_EQ(runner().GetTimerRequest(*permanent)->scheduledTime(), user.adBonusEnd.ToLocalTime());
    runner().AdBonusSimulateTime(permanent, -60);
    EXPECT_EQ(user.adBonusEnd, end.AddSeconds(-kHour)) << "a negative skip is refused";
    // Past the end: the skip's player update ends the bonus.
    runner().AdBonusSimulateTime(permanent, int32_t(5 * kHour));
    // 3 h remained and 5 h were skipped, so the end lies 2 h in the past and the update clears it.
    runner().UpdateAdBonus();
    EXPECT_FALSE(runner().IsBonusActive(*permanent));
    EXPECT_EQ(user.adBonusEnd, DateTime::MinValue());
}

TEST_F(AdBonusTest, AContentSwitchArmsTheNewWorldsBonusOnlyWhenItsEndLiesAhead) {
    struct Case {
        const char* name;
        double eventEndHours;  // from now; 0: none stored
        bool runs;
    };
    for (const Case& c : {Case{"ahead", 2, true}, Case{"passed", -1, false}, Case{"none", 0, false}}) {
        SCOPED_TRACE(c.name);
        user.content = UserDataContent::TimeLimitedEvent;
        // Sets the end as the event's own before the switch is reported, because the runner
        // decides from the stored end of the world that is now current.
        user.adBonusEnd =
            c.eventEndHours == 0 ? DateTime::MinValue() : clock->utcNow().AddSeconds(c.eventEndHours * kHour);
        runner().HandleContentSwitched();
        EXPECT_EQ(runner().IsBonusActive(*event), c.runs);
        EXPECT_EQ(runner().IsBonusActive(), c.runs) << "the businesses' view follows the current world";
        // A passed end is not merely ignored but cleared as well.
        if (!c.runs) {
            EXPECT_EQ(user.adBonusEnd, DateTime::MinValue());
        }
        // Lets the next case start without a running bonus. In two of the cases nothing runs, so
        // deactivating an idle bonus must be harmless.
        runner().DeactivateAdBonus(event);
    }
}

TEST_F(AdBonusTest, UnusableSettingsLeaveTheBonusAsItWas) {
    // The three kinds of refused increment: no number, negative, and infinite. The end stays unset
    // and an error is logged.
    for (const double bad : {std::nan(""), -kHour, std::numeric_limits<double>::infinity()}) {
        Engine::Testing::LogCapture log;
        increment = bad;
        Watch();
        EXPECT_EQ(user.adBonusEnd, DateTime::MinValue()) << bad;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "not usable")) << bad;
    }
    // Finite, unlike infinity above, but far beyond any date. The check sets a ceiling of 366 * 24
    // = 8784 hours.
    increment = 1e300;
    Watch();
    EXPECT_LE(RemainingHours(), 366 * 24) << "a huge increment stays within a year";
}

TEST_F(AdBonusTest, TheTextAndBaseValueComeFromTheBonusVariableAndItsModifier) {
    EXPECT_DOUBLE_EQ(AdBonusRunner::GetBaseBonusValue(*permanent), 1);
    EXPECT_FALSE(AdBonusRunner::GetBonusText(*permanent).empty());
    // A record with neither variable nor modifier gives 0 and an empty text instead of failing.
    AdBonusData bare;
    EXPECT_DOUBLE_EQ(AdBonusRunner::GetBaseBonusValue(bare), 0);
    EXPECT_EQ(AdBonusRunner::GetBonusText(bare), "");
}

}  // namespace

}  // namespace ad_bonus_test
