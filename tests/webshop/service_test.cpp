// The web shop's service start-up: whether the shop is on (the backend's two
// flags and the remote setting), where the start-up stops when it is off, and
// a start-up without its credentials.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "webshop/XsollaService.h"

namespace service_test {

namespace {

using Services::Xsolla::XsollaService;
using Setting = XsollaService::Setting;

// Builds a service from callbacks, so a test controls what the start-up learns about tracking,
// connection, flags and the remote setting. A null JSON text gives a null setting, meaning that no
// remote setting was found. Each test calls Initialize(), steps a few frames and reads the
// service's state, the captured log and the number of credential loads. The credentials load as
// null, so no start-up here gets as far as being initialised.
std::shared_ptr<Setting> RemoteSetting(const char* json) {
    return json == nullptr ? nullptr : Setting::FromJson(json);
}

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
    }
    // The callbacks capture the fixture and read its fields when the service asks, so flags set
    // after this call still count. The setting is captured by value and shared with the service.
    XsollaService::Dependencies Dependencies(std::shared_ptr<Setting> setting) {
        XsollaService::Dependencies deps;
        deps.trackingAnswered = [] { return true; };
        deps.findSettingsAsync =
            [setting](Engine::CancellationToken) -> Engine::Async<std::shared_ptr<Setting>> {
            co_return setting;
        };
        deps.isConnected = [] { return true; };
        deps.hasFetchedFeatureSettings = [] { return true; };
        // The integration id reads `integration`; any other id is answered with `checkout`.
        deps.feature = [this](int32_t feature) {
            return feature == XsollaService::kXsollaIntegration ? integration : checkout;
        };
        // Counts how often the start-up gets this far, then answers with null, which the service
        // treats as a failure.
        deps.loadCredentials = [this](Engine::CancellationToken)
            -> Engine::Async<std::shared_ptr<const XsollaService::Credentials>> {
            ++credentialLoads;
            co_return nullptr;
        };
        deps.loadCoreConfiguration = [](Engine::CancellationToken)
            -> Engine::Async<std::shared_ptr<const XsollaService::CoreConfiguration>> { co_return nullptr; };
        return deps;
    }

    Engine::Testing::FrameDriver driver;
    bool integration = false, checkout = false;
    int credentialLoads = 0;
};

// Without a setting, purchases follow checkout, free rewards follow integration, and the feature
// is on if either is. An enabled setting can turn purchases off on its own;
// `disableXsollaIntegration` closes the whole feature while the two separate answers stay true. A
// disabled setting is ignored, even where it says false.
TEST_F(ServiceTest, TheFlagsAndTheRemoteSettingDecideWhatIsOn) {
    struct Case {
        const char* setting;
        bool integration, checkout;
        bool purchases, freeRewards, feature;
    } cases[] = {
        // No setting: the flags alone.
        {nullptr, false, true, true, false, true},
        {nullptr, true, false, false, true, true},
        {nullptr, false, false, false, false, false},
        // A setting that is on: both must agree, and it may close the whole shop.
        {R"({"isEnabled": true})", true, true, true, true, true},
        {R"({"isEnabled": true, "isExternalPurchaseEnabled": false})", true, true, false, true, true},
        {R"({"isEnabled": true, "disableXsollaIntegration": true})", true, true, true, true, false},
        // A setting that is off: only the flags count.
        {R"({"isEnabled": false, "isExternalPurchaseEnabled": false, "disableXsollaIntegration": true})",
         true, true, true, true, true},
    };
    for (const Case& c : cases) {
        integration = c.integration;
        checkout = c.checkout;
        // Each row gets its own service, built after the flags are set, so no start-up state
        // carries over.
        XsollaService service(Dependencies(RemoteSetting(c.setting)));
        service.Initialize();
        driver.Step(5);
        const std::string label = std::string(c.setting ? c.setting : "none") + " " +
                                  std::to_string(c.integration) + std::to_string(c.checkout);
        EXPECT_EQ(service.IsExternalPurchaseEnabled(), c.purchases) << label;
        EXPECT_EQ(service.IsXsollaFreeRewardsEnabled(), c.freeRewards) << label;
        EXPECT_EQ(service.IsFeatureEnabled(), c.feature) << label;
        // Ended but not initialised holds for each row: a shop that is off stops early, and one
        // that is on fails at its null credentials.
        EXPECT_TRUE(service.startUpEnded()) << label;
        EXPECT_FALSE(service.isInitialized()) << label;
    }
}

// Both flags keep their default of false and there is no setting, so the start-up ends before the
// credentials are asked for and no manager is created.
TEST_F(ServiceTest, AShopThatIsOffNeverLoadsItsBundle) {
    XsollaService service(Dependencies(nullptr));
    service.Initialize();
    driver.Step(5);
    EXPECT_TRUE(service.startUpEnded());
    EXPECT_EQ(credentialLoads, 0);
    EXPECT_EQ(service.StoreManager(), nullptr);
    EXPECT_EQ(service.PurchaseManager(), nullptr);
}

TEST_F(ServiceTest, WithoutItsCredentialsTheStartUpFailsLoggedAndMakesNoManager) {
    // Checkout alone turns the feature on, which is enough to reach the credentials.
    checkout = true;
    XsollaService service(Dependencies(nullptr));
    Engine::Testing::LogCapture log;
    service.Initialize();
    driver.Step(5);
    // One load means that null credentials end the start-up without another attempt.
    EXPECT_EQ(credentialLoads, 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "#Xsolla# Failed to initialize Xsolla."));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Credential asset is null"));
    EXPECT_FALSE(service.isInitialized());
    EXPECT_EQ(service.AuthenticationManager(), nullptr);
    EXPECT_EQ(service.StoreManager(), nullptr);
}

TEST_F(ServiceTest, ADisposedServiceEndsItsWaitingStartUpQuietly) {
    checkout = true;
    auto deps = Dependencies(nullptr);
    bool answered = false;
    // Holds the start-up at its first wait for as long as the local variable stays false.
    deps.trackingAnswered = [&answered] { return answered; };
    auto service = std::make_unique<XsollaService>(deps);
    service->Initialize();
    driver.Step(3);
    Engine::Testing::LogCapture log;
    service.reset();
    // The answer comes after the service is gone. A start-up that was still running would now move
    // on and load the credentials, which the count of 0 rules out.
    answered = true;
    driver.Step(5);
    EXPECT_FALSE(log.Contains(Engine::LogType::Error, "Failed to initialize"));
    EXPECT_EQ(credentialLoads, 0);
}

}  // namespace

}  // namespace service_test
