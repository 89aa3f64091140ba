/*
 * Runs the attribution service and the remote config component frame by frame against local SDK
 * objects, then checks what those objects received. The fixture installs process-wide state such
 * as default instances, the connectivity probe and the uid, and takes it back at the end. A test
 * starts the remote settings before the service, because a service reads its setting once and
 * keeps it for life. The final test covers the disabled Swrve service and needs none of the
 * fixture.
 */
#include "analytics/sdk/SingularService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/remoteconfig/RemoteConfigComponent.h"
#include "analytics/sdk/SwrveService.h"
#include "app/ResetQueue.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "save/GenericStore.h"
#include "sdk/attribution/AttributionClient.h"
#include "sdk/remoteconfig/RemoteConfigClient.h"
#include "support/FakeCredentials.h"

namespace singular_service_test {

namespace {

using Services::Analytics::SingularService;
using Services::RemoteConfig::RemoteConfigComponent;

// The attribution service over the SDK stand-in, with the remote settings of
// a device that is online.
class SingularTest : public ::testing::Test {
protected:
    SingularTest() {
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        // Static state survives the service object, as the reload test shows. Without this reset
        // an SDK start from an earlier test would count here too.
        SingularService::ResetForTests();
        // This and the next line register members of the fixture by address, so the destructor
        // must withdraw them before the members die.
        Sdk::Attribution::AttributionClient::SetDefaultInstance(&sdk);
        Sdk::RemoteConfig::RemoteConfigClient::SetDefaultInstance(&remoteSdk);
        RemoteConfigComponent::SetConnectivityProbe([] { return true; });
        Moorfield::GenericStore::GenericStore::instance().SetUid("player-1");
        CredentialsInfo::instance()->singularAPIKey = "dummy-attribution-key";
    }
    // The order matters: the nodes go first and a frame lets their destruction finish, so the
    // components are gone before the objects they use are withdrawn.
    ~SingularTest() override {
        // Either pointer can be null, since a test may already have destroyed its nodes.
        for (Engine::Node* node : {serviceNode, remoteNode})
            if (node)
                Engine::Node::Destroy(node);
        driver.Step();
        SingularService::ResetForTests();
        Moorfield::GenericStore::GenericStore::instance().Reset();
        RemoteConfigComponent::SetConnectivityProbe({});
        Sdk::RemoteConfig::RemoteConfigClient::SetDefaultInstance(nullptr);
        Sdk::Attribution::AttributionClient::SetDefaultInstance(nullptr);
    }

    void StartRemote(const std::string& singularJson) {
        // The value is in place before the component exists, so its first fetch can find it.
        remoteSdk.SetServerValue("SingularCE", singularJson);
        remoteNode = Engine::Node::Create("RemoteConfig");
        remoteNode->AddComponent<RemoteConfigComponent>();
        // The frames give the component time to fetch and take in the value.
        driver.Step(3);
    }
    // The node owns the service, so the returned pointer is good only until that node is
    // destroyed.
    SingularService* StartService() {
        serviceNode = Engine::Node::Create("Singular");
        auto* service = serviceNode->AddComponent<SingularService>();
        service->Initialize();
        return service;
    }
    // The game reload: the service goes with its scene and the next one comes.
    SingularService* Reload() {
        Engine::Node::Destroy(serviceNode);
        // The frame completes the destruction of the old service before the new one takes its
        // place. Pointers to the old service are dead from here on.
        driver.Step();
        return StartService();
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& event : sdk.events)
            names.push_back(event.name);
        return names;
    }

    // Members are destroyed in reverse order, so the driver, declared first, outlives the others.
    Engine::Testing::FrameDriver driver;
    Testing::FakeCredentials credentials{"dummy-file-key"};
    Sdk::Attribution::LocalAttribution sdk;
    Sdk::RemoteConfig::LocalRemoteConfig remoteSdk;
    Engine::Node* remoteNode = nullptr;
    Engine::Node* serviceNode = nullptr;
    // Built before the constructor body runs, so it also covers messages logged while a test
    // starts its services.
    Engine::Testing::LogCapture log;
};

TEST_F(SingularTest, ALevelCompleteEventGoesForTheListedLevelsOnly) {
    struct Case {
        const char* setting;
        int32_t seasonIndex;
        std::vector<std::string> sent;
    };
    // The index counts from 0 and the event names the level from 1: index 3 sends level_4_complete
    // when 4 is listed, while index 4 means level 5 and sends nothing. The last two rows show that
    // both the enabled flag and a list are required.
    for (const Case& c :
         {Case{R"({"isEnabled":true,"levels":[4]})", 3, {"level_4_complete"}},
          Case{R"({"isEnabled":true,"levels":[4]})", 4, {}},
          Case{R"({"isEnabled":true,"levels":[1,4]})", 0, {"level_1_complete"}},
          Case{R"({"isEnabled":false,"levels":[4]})", 3, {}}, Case{R"({"isEnabled":true})", 3, {}}}) {
        SCOPED_TRACE(c.setting + std::string(" index ") + std::to_string(c.seasonIndex));
        // The rows share one fixture, so the service state and the recorded events are cleared
        // before each.
        SingularService::ResetForTests();
        sdk.events.clear();
        StartRemote(c.setting);
        StartService();
        SingularService::SendLevelCompleteEvent(c.seasonIndex);
        EXPECT_EQ(EventNames(), c.sent);
        Engine::Node::Destroy(serviceNode);
        Engine::Node::Destroy(remoteNode);
        // Cleared so that the fixture's destructor does not destroy the same nodes again.
        serviceNode = remoteNode = nullptr;
        driver.Step();
    }
}

TEST_F(SingularTest, WithoutTheSettingNoLevelEventGoesAndTheGapIsLogged) {
    // This text cannot be parsed, so the service runs without a setting. Sending must then log the
    // gap and return instead of dereferencing it.
    StartRemote("not json");
    StartService();
    SingularService::SendLevelCompleteEvent(3);
    EXPECT_TRUE(sdk.events.empty());
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Error, "#Singular# Error: Instance is null or settings is null"));
}

