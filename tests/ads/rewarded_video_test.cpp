// The rewarded video's outcomes through the mediation and the local ad
// network: who hears what, the analytics, the saves, the watched count, and
// that nothing is left playing afterwards.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "ads/IAdProvider.h"

namespace rewarded_video_test {

namespace {

using Sdk::Ads::LocalAdNetwork;
using Testing::AdMediation;
using Testing::AdSources;
using Testing::MemoryRiskLevel;

// The tests drive the mediation on a shared fixture, where a LocalAdNetwork plays scripted loads
// and shows while counters and lists record what delegates, analytics, saves and dialogs were
// told. The usual path is Request followed by StepUntil, which runs frames until a condition
// holds; some tests call the mediation's event handlers directly to play a network callback at an
// unusual moment. This type is one row of the outcome table: an ending to script and the counts
// that must stand once it has settled. The retry delays and source names are checked from plain
// tables without the fixture.
struct Outcome {
    const char* name;
    // Runs once a video is loaded and before it is requested, so it shapes the show and not the
    // load.
    std::function<void(Testing::AdsFixture&)> arrange;
    // The texts the delegate received, compared in order; an empty list means that it was told
    // nothing.
    std::vector<std::string> heard;
    // The failed count is compared twice, with the analytics action and with the number of error
    // notices, so the two have to move together.
    int complete, failed, credit, watched, saves, adErrors, rewardedEvents;
    // The delegate is still kept for a late reward.
    bool keepsDelegate;
};

class RewardedOutcomes : public Testing::AdsFixture {};

TEST_F(RewardedOutcomes, EveryOutcomeSettlesOnceAndLeavesNothingPlaying) {
    const std::string listed = std::to_string(Testing::kListedCode) + ": " + Testing::kListedDescription;
    // Some rows are less plain than their names. A forced error after the start counts the video
    // as watched and reports a failure, yet the delegate hears nothing. Memory at risk pays and
    // saves without counting a watched video. An early close reports nothing and keeps the
    // delegate, since its reward may still come.
    const std::vector<Outcome> outcomes = {
        {"completed",
         [](auto& t) { t.network->ScriptShow({LocalAdNetwork::ShowOutcome::Reward}); },
         {"reward"},
         1,
         0,
         0,
         1,
         1,
         0,
         1,
         false},
        {"listed error online, before the start",
         [](auto& t) {
             // Online, a listed error still pays: the delegate gets a reward marked as an error
             // and then the failure text. The credit is saved once, but it counts neither as a
             // completed nor as a watched video.
             t.network->ScriptShow({LocalAdNetwork::ShowOutcome::ShowFail, Testing::kListedCode});
         },
         {"reward(error)", "failed " + listed},
         0,
         1,
         1,
         0,
         1,
         0,
         1,
         false},
        {"listed error offline",
         [](auto& t) {
             // The same error offline still logs the credit action, but there is no reward and no
             // save, and the error event is raised in place of the rewarded one.
             t.network->ScriptShow({LocalAdNetwork::ShowOutcome::ShowFail, Testing::kListedCode});
             t.online = false;
         },
         {"failed " + listed},
         0,
         1,
         1,
         0,
         0,
         1,
         0,
         false},
        {"unlisted error before the start",
         [](auto& t) {
             // 77 is not a listed code, so there is no credit and no reward; the delegate hears
             // only the failure, with the code in front of its text.
             t.network->ScriptShow({LocalAdNetwork::ShowOutcome::ShowFail, 77});
         },
         {"failed 77: Ad display failed"},
         0,
         1,
         0,
         0,
         0,
         1,
         0,
         false},
        {"unlisted error after the start",
         [](auto&) { AdMediation::EnableForceDebugErrors(AdMediationError("forced", 99)); },
         {},
         0,
         1,
         0,
         1,
         0,
         1,
         0,
         false},
        {"closed before the reward",
         [](auto& t) { t.network->ScriptShow({LocalAdNetwork::ShowOutcome::CloseEarly}); },
         {},
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         true},
        {"memory at risk: paid at once without a video",
         [](auto& t) { t.memory.level = MemoryRiskLevel::MediumRisk; },
         {"reward"},
         1,
         0,
         0,
         0,
         1,
         0,
         1,
         false},
        {"forced time-out",
         [](auto&) { AdMediation::SetFORCE_AD_TIMEOUT(true); },
         {"failed -1: Waiting for video ad to complete timed out."},
         0,
         1,
         0,
         0,
         0,
         1,
         0,
         false},
        {"busy dialog refused", [](auto& t) { t.refuseDialog = true; }, {}, 0, 0, 0, 0, 0, 0, 0, false},
    };
    for (const Outcome& outcome : outcomes) {
        SCOPED_TRACE(outcome.name);
        // Called by hand so that each row starts from a fresh fixture; otherwise the counts would
        // add up from row to row. The framework's own SetUp before the body and TearDown after it
        // still pair up with these two calls.
        TearDown();
        SetUp();
        StartWithVideo();
        outcome.arrange(*this);
        const auto delegate = Request();
        // The result is not asserted, because a row in which nothing completes or closes may run
        // to the limit of 20 s.
        StepUntil([&] { return completed > 0 || closed > 0; }, 20);
        // One second more gives late callbacks time to arrive, so a second payment or a dialog
        // left open would show in the counts.
        driver.Advance(1);
        EXPECT_EQ(delegate->heard, outcome.heard);
        EXPECT_EQ(telvar.Count("gameAction:Video Ad Complete"), outcome.complete);
        EXPECT_EQ(telvar.Count("gameAction:Video Ad Failed"), outcome.failed);
        EXPECT_EQ(telvar.Count("gameAction:Video Ad Error Credit"), outcome.credit);
        EXPECT_EQ(int(bugsnag.notified.size()), outcome.failed);
        EXPECT_EQ(watched, outcome.watched);
        EXPECT_EQ(saves, outcome.saves);
        EXPECT_EQ(adErrors, outcome.adErrors);
        EXPECT_EQ(adRewarded, outcome.rewardedEvents);
        EXPECT_FALSE(mediation->isAdPlaying());
        EXPECT_EQ(mediation->hasWaitingDelegate(), outcome.keepsDelegate);
        // A refused dialog is counted as opened although it has nothing to close, so one is taken
        // off before the two counts are compared.
        EXPECT_EQ(dialogsOpened - (refuseDialog ? 1 : 0), dialogsClosed)
            << "the busy dialog stays no longer than the video";
        // Both switches are set on the class and not on this mediation, so they are turned off
        // here instead of being left to the next row.
        AdMediation::SetFORCE_AD_TIMEOUT(false);
        AdMediation::DisabledForceDebugErrors();
    }
}

TEST_F(RewardedOutcomes, ACompletedVideoRaisesItsEventsInOrder) {
    StartWithVideo();
    std::vector<std::string> order;
    subscriptions.push_back(mediation->onVideoStarted().Subscribe([&] { order.push_back("started"); }));
    subscriptions.push_back(mediation->onAdRewarded().Subscribe([&] { order.push_back("rewarded"); }));
    subscriptions.push_back(
        mediation->onCompleteWatchVideo().Subscribe([&] { order.push_back("complete"); }));
    subscriptions.push_back(mediation->onVideoClosed().Subscribe([&] { order.push_back("closed"); }));
    const auto delegate = Request();
    ASSERT_TRUE(StepUntil([&] { return closed > 0; }));
    // The reward and the completion are raised before the close, so a listener to the close finds
    // the payment already reported.
    EXPECT_EQ(order, (std::vector<std::string>{"started", "rewarded", "complete", "closed"}));
    EXPECT_EQ(network->showsAsked(), 1);
    // The next video is loaded after the close.
    EXPECT_TRUE(StepUntil([&] { return mediation->isAdAvailable(); }));
}

TEST_F(RewardedOutcomes, AVideoClosedBeforeItsRewardPaysOnceWhenTheRewardComesLate) {
    StartWithVideo();
    network->ScriptShow({LocalAdNetwork::ShowOutcome::CloseEarly});
    const auto delegate = Request();
    ASSERT_TRUE(StepUntil([&] { return closed > 0; }));
    EXPECT_FALSE(mediation->isAdPlaying()) << "a waiting deep link is not held up by a closed video";
    EXPECT_TRUE(delegate->heard.empty());
    // The network's reward callback after the close.
    mediation->HandleRewardedAdRewardedEvent("rewarded-unit", AdMediationInfo("Kx_Multiplier", "n", "c"));
    // The same callback comes twice. The first takes the kept delegate and pays it; the second
    // finds none waiting and changes nothing, hence one reward and one save.
    mediation->HandleRewardedAdRewardedEvent("rewarded-unit", AdMediationInfo("Kx_Multiplier", "n", "c"));
    EXPECT_EQ(delegate->heard, (std::vector<std::string>{"reward"}));
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(mediation->hasWaitingDelegate());
}

TEST_F(RewardedOutcomes, BeforeTheStartUpARequestDoesNothingAtAll) {
    const auto delegate = Request();
    // StartWithVideo was left out on purpose of this check, and ten seconds pass so that a delayed
    // show, dialog or time-out would be noticed as well.
    driver.Advance(10);
    EXPECT_TRUE(delegate->heard.empty());
    EXPECT_FALSE(mediation->isAdPlaying());
    EXPECT_EQ(dialogsOpened, 0);
    EXPECT_EQ(network->showsAsked(), 0);
    EXPECT_TRUE(telvar.sent.empty());
}

TEST_F(RewardedOutcomes, ASecondRequestReplacesTheWaitingOne) {
    StartWithVideo();
    const auto first = Request("first");
    // This request arrives while the first is still waiting and takes its place. One show is asked
    // for, the second delegate is paid, and the first is dropped without hearing of a reward or a
    // failure.
    const auto second = Request("second");
    ASSERT_TRUE(StepUntil([&] { return completed > 0; }));
    // Two more seconds would bring out a late call to the first delegate or a second show.
    driver.Advance(2);
    EXPECT_TRUE(first->heard.empty());
    EXPECT_EQ(second->heard, (std::vector<std::string>{"reward"}));
    EXPECT_EQ(network->showsAsked(), 1);
    ASSERT_NE(LastAction("Video Ad Complete"), nullptr);
    EXPECT_EQ((*LastAction("Video Ad Complete"))["source"], "second");
}

TEST_F(RewardedOutcomes, LoadFailuresBackOffAndASuccessResetsTheCount) {
    // Scripted loads are used up in order: an error, then no fill. The third load has no script
    // and brings a video.
    network->ScriptLoad({LocalAdNetwork::LoadOutcome::LoadError, 500});
    network->ScriptLoad({LocalAdNetwork::LoadOutcome::NoFill});
    mediation->Initialize();
    ASSERT_TRUE(StepUntil([&] { return mediation->adLoadRetryAttempt() == 1; }));
    // Read in the frame where the count became 1, so the wait is measured from the failure itself
    // and not from the start-up.
    const double firstFailure = driver.realTime();
    const int loadsAfterFirst = network->loadsAsked();
    // The next load is asked 2 s after the first failure, not before.
    driver.Advance(1.9);
    EXPECT_EQ(network->loadsAsked(), loadsAfterFirst);
    ASSERT_TRUE(StepUntil([&] { return network->loadsAsked() > loadsAfterFirst; }, 1));
    // The tolerance leaves room for whole frames, as the load can be seen only at the end of one.
    EXPECT_NEAR(driver.realTime() - firstFailure, 2, 0.05);
    ASSERT_TRUE(StepUntil([&] { return mediation->adLoadRetryAttempt() == 2; }));
    const int loadsAfterSecond = network->loadsAsked();
    // The second wait is 4 s, so 3.9 s is still too early; the load and its video then have to
    // come within the next 3 s.
    driver.Advance(3.9);
    EXPECT_EQ(network->loadsAsked(), loadsAfterSecond);
    ASSERT_TRUE(StepUntil([&] { return mediation->isAdAvailable(); }, 3));
    // With the count back at zero the next failure waits 2 s again; had it stayed at 2, the next
    // wait would be 8 s.
    EXPECT_EQ(mediation->adLoadRetryAttempt(), 0);
}

TEST(RewardedRetryDelay, CappedDoublingFromTwoSeconds) {
    struct Case {
        int32_t attempt;
        double maximum, seconds;
    };
    // The delay is 2 to the power of the attempt, cut at the maximum: attempt 5 gives 32, and
    // attempt 6 would give 64 but is cut to 60. Attempt 1000 shows that a huge power does not
    // spoil the result. A maximum of -1 does not make the wait negative, since attempt 3 still
    // gives 8, and with a maximum that is not a number attempt 10 gives 60.
    for (const Case& c : std::vector<Case>{{1, 60, 2},
                                           {2, 60, 4},
                                           {3, 60, 8},
                                           {5, 60, 32},
                                           {6, 60, 60},
                                           {7, 60, 60},
                                           {1000, 60, 60},
                                           {3, 5, 5},
                                           {3, -1, 8},
                                           {10, std::numeric_limits<double>::quiet_NaN(), 60}})
        EXPECT_DOUBLE_EQ(AdMediation::RewardedRetryDelaySeconds(c.attempt, c.maximum), c.seconds)
            << c.attempt;
    // The interstitial delay takes no maximum, so that column stays 0 and is not read. Doubling
    // ends at 64, which is why attempts 6, 7 and 400 agree.
    for (const Case& c :
         std::vector<Case>{{1, 0, 2}, {2, 0, 4}, {5, 0, 32}, {6, 0, 64}, {7, 0, 64}, {400, 0, 64}})
        EXPECT_DOUBLE_EQ(AdMediation::InterstitialRetryDelaySeconds(c.attempt), c.seconds) << c.attempt;
}

TEST(AnalyticsSource, TheFeaturesPlacementNamesAreMappedAndEverythingElseKept) {
    struct Case {
        const char *source, *sent;
    };
    // Only exact names are mapped. The lower-case kx_liquor_ad passes unchanged, and a name that
    // is already mapped, such as softCurrencyAd, is not mapped again.
    for (const Case& c : std::vector<Case>{{"Kx_Multiplier", "profitMultiplierAd"},
                                           {"Kx_Liquor_Ad", "softCurrencyAd"},
                                           {"Kx_WelcomeBack_Multiplier", "welcomeBackAd"},
                                           {"Kx_Floating_Ad", "floatingAd"},
                                           {"FreeTrunkInterstitialAds", "interstitialAd"},
                                           {"softCurrencyAd", "softCurrencyAd"},
                                           {"kx_liquor_ad", "kx_liquor_ad"},
                                           {"", ""}})
        EXPECT_EQ(AdMediation::UpdatedSource(c.source), c.sent);
}

TEST_F(RewardedOutcomes, TheStartEventNamesTheMappedSourceAndTheSubSource) {
    StartWithVideo();
    // The handler is called without any request, so there is no placement to name and the source
    // falls back to AdMediation.
    mediation->HandleRewardedAdStartEvent("rewarded-unit", {});
    ASSERT_NE(LastAction("Video Ad Start"), nullptr);
    EXPECT_EQ((*LastAction("Video Ad Start"))["source"], "AdMediation");
    EXPECT_EQ((*LastAction("Video Ad Start"))["subsource"], "mainGame");

    mode = UserDataContent::TimeLimitedEvent;
    eventId = "spring-fair";
    // The direct call above may already have raised the count; from zero, the wait below can end
    // only with the requested video's own start.
    started = 0;
    const auto delegate = Request("Kx_Liquor_Ad");
    ASSERT_TRUE(StepUntil([&] { return started > 0; }));
    EXPECT_EQ((*LastAction("Video Ad Start"))["source"], "softCurrencyAd");
    EXPECT_EQ((*LastAction("Video Ad Start"))["subsource"], "spring-fair");
    // An event without an id still gets a sub-source, a fixed text in place of the missing id.
    eventId.clear();
    mediation->HandleRewardedAdStartEvent("rewarded-unit", {});
    EXPECT_EQ((*LastAction("Video Ad Start"))["subsource"], "eventIdNotAvailable");
}

TEST_F(RewardedOutcomes, TheTenthWatchedVideoSendsTheAttributionEventsOnce) {
    std::vector<std::string> attribution;
    // Replaces the fixture's source and keeps only the names; the parameters are not looked at.
    AdSources::Get().sendAttributionEvent = [&](const std::string& name,
                                                const std::map<std::string, std::string>&) {
        attribution.push_back(name);
    };
    // From 8 the first call makes 9 and sends nothing, the second makes 10 and sends both events,
    // and the third makes 11 and sends nothing more.
    watched = 8;
    tracker->IncrementVideoAdWatchCount();
    // Frames are run after each call, so an event put off to a later frame would still be caught
    // by the check.
    driver.Step(2);
    EXPECT_TRUE(attribution.empty());
    tracker->IncrementVideoAdWatchCount();
    driver.Step(2);
    EXPECT_EQ(attribution, (std::vector<std::string>{"Watched10Ads"}));
    EXPECT_EQ(telvar.Count("watched10ads"), 1);
    tracker->IncrementVideoAdWatchCount();
    driver.Step(2);
    EXPECT_EQ(attribution.size(), 1u);
    EXPECT_EQ(telvar.Count("watched10ads"), 1);
}

TEST_F(RewardedOutcomes, RevenueIsLoggedAsAnImpressionWithItsParametersInOrder) {
    StartWithVideo();
    const auto delegate = Request();
    ASSERT_TRUE(StepUntil([&] { return completed > 0; }));
    // Asserted, not just expected, because the lines below read the first element, which an empty
    // list does not have.
    ASSERT_FALSE(appEvents.empty());
    EXPECT_EQ(appEvents.front().first, "ad_impression");
    // The parameters are kept as a list of pairs, so their order survives and can be compared, not
    // only their presence.
    std::vector<std::string> keys;
    for (const auto& [key, value] : appEvents.front().second)
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                              "value", "currency"}));
    // Index 2 is the place of ad_unit_name in the order checked just above.
    EXPECT_EQ(appEvents.front().second[2].second, "rewarded-unit");
}

