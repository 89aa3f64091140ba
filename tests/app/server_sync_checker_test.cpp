/*
 * Scripts the backend's answer to the server time call and follows it through the clock check to
 * the outcome the caller hears. A clock within the tolerance runs the callback; otherwise the
 * caller gets a clock error or a connection error, and a dialog is requested if dialogs are on.
 * The fixture's Check starts from a clean outcome and the tests read it straight after, without
 * stepping a frame, so the scripted reply must be in place before the call. A last, separate test
 * covers the presentation service and how its instance is found and forgotten.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/PresentationService.h"
#include "app/ResetQueue.h"
#include "app/ServerSyncChecker.h"
#include "data/ServerSyncSettings.h"
#include "engine/DateTime.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/FakeBackendServiceCallManager.h"
#include "support/FakeDataManager.h"
#include "support/FakeScreens.h"
#include "ui/DialogUtility.h"

namespace server_sync_checker_test {

namespace {

using Engine::DateTime;
using Engine::Testing::FrameDriver;
using Testing::FakeBackendServiceCallManager;

// Keeps the two possible outcomes apart: ran for the success callback, result for the error
// callback. An empty result means that no error was heard.
class ServerSyncCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // As the boot installs it.
        ServerSyncChecker::SetErrorDialog(&DialogUtility::ShowMessageDialog);
        // The 60 seconds set here are what the offsets in the tests are chosen around, such as 59
        // and 61, or 30 and 90.
        Engine::Fields::Overwrite(data.configuration, Engine::Json{{"_maxServerTimeDifferenceSeconds", 60}});
        Engine::Fields::Overwrite(data.texts,
                                  Engine::Json{{"_error", {{"_text", "Error"}}},
                                               {"_clockOutOfSync", {{"_text", "Your clock is off"}}},
                                               {"_cannotContactServer", {{"_text", "No server"}}},
                                               {"_okButton", {{"_text", "OK"}}}});
    }
    // The dialog function is held statically, so it would otherwise stay set for whatever test
    // runs next.
    void TearDown() override { ServerSyncChecker::SetErrorDialog(nullptr); }
    // The text puts the day before the month and drops fractions of a second, so the time read
    // back can be up to a second earlier than the one passed in.
    static Engine::Json Reply(DateTime serverTime) {
        return Engine::Json{{"serverTime", serverTime.ToString("dd/MM/yyyy HH:mm:ss")}};
    }
    // Builds the settings anew for each call from the current configuration and texts.
    void Check(bool dialogs) { Check(dialogs, ServerSyncSettingsFrom(&data.configuration, &data.texts)); }
    // Both outcomes are cleared first, because several tests call this in a loop and a leftover
    // from the previous round would pass for a new one.
    void Check(bool dialogs, ServerSyncChecker::Settings settings) {
        ran = false;
        result.reset();
        ServerSyncChecker::DoCallbackIfSynced([this] { ran = true; },
                                              [this](ServerSyncResult r) { result = r; }, dialogs, settings);
    }

    FrameDriver driver;
    FakeBackendServiceCallManager backend;
    Testing::FakeDataManager data;
    bool ran = false;
    std::optional<ServerSyncResult> result;
};

TEST_F(ServerSyncCheckerTest, TheDeviceClockPassesWithinTheToleranceAndFailsBeyondIt) {
    // The offset is device time minus server time. Both signs are listed because a clock that is
    // behind counts as much as one that is ahead.
    const std::pair<double, bool> cases[] = {{59, true}, {-59, true}, {61, false}, {-61, false}, {0, true}};
    for (const auto& [offset, synced] : cases) {
        SCOPED_TRACE(offset);
        // Subtracting the offset puts the server on the other side: for 61 the server is 61
        // seconds behind the device, which is over 60 and gives ClockError. For -59 it is 59
        // seconds ahead and passes.
        backend.Script("serverTime", Reply(DateTime::UtcNow().AddSeconds(-offset)));
        Check(false);
        EXPECT_EQ(ran, synced);
        EXPECT_EQ(result, synced ? std::nullopt : std::optional(ServerSyncResult::ClockError));
    }
    EXPECT_FALSE(backend.lastPlayerId.empty());
}

// An error reply is not a connection error by itself. With a time 30 seconds back the callback
// runs; with 90 seconds the answer is ClockError, just as for a successful reply.
TEST_F(ServerSyncCheckerTest, AFailedReplyUsesItsServerTimeWhenItCarriesOne) {
    backend.Script("serverTime",
                   FakeBackendServiceCallManager::Error("busy", DateTime::UtcNow().AddSeconds(-30)));
    Check(false);
    EXPECT_TRUE(ran);
    backend.Script("serverTime",
                   FakeBackendServiceCallManager::Error("busy", DateTime::UtcNow().AddSeconds(-90)));
    Check(false);
    EXPECT_EQ(result, ServerSyncResult::ClockError);
}

TEST_F(ServerSyncCheckerTest, NoUsableServerTimeIsAConnectionError) {
    // In order: an error without a time, text that is no date, a number where text is expected, an
    // object without the key, and a reply that is not an object at all.
    const std::vector<FakeBackendServiceCallManager::Outcome> outcomes = {
        FakeBackendServiceCallManager::Error("offline"),
        Engine::Json{{"serverTime", "not a date"}},
        Engine::Json{{"serverTime", 12345}},
        Engine::Json::object(),
        Engine::Json::array(),
    };
    Engine::Testing::LogCapture log;  // the unreadable dates are logged by the backend client
    for (const auto& outcome : outcomes) {
        backend.Script("serverTime", outcome);
        Check(false);
        EXPECT_FALSE(ran);
        EXPECT_EQ(result, ServerSyncResult::ConnectionError);
    }
}

TEST_F(ServerSyncCheckerTest, WithDialogsTheErrorIsReportedAndThenTheStockDialogShowsItsText) {
    Testing::FakeScreenManager screens;
    backend.Script("serverTime", FakeBackendServiceCallManager::Error("offline"));
    Check(true);
    // The error has been heard while the dialog is still no more than a request.
    EXPECT_EQ(result, ServerSyncResult::ConnectionError);
    ASSERT_EQ(screens.requests.size(), 1u);
    EXPECT_EQ(screens.requests[0].lookupKey, "BasicDialog");
    EXPECT_TRUE(screens.requests[0].showOverlay);
    EXPECT_FALSE(screens.requests[0].fullScreen);
    EXPECT_EQ(screens.requests[0].layer, -1);
    EXPECT_TRUE(screens.dialog->shown.empty());  // the dialog opens after onError
    screens.OpenPending();
    ASSERT_EQ(screens.dialog->shown.size(), 1u);
    const auto& shown = screens.dialog->shown[0];
    EXPECT_EQ(shown.title, "Error");
    EXPECT_EQ(shown.content, "No server");
    EXPECT_EQ(shown.okText, "OK");
    // The dialog is purely a message: no cancel, and hasOk is false even though useOkButton is
    // true.
    EXPECT_FALSE(shown.hasCancel || shown.hasOk || shown.hideCancel || shown.useRedButton);
    EXPECT_TRUE(shown.useOkButton);

    // The server is 120 seconds ahead, twice the tolerance, so the other error text is due.
    backend.Script("serverTime", Reply(DateTime::UtcNow().AddSeconds(120)));
    Check(true);
    screens.OpenPending();
    // The fake keeps every dialog shown, so the newest one is at the back.
    EXPECT_EQ(screens.dialog->shown.back().content, "Your clock is off");

    backend.Script("serverTime", Reply(DateTime::UtcNow()));
    Check(true);
    EXPECT_TRUE(ran);
    // Empty also because OpenPending has taken out the earlier requests; a passed check adds none,
    // even with dialogs on.
    EXPECT_TRUE(screens.requests.empty());
}

// A tolerance the design data gets wrong never lets an unchecked clock through:
// NaN once compared false against every difference and passed them all.
TEST_F(ServerSyncCheckerTest, AnUnusableToleranceCountsAsZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double tolerance;
        double applied;
        bool logged;
    };
    // NaN and negative values, minus infinity included, become 0 with one logged error. 45 and
    // plus infinity are taken as they are, and infinity then accepts any difference.
    for (const Case& c : {Case{nan, 0, true}, Case{-30, 0, true}, Case{-infinity, 0, true},
                          Case{45, 45, false}, Case{infinity, infinity, false}}) {
        SCOPED_TRACE(c.tolerance);
        ServerSyncChecker::Settings settings;
        settings.maxServerTimeDifferenceSeconds = c.tolerance;
        Engine::Testing::LogCapture log;
        EXPECT_EQ(ServerSyncChecker::MaxServerTimeDifferenceSeconds(settings), c.applied);
        // Counted before Check runs, so that errors logged during the check itself do not enter
        // the count.
        EXPECT_EQ(log.Count(Engine::LogType::Error), c.logged ? 1u : 0u);
        backend.Script("serverTime", Reply(DateTime::UtcNow().AddSeconds(-10)));
        Check(false, settings);
        // The clock is 10 seconds off: an applied 0 stops it, while 45 and infinity let it
        // through.
        EXPECT_EQ(ran, c.applied >= 10);
    }
}

TEST_F(ServerSyncCheckerTest, WithoutTextsTheDialogIsLoggedAndNotShown) {
    Testing::FakeScreenManager screens;
    backend.Script("serverTime", FakeBackendServiceCallManager::Error("offline"));
    Engine::Testing::LogCapture log;
    // The tolerance still comes from the configuration; the texts alone are left out.
    Check(true, ServerSyncSettingsFrom(&data.configuration, nullptr));
    EXPECT_EQ(result, ServerSyncResult::ConnectionError);
    // Opens whatever might be waiting, so the empty list below means no dialog was requested and
    // not merely that one had yet to open.
    screens.OpenPending();
    EXPECT_TRUE(screens.dialog->shown.empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "the error dialog has no dialog or texts"));
}

TEST(PresentationServiceTest, ForwardsAManualPresentationAndIsForgottenOnReset) {
    FrameDriver driver;
    Testing::FakeItemPresentationController controller;
    auto* service = Engine::Node::Create("Services")->AddComponent<PresentationService>();
    ASSERT_EQ(PresentationService::instance(), service);
    PresentationService::instance()->TriggerManualPresentation("New", "A new business");
    EXPECT_EQ(controller.presentations,
              (std::vector<std::pair<std::string, std::string>>{{"New", "A new business"}}));
    service->Reset();
    // Reset drops the remembered instance, but the node is still alive and the next look-up finds
    // the same component.
    EXPECT_EQ(PresentationService::instance(), service);  // found again in the scene
    Engine::Node::Destroy(service->node());
    // The destroyed node gets a frame to go before the look-up is tried again.
    driver.Step(1);
    EXPECT_EQ(PresentationService::instance(), nullptr);
    ResetQueue::RunResetSteps();  // the destroyed service took itself out of the queue
}

}  // namespace

}  // namespace server_sync_checker_test
