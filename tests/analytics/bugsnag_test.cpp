/*
 * Drives the crash reporter through its static helper and its process-wide instance, with a
 * recording client in place of a real one. A typical test parses a setting from JSON, passes it to
 * Initialize, calls the helper, and then reads from the recorder what got through. Initialize also
 * connects the helper to the reporter, so helper calls made earlier have nowhere to go. As the
 * reporter outlives a test, the fixture resets it on both sides. Frames are stepped by hand, which
 * makes launch lengths and routine progress predictable.
 */
#include "analytics/sdk/BugSnagReporter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "analytics/remoteconfig/RemoteConfigComponent.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/testing/FrameDriver.h"
#include "player/records/User.h"
#include "save/GenericStore.h"
#include "sdk/crashreport/CrashReportClient.h"
#include "sdk/remoteconfig/RemoteConfigClient.h"
#include "support/FakeGameController.h"

namespace bugsnag_test {

namespace {

using Services::RemoteConfig::BugSnagSettings;
using Services::RemoteConfig::Settings;
using Utilities::BugSnag::BugSnagHelper;
using Utilities::BugSnag::BugSnagReporter;

// The check is non-fatal: a text that does not parse is printed, and the null pointer still goes
// back to the caller. Initialize takes null as "no setting", so the checks that follow would then
// fail as well.
std::shared_ptr<BugSnagSettings> Setting(const std::string& json) {
    auto setting = Settings::SettingFromJson<BugSnagSettings>(json);
    EXPECT_TRUE(setting) << json;
    return setting;
}

class BugSnagTest : public ::testing::Test {
protected:
    BugSnagTest() {
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        reporter.ResetForTests();
        // The client is handed a plain pointer to a member of the fixture, so the destructor has
        // to withdraw it before that member dies.
        Sdk::CrashReport::CrashReportClient::SetDefaultInstance(&sdk);
    }
    ~BugSnagTest() override {
        // The destructor body runs before the members are destroyed, so the recorder is still
        // alive while the helper and the reporter let go.
        BugSnagHelper::SetReporter(nullptr);
        reporter.ResetForTests();
        Sdk::CrashReport::CrashReportClient::SetDefaultInstance(nullptr);
    }

