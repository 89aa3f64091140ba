/*
 * Checks how game events given as JSON turn into calls on the analytics client: event names, typed
 * parameters, the user id and user properties. Logging is asynchronous and its task is dropped, so
 * a test steps a frame and then reads the recording client. The logger remembers sent user values
 * for the whole process, which is why the fixture clears that cache around each test. Events also
 * wait for a start-up probe, which one test holds back.
 */
#include "analytics/sdk/FirebaseAnalyticsLogger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/sdk/PlatformSdk.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "sdk/analytics/AnalyticsClient.h"

namespace firebase_analytics_logger_test {

namespace {

using Sdk::Analytics::Parameter;
using Services::Analytics::FirebaseAnalyticsLogger;

class AnalyticsLoggerTest : public ::testing::Test {
protected:
    AnalyticsLoggerTest() {
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        Sdk::Analytics::AnalyticsClient::SetDefaultInstance(&sdk);
        // The cache is static: a user id or property sent by an earlier test would otherwise be
        // withheld as unchanged in this one.
        FirebaseAnalyticsLogger::ClearUserPropertyCache();
    }
    ~AnalyticsLoggerTest() override {
        Sdk::Analytics::AnalyticsClient::SetDefaultInstance(nullptr);
        // A test's probe may capture a local variable by reference, so it must not outlive that
        // test.
        Services::Analytics::PlatformSdk::SetHasInitializedAppProbe({});
        FirebaseAnalyticsLogger::ClearUserPropertyCache();
    }
    // One step is enough for an event that has nothing to wait for. While the start-up probe says
    // no, this returns with the event still pending, which the waiting test relies on.
    void Log(const std::string& json) {
        FirebaseAnalyticsLogger::LogEventDataAsync(Engine::ParseJson(json)).Forget();
        driver.Step();
    }