TEST_F(SingularTest, TheSdkStartsOnceWithTheCustomerIdAndSurvivesAReload) {
    StartRemote(R"({"isEnabled":true,"levels":[2]})");
    StartService();
    EXPECT_EQ(sdk.initializations, 1);
    EXPECT_EQ(sdk.limitDataSharing, false);
    EXPECT_EQ(sdk.customUserId, "player-1");
    EXPECT_EQ(sdk.apiKey, "dummy-attribution-key");
    EXPECT_EQ(sdk.apiSecret, "") << "an empty secret is still handed over";
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "The Singular API Secret is empty"));
    EXPECT_FALSE(log.Contains(Engine::LogType::Error, "The Singular API Key is empty"));
    EXPECT_TRUE(SingularService::IsInitialized());

    // The id is removed and the stored uid changed, so player-2 can reach the SDK only if the new
    // service sets the id itself, even though it skips the SDK start.
    SingularService::UnsetCustomerID();
    Moorfield::GenericStore::GenericStore::instance().SetUid("player-2");
    SingularService* reloaded = Reload();
    EXPECT_EQ(sdk.initializations, 1) << "the SDK is not started a second time";
    EXPECT_EQ(sdk.customUserId, "player-2") << "the customer id is set again";
    EXPECT_TRUE(reloaded->isInitialized());
    EXPECT_EQ(SingularService::Instance(), reloaded);
}

TEST_F(SingularTest, TheSettingIsReadOncePerServiceLife) {
    StartRemote(R"({"isEnabled":true,"levels":[2]})");
    StartService();
    remoteSdk.SetServerValue("SingularCE", R"({"isEnabled":true,"levels":[3]})");
    remoteSdk.PushUpdate({"SingularCE"});
    // The frames give the update time to arrive, so the missing event is down to the service
    // keeping its setting. Index 2 is level 3, which the old list lacks and the new one holds.
    driver.Step(2);
    SingularService::SendLevelCompleteEvent(2);
    EXPECT_TRUE(sdk.events.empty()) << "the running service keeps the setting it read";
    Reload();
    SingularService::SendLevelCompleteEvent(2);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"level_3_complete"});
}

TEST_F(SingularTest, PurchasesRevenueAndThePushTokenReachTheSdk) {
    int asked = 0;
    SingularService::SetTokenRequest([&]() -> std::optional<std::string> {
        // The first two requests give nothing and the third gives the token, so the service has to
        // keep asking.
        return ++asked < 3 ? std::nullopt : std::optional<std::string>("push-token");
    });
    StartRemote(R"({"isEnabled":true})");
    SingularService* service = StartService();
    driver.Step(5);
    // The request captures a local by reference and is removed before that local goes away.
    SingularService::SetTokenRequest({});
    // A single entry means that empty answers are not passed on and that a token, once found, is
    // not sent again in the remaining frames.
    EXPECT_EQ(sdk.deviceTokens, std::vector<std::string>{"push-token"});

    service->OnPurchaseCompleted({"zolt_pack_1", "t-1", 4.99, "EUR"});
    service->OnRewardedAdRevenuePaid("unit-9", 0.02, "network", "map");
    ASSERT_EQ(sdk.purchases.size(), 1u);
    EXPECT_EQ(sdk.purchases[0].transactionId, "t-1");
    ASSERT_EQ(sdk.adRevenue.size(), 1u);
    // The call names no currency, so the service itself supplies USD for ad revenue.
    EXPECT_EQ(sdk.adRevenue[0].currency, "USD");
    EXPECT_EQ(sdk.adRevenue[0].adUnitId, "unit-9");
    EXPECT_DOUBLE_EQ(sdk.adRevenue[0].revenue, 0.02);
}

TEST(SwrveServiceTest, TheDisabledServiceSaysSoAndQueuesNothing) {
    Engine::Testing::FrameDriver driver;
    Engine::SceneManager::Register("empty", [] {});
    driver.LoadScene("empty");
    Engine::Testing::LogCapture log;
    Engine::Node* node = Engine::Node::Create("Swrve");
    auto* service = node->AddComponent<SwrveService>();
    service->Initialize();
    // The service counts as initialized even though its SDK is not started.
    EXPECT_TRUE(service->isInitialized());
    EXPECT_EQ(SwrveService::instance(), service);
    EXPECT_TRUE(service->swrveId().empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "[SwrveService] Swrve SDK initialization disabled."));
    bool completed = false;
    SwrveEventRequest request("e", "{}");
    request.Send([&] { completed = true; });
    // No frame runs between sending and this check, so the request must complete within the call
    // to Send.
    EXPECT_TRUE(completed && request.IsComplete());
    ResetQueue::RunResetSteps();
    EXPECT_EQ(SwrveService::instance(), nullptr) << "the reset forgets the service";
    // The reset has used up the queued steps, so the service, whose node is still alive, is
    // initialized again to put its step back.
    service->Initialize();
    const int queued = ResetQueue::ResetStepsCount();
    Engine::Node::Destroy(node);
    driver.Step();
    // The count is compared with the earlier one, as other code may have steps in the queue as
    // well.
    EXPECT_EQ(ResetQueue::ResetStepsCount(), queued - 1) << "a destroyed service leaves the reset queue";
}

}  // namespace

}  // namespace singular_service_test
