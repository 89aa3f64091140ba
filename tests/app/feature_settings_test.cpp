/*
 * Follows FeatureSettings through a fetch: defaults before it, good and bad replies, a failed
 * request with its single retry, and settings destroyed while an answer is still due.
 * LoadFeatureSettings asks the fake backend for "features"; a scripted answer arrives within the
 * call, while an unscripted request waits in backend.pending until the test answers it. An outcome
 * shows in the callbacks, the completion source, the flags, Prefs and the log, so tests check
 * several of these together. FeatureSettings and ConnectionTester are static state and are reset
 * around each test. The retry tests add a loopback server, so that the real ConnectionTester
 * decides when the second request goes out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FeatureSettings.h"
#include "core/web/ConnectionTester.h"
#include "engine/Cancellation.h"
#include "engine/Device.h"
#include "engine/Prefs.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/FakeBackendServiceCallManager.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"
#include "support/WebTestDriving.h"

namespace feature_settings_test {

namespace {

using Engine::Testing::FrameDriver;
using Engine::Testing::FrameDriverOptions;
using Engine::Testing::LogCapture;
using Feature = FeatureSettings::Feature;
using Moorfield::Core::ConnectionTester;

class FeatureSettingsTest : public ::testing::Test {
protected:
    // Resetting here as well as in TearDown keeps a test independent of state left by tests
    // outside this fixture.
    void SetUp() override {
        FeatureSettings::ResetInstance();
        ConnectionTester::ResetState();
    }
    // TearDown runs before the members are destroyed, so the settings go while the driver, the
    // backend and the counters their callbacks use still exist.
    void TearDown() override {
        FeatureSettings::ResetInstance();
        ConnectionTester::ResetState();
    }
    // Counts the callbacks of one LoadFeatureSettings call.
    void Load() {
        // The counters add up over a test, so a callback that ran twice, or both callbacks
        // running, would show.
        FeatureSettings::instance().LoadFeatureSettings([this] { ++completed; }, [this] { ++failed; });
    }

    // Declared before the driver, because members are initialised in this order and the driver's
    // options read data.path.
    Testing::TempFolder data;
    // Held by pointer so that a test can destroy the driver and start another on the same folder,
    // as a restart of the game would.
    std::unique_ptr<FrameDriver> driver = std::make_unique<FrameDriver>(
        FrameDriverOptions{data.path, 1.0 / 8.0, Engine::Testing::DefaultTestTime()});
    Testing::FakeBackendServiceCallManager backend;
    int completed = 0;
    int failed = 0;
};

TEST_F(FeatureSettingsTest, DefaultsWhenNothingWasFetched) {
    // Feature(12) is a raw value cast to the enum; it behaves as a flag that is off by default.
    const std::pair<Feature, bool> defaults[] = {
        {Feature::NonFriendLeaderboardEnabled, true},
        {Feature::NonFriendLeaderboardShow, true},
        {Feature::MainReturnAdEnabled, true},
        {Feature::EventReturnAdEnabled, true},
        {Feature::fanEnabled, true},
        {Feature::facebookPurchaseEventsEnabled, true},
        {Feature::DiscountCallout, true},
        {Feature::SeasonPassEnabled, false},
        {Feature::DaysChallengeEnabled, false},
        {Feature::SubscriptionEnabled, false},
        {Feature::XsollaIntegration, false},
        {Feature::XsollaCheckout, false},
        {Feature(12), false},
    };
    for (const auto& [feature, expected] : defaults)
        EXPECT_EQ(FeatureSettings::instance().GetFeature(feature), expected)
            << FeatureSettings::FeatureName(feature);
    EXPECT_FALSE(FeatureSettings::instance().HasFetchedSettings());
    // Unset is a third state beside true and false: awaiters wait until a fetch has ended one way
    // or the other.
    EXPECT_FALSE(FeatureSettings::instance().FetchCompletionSource().isCompleted());
    EXPECT_EQ(FeatureSettings::instance().mainReturnAdSettings().maximumTime, 0);
}

TEST_F(FeatureSettingsTest, OnlySomeFlagsReadTheDeviceCacheAsTheirDefault) {
    // Each preference is set to the opposite of the flag's default, so a flag that reads the cache
    // flips and one that ignores it does not. DiscountCallout is on by default and gets 0; the
    // others are off and get 1. The std::string makes the comparison one of text, not of pointers.
    for (const char* key :
         {"SubscriptionEnabled", "XsollaCheckout", "12", "SeasonPassEnabled", "DiscountCallout"})
        Engine::Prefs::SetInt(key, key == std::string("DiscountCallout") ? 0 : 1);
    FeatureSettings& settings = FeatureSettings::instance();
    EXPECT_TRUE(settings.GetFeature(Feature::SubscriptionEnabled));
    EXPECT_TRUE(settings.GetFeature(Feature::XsollaCheckout));
    EXPECT_TRUE(settings.GetFeature(Feature(12)));
    EXPECT_FALSE(settings.GetFeature(Feature::SeasonPassEnabled));
    EXPECT_TRUE(settings.GetFeature(Feature::DiscountCallout));
    // The settings object is the same as before, yet its answer changes: the preference is looked
    // up on each call, not copied when the object is made.
    Engine::Prefs::SetInt("SubscriptionEnabled", 2);  // only 1 means on
    EXPECT_FALSE(settings.GetFeature(Feature::SubscriptionEnabled));
}

TEST_F(FeatureSettingsTest, AReplySetsFlagsRecordsAndPreferencesForThisRunOnly) {
    // Starts at 1, so the 0 found after the reply must have been written by it.
    Engine::Prefs::SetInt("SubscriptionEnabled", 1);
    // Reply keys are case-sensitive: the later "SeasonPassEnabled": false must not undo the
    // lower-case true. The event record is read by the key "notificaitonTime", so it takes 45 and
    // ignores 99, while the main record uses "notificationTime". The serverTime value is above
    // 2147483647 and would not fit in 32 bits.
    backend.Script("features", Engine::Json::parse(R"({
        "seasonPassEnabled": true, "subscriptionEnabled": false, "discountCallout": false,
        "SeasonPassEnabled": false,
        "mainReturnAdSettings": {"minimumTime": 60, "maximumTime": 3600, "multiplier": 2,
                                 "notificationTime": 30, "loadingTimeout": 5, "localizationText": "x"},
        "eventReturnAdSettings": {"maximumTime": 7200, "notificaitonTime": 45, "notificationTime": 99,
                                  "success": true, "serverTime": 4102444800}})"));
    LogCapture log;
    Load();

    FeatureSettings& settings = FeatureSettings::instance();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(settings.HasFetchedSettings());
    ASSERT_TRUE(settings.FetchCompletionSource().isCompleted());
    EXPECT_TRUE(settings.FetchCompletionSource().result());
    EXPECT_TRUE(settings.GetFeature(Feature::SeasonPassEnabled));
    EXPECT_FALSE(settings.GetFeature(Feature::SubscriptionEnabled));
    EXPECT_FALSE(settings.GetFeature(Feature::DiscountCallout));
    EXPECT_TRUE(settings.GetFeature(Feature::MainReturnAdEnabled));  // absent: default
    // Preferences use the capitalised flag name, unlike the reply's keys.
    EXPECT_EQ(Engine::Prefs::GetInt("SubscriptionEnabled", -1), 0);
    // Stored although GetFeature does not take this flag's default from the cache; the next run
    // below shows the difference.
    EXPECT_EQ(Engine::Prefs::GetInt("SeasonPassEnabled", -1), 1);
    // The fallback -1 comes back, so nothing was stored: a flag absent from the reply leaves the
    // cache alone.
    EXPECT_EQ(Engine::Prefs::GetInt("MainReturnAdEnabled", -1), -1);
    EXPECT_EQ(settings.mainReturnAdSettings().maximumTime, 3600);
    EXPECT_EQ(settings.mainReturnAdSettings().notificationTime, 30);
    EXPECT_EQ(settings.mainReturnAdSettings().localizationText, "x");
    EXPECT_EQ(settings.eventReturnAdSettings().notificaitonTime, 45);
    EXPECT_EQ(settings.eventReturnAdSettings().serverTime, 4102444800);
    EXPECT_TRUE(settings.eventReturnAdSettings().success);
    EXPECT_EQ(settings.eventReturnAdSettings().minimumTime, 0);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);

    // The next run, offline: the season pass is off again, the subscription reads the cache.
    Engine::Prefs::Save();
    FeatureSettings::ResetInstance();
    // The old driver is destroyed first. Assigning the new one directly would construct it while
    // the old one was still running on the same folder.
    driver.reset();
    driver = std::make_unique<FrameDriver>(
        FrameDriverOptions{data.path, 1.0 / 8.0, Engine::Testing::DefaultTestTime()});
    EXPECT_FALSE(FeatureSettings::instance().GetFeature(Feature::SeasonPassEnabled));
    EXPECT_FALSE(FeatureSettings::instance().GetFeature(Feature::SubscriptionEnabled));
    // The two flags above would be off by default as well, so this one shows that the cache is
    // still consulted after the restart.
    Engine::Prefs::SetInt("XsollaCheckout", 1);
    EXPECT_TRUE(FeatureSettings::instance().GetFeature(Feature::XsollaCheckout));
}

TEST_F(FeatureSettingsTest, AnEmptyReplyChangesNothingWarnsTwiceAndCompletesWithTrue) {
    // An object without any keys still counts as a good reply. Missing flags pass silently; each
    // of the two missing records costs one warning.
    backend.Script("features", Engine::Json::object());
    LogCapture log;
    Load();
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(FeatureSettings::instance().FetchCompletionSource().result());
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "mainReturnAdSettings"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "eventReturnAdSettings"));
    EXPECT_TRUE(FeatureSettings::instance().GetFeature(Feature::MainReturnAdEnabled));
    EXPECT_EQ(FeatureSettings::instance().mainReturnAdSettings().maximumTime, 0);
}

TEST_F(FeatureSettingsTest, AFlagThatIsNotABooleanFailsTheReplyKeepingTheFlagsBeforeIt) {
    // The first flag is on by default, so finding it off proves it was applied before "yes"
    // stopped the reading. The subscription flag and the record come after that point and keep
    // their defaults.
    backend.Script("features", Engine::Json::parse(R"({"nonFriendLeaderboardEnabled": false,
        "seasonPassEnabled": "yes", "subscriptionEnabled": true,
        "mainReturnAdSettings": {"maximumTime": 3600}})"));
    LogCapture log;
    Load();

    FeatureSettings& settings = FeatureSettings::instance();
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(failed, 1);
    // True means that a reply arrived, not that it could be used; the completion result, false
    // here, tells the two apart.
    EXPECT_TRUE(settings.HasFetchedSettings());
    ASSERT_TRUE(settings.FetchCompletionSource().isCompleted());
    EXPECT_FALSE(settings.FetchCompletionSource().result());
    EXPECT_FALSE(settings.GetFeature(Feature::NonFriendLeaderboardEnabled));
    EXPECT_FALSE(settings.GetFeature(Feature::SeasonPassEnabled));
    EXPECT_FALSE(settings.GetFeature(Feature::SubscriptionEnabled));
    EXPECT_EQ(settings.mainReturnAdSettings().maximumTime, 0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "There was an error parsing Feature Settings \n"));
    EXPECT_EQ(backend.Calls("features"), 1);  // a reply that arrived is not retried
}

TEST_F(FeatureSettingsTest, AwaitersOfTheFirstFetchHearItsOutcome) {
    // The season pass awaits the completion before it decides; the reply comes frames later.
    Engine::Async<bool> waiting = FeatureSettings::instance().FetchCompletionSource().Task();
    Load();
    driver->Step(3);
    EXPECT_FALSE(waiting.IsCompleted());
    // Guards the index below: without a held request, reading element 0 would be undefined.
    ASSERT_EQ(backend.pending["features"].size(), 1u);
    backend.pending["features"][0].onReply(Engine::Json::parse(R"({"seasonPassEnabled": true})"));
    // The awaiter is given one frame to resume after the reply.
    driver->Step(1);
    ASSERT_TRUE(waiting.IsCompleted());
    EXPECT_TRUE(waiting.Result());
    // A task taken after the completion is finished at once, without another frame.
    Engine::Async<bool> late = FeatureSettings::instance().FetchCompletionSource().Task();
    ASSERT_TRUE(late.IsCompleted());
    EXPECT_TRUE(late.Result());
}

TEST_F(FeatureSettingsTest, AnAnswerAfterTheSettingsAreGoneDoesNothing) {
    Load();
    ASSERT_EQ(backend.pending["features"].size(), 1u);
    // A copy, so both answers can still be delivered below whatever happens to the backend's list.
    const Testing::FakeBackendServiceCallManager::Pending pending = backend.pending["features"][0];
    FeatureSettings::ResetInstance();
    LogCapture log;
    // The sanitizers would report either answer reaching the freed settings.
    pending.onReply(Engine::Json::parse(R"({"seasonPassEnabled": true})"));
    pending.onError(Testing::FakeBackendServiceCallManager::Error("late"));
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(log.Contains(Engine::LogType::Error, "Error loading feature settings. \nlate"));
    EXPECT_EQ(backend.Calls("features"), 1);  // no retry either
    // This call makes new settings, and the late reply must not have reached them either.
    EXPECT_FALSE(FeatureSettings::instance().GetFeature(Feature::SeasonPassEnabled));
}

// The retry after a failed fetch waits for the connection tester, which here
// probes a loopback server.
class FeatureSettingsRetryTest : public FeatureSettingsTest {
protected:
    // The base goes first because it resets the ConnectionTester that is configured here. All
    // three endpoints lead to the same probe, which answers 200. Nothing has been probed yet, so a
    // test counts as offline until it calls Connect.
    void SetUp() override {
        FeatureSettingsTest::SetUp();
        server.server().Get("/probe",
                            [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        ConnectionTester::SetEndpoints({server.Url("/probe"), server.Url("/probe"), server.Url("/probe")});
        Engine::Device::facts().internetReachability =
            Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        ConnectionTester::CheckForReachabilityChange(watch.Token());
    }
    // The watch is cancelled and then given two steps to finish while the driver and server still
    // exist. Only after that does the base reset the tester.
    void TearDown() override {
        watch.Cancel();
        Testing::StepSettled(*driver, server, 2);
        FeatureSettingsTest::TearDown();
    }
    // Forces a probe and steps until it answers, for a bounded number of steps, so a dead server
    // fails the test instead of hanging it. A failed ASSERT here leaves only this helper; the
    // calling test runs on.
    void Connect() {
        bool answered = false;
        ConnectionTester::ForceConnectionTest([&](bool) { answered = true; });
        ASSERT_TRUE(Testing::StepUntil(
            *driver, server, [&] { return answered; }, 400));
        ASSERT_TRUE(ConnectionTester::isConnected());
    }

    Testing::LoopbackServer server;
    Engine::CancellationTokenSource watch;
};

TEST_F(FeatureSettingsRetryTest, AFailedFetchCompletesWithFalseAndRetriesOnceWhenConnected) {
    // Scripted answers are used up in order: the first request fails and the retry gets the good
    // reply.
    backend.Script("features", Testing::FakeBackendServiceCallManager::Error("offline"));
    backend.Script("features", Engine::Json::parse(R"({"seasonPassEnabled": true})"));
    int changed = 0;
    Engine::Subscription subscription =
        FeatureSettings::instance().OnSettingsChanged().Subscribe([&] { ++changed; });
    LogCapture log;
    Load();

    FeatureSettings& settings = FeatureSettings::instance();
    EXPECT_EQ(failed, 1);
    // False after a failed request, whereas the unparsable reply in the earlier test gives true.
    // This is also the case that leads to a retry.
    EXPECT_FALSE(settings.HasFetchedSettings());
    ASSERT_TRUE(settings.FetchCompletionSource().isCompleted());
    EXPECT_FALSE(settings.FetchCompletionSource().result());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Error loading feature settings. \noffline"));

    Testing::StepSettled(*driver, server, 20);  // still offline: the retry waits
    EXPECT_EQ(backend.Calls("features"), 1);
    EXPECT_EQ(changed, 0);

    Connect();
    Testing::StepSettled(*driver, server, 3);
    EXPECT_EQ(backend.Calls("features"), 2);
    // The event is how a successful retry makes itself known, since the load's own callbacks have
    // already been used.
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(settings.HasFetchedSettings());
    EXPECT_TRUE(settings.GetFeature(Feature::SeasonPassEnabled));
    // Those who awaited the first fetch keep its answer; the callbacks are not called again.
    EXPECT_FALSE(settings.FetchCompletionSource().result());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(failed, 1);
}

TEST_F(FeatureSettingsRetryTest, ARetryWhoseSettingsAreGoneAsksNothing) {
    backend.Script("features", Testing::FakeBackendServiceCallManager::Error("offline"));
    Load();
    EXPECT_EQ(failed, 1);
    Testing::StepSettled(*driver, server, 5);  // offline: the retry waits for the connection
    // The settings go while their retry is still waiting; connecting afterwards is what would wake
    // it.
    FeatureSettings::ResetInstance();
    Connect();
    Testing::StepSettled(*driver, server, 3);
    // The retry found its settings gone and stopped before asking again.
    EXPECT_EQ(backend.Calls("features"), 1);
    // Asked of newly made settings, which have fetched nothing of their own.
    EXPECT_FALSE(FeatureSettings::instance().HasFetchedSettings());
}

TEST_F(FeatureSettingsRetryTest, AFailedRetryIsOnlyLoggedAndNotRepeated) {
    // Connected from the start, so the retry has nothing to wait for and both failures come within
    // one test.
    Connect();
    backend.Script("features", Testing::FakeBackendServiceCallManager::Error("first"));
    backend.Script("features", Testing::FakeBackendServiceCallManager::Error("second"));
    int changed = 0;
    Engine::Subscription subscription =
        FeatureSettings::instance().OnSettingsChanged().Subscribe([&] { ++changed; });
    LogCapture log;
    Load();
    // Far more steps than the retry needs, so a third request would have had time to show in the
    // count below.
    Testing::StepSettled(*driver, server, 20);

    EXPECT_EQ(backend.Calls("features"), 2);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(failed, 1);
    // The second failure appears as a plain log entry, and the failure callback is not called
    // again.
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "second"));
    EXPECT_FALSE(FeatureSettings::instance().HasFetchedSettings());
}

}  // namespace

}  // namespace feature_settings_test
