// The interstitial gate (our server's flags, the remote settings, their
// offline copies) and the interstitial's show and reload in the mediation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "ads/IAdProvider.h"

namespace interstitial_test {

namespace {

using Features::InterstitialAds::InterstitialAdsController;
using Sdk::Ads::LocalAdNetwork;
using Testing::AdSources;

// The shared helpers for driving the gate. Remote settings and server flags reach the controller
// by separate calls, so a test can set either one alone.
class Interstitials : public Testing::AdsFixture {
public:
    InterstitialAdsController& gate() { return InterstitialAdsController::Get(); }
    // Only fills the fixture's remote settings; the controller sees nothing of them until
    // GetSettingsFromFirebase is called afterwards. A second call with the same key replaces the
    // whole entry.
    void Remote(const char* key, bool enabled, bool overrideCutOffs, bool afterTrunk, double timeout = 4) {
        remote.settings[key] = {{"isEnabled", enabled},
                                {"_overrideOskel", overrideCutOffs},
                                {"_displayAfterTimerTrunk", afterTrunk},
                                {"_adLoadTimeout", timeout}};
    }
};

// The rows add up to one rule: the server's flag for the current mode must be on, and if the
// override is on, the remote enabled flag and the after-trunk flag must be on too. In the first
// row the remote setting is off, but without the override that does not count. In the third row
// the override makes the missing after-trunk flag close the gate although the server said yes.
TEST_F(Interstitials, TheGateOpensByTheServersFlagUnlessTheRemoteSettingOverridesIt) {
    struct Case {
        const char* name;
        UserDataContent mode;
        bool serverMain, serverEvent;
        bool remoteEnabled, overrideCutOffs, afterTrunk;
        bool open;
    };
    const std::vector<Case> cases = {
        {"server yes, no override, remote off", UserDataContent::Permanent, true, false, false, false, false,
         true},
        {"server no", UserDataContent::Permanent, false, true, true, false, true, false},
        {"override, not after the trunk", UserDataContent::Permanent, true, true, true, true, false, false},
        {"override, all on", UserDataContent::Permanent, true, false, true, true, true, true},
        {"override, remote off", UserDataContent::Permanent, true, false, false, true, true, false},
        {"event: only the event's flags count", UserDataContent::TimeLimitedEvent, false, true, false, false,
         false, true},
        {"event: main's flag alone", UserDataContent::TimeLimitedEvent, true, false, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework runs SetUp and TearDown once per test, not per row, so the loop does it by
        // hand to keep flags from leaking into the next row. Tearing down first keeps the calls
        // paired: the framework's own SetUp comes before the first row and its TearDown after the
        // last.
        TearDown();
        SetUp();
        // The gate stays closed without a loaded video, so the rows that expect it open depend on
        // this start.
        StartWithVideo();
        // Only the settings for the row's own mode are filled in, while both server flags are
        // always set. The last row can therefore show that main's flag does not open the gate
        // during an event.
        const char* key = c.mode == UserDataContent::Permanent ? "InterstitialAdSettings_Main"
                                                               : "InterstitialAdSettings_Event";
        Remote(key, c.remoteEnabled, c.overrideCutOffs, c.afterTrunk);
        gate().GetSettingsFromFirebase();
        gate().UpdateInterstitialAdsDataMain(c.serverMain);
        gate().UpdateInterstitialAdsDataEvent(c.serverEvent);
        mode = c.mode;
        EXPECT_EQ(gate().IsInterstitialAdsEnable(), c.open);
    }
}

TEST_F(Interstitials, WithoutALoadedVideoTheGateStaysClosed) {
    // The flag is on, so the missing video is what keeps the gate closed here.
    gate().UpdateInterstitialAdsDataMain(true);
    EXPECT_FALSE(gate().IsInterstitialAdsEnable());
    hasPlayer = false;
    EXPECT_FALSE(gate().IsInterstitialAdsEnable()) << "no player service yet";
}

// Loading asks less than showing: no video is started here, yet some rows load. With a player the
// mode picks the flag, and in the Both row main's flag is enough. Without a player the mode is
// ignored, so in the fifth row the event's flag permits loading even though the mode is Permanent.
TEST_F(Interstitials, LoadingFollowsTheContentModesFlagOrEitherWithoutAPlayer) {
    struct Case {
        bool player;
        UserDataContent mode;
        bool main, event, loads;
    };
    for (const Case& c : std::vector<Case>{{true, UserDataContent::Permanent, true, false, true},
                                           {true, UserDataContent::Permanent, false, true, false},
                                           {true, UserDataContent::TimeLimitedEvent, false, true, true},
                                           {true, UserDataContent::TimeLimitedEvent, true, false, false},
                                           {false, UserDataContent::Permanent, false, true, true},
                                           {false, UserDataContent::Permanent, false, false, false},
                                           {true, UserDataContent::Both, true, false, true}}) {
        // Each row sets all four inputs, so no reset is needed between rows.
        hasPlayer = c.player;
        mode = c.mode;
        gate().UpdateInterstitialAdsDataMain(c.main);
        gate().UpdateInterstitialAdsDataEvent(c.event);
        EXPECT_EQ(gate().ShouldLoadInterstitialAds(), c.loads);
    }
}

TEST_F(Interstitials, AReplyValueThatIsNoBooleanSwitchesTheFeatureOff) {
    for (const Engine::Json& value :
         {Engine::Json(), Engine::Json(1), Engine::Json("true"), Engine::Json::object()}) {
        // Switching the flag on first proves that the bad value turns it off, rather than leaving
        // it at an earlier false.
        gate().UpdateInterstitialAdsDataMain(true);
        gate().UpdateInterstitialAdsDataMain(value);
        EXPECT_FALSE(gate()._isInterstitialAdsFeatureEnableMain) << value.dump();
        // The fallback of 7 would come back if nothing were stored, so reading 0 proves that the
        // off state was written to the preferences as well.
        EXPECT_EQ(Engine::Prefs::GetInt(InterstitialAdsController::IsInterstitialAdsFeatureEnableMainKey, 7),
                  0);
    }
}

TEST_F(Interstitials, OfflineTheGateReadsWhatWasLastReceivedOnline) {
    // Nothing has been received yet, so this load gives the defaults: 3.5 for both timers and
    // false for the flags.
    gate().LoadFirebaseSettingsWhileOffline();
    EXPECT_FLOAT_EQ(gate()._interstitialAdsTimerMain, 3.5f);
    EXPECT_FLOAT_EQ(gate()._interstitialAdsTimerEvent, 3.5f);
    EXPECT_FALSE(gate()._isInterstitialAdsFeatureEnableMain);
    EXPECT_FALSE(gate()._isFirebaseInterstitialAdsOverrideOskelEnabledEvent);

    // The timeout of 10 differs from the default 3.5, so a restored value can be told from a
    // fallback. Only main's settings are filled in, which is why the event's timer still reads 3.5
    // after the restart.
    Remote("InterstitialAdSettings_Main", true, true, true, 10);
    gate().GetSettingsFromFirebase();
    gate().UpdateInterstitialAdsDataMain(true);
    // The next start, offline.
    InterstitialAdsController::ResetForTests();
    // The reset dropped the controller's state in memory, so these values can only come from the
    // stored copies.
    gate().LoadFirebaseSettingsWhileOffline();
    EXPECT_FLOAT_EQ(gate()._interstitialAdsTimerMain, 10);
    EXPECT_FLOAT_EQ(gate()._interstitialAdsTimerEvent, 3.5f);
    EXPECT_TRUE(gate()._isInterstitialAdsFeatureEnableMain);
    EXPECT_TRUE(gate()._isFirebaseInterstitialAdsEnabledMain);
    EXPECT_TRUE(gate()._isFirebaseInterstitialAdsOverrideOskelEnabledMain);
    EXPECT_TRUE(gate()._isFirebaseInterstitialAdsAfterTimerTrunkEnabledMain);
}

TEST_F(Interstitials, ALostConnectionLoadsTheOfflineCopies) {
    std::function<void(bool)> status;
    // The handler is captured in place of a real connection source, and this must be set before
    // StartWithVideo, during which the subscription is expected.
    AdSources::Get().subscribeConnectionStatus = [&](std::function<void(bool)> handler) {
        status = std::move(handler);
        return Engine::Subscription();
    };
    Engine::Prefs::SetInt(InterstitialAdsController::IsInterstitialAdsFeatureEnableEventKey, 1);
    StartWithVideo();
    // Calling an empty std::function throws, so the test stops here if nobody subscribed.
    ASSERT_TRUE(status);
    status(false);
    EXPECT_TRUE(gate()._isInterstitialAdsFeatureEnableEvent);
}

class InterstitialShows : public Interstitials {
public:
    // The override is off, so the server's flag alone decides and the remote entry mainly supplies
    // the timeout. The gate still needs a loaded video to be open.
    void OpenGate(double timeout) {
        Remote("InterstitialAdSettings_Main", true, false, true, timeout);
        gate().GetSettingsFromFirebase();
        gate().UpdateInterstitialAdsDataMain(true);
    }
};

TEST_F(InterstitialShows, WithoutALoadedInterstitialTheShowTimesOutWithNoEvent) {
    // The fill comes first because the gate needs a loaded video, and the no-fill keeps the
    // interstitial missing. The two asserts before the show confirm both.
    network->ScriptLoad({LocalAdNetwork::LoadOutcome::Fill});
    network->ScriptLoad({LocalAdNetwork::LoadOutcome::NoFill});
    StartWithVideo();
    OpenGate(2);
    ASSERT_TRUE(gate().IsInterstitialAdsEnable());
    ASSERT_FALSE(mediation->isInterstitialAdLoaded());
    mediation->ShowInterstitialAds("FreeTrunkInterstitialAds,main");
    // Three seconds is past the timeout of two, so the request has ended by the time the counts
    // are read.
    driver.Advance(3);
    EXPECT_EQ(telvar.Count("gameAction:Video Ad Start"), 0);
    EXPECT_EQ(network->showsAsked(), 0);
}

TEST_F(InterstitialShows, ATimeOutOfZeroEndsInTheFirstFrame) {
    network->ScriptLoad({LocalAdNetwork::LoadOutcome::Fill});
    network->ScriptLoad({LocalAdNetwork::LoadOutcome::NoFill});
    StartWithVideo();
    OpenGate(0);
    mediation->ShowInterstitialAds("FreeTrunkInterstitialAds,main");
    // The interstitial that arrives later is not shown for that request.
    mediation->HandleInterstitialAdLoadedEvent("interstitial-unit", {});
    // A few frames give a request that was still waiting the chance to show, so a count of zero
    // means it had really ended.
    driver.Step(3);
    EXPECT_EQ(telvar.Count("gameAction:Video Ad Start"), 0);
}

TEST_F(InterstitialShows, ALoadedInterstitialShowsAndItsEventsCarryTheSubSource) {
    // Set before the start because loading depends on this flag; the remote timeout is only needed
    // later, for the show.
    gate().UpdateInterstitialAdsDataMain(true);
    StartWithVideo();
    ASSERT_TRUE(StepUntil([&] { return mediation->isInterstitialAdLoaded(); }));
    OpenGate(3);
    mediation->ShowInterstitialAds("FreeTrunkInterstitialAds,main");
    driver.Step(2);
    // An assert, because the lines below dereference the last such action.
    ASSERT_EQ(telvar.Count("gameAction:Video Ad Start"), 1);
    EXPECT_EQ((*LastAction("Video Ad Start"))["source"], "interstitialAd");
    EXPECT_EQ((*LastAction("Video Ad Start"))["subsource"], "mainGame");
    EXPECT_EQ((*LastAction("Video Ad Start"))["details"], "freeGacha");
    // Showing uses up the loaded interstitial at once, before the ad is complete.
    EXPECT_FALSE(mediation->isInterstitialAdLoaded());
    ASSERT_TRUE(StepUntil([&] { return telvar.Count("gameAction:Video Ad Complete") == 1; }));
    // The next one loads after the close.
    EXPECT_TRUE(StepUntil([&] { return mediation->isInterstitialAdLoaded(); }));
}

// Without a player the sub-source is unknown. In an event it is the event's id once the user is
// loaded, and plain "event" before that, even if an id is set. In Permanent mode it is the main
// game, whatever the id.
TEST_F(InterstitialShows, SubSourceWithoutAPlayerOrALoadedUser) {
    struct Case {
        bool player, loaded;
        UserDataContent mode;
        const char* id;
        const char* subSource;
    };
    for (const Case& c : std::vector<Case>{{false, false, UserDataContent::Permanent, "", "unknown"},
                                           {true, false, UserDataContent::TimeLimitedEvent, "fair", "event"},
                                           {true, false, UserDataContent::Permanent, "", "mainGame"},
                                           {true, true, UserDataContent::TimeLimitedEvent, "fair", "fair"},
                                           {true, true, UserDataContent::Permanent, "fair", "mainGame"}}) {
        hasPlayer = c.player;
        userLoaded = c.loaded;
        mode = c.mode;
        eventId = c.id;
        // The close handler reports the completion by itself, so no show is needed to read the
        // sub-source.
        mediation->HandleInterstitialAdClosed("interstitial-unit", {});
        EXPECT_EQ((*LastAction("Video Ad Complete"))["subsource"], c.subSource);
    }
}

TEST_F(InterstitialShows, LoadFailuresRetryWithoutAGate) {
    StartWithVideo();
    gate().UpdateInterstitialAdsDataMain(false);
    // The failures are handed straight to the handler within one frame, so the attempts are
    // counted without waiting for any retry.
    for (int i = 0; i < 7; ++i)
        mediation->HandleInterstitialLoadFailedEvent("interstitial-unit", AdMediationError("No fill", 204));
    EXPECT_EQ(mediation->interstitialAdsRetryAttempt(), 7);
    // Read after the failures, so that only loads asked for by the retry can raise the count.
    const int before = network->loadsAsked();
    driver.Advance(2.1);
    EXPECT_GT(network->loadsAsked(), before) << "the first retry waits 2 s even with the gate closed";
    // A successful load sets the attempts back to zero.
    mediation->HandleInterstitialAdLoadedEvent("interstitial-unit", {});
    EXPECT_EQ(mediation->interstitialAdsRetryAttempt(), 0);
}

}  // namespace

}  // namespace interstitial_test