    Engine::Testing::FrameDriver driver;
    Sdk::Analytics::LocalAnalytics sdk;
};

TEST_F(AnalyticsLoggerTest, EventsAreTranslatedIntoTheSdksModel) {
    struct Case {
        const char* label;
        const char* data;
        std::vector<Sdk::Analytics::LoggedEvent> expected;
    };
    // Names are lowercased, inner and leading blanks become underscores and trailing ones go: "
    // Session Begin" plus a tab gives "_session_begin". A screen view with a screen uses that
    // screen as the parameter name, and only a real true makes it a dialog, so "yes" gives
    // GameScreen. Without a screen it is treated like an ordinary event, "screenview", with the
    // boolean as the text "True". A number beyond the signed 64-bit range goes as a double, and
    // nested objects go as JSON text.
    const std::vector<Case> cases = {
        {"errors never go", R"({"event":"error","message":"x"})", {}},
        {"an event without a name", R"({"event":5})", {}},
        {"a dialog view",
         R"({"event":"screenView","screen":"Store","isDialog":true})",
         {{"screen_view", {Parameter{"Store", std::string("GameDialog")}}}}},
        {"a screen view",
         R"({"event":"screenView","screen":"Map","isDialog":"yes"})",
         {{"screen_view", {Parameter{"Map", std::string("GameScreen")}}}}},
        {"a view without a screen",
         R"({"event":"screenView","isDialog":true})",
         {{"screenview", {Parameter{"isDialog", std::string("True")}}}}},
        {"an action takes its name",
         R"({"event":"action","name":"Buy Crate","source":"store"})",
         {{"buy_crate",
           {Parameter{"name", std::string("Buy Crate")}, Parameter{"source", std::string("store")}}}}},
        {"an action without a name",
         R"({"event":"action","name":""})",
         {{"action", {Parameter{"name", std::string("")}}}}},
        {"stamps dropped, kinds kept",
         R"({"event":" Session Begin\t","appId":"a","timestamp":5,"platform":"p","appVersion":"1","user":{},
             "assetVersion":"1.2","count":3,"big":18446744073709551615,"ratio":0.5,"nested":{"a":[1]}})",
         {{"_session_begin",
           {Parameter{"count", int64_t(3)}, Parameter{"big", 18446744073709551615.0}, Parameter{"ratio", 0.5},
            Parameter{"nested", std::string(R"({"a":[1]})")}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Sdk::Analytics::LocalAnalytics local;
        Sdk::Analytics::AnalyticsClient::SetDefaultInstance(&local);
        Log(c.data);
        // Fatal because the loop below indexes the logged events by the expected count.
        ASSERT_EQ(local.events().size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(local.events()[i].name, c.expected[i].name);
            EXPECT_EQ(local.events()[i].parameters, c.expected[i].parameters);
        }
    }
}

// The id goes through its own call, not as a property, and the null "skip" is not sent. Event b
// repeats season "3", so nothing goes out for it; event c has the number 4, which differs and is
// sent as the text "4".
TEST_F(AnalyticsLoggerTest, UserValuesGoOnceAndAgainOnlyWhenTheyChange) {
    Log(R"({"event":"a","user":{"id":"u1","season":"3","skip":null},"assetVersion":"1.0"})");
    Log(R"({"event":"b","user":{"id":"u1","season":"3"},"assetVersion":"2.0"})");
    Log(R"({"event":"c","user":{"id":"u1","season":4}})");
    EXPECT_EQ(sdk.userIds(), std::vector<std::string>{"u1"});
    EXPECT_EQ(sdk.userProperties(), (std::vector<std::pair<std::string, std::string>>{
                                        {"season", "3"}, {"assetVersion", "1.0"}, {"season", "4"}}))
        << "only the first asset version of a process is sent";
    // Unchanged user values hold back just themselves; the events carrying them still go out.
    EXPECT_EQ(sdk.events().size(), 3u);
}

TEST_F(AnalyticsLoggerTest, EventsWaitForTheSdksStartUp) {
    bool ready = false;
    Services::Analytics::PlatformSdk::SetHasInitializedAppProbe([&] { return ready; });
    FirebaseAnalyticsLogger logger;
    // This event enters through the instance method and the next through the static one. Both must
    // wait for the same probe and then arrive in the order they were logged, within a single
    // frame.
    logger.LogEvent(Moorfield::Services::Telvar::GameActionEvent("Rate", "close"));
    Log(R"({"event":"second"})");
    driver.Step(20);
    EXPECT_TRUE(sdk.events().empty());
    ready = true;
    driver.Step();
    ASSERT_EQ(sdk.events().size(), 2u);
    EXPECT_EQ(sdk.events()[0].name, "rate") << "a game action goes under its own name";
    EXPECT_EQ(sdk.events()[1].name, "second");
}

TEST_F(AnalyticsLoggerTest, AFeatureFlagNamesAUserPropertyAfterItself) {
    // The property name is normalised like an event name, but the value keeps the flag exactly as
    // given, leading blank included. The empty flag sends nothing.
    for (const char* flag : {"ab_test_improvement", " Big Shop Test", ""})
        FirebaseAnalyticsLogger::SetFeatureFlagAsync(flag, {}).Forget();
    driver.Step();
    EXPECT_EQ(sdk.userProperties(),
              (std::vector<std::pair<std::string, std::string>>{
                  {"ab_test_improvement", "ab_test_improvement"}, {"_big_shop_test", " Big Shop Test"}}));
    Engine::CancellationTokenSource cancelled;
    // Cancelled before the call, so the task must come back already cancelled, without a frame
    // being stepped.
    cancelled.Cancel();
    auto task = FirebaseAnalyticsLogger::SetFeatureFlagAsync("late", cancelled.Token());
    EXPECT_TRUE(task.IsCanceled()) << "a cancellation reaches the caller";
}

}  // namespace

}  // namespace firebase_analytics_logger_test
