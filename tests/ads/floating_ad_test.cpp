// The floating ads: the reward drawn from the remote table (half-open draws,
// so a weight of 0 never wins and a chance of 0 never offers; hostile values
// clamped), the video offer made only with a video ready, every video outcome
// paying exactly once, and the scheduler: a missing setting counting as
// disabled, the season gate, a stored wait beyond the maximum redrawn, a
// trigger in the way moved 5 s on, a miss re-armed after its interval, and a
// content switch during a flight.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/floating/FloatingAdController.h"
#include "ads/floating/FloatingAdPath.h"
#include "ads/floating/FloatingAdReward.h"
#include "ads/floating/FloatingAdRewarder.h"
#include "ads/floating/FloatingAdTuning.h"
#include "analytics/remoteconfig/Settings.h"
#include "engine/Json.h"
#include "tests/support/FakeAdVideos.h"

namespace floating_ad_test {

namespace {

using namespace Features::FloatingAds;
using Engine::Json;

// Checks the floating ads in layers, from the reward draw through the video offer and the
// scheduler to the tuning fields and the flight path. A draw picks a currency and amount; the
// rewarder pays it at once or first offers a video that multiplies it; the controller arms a
// trigger, pops the view up, and arms again after a catch or a miss. Random numbers, time,
// dialogs, video and view are replaced by fields and stored callbacks, so a test sets a value,
// calls the stored callback and reads what was recorded.
RewardSettings Table(float idle, float soft, float hard) {
    RewardSettings table;
    table.idle = {idle, 60, 50, 3};
    table.soft = {soft, 25, 50, 2};
    table.hard = {hard, 5, 50, 4};
    return table;
}

// Fixes the random draw and the production. The highest business yields 0, so cash amounts rest on
// cps alone.
FloatingAdReward::Sources Draws(float unit, double cps = 10) {
    FloatingAdReward::Sources sources;
    sources.unit = [unit] { return unit; };
    sources.cashPerSecond = [cps] { return cps; };
    sources.highestBusinessCashPerSecond = [] { return 0.0; };
    return sources;
}

TEST(FloatingAdRewardTest, TheCurrencyIsDrawnBelowTheTotalSoAWeightOfZeroNeverWins) {
    struct Case {
        RewardSettings table;
        float unit;
        UserDataCurrency currency;
    };
    // The draw is scaled by the sum of the weights: 0.5 of 1 + 1 + 1 is 1.5, which falls in the
    // second share, liquor. A draw of 1.0 lands on the total itself and must still pick the last
    // weight above 0. Weights that are negative, infinite or no number count as 0, and with no
    // weight left cash is the fallback.
    const Case cases[] = {
        {Table(0, 0, 1), 0.0f, UserDataCurrency::ZoltCoins},
        {Table(0, 0, 1), 1.0f, UserDataCurrency::ZoltCoins},
        {Table(1, 0, 0), 0.0f, UserDataCurrency::Cash},
        {Table(1, 0, 0), 1.0f, UserDataCurrency::Cash},
        {Table(1, 0, 0), 0.9999999f, UserDataCurrency::Cash},
        {Table(1, 1, 1), 0.0f, UserDataCurrency::Cash},
        {Table(1, 1, 1), 0.5f, UserDataCurrency::Liquor},
        {Table(1, 1, 1), 1.0f, UserDataCurrency::ZoltCoins},
        {Table(0, 1, 0), 1.0f, UserDataCurrency::Liquor},
        {Table(0, 0, 0), 0.5f, UserDataCurrency::Cash},
        {Table(std::nanf(""), -4, 1), 0.0f, UserDataCurrency::ZoltCoins},
        {Table(std::numeric_limits<float>::infinity(), 0, 1), 0.0f, UserDataCurrency::ZoltCoins},
    };
    for (const Case& c : cases) {
        const FloatingAdReward reward(c.table, Draws(c.unit));
        EXPECT_EQ(reward.currency(), c.currency) << c.table.idle.weight << "," << c.table.soft.weight << ","
                                                 << c.table.hard.weight << " at " << c.unit;
    }
}

TEST(FloatingAdRewardTest, AmountsComeFromTheTableAndProductionAndStayBounded) {
    struct Case {
        const char* name;
        RewardSettings table;
        double cps;
        double amount, watched;
    };
    RewardSettings hostile = Table(0, 0, 1);
    // An amount far over the cap is held at kMaxFixedAmount, and a multiplier of -3 counts as 1,
    // so a watched video can't lower the reward.
    hostile.hard = {1, 1e30f, 1e30f, -3};
    RewardSettings nanAmount = Table(0, 1, 0);
    nanAmount.soft.rewardedAmount = std::nanf("");
    // Cash is seconds of production: 60 * 10 = 600, tripled to 1800 by a video. With no
    // production, or one that is no number, it is 1000 and 3000. Liquor gives 25 * 2 and ZoltCoins
    // 5 * 4.
    const Case cases[] = {
        {"cash: 60 s of production", Table(1, 0, 0), 10, 600, 1800},
        {"cash without production", Table(1, 0, 0), 0, 1000, 3000},
        {"cash with a broken production", Table(1, 0, 0), std::nan(""), 1000, 3000},
        {"liquor", Table(0, 1, 0), 10, 25, 50},
        {"ZoltCoins", Table(0, 0, 1), 10, 5, 20},
        {"ZoltCoins over the cap, a multiplier below 1", hostile, 10, FloatingAdReward::kMaxFixedAmount,
         FloatingAdReward::kMaxFixedAmount},
        {"a liquor amount that is no number", nanAmount, 10, 0, 0},
    };
    for (const Case& c : cases) {
        FloatingAdReward reward(c.table, Draws(0.5f, c.cps));
        EXPECT_EQ(reward.amount(), c.amount) << c.name;
        // Applied to the same reward, so the two columns are one draw before and after a video.
        reward.EnableAdMultiplier();
        EXPECT_EQ(reward.amount(), c.watched) << c.name;
    }
}

// A rewarder with a fake mediation; the offer dialog and the failure dialog
// are held so the test answers them.
struct Catch {
    Testing::FakeAdVideos videos;
    // Read again whenever the mediation is asked for, so a test can take it away between the offer
    // and the answer.
    bool withMediation = true;
    float unit = 0.5f;
    RewardSettings table = Table(0, 1, 0);
    // Empty until the matching dialog is opened; calling one is the player's answer.
    std::function<void()> declined, accepted, failedDialogDone;
    std::vector<std::string> actions, notices;
    std::vector<double> paid;
    std::shared_ptr<FloatingAdRewarder> rewarder;