    Engine::Testing::FrameDriver driver;
    Sdk::CrashReport::LocalCrashReporter sdk;
    BugSnagReporter& reporter = BugSnagReporter::instance();
};

// The two early crumbs take different ways in: the helper has no reporter yet, and the reporter
// itself has no setting. Finding exactly one crumb at the end shows that neither was held back and
// replayed by Initialize.
TEST_F(BugSnagTest, ABreadcrumbBeforeTheSettingArrivesIsDroppedNotQueued) {
    BugSnagHelper::LogBreadCrumb("[Preloader] early");
    reporter.LogBreadCrumb("[Preloader] early, straight to the reporter");
    reporter.Initialize(Setting(R"({"isEnabled":true,"breadcrumbEnabled":true})"));
    BugSnagHelper::LogBreadCrumb("[Preloader] later", {{"step", "3"}});

    ASSERT_EQ(sdk.breadcrumbs().size(), 1u);
    EXPECT_EQ(sdk.breadcrumbs()[0].message, "[Preloader] later");
    EXPECT_EQ(sdk.breadcrumbs()[0].type, Sdk::CrashReport::BreadcrumbType::Manual);
    ASSERT_TRUE(sdk.breadcrumbs()[0].metadata);
    EXPECT_EQ((*sdk.breadcrumbs()[0].metadata)["step"], "3");
}

// Reports depend on isEnabled alone, while breadcrumbs need both switches. Feature flags have no
// switch of their own and follow the breadcrumbs. The "disabled" row leaves breadcrumbEnabled true
// to show that isEnabled overrules it.
TEST_F(BugSnagTest, TheSettingDecidesWhatIsReported) {
    struct Case {
        const char* label;
        const char* json;  // null: no setting at all
        bool started, breadcrumbs, reports;
    };
    for (const Case& c :
         {Case{"no setting", nullptr, false, false, false},
          Case{"disabled", R"({"isEnabled":false,"breadcrumbEnabled":true})", false, false, false},
          Case{"reports only", R"({"isEnabled":true,"breadcrumbEnabled":false})", true, false, true},
          Case{"everything", R"({"isEnabled":true,"breadcrumbEnabled":true})", true, true, true}}) {
        SCOPED_TRACE(c.label);
        // A new recorder for each row lets the counts start from zero.
        Sdk::CrashReport::LocalCrashReporter local;
        Sdk::CrashReport::CrashReportClient::SetDefaultInstance(&local);
        // The reporter and the helper both outlive a row. Without clearing them, a row could pass
        // or fail on what the row before it had set up.
        reporter.ResetForTests();
        BugSnagHelper::SetReporter(nullptr);
        reporter.Initialize(c.json ? Setting(c.json) : nullptr);

        BugSnagHelper::LogBreadCrumb("[Test] crumb");
        BugSnagHelper::AddFeatureFlag("shop", "B");
        BugSnagHelper::Notify(std::runtime_error("handled"));

        EXPECT_EQ(local.started(), c.started);
        EXPECT_EQ(BugSnagHelper::IsBreadcrumbEnabled(), c.breadcrumbs);
        EXPECT_EQ(local.breadcrumbs().size(), c.breadcrumbs ? 1u : 0u);
        EXPECT_EQ(local.featureFlags().size(), c.breadcrumbs ? 1u : 0u);
        // Fatal because the message is read by index below; a wrong count ends the whole test,
        // including the rows still to come.
        ASSERT_EQ(local.sentReports().size(), c.reports ? 1u : 0u);
        if (c.reports) {
            EXPECT_EQ(local.sentReports()[0].message, "handled");
        }
    }
}

TEST_F(BugSnagTest, TheSettingConfiguresTheReporter) {
    // The JSON is partial on purpose. It names OOMs but not Crashes, so Crashes must keep its
    // default of true, and it leaves out enableLaunchInfo, so onError must stay empty.
    reporter.Initialize(Setting(R"({"isEnabled":true,"maximumBreadcrumbs":25,"launchDurationMillis":5000,
        "enabledErrorTypes":{"OOMs":false},"secondsPerUniqueLog":4,"notifyLogLevel":4})"));
    ASSERT_TRUE(sdk.startedWith());
    const auto& configuration = *sdk.startedWith();
    EXPECT_EQ(configuration.maximumBreadcrumbs, 25);
    EXPECT_EQ(configuration.launchDurationMillis, 5000);
    EXPECT_FALSE(configuration.enabledErrorTypes.OOMs);
    EXPECT_TRUE(configuration.enabledErrorTypes.Crashes);
    EXPECT_DOUBLE_EQ(configuration.secondsPerUniqueLog, 4);
    EXPECT_EQ(configuration.notifyLogLevel, 4);
    EXPECT_TRUE(configuration.onError.empty()) << "no launch info asked for";
}

TEST_F(BugSnagTest, ReportsCarryTheLaunchWhileLoadingAndItsFixedLengthAfterwards) {
    // These ten frames pass before Initialize and must not count: the first report gives 30 launch
    // frames, not 40. Its 0.5 seconds for 30 frames correspond to 60 frames a second.
    driver.Step(10);
    reporter.Initialize(Setting(R"({"isEnabled":true,"enableLaunchInfo":true})"));
    driver.Step(30);
    BugSnagHelper::Notify(std::runtime_error("while loading"));
    BugSnagHelper::MarkLaunchCompleted();
    // Sixty more frames after the mark would make the launch 90 frames long if it were still being
    // measured; the second report must still say 30.
    driver.Step(60);
    BugSnagHelper::Notify(std::runtime_error("after loading"));

    ASSERT_EQ(sdk.sentReports().size(), 2u);
    const Engine::Json& loading = sdk.sentReports()[0].metadata.at("LaunchInfo");
    EXPECT_EQ(loading["status"], "loading");
    EXPECT_EQ(loading["launchFrames"], 30);
    EXPECT_NEAR(loading["launchSeconds"].get<double>(), 0.5, 1e-6);
    const Engine::Json& done = sdk.sentReports()[1].metadata.at("LaunchInfo");
    EXPECT_EQ(done["status"], "completed");
    EXPECT_EQ(done["launchFrames"], 30) << "the launch length no longer grows";
    EXPECT_NEAR(done["launchSeconds"].get<double>(), 0.5, 1e-6);
    // No frame is stepped after the second report, so its total can be compared with the live
    // frame count.
    EXPECT_EQ(done["totalFrames"].get<int64_t>(), Engine::Time::frameCount());
    EXPECT_EQ(sdk.launchCompletions(), 1) << "launch duration 0: the game ends the launch itself";
}

// With a duration of 5000 the mark is not passed on to the client, unlike in the test above, where
// no duration is given and one completion arrives. The reporter's own launch info is completed
// either way.
TEST_F(BugSnagTest, AGivenLaunchDurationLeavesTheEndToTheReporterButStillRecordsIt) {
    reporter.Initialize(Setting(R"({"isEnabled":true,"enableLaunchInfo":true,"launchDurationMillis":5000})"));
    driver.Step(5);
    BugSnagHelper::MarkLaunchCompleted();
    EXPECT_EQ(sdk.launchCompletions(), 0);
    EXPECT_TRUE(reporter.launchInfo().IsCompleted());
}

TEST_F(BugSnagTest, AReporterFailureOnABreadcrumbIsReportedInstead) {
    reporter.Initialize(Setting(R"({"isEnabled":true,"breadcrumbEnabled":true})"));
    // Just the next call fails, so the breadcrumb is lost but the report made from that failure
    // gets through. The caller sees no exception.
    sdk.FailNextCall();
    EXPECT_NO_THROW(BugSnagHelper::LogBreadCrumb("[Test] crumb"));
    EXPECT_TRUE(sdk.breadcrumbs().empty());
    ASSERT_EQ(sdk.sentReports().size(), 1u);
    EXPECT_EQ(sdk.sentReports()[0].message, "the crash reporter refused the call");
}

TEST_F(BugSnagTest, TheUserIsSetOnceThePlayerIsLoaded) {
    // SetUserID returns a routine, which needs a component to run on; this one has no other
    // purpose.
    struct Holder : Engine::Component {};
    Holder* holder = Engine::Node::Create("Holder")->AddComponent<Holder>();
    auto& store = Moorfield::GenericStore::GenericStore::instance();
    store.SetUid("uid-77");
    holder->StartRoutine(reporter.SetUserID());
    // The uid is already known during these twenty frames, so the missing player record is what
    // holds the routine back.
    driver.Step(20);
    EXPECT_TRUE(sdk.users().empty());

    Testing::FakeGameController controller;
    controller.user = std::make_shared<User>();
    controller.Install();
    driver.Step(3);
    ASSERT_EQ(sdk.users().size(), 1u);
    EXPECT_EQ(sdk.users()[0].id, "uid-77");
    EXPECT_EQ(sdk.users()[0].email, "");
    // The controller was installed and the store is process-wide, so both are cleared to keep this
    // player out of later tests.
    controller.Clear();
    store.Reset();
}

// The service starts the reporter on the first merge of the run: offline with
// a cache, that is the cached setting, and the fetched one changes nothing.
TEST_F(BugSnagTest, TheServiceStartsTheReporterOnceOnTheFirstMerge) {
    Sdk::RemoteConfig::LocalRemoteConfig remoteSdk;
    Sdk::RemoteConfig::RemoteConfigClient::SetDefaultInstance(&remoteSdk);
    bool online = false;
    Services::RemoteConfig::RemoteConfigComponent::SetConnectivityProbe([&] { return online; });
    // The cache consists of a JSON list of key names plus one entry per key holding its raw text.
    // The cached limit of 5 and the server's 9 differ, so the started configuration tells which of
    // them was used.
    Engine::Prefs::SetString("RemoteConfigKeyList", R"(["BugSnag"])");
    Engine::Prefs::SetString("BugSnag", R"({"isEnabled":true,"maximumBreadcrumbs":5})");
    remoteSdk.SetServerValue("BugSnag", R"({"isEnabled":true,"maximumBreadcrumbs":9})");

    Engine::Node* node = Engine::Node::Create("Services");
    node->AddComponent<Services::RemoteConfig::RemoteConfigComponent>();
    auto* service = node->AddComponent<Utilities::BugSnag::BugSnagService>();
    service->Initialize();
    driver.Step(3);
    ASSERT_TRUE(sdk.startedWith());
    EXPECT_EQ(sdk.startedWith()->maximumBreadcrumbs, 5);

    online = true;
    driver.Step(3);
    EXPECT_EQ(sdk.startedWith()->maximumBreadcrumbs, 5);
    // One server fetch proves that the 9 was really asked for, so the unchanged 5 is not simply
    // the result of staying offline.
    EXPECT_EQ(remoteSdk.serverFetches(), 1);

    // The node goes first because the probe and the client refer to locals of this test, which the
    // component could otherwise still use.
    Engine::Node::Destroy(node);
    driver.Step();
    Services::RemoteConfig::RemoteConfigComponent::SetConnectivityProbe({});
    Sdk::RemoteConfig::RemoteConfigClient::SetDefaultInstance(nullptr);
}

}  // namespace

}  // namespace bugsnag_test