TEST_F(RewardedOutcomes, AContentSwitchCallsTheBonusHookAndRebuildsTheLiquorSettings) {
    std::vector<std::pair<UserDataContent, UserDataContent>> switches;
    AdSources::Get().onContentChanged = [&](UserDataContent now, UserDataContent before) {
        switches.emplace_back(now, before);
    };
    AdSources::Get().eventLiquorInterval = [] { return std::optional<double>(900); };
    // The fixture's mode changes together with the handler's arguments, so settings rebuilt from
    // either one describe the same content.
    mode = UserDataContent::TimeLimitedEvent;
    mediation->OnContentChangedHandler(UserDataContent::TimeLimitedEvent, UserDataContent::Permanent);
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0].first, UserDataContent::TimeLimitedEvent);
    ASSERT_NE(mediation->softCurrencyAdInfo(), nullptr);
    EXPECT_DOUBLE_EQ(mediation->softCurrencyAdInfo()->softCurrencyVideoAdInterval(), 900);
    EXPECT_EQ(mediation->softCurrencyAdInfo()->contentMode(), UserDataContent::TimeLimitedEvent);
    mode = UserDataContent::Permanent;
    mediation->OnContentChangedHandler(UserDataContent::Permanent, UserDataContent::TimeLimitedEvent);
    // The event's 900 s must not outlast the event: back in the permanent content the interval is
    // four hours, 14400 s, again.
    EXPECT_DOUBLE_EQ(mediation->softCurrencyAdInfo()->softCurrencyVideoAdInterval(), 4 * 3600.0);
}

TEST_F(RewardedOutcomes, TheNoAdsSwitchHidesTheLoadedVideoAndTellsListeners) {
    StartWithVideo();
    std::vector<bool> told;
    subscriptions.push_back(
        mediation->onVideoAvailabilityChanged().Subscribe([&](bool on) { told.push_back(on); }));
    mediation->SetFORCE_NO_ADS_AVAILABLE(true);
    // The same value is set twice, but listeners hear only of a change, so the list ends with one
    // false and one true.
    mediation->SetFORCE_NO_ADS_AVAILABLE(true);
    EXPECT_FALSE(mediation->isAdAvailable());
    mediation->SetFORCE_NO_ADS_AVAILABLE(false);
    // The loaded video was hidden and not thrown away: it is available again at once, without a
    // frame in which a new load could finish.
    EXPECT_TRUE(mediation->isAdAvailable());
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

}  // namespace

}  // namespace rewarded_video_test