    Catch() { videos.available = true; }
    // The table and the mediation's state must be set before this call, since the reward is drawn
    // here and either paid at once or offered.
    void Start() {
        FloatingAdRewarder::Sources sources;
        sources.reward = Draws(unit);
        // Replaces the fixed draw with one that reads the field at the time of the call.
        sources.reward.unit = [this] { return unit; };
        sources.mediation = [this]() -> AdVideos* { return withMediation ? &videos : nullptr; };
        sources.openOfferDialog = [this](const FloatingAdReward&, auto no, auto yes) {
            declined = std::move(no);
            accepted = std::move(yes);
        };
        sources.openVideoFailedDialog = [this](auto done) { failedDialogDone = std::move(done); };
        sources.notify = [this](const std::string& message) { notices.push_back(message); };
        sources.sendAction = [this](const std::string& action, const std::string& source,
                                    const std::string& subSource, const std::string& details) {
            actions.push_back(action + "/" + source + "/" + subSource + "/" + details);
        };
        rewarder = std::make_shared<FloatingAdRewarder>(table, sources);
        rewarder->DetermineReward(
            [this](const FloatingAdReward& reward) { paid.push_back(reward.amount()); });
    }
    // The offer dialog is what fills accepted, so a filled callback means that an offer was made.
    bool offered() const { return static_cast<bool>(accepted); }
};

TEST(FloatingAdRewarderTest, TheOfferIsMadeOnlyWithAVideoReadyAndADrawBelowTheChance) {
    struct Case {
        const char* name;
        bool mediation, available;
        float chance, unit;
        bool offered;
    };
    // The chance is a percentage and the draw must lie below it: 0.49 against 50 offers, 0.5 does
    // not. A chance of 100 still offers at a draw of 1.0, and 0 never does, even at 0.0.
    const Case cases[] = {
        {"a video and a draw below", true, true, 50, 0.49f, true},
        {"a draw at the chance", true, true, 50, 0.5f, false},
        {"a chance of 100 at the range's end", true, true, 100, 1.0f, true},
        {"a chance of 0 at the range's start", true, true, 0, 0.0f, false},
        {"no video loaded", true, false, 100, 0.0f, false},
        {"no mediation", false, true, 100, 0.0f, false},
    };
    for (const Case& c : cases) {
        Catch fish;
        fish.withMediation = c.mediation;
        fish.videos.available = c.available;
        fish.table.soft.adOfferChance = c.chance;
        fish.unit = c.unit;
        fish.Start();
        EXPECT_EQ(fish.offered(), c.offered) << c.name;
        // Without an offer the base amount is paid at once.
        EXPECT_EQ(fish.paid, c.offered ? std::vector<double>{} : std::vector<double>{25}) << c.name;
    }
}

TEST(FloatingAdRewarderTest, EveryVideoOutcomePaysExactlyOnce) {
    struct Case {
        const char* name;
        // Plays the player's and the network's part after the offer has been opened.
        std::function<void(Catch&)> play;
        std::vector<double> paid;
    };
    // Only a finished video or one that failed to start pays the doubled 50. Declining, closing
    // early and losing the mediation pay the base 25.
    const Case cases[] = {
        {"declined", [](Catch& f) { f.declined(); }, {25}},
        {"rewarded, then closed",
         [](Catch& f) {
             f.accepted();
             f.videos.StartVideo();
             f.videos.Reward();
             f.videos.Close();
         },
         {50}},
        {"closed before its reward",
         [](Catch& f) {
             f.accepted();
             f.videos.StartVideo();
             f.videos.Close();
             // Comes after the close has already paid 25, so it must neither pay again nor raise
             // the amount.
             f.videos.Reward();
         },
         {25}},
        {"failed before it started",
         [](Catch& f) {
             f.accepted();
             f.videos.Fail("503: no fill");
             ASSERT_TRUE(f.failedDialogDone);
             // A failed video holds the payment back until its message is dismissed.
             EXPECT_TRUE(f.paid.empty()) << "paid before the message was read";
             f.failedDialogDone();
             // Dismissed a second time, which must not pay a second time.
             f.failedDialogDone();
         },
         {50}},
        {"accepted with the mediation gone",
         [](Catch& f) {
             // The offer was made while the mediation existed, so its absence is found only on
             // accepting.
             f.withMediation = false;
             f.accepted();
         },
         {25}},
    };
    for (const Case& c : cases) {
        Catch fish;
        // Below the chance of 50 percent, so the offer is made.
        fish.unit = 0.1f;
        fish.Start();
        ASSERT_TRUE(fish.offered()) << c.name;
        c.play(fish);
        EXPECT_EQ(fish.paid, c.paid) << c.name;
        EXPECT_TRUE(fish.rewarder->rewardDelivered()) << c.name;
    }
}

TEST(FloatingAdRewarderTest, TheVideoIsAskedForTheFloatingAdsPlacementAndReported) {
    Catch fish;
    // The prefix shows that the placement is looked up through the mediation and not sent as the
    // bare name.
    fish.videos.placementPrefix = "placement:";
    fish.unit = 0.1f;
    fish.Start();
    fish.accepted();
    ASSERT_EQ(fish.videos.requests.size(), 1u);
    EXPECT_EQ(fish.videos.requests[0].placement, "placement:FloatingAd");
    EXPECT_EQ(fish.videos.requests[0].details, "softCurrency");
    EXPECT_EQ(fish.videos.requests[0].adUnitId, "");
    // The failure text goes into a notice. The action list below still has one entry, so the
    // report belongs to accepting and not to the outcome.
    fish.videos.Fail("boom");
    EXPECT_EQ(fish.notices, std::vector<std::string>{"FloatingAdReward HandleVideoRewardFailed: boom"});
    EXPECT_EQ(fish.actions, std::vector<std::string>{"Video Ad Accepted/floatingAd/mainGame/softCurrency"});
}

// ---- the scheduler ----------------------------------------------------------

struct FakeView : FloatingAdView {
    // PopUp sets it, and stopping or exploding clears it. Tests that play a catch or a miss clear
    // it by hand first, as a finished flight would no longer be flying.
    bool flying = false;
    std::function<void()> pressed, exited;
    std::vector<std::string> explosions;
    void PopUp(const FloatingAdSettings&, std::function<void()> p, std::function<void()> e) override {
        flying = true;
        pressed = std::move(p);
        exited = std::move(e);
    }
    void StopFloatingAd() override { flying = false; }
    // Records the reward as whole-number text, or "none" for an explosion that pays nothing.
    void Explode(const FloatingAdReward* reward) override {
        flying = false;
        explosions.push_back(reward ? std::to_string(static_cast<int>(reward->amount())) : "none");
    }
    bool IsFlying() const override { return flying; }
};

// Lays the given fields over a working base. The intervals of 100 and 600 with the usual draw of
// 0.5 give 350 s, the number many tests below expect.
std::shared_ptr<FloatingAdSettings> Setting(Json json) {
    Json base = {
        {"isEnabled", true},
        {"minSeasonRequired", 1},
        {"minPopUpInterval", 100},
        {"maxPopUpInterval", 600},
        {"intervalIfMissed", 30},
        {"sessionStartPopUpBuffer", 20},
        {"rewardSettings",
         {{"idle", {{"weight", 0}}},
          {"soft", {{"weight", 1}, {"rewardedAmount", 25}, {"adOfferChance", 0}, {"adMultiplier", 2}}},
          {"hard", {{"weight", 0}}}}}};
    // Replaces whole top-level entries, so overriding rewardSettings would drop its base values
    // altogether.
    for (const auto& [key, value] : json.items())
        base[key] = value;
    auto setting =
        Services::RemoteConfig::Settings::SettingFromJson<FloatingAdSettings>(Engine::WriteJson(base));
    EXPECT_TRUE(setting) << Engine::WriteJson(base);
    return setting;
}

// Surrounds a controller with a hand-moved clock and a list of triggers. Settings and fields are
// read through the sources when asked, so a test changes them and then calls the handler that
// should notice.
struct Schedule {
    struct Trigger {
        Engine::DateTime at;
        std::string id;
        std::function<void()> fired;
        // Set when a trigger is cancelled and also when it fires, so it really means no longer
        // live.
        bool cancelled = false;
    };
    std::map<std::string, std::shared_ptr<FloatingAdSettings>> settings;
    UserDataContent mode = UserDataContent::Permanent;
    int32_t season = 1;
    // One stored time per world, as each keeps its own wait.
    std::map<UserDataContent, Engine::DateTime> available;
    Engine::DateTime now{2026, 6, 1, 12, 0, 0};
    // Spent triggers stay in the list, so a test can check that the old ones were cancelled.
    std::vector<std::shared_ptr<Trigger>> triggers;
    bool screenFree = true;
    float unit = 0.5f;
    std::vector<std::string> actions;
    FakeView view;
    std::unique_ptr<FloatingAdController> controller;

