// The analytics set-up of the boot: the player source and the account-id hook,
// holding events back while the account id is unknown, the checks the batching
// logger waits for, and a reset's removal of the loggers.

#include <gtest/gtest.h>

#include "analytics/sdk/FirebaseAnalyticsLogger.h"
#include "analytics/telvar/TelvarClient.h"
#include "analytics/telvar/TelvarLogger.h"
#include "boot/BaseGameController.h"
#include "boot/TelvarStartUp.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "player/records/User.h"
#include "save/GenericStore.h"
#include "sdk/analytics/AnalyticsClient.h"

namespace telvar_start_up_test {

namespace {

using Moorfield::GenericStore::GenericStore;
using Moorfield::Services::Telvar::ActionEvent;
using Moorfield::Services::Telvar::TelvarClient;
using Moorfield::Services::Telvar::TelvarLogger;

// The controller is put on a node that was switched off first, and it stays the process-wide
// instance until the destructor clears it. Each test decides for itself whether the controller has
// a user and whether it counts as initialized.
struct TelvarStartUpTest : ::testing::Test {
    TelvarStartUpTest() {
        Engine::SceneManager::Register("telvar-empty", [] {});
        driver.LoadScene("telvar-empty");
        Engine::Node* node = Engine::Node::Create("GameController");
        node->SetActive(false);
        controller = node->AddComponent<BaseGameController>();
        BaseGameController::SetInstance(controller);
    }
    // The client and the store are reached through singletons and outlive the fixture, so a
    // logger, a deferral flag or an account id left by one test would show up in the next. The
    // body runs before the members are destroyed, so the driver still exists while the logger's
    // file work is waited for.
    ~TelvarStartUpTest() override {
        TelvarClient::Instance().Cleanup();
        TelvarClient::Instance().SetDeferSendingEvents(false);
        TelvarLogger::WaitForFileWork();
        BaseGameController::SetInstance(nullptr);
        GenericStore::instance().SetUid("");
    }

    Engine::Testing::FrameDriver driver;
    BaseGameController* controller = nullptr;
};

// No user is set on the controller here, so the event falls back to an id of its own and level 1.
TEST_F(TelvarStartUpTest, BeforeASaveIsLoadedEventsCarryTheMinimalPlayerAndNothingIsSent) {
    TelvarStartUp::SetupTelvar(*controller);
    TelvarClient& client = TelvarClient::Instance();
    ASSERT_NE(client.FindLogger<TelvarLogger>(), nullptr);
    const Engine::Json data = client.BuildEventData(ActionEvent("a", "b"));
    EXPECT_FALSE(data.at("user").at("id").get<std::string>().empty()) << "the device's player id";
    EXPECT_EQ(data.at("user").at("level"), 1);
    EXPECT_FALSE(TelvarLogger::isGameInitialized());
    EXPECT_TRUE(TelvarLogger::shouldViewTos()) << "nobody has seen the terms before a save is loaded";
    // The flag changes after the set-up, and the check follows it without a second set-up.
    controller->isInitialized = true;
    EXPECT_TRUE(TelvarLogger::isGameInitialized());
}

TEST_F(TelvarStartUpTest, WithAUserTheHookWritesTheAccountIdAndAnUnknownIdHoldsSendingBack) {
    controller->user = std::make_shared<User>();
    GenericStore::instance().SetUid("");
    TelvarClient& client = TelvarClient::Instance();
    // Deferral is switched off first, so the true read after the set-up comes from the set-up
    // itself.
    client.SetDeferSendingEvents(false);
    TelvarStartUp::SetupTelvar(*controller);
    EXPECT_TRUE(client.deferSendingEvents());

    // The id arrives after the set-up, yet the hook writes it: it reads the store when an event
    // passes, so "device" becomes "account-7".
    GenericStore::instance().SetUid("account-7");
    Engine::Json event = {{"event", "action"}, {"user", {{"id", "device"}, {"level", 1}}}};
    client.BeforeSendEventData(event);
    EXPECT_EQ(event.at("user").at("id"), "account-7");
    // An event without a user block passes through unchanged; the hook does not add one.
    Engine::Json withoutUser = {{"event", "action"}};
    EXPECT_NO_THROW(client.BeforeSendEventData(withoutUser));
    EXPECT_FALSE(withoutUser.contains("user"));

    TelvarStartUp::RemoveLoggersForReset();
    EXPECT_EQ(client.FindLogger<TelvarLogger>(), nullptr);
    EXPECT_TRUE(client.deferSendingEvents());
}

// Every event also reaches the platform analytics SDK, once, through the
// second logger; after a reset nothing does until the next set-up.
TEST_F(TelvarStartUpTest, EventsAlsoReachThePlatformAnalyticsUntilAReset) {
    using Services::Analytics::FirebaseAnalyticsLogger;
    // The default instance points at this local object, so it is set to null again before the
    // object goes out of scope.
    Sdk::Analytics::LocalAnalytics sdk;
    Sdk::Analytics::AnalyticsClient::SetDefaultInstance(&sdk);
    // The property cache is static, so it is cleared before and after the test to keep runs
    // independent of each other.
    FirebaseAnalyticsLogger::ClearUserPropertyCache();
    TelvarStartUp::SetupTelvar(*controller);
    TelvarClient& client = TelvarClient::Instance();
    ASSERT_NE(client.FindLogger<FirebaseAnalyticsLogger>(), nullptr);

    client.SendEvent(ActionEvent("Open Shop", "tap"));
    driver.Step(2);
    // Exactly one event, so the two loggers do not both deliver it here.
    ASSERT_EQ(sdk.events().size(), 1u);
    EXPECT_EQ(sdk.events()[0].name, "open_shop") << "an action goes under its own name, normalised";

    TelvarStartUp::RemoveLoggersForReset();
    EXPECT_EQ(client.FindLogger<FirebaseAnalyticsLogger>(), nullptr);
    // The count stays at 1: with the logger removed, "Later" does not get to the SDK.
    client.SendEvent(ActionEvent("Later", "tap"));
    driver.Step(2);
    EXPECT_EQ(sdk.events().size(), 1u);
    Sdk::Analytics::AnalyticsClient::SetDefaultInstance(nullptr);
    FirebaseAnalyticsLogger::ClearUserPropertyCache();
}

}  // namespace

}  // namespace telvar_start_up_test