    // The first set-up happens in here, so settings, season and stored times must be in place
    // before the call.
    void Start() {
        FloatingAdController::Sources sources;
        sources.findSettings = [this](const std::string& key) {
            const auto it = settings.find(key);
            return it == settings.end() ? nullptr : it->second;
        };
        sources.contentMode = [this] { return mode; };
        sources.permanentSeasonNumber = [this] { return season; };
        sources.availableTime = [this] {
            const auto it = available.find(mode);
            // MinValue stands for nothing stored, which makes the controller draw a new wait.
            return it == available.end() ? Engine::DateTime::MinValue() : it->second;
        };
        sources.setAvailableTime = [this](Engine::DateTime at) { available[mode] = at; };
        sources.contentName = [this] { return mode == UserDataContent::Permanent ? "main" : "event"; };
        sources.now = [this] { return now; };
        sources.arm = [this](Engine::DateTime at, const std::string& id, std::function<void()> fired) {
            auto trigger = std::make_shared<Trigger>(Trigger{at, id, std::move(fired)});
            triggers.push_back(trigger);
            // Shares ownership of the trigger, so cancelling still works whatever happens to the
            // list.
            return std::function<void()>([trigger] { trigger->cancelled = true; });
        };
        sources.screenAllowsPopUp = [this] { return screenFree; };
        sources.sendAction = [this](const std::string& action, const std::string& source) {
            actions.push_back(action + "/" + source);
        };
        sources.rewarder.reward.unit = [this] { return unit; };
        sources.rewarder.eventId = [this] { return mode == UserDataContent::Permanent ? "" : "LanternFair"; };
        controller = std::make_unique<FloatingAdController>(sources);
        controller->Initialize(&view);
    }
    // The live trigger, if one is armed.
    std::shared_ptr<Trigger> Armed() const {
        std::shared_ptr<Trigger> live;
        // Takes the newest one that is still live.
        for (const auto& trigger : triggers)
            if (!trigger->cancelled)
                live = trigger;
        return live;
    }
    // Moves the clock to the armed trigger and fires it.
    void FireArmed() {
        auto trigger = Armed();
        ASSERT_TRUE(trigger);
        // Moves the clock forward only; a trigger that is already overdue fires at the present
        // time.
        if (now < trigger->at)
            now = trigger->at;
        // Marked as spent before the call, because the callback usually arms the next trigger,
        // which must then be the only live one.
        trigger->cancelled = true;
        trigger->fired();
    }
    // Returns -1 with nothing armed. An overdue trigger gives a negative number as well, such as
    // -50.
    double SecondsUntilArmed() const {
        auto trigger = Armed();
        return trigger ? (trigger->at - now).TotalSeconds() : -1;
    }
};

TEST(FloatingAdControllerTest, AMissingSettingCountsAsDisabled) {
    Schedule s;
    s.settings[FloatingAdController::kMainKey] = Setting({});
    s.Start();
    ASSERT_TRUE(s.Armed());
    // The event serves no setting: entering it schedules nothing and faults nothing.
    s.mode = UserDataContent::TimeLimitedEvent;
    s.controller->HandleContentChanged();
    EXPECT_FALSE(s.Armed());
    // Forcing a spawn does not get round the missing setting either.
    EXPECT_FALSE(s.controller->SpawnNow());
    // Setting up again must not bring back the main game's schedule while the event is current.
    s.controller->Reinitialize();
    EXPECT_FALSE(s.Armed());
    EXPECT_FALSE(s.view.flying);
    // Neither setting at all.
    Schedule none;
    none.Start();
    EXPECT_FALSE(none.Armed());
    EXPECT_FALSE(none.controller->FloatingAdRequirementsMet());
}

TEST(FloatingAdControllerTest, TheSeasonAndTheSwitchGateTheSetUp) {
    struct Case {
        const char* name;
        Json setting;
        int32_t season;
        bool armed;
    };
    // The season is an inclusive lower limit, while the switch overrides it: season 5 does not
    // help a setting that is off.
    const Case cases[] = {
        {"enabled from season 1", {}, 1, true},
        {"season 1 of a setting from season 2", {{"minSeasonRequired", 2}}, 1, false},
        {"season 2 of a setting from season 2", {{"minSeasonRequired", 2}}, 2, true},
        {"switched off", {{"isEnabled", false}}, 5, false},
    };
    for (const Case& c : cases) {
        Schedule s;
        s.settings[FloatingAdController::kMainKey] = Setting(c.setting);
        s.season = c.season;
        s.Start();
        EXPECT_EQ(static_cast<bool>(s.Armed()), c.armed) << c.name;
    }
    // After the ascension into season 2 the set-up runs.
    Schedule s;
    s.settings[FloatingAdController::kMainKey] = Setting({{"minSeasonRequired", 2}});
    s.Start();
    // Nothing was armed at the start in season 1; only the handler makes the controller look at
    // the season again.
    s.season = 2;
    s.controller->HandleAscensionFinished();
    EXPECT_TRUE(s.Armed());
}

TEST(FloatingAdControllerTest, AStoredWaitIsKeptUnlessItIsBeyondTheMaximum) {
    struct Case {
        const char* name;
        double storedIn;  // seconds from now; NaN: nothing stored
        double armedIn;
    };
    // Without a stored time the wait is 100 + 0.5 * (600 - 100) = 350. 200 lies within the maximum
    // of 600 and is kept, 7200 exceeds it and is drawn anew, and a past time is kept as it is.
    const Case cases[] = {
        {"nothing stored: a new draw between the intervals", std::nan(""), 350},
        {"a stored wait within the maximum", 200, 200},
        {"a stored wait 2 h ahead", 7200, 350},
        {"a stored time in the past fires at once", -50, -50},
    };
    for (const Case& c : cases) {
        Schedule s;
        s.settings[FloatingAdController::kMainKey] = Setting({});
        // Stored before the start, since the first set-up is what reads it.
        if (!std::isnan(c.storedIn))
            s.available[UserDataContent::Permanent] = s.now + Engine::TimeSpan::FromSeconds(c.storedIn);
        s.Start();
        EXPECT_DOUBLE_EQ(s.SecondsUntilArmed(), c.armedIn) << c.name;
        // The name of the content is part of the id, which keeps the main game's and the event's
        // triggers apart.
        EXPECT_EQ(s.Armed()->id, "FLOATING AD TIMER main") << c.name;
    }
}

TEST(FloatingAdControllerTest, ATriggerInTheWayIsMovedFiveSecondsOnNeverDropped) {
    Schedule s;
    s.settings[FloatingAdController::kMainKey] =
        Setting({{"minPopUpInterval", 10}, {"maxPopUpInterval", 10}});
    s.Start();
    // The trigger comes at 10 s, inside the start buffer of 20 s, so the first firing can't pop
    // anything up.
    ASSERT_DOUBLE_EQ(s.SecondsUntilArmed(), 10);
    // The start buffer (20 s) is still running.
    s.FireArmed();
    EXPECT_FALSE(s.view.flying);
    EXPECT_DOUBLE_EQ(s.SecondsUntilArmed(), 5);
    // Now 30 s after the start: the buffer is over and the trigger due at 15 s is overdue, so only
    // the closed screen is left to stop it.
    s.now = s.now + Engine::TimeSpan::FromSeconds(20);
    s.screenFree = false;  // a dialog is open
    s.FireArmed();
    EXPECT_FALSE(s.view.flying);
    EXPECT_DOUBLE_EQ(s.SecondsUntilArmed(), 5);
    // The stored time moves along with the trigger, so that a later set-up finds the postponed
    // time and not the old one.
    EXPECT_EQ(s.available[UserDataContent::Permanent], s.now + Engine::TimeSpan::FromSeconds(5));
    s.screenFree = true;
    s.FireArmed();
    EXPECT_TRUE(s.view.flying);
}

TEST(FloatingAdControllerTest, AMissReArmsAfterItsIntervalAndACatchAfterANewDraw) {
    Schedule s;
    s.settings[FloatingAdController::kMainKey] = Setting({{"sessionStartPopUpBuffer", 0}});
    s.Start();
    s.FireArmed();
    ASSERT_TRUE(s.view.flying);
    // The view is only a record, so the test ends the flight itself before reporting that it left
    // the screen.
    s.view.flying = false;
    s.view.exited();
    // The fixed interval for a miss, not a draw between 100 and 600.
    EXPECT_DOUBLE_EQ(s.SecondsUntilArmed(), 30);
    EXPECT_EQ(s.actions, std::vector<std::string>{"Missed FloatingAd/main"});
    s.FireArmed();
    ASSERT_TRUE(s.view.flying);
    s.view.flying = false;
    s.view.pressed();
    // No video mediation: the base liquor is paid at once and the node bursts it.
    EXPECT_EQ(s.view.explosions, std::vector<std::string>{"25"});
    // A catch draws again: 100 + 0.5 * 500.
    EXPECT_DOUBLE_EQ(s.SecondsUntilArmed(), 350);
    EXPECT_EQ(s.actions.back(), "Caught FloatingAd/main");
}

TEST(FloatingAdControllerTest, SwitchingContentDuringAFlightExplodesItAndArmsTheNewModesOwnTrigger) {
    Schedule s;
    s.settings[FloatingAdController::kMainKey] = Setting({{"sessionStartPopUpBuffer", 0}});
    s.settings[FloatingAdController::kEventKey] =
        Setting({{"minPopUpInterval", 200}, {"maxPopUpInterval", 200}});
    s.Start();
    s.FireArmed();
    ASSERT_TRUE(s.view.flying);
    // Separates the triggers armed before the switch from those after it.
    const auto mainTrigger = s.triggers.size();
    // Changed before the handler runs, because the controller asks for the mode while handling the
    // switch.
    s.mode = UserDataContent::TimeLimitedEvent;
    s.controller->HandleContentChanged();
    EXPECT_FALSE(s.view.flying);
    // The flight is broken off without paying, so no reward is carried from one world into the
    // other.
    EXPECT_EQ(s.view.explosions, std::vector<std::string>{"none"});
    for (std::size_t i = 0; i < mainTrigger; ++i)
        EXPECT_TRUE(s.triggers[i]->cancelled) << "a main game trigger is still armed";
    ASSERT_TRUE(s.Armed());
    EXPECT_EQ(s.Armed()->id, "FLOATING AD TIMER event");
    EXPECT_DOUBLE_EQ(s.SecondsUntilArmed(), 200);
    // The main game's stored time is its own.
    EXPECT_NE(s.available[UserDataContent::Permanent], s.available[UserDataContent::TimeLimitedEvent]);
}

TEST(FloatingAdControllerTest, AnAscensionDuringAFlightExplodesItWithoutARewardAndSetsUpAgain) {
    Schedule s;
    s.settings[FloatingAdController::kMainKey] = Setting({{"sessionStartPopUpBuffer", 0}});
    s.Start();
    s.FireArmed();
    ASSERT_TRUE(s.view.flying);
    s.controller->HandleAscensionStarted();
    EXPECT_FALSE(s.view.flying);
    EXPECT_EQ(s.view.explosions, std::vector<std::string>{"none"});
    // Takes away the stored wait, so the set-up that follows has nothing to keep and must draw.
    s.available.clear();
    s.controller->HandleAscensionFinished();
    EXPECT_DOUBLE_EQ(s.SecondsUntilArmed(), 350) << "the set-up after the ascension draws a new wait";
}

TEST(FloatingAdControllerTest, ReinitialisingAfterTheSettingsChangedRearmsOrCancels) {
    Schedule s;
    s.settings[FloatingAdController::kMainKey] = Setting({});
    s.Start();
    // Changes the setting object in place. The wait of 350 s already stored is now beyond the
    // maximum of 10, so it is drawn again.
    s.settings[FloatingAdController::kMainKey]->UpdateSettings(true, 10, 10, std::nullopt);
    s.controller->Reinitialize();
    EXPECT_DOUBLE_EQ(s.SecondsUntilArmed(), 10);
    // The clock has not moved since the start, so the buffer of 20 s is still running.
    EXPECT_TRUE(s.controller->bufferIsActive());
    s.settings[FloatingAdController::kMainKey]->UpdateSettings(false, 10, 10, std::nullopt);
    s.controller->Reinitialize();
    EXPECT_FALSE(s.Armed()) << "a switched-off setting left a trigger armed";
}

TEST(FloatingAdControllerTest, RemoteSettingsArrivingAfterTheStartReplaceTheShippedOnes) {
    // The map comes up before the remote settings: it schedules by the shipped ones.
    Schedule s;
    s.settings[FloatingAdController::kMainKey] = Setting({});
    s.Start();
    ASSERT_TRUE(s.Armed());
    // The remote settings switch the main game's floating ads off.
    s.settings[FloatingAdController::kMainKey] = Setting({{"isEnabled", false}});
    s.controller->ReloadSettings();
    EXPECT_FALSE(s.Armed()) << "the remote switch left the shipped schedule armed";
    EXPECT_FALSE(s.controller->FloatingAdRequirementsMet());
    // Switched on again, with a wait of their own: armed within it.
    s.settings[FloatingAdController::kMainKey] =
        Setting({{"minPopUpInterval", 30}, {"maxPopUpInterval", 30}, {"sessionStartPopUpBuffer", 0}});
    // Without this the earlier time could still be found, and the wait checked below would not
    // have to come from the new interval.
    s.available.clear();
    s.controller->ReloadSettings();
    EXPECT_DOUBLE_EQ(s.SecondsUntilArmed(), 30);
    // A flight under way is left to finish.
    s.FireArmed();
    ASSERT_TRUE(s.view.flying);
    // Switched off in mid-flight: the reload may affect later flights but must neither stop nor
    // explode this one.
    s.settings[FloatingAdController::kMainKey] = Setting({{"isEnabled", false}});
    s.controller->ReloadSettings();
    EXPECT_TRUE(s.view.flying);
    EXPECT_TRUE(s.view.explosions.empty());
}

TEST(FloatingAdControllerTest, TheControllerGoneLeavesItsCallbacksHarmless) {
    Schedule s;
    s.settings[FloatingAdController::kMainKey] = Setting({{"sessionStartPopUpBuffer", 0}});
    s.Start();
    s.FireArmed();
    ASSERT_TRUE(s.view.flying);
    // Copied first, so that the call below still happens from outside after the controller is
    // gone, as a late tap would.
    auto pressed = s.view.pressed;
    s.controller.reset();
    EXPECT_TRUE(s.Armed() == nullptr || s.Armed()->cancelled);
    // Must find the controller gone and do nothing; a raw pointer held in this callback would be
    // used after its end here.
    pressed();
    EXPECT_TRUE(s.view.explosions.empty());
}

TEST(FloatingAdTuningTest, EmptyFieldsKeepTheirValueAndTextThatIsNoNumberSetsZero) {
    const auto setting = Setting({{"isEnabled", false}});
    FloatingAdTuning tuning;
    // The switch is a plain value without an empty state, so it is applied over the setting's
    // false.
    tuning.enabled = true;
    tuning.fields[0] = "42";   // min interval
    tuning.fields[1] = "abc";  // max interval
    tuning.fields[7] = "7.5";  // soft amount
    // The second argument says whether this is a development build.
    ASSERT_TRUE(tuning.Apply(*setting, true));
    EXPECT_TRUE(setting->IsEnabled());
    EXPECT_EQ(setting->MinPopUpInterval(), 42);
    // "abc" becomes 0 instead of being skipped; only an empty field means leave it alone.
    EXPECT_EQ(setting->MaxPopUpInterval(), 0);
    ASSERT_TRUE(setting->RewardSettings());
    EXPECT_EQ(setting->RewardSettings()->soft.rewardedAmount, 7.5f);
    EXPECT_EQ(setting->RewardSettings()->soft.adMultiplier, 2) << "an empty field changed its value";
    EXPECT_EQ(setting->RewardSettings()->soft.weight, 1);
}

TEST(FloatingAdTuningTest, OutsideDevelopmentBuildsItChangesNothing) {
    const auto setting = Setting({});
    // Taken before the attempt and compared afterwards, which covers the values shown in the
    // fields at once.
    const auto before = FloatingAdTuning::Current(*setting);
    FloatingAdTuning tuning;
    tuning.enabled = false;
    // Fills the whole array, so a single field slipping through would change the comparison.
    tuning.fields.fill("999");
    EXPECT_FALSE(tuning.Apply(*setting, false));
    EXPECT_TRUE(setting->IsEnabled());
    EXPECT_EQ(FloatingAdTuning::Current(*setting), before);
}

// The points the flight rests at between zooms, until it ends.
std::vector<Engine::Vector2> Flight(FloatingAdPath::Shape shape, float side, int* hoverFrames = nullptr) {
    FloatingAdPath path;
    // Flies from a height of 1000 down to 0, beginning on the given side, -1 or 1.
    path.Start(shape, 1000, 0, side);
    std::vector<Engine::Vector2> rests{path.position()};
    bool wasZooming = true;
    // 100000 frames at 60 a second are almost 28 minutes of flight. The limit turns an endless
    // flight into a failed check instead of a hanging test.
    for (int frame = 0; frame < 100000 && path.Step(1.0f / 60); ++frame) {
        if (path.hovering() && hoverFrames)
            ++*hoverFrames;
        const bool zooming = !path.hovering();
        if (path.position() == rests.back())
            continue;
        // A point is the next rest when its x is the exact mirror of the last one's: from 120 the
        // flight must arrive at -120, and points on the way don't match.
        if (wasZooming && zooming && path.position().x == -rests.back().x)
            rests.push_back(path.position());
        wasZooming = zooming;
    }
    EXPECT_FALSE(path.flying()) << "the flight never ended";
    // The flight may end only at the bottom or below it, not halfway down.
    EXPECT_LE(path.position().y, 0);
    return rests;
}

TEST(FloatingAdPathTest, TheFlightZigZagsDownOneStepPerZoomToTheBottom) {
    FloatingAdPath::Shape shape;
    shape.distancePerZoom = {120, 250};
    shape.zoomDuration = 0.5f;
    shape.hoverDuration = 0.25f;
    for (const float side : {-1.0f, 1.0f}) {
        int hovering = 0;
        // 1000 / 250 makes four zooms, so with the start there are five rests, at 1000, 750, 500,
        // 250 and 0. The sides alternate, beginning with the given one.
        const auto rests = Flight(shape, side, &hovering);
        ASSERT_EQ(rests.size(), 5u) << "1000 down in steps of 250 from the start";
        for (std::size_t i = 0; i < rests.size(); ++i) {
            EXPECT_FLOAT_EQ(rests[i].x, (i % 2 == 0 ? side : -side) * 120) << i;
            EXPECT_FLOAT_EQ(rests[i].y, 1000 - 250.0f * i) << i;
        }
        EXPECT_GT(hovering, 0);
    }
    // Without a hover it zooms on at once.
    shape.hoverDuration = 0;
    int hovering = 0;
    Flight(shape, 1, &hovering);
    EXPECT_EQ(hovering, 0);
}

TEST(FloatingAdPathTest, ASpoiledShapeStillEndsItsFlight) {
    struct Case {
        const char* name;
        Engine::Vector2 distance;
        float zoom, hover;
    };
    const float nan = std::nanf("");
    // A vertical step of 0 would never come down, and an endless zoom would never arrive; unusable
    // values have to be replaced for the flight to end.
    const Case cases[] = {
        {"no vertical step", {100, 0}, 0.5f, 0},
        {"a step that is no number", {nan, nan}, nan, nan},
        {"a negative step", {100, -250}, -1, -1},
        {"an endless zoom", {100, 250}, std::numeric_limits<float>::infinity(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloatingAdPath::Shape shape;
        shape.distancePerZoom = c.distance;
        shape.zoomDuration = c.zoom;
        shape.hoverDuration = c.hover;
        // The result is not needed: Flight itself checks that the path ended and reached the
        // bottom.
        Flight(shape, 1);
    }
}

TEST(FloatingAdPathTest, TheFlightSoundIsFullInTheMiddleAndNeverBelowAQuarter) {
    struct Case {
        float viewportY, volume;
    };
    // Full volume at 0.5, the middle of the view, and half at 0.6 away from it. Far off on either
    // side, or with a position that is no number, it stays at a quarter.
    const Case cases[] = {{0.5f, 1}, {0.5f + 0.6f, 0.5f}, {-10, 0.25f}, {10, 0.25f}, {std::nanf(""), 0.25f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FloatingAdPath::FlightVolume(c.viewportY), c.volume) << c.viewportY;
}

}  // namespace

}  // namespace floating_ad_test
