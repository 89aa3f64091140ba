/*
 * Runs the remote configuration component against a scripted client, with preferences playing the
 * cache of an earlier run. Values come from that cache or from a server fetch, are merged into the
 * component's settings, written back to the preferences and read through typed lookups. The
 * fixture counts merge events, while real-time updates have an event of their own. Tests switch
 * the connection, the platform's readiness and the server's values between frame steps, because
 * the component does its work over several frames. The last fixture adds a loaded player record,
 * which the reporting of A/B tests needs.
 */
#include "analytics/remoteconfig/RemoteConfigComponent.h"

#include "analytics/remoteconfig/RemoteSettingLookups.h"
#include "app/ResetQueue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "analytics/sdk/PlatformSdk.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "save/GenericStore.h"
#include "sdk/remoteconfig/RemoteConfigClient.h"
#include "support/FakeGameController.h"
#include "support/FakeStoreService.h"
#include "support/FakeTelvar.h"
#include "support/FrameStepping.h"

namespace remote_config_service_test {

namespace {

using Engine::Prefs;
using Sdk::RemoteConfig::LocalRemoteConfig;
using Sdk::RemoteConfig::RemoteConfigClient;
using Sdk::RemoteConfig::UpdateError;
using Services::RemoteConfig::BugSnagSettings;
using Services::RemoteConfig::GameReloadSettings;
using Services::RemoteConfig::RemoteConfigComponent;
using Services::RemoteConfig::StoreURLSettings;

// The preference under this key holds a JSON array naming the cached keys; each value is stored as
// raw text under its own key.
constexpr const char* kKeyList = RemoteConfigComponent::REMOTE_CONFIG_KEY_LIST_KEY;

// The service over a scripted remote-configuration client on a device whose
// connection the test switches; each test's preferences start empty.
class RemoteConfigTest : public ::testing::Test {
protected:
    // The client and the probe have to be in place before Start creates the component. The probe
    // reads the member each time it is asked, so a test goes on or off the network by assigning to
    // it.
    RemoteConfigTest() {
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        RemoteConfigClient::SetDefaultInstance(&sdk);
        RemoteConfigComponent::SetConnectivityProbe([this] { return online; });
    }
    ~RemoteConfigTest() override {
        // The component is stopped while its client and probe are still there. After the derived
        // fixture's destructor has already stopped it, this call finds no node and does nothing
        // more.
        Stop();
        RemoteConfigClient::SetDefaultInstance(nullptr);
        RemoteConfigComponent::SetConnectivityProbe({});
        Services::Analytics::PlatformSdk::SetHasInitializedAppProbe({});
    }

    // The subscription is made before the first step, so the very first merge is counted. Three
    // frames are enough for a start that has nothing to wait for. The returned pointer belongs to
    // the node and is good until Stop.
    RemoteConfigComponent* Start() {
        node = Engine::Node::Create("RemoteConfig");
        auto* service = node->AddComponent<RemoteConfigComponent>();
        fetchedSubscription = service->RemoteConfigFetched().Subscribe([this] { ++merges; });
        driver.Step(3);
        return service;
    }
    void Stop() {
        // Dropping the subscription first keeps the teardown from changing the merge count. The
        // frame after Destroy lets the engine finish removing the node, and the null check allows
        // a second call.
        fetchedSubscription = {};
        if (node) {
            Engine::Node::Destroy(node);
            node = nullptr;
            driver.Step();
        }
    }
    // What an earlier run left in the preferences.
    static void CacheFromEarlierRun(const std::map<std::string, std::string>& values) {
        // The map hands out its keys in sorted order, so the list is sorted too. Empty texts are
        // written like others, which the test of blank values needs.
        Engine::Json list = Engine::Json::array();
        for (const auto& [key, text] : values) {
            list.push_back(key);
            Prefs::SetString(key, text);
        }
        Prefs::SetString(kKeyList, Engine::WriteJson(list));
    }
    static std::string BugSnagJson(bool breadcrumbs) {
        return std::string(R"({"isEnabled":true,"breadcrumbEnabled":)") + (breadcrumbs ? "true" : "false") +
               "}";
    }

    Engine::Testing::FrameDriver driver;
    LocalRemoteConfig sdk;
    bool online = true;
    // Counts merges of the cache or of a fetch; real-time updates do not raise it.
    int merges = 0;
    // Null while no component is running.
    Engine::Node* node = nullptr;
    Engine::Subscription fetchedSubscription;
    Engine::Testing::LogCapture log;
};

TEST_F(RemoteConfigTest, AFirstStartOnlineFetchesOnceAndCachesEveryKey) {
    sdk.SetServerValue("BugSnag", BugSnagJson(true));
    sdk.SetServerValue("StoreURLSettings", R"({"iOSSTOREURL":"https://ios.example/app"})");

    RemoteConfigComponent* service = Start();

    EXPECT_TRUE(service->HasFetchedConfigs());
    EXPECT_EQ(merges, 1);
    // An expiration of zero seconds accepts no earlier fetch as fresh enough.
    EXPECT_EQ(sdk.fetchExpirations(), std::vector<double>{0.0}) << "no cache: always ask the server";
    EXPECT_TRUE(sdk.defaults().empty()) << "nothing cached, no defaults set";
    auto url = service->FindSettings<StoreURLSettings>("StoreURLSettings");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->IosStoreUrl(), "https://ios.example/app");
    EXPECT_EQ(Prefs::GetString("StoreURLSettings"), R"({"iOSSTOREURL":"https://ios.example/app"})");
    // Comparing parsed JSON ignores spacing but still checks the order of the keys.
    EXPECT_EQ(Engine::ParseJson(Prefs::GetString(kKeyList)),
              Engine::ParseJson(R"(["BugSnag","StoreURLSettings"])"));
    EXPECT_EQ(sdk.updateSubscribers(), 1u) << "real-time updates are followed";
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
}

// The cached 60 and the server's 90 tell the two merges apart: the first serves 60 without a
// fetch, the second follows the one fetch and replaces both the setting and its cached text.
TEST_F(RemoteConfigTest, AnOfflineStartServesTheCacheThenMergesAgainOnceOnline) {
    CacheFromEarlierRun({{"GameReloadSettings", R"({"awayDurationInSeconds":60})"}});
    sdk.SetServerValue("GameReloadSettings", R"({"awayDurationInSeconds":90})");
    online = false;

    RemoteConfigComponent* service = Start();

    EXPECT_TRUE(service->HasFetchedConfigs()) << "the cached values count as fetched";
    EXPECT_EQ(merges, 1);
    EXPECT_TRUE(sdk.fetchExpirations().empty()) << "no fetch while offline";
    EXPECT_TRUE(sdk.defaults().contains("GameReloadSettings")) << "the cache becomes the client's defaults";
    EXPECT_FLOAT_EQ(service->FindSettings<GameReloadSettings>("GameReloadSettings")->AwayDurationInSeconds(),
                    60);

    online = true;
    driver.Step(3);

    EXPECT_EQ(merges, 2);
    EXPECT_EQ(sdk.serverFetches(), 1);
    EXPECT_FLOAT_EQ(service->FindSettings<GameReloadSettings>("GameReloadSettings")->AwayDurationInSeconds(),
                    90);
    EXPECT_EQ(Prefs::GetString("GameReloadSettings"), R"({"awayDurationInSeconds":90})");
}

TEST_F(RemoteConfigTest, AnOfflineFirstInstallKeepsWaitersWaitingUntilTheFetch) {
    sdk.SetServerValue("BugSnag", BugSnagJson(false));
    online = false;
    Start();
    // Asked for before a value exists, so the task stays open instead of finishing with null. The
    // first merge completes it, even though that comes more than thirty frames later.
    auto waiting = RemoteConfigComponent::FindSettingsAsync<BugSnagSettings>("BugSnag", {});

    driver.Step(30);
    EXPECT_FALSE(waiting.IsCompleted());
    EXPECT_EQ(merges, 0) << "no cache: nothing to merge and no event";
    EXPECT_FALSE(RemoteConfigComponent::Instance()->HasFetchedConfigs());

    online = true;
    driver.Step(3);
    // Fatal checks, since reading the result of an unfinished task or through a null setting would
    // break the test itself.
    ASSERT_TRUE(waiting.IsCompletedSuccessfully());
    ASSERT_TRUE(waiting.Result());
    EXPECT_TRUE(waiting.Result()->IsEnabled());
    EXPECT_EQ(merges, 1);
}

TEST_F(RemoteConfigTest, AKeyTheServiceNoLongerHasIsForgottenOnTheNextOnlineMerge) {
    // "Old" exists just in the cache, "Kept" in both places with opposite values. The online merge
    // must remove the first from preferences, defaults and lookups, and let the server's true win
    // over the cached false for the second.
    CacheFromEarlierRun({{"Old", R"({"isEnabled":true})"}, {"Kept", R"({"isEnabled":false})"}});
    sdk.SetServerValue("Kept", R"({"isEnabled":true})");

    RemoteConfigComponent* service = Start();

    EXPECT_FALSE(Prefs::HasKey("Old"));
    EXPECT_FALSE(service->defaultSettings().contains("Old"));
    EXPECT_FALSE(service->FindSettings<Services::RemoteConfig::Settings>("Old"));
    EXPECT_TRUE(service->FindSettings<Services::RemoteConfig::Settings>("Kept")->IsEnabled());
}

TEST_F(RemoteConfigTest, AnEmptyCachedValueIsDeletedAtStartAndNotUsed) {
    CacheFromEarlierRun({{"Blank", ""}, {"Full", R"({"isEnabled":true})"}});
    // Staying offline makes sure that the start itself deletes the blank entry, not a merge with a
    // server that lacks the key. The one remaining default is "Full".
    online = false;

    RemoteConfigComponent* service = Start();

    EXPECT_FALSE(Prefs::HasKey("Blank"));
    EXPECT_EQ(service->defaultSettings().size(), 1u);
    EXPECT_FALSE(service->FindSettings<Services::RemoteConfig::Settings>("Blank"));
}

TEST_F(RemoteConfigTest, ARemoteValueThatIsNotJsonIsKeptButReadsAsNone) {
    sdk.SetServerValue("Broken", "{not json");

    RemoteConfigComponent* service = Start();

    // The raw text is cached as it came, although it cannot be parsed; the failure shows up in the
    // log and in the lookups.
    EXPECT_EQ(Prefs::GetString("Broken"), "{not json");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "#RemoteConfig# Failed to parse json: {not json"));
    // The start has already logged this message once. Clearing the log shows that the lookups
    // below log it again themselves.
    log.Clear();
    EXPECT_FALSE(service->FindSettings<Services::RemoteConfig::Settings>("Broken"));
    EXPECT_FALSE(service->FindSettings("Broken")) << "the port's reading agrees";
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "#RemoteConfig# Failed to parse json: {not json"));
}

TEST_F(RemoteConfigTest, TheCachedRefreshIntervalSetsTheFetchExpiration) {
    // The interval must already be cached, because the expiration is chosen before the fetch
    // brings anything. It is given in minutes: 15 becomes 900 seconds.
    CacheFromEarlierRun({{"RemoteConfigurationSettings", R"({"refreshInterval":15})"}});
    sdk.SetServerValue("RemoteConfigurationSettings", R"({"refreshInterval":15})");
    Start();
    EXPECT_EQ(sdk.fetchExpirations(), std::vector<double>{15 * 60.0});
}

TEST_F(RemoteConfigTest, ARealTimeUpdateMergesTheChangedKeysAndRaisesItsEvent) {
    sdk.SetServerValue("GameReloadSettings", R"({"awayDurationInSeconds":60})");
    RemoteConfigComponent* service = Start();
    // Declared before the subscription, so it is destroyed after it and the callback cannot write
    // into a dead vector.
    std::vector<std::vector<std::string>> updates;
    auto subscription = RemoteConfigComponent::OnRemoteConfigUpdated().Subscribe(
        [&](const std::vector<std::string>& keys) { updates.push_back(keys); });

    sdk.SetServerValue("GameReloadSettings", R"({"awayDurationInSeconds":5})");
    sdk.SetServerValue("StoreURLSettings", R"({"androidSTOREURL":"https://play.example/app"})");
    // Changing the server's values alone does nothing here; the push names the keys to read again.
    // StoreURLSettings was not there at the start, so it must also be added to the cached key
    // list.
    sdk.PushUpdate({"GameReloadSettings", "StoreURLSettings"});
    driver.Step(2);

    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0], (std::vector<std::string>{"GameReloadSettings", "StoreURLSettings"}));
    EXPECT_FLOAT_EQ(service->FindSettings<GameReloadSettings>("GameReloadSettings")->AwayDurationInSeconds(),
                    5);
    EXPECT_EQ(service->FindSettings<StoreURLSettings>("StoreURLSettings")->AndroidStoreUrl(),
              "https://play.example/app");
    EXPECT_EQ(Prefs::GetString("GameReloadSettings"), R"({"awayDurationInSeconds":5})");
    EXPECT_EQ(Engine::ParseJson(Prefs::GetString(kKeyList)),
              Engine::ParseJson(R"(["GameReloadSettings","StoreURLSettings"])"));
    EXPECT_EQ(merges, 1) << "an update is not a merge";

    // An update that carries an error, or no keys, changes nothing.
    sdk.SetServerValue("GameReloadSettings", R"({"awayDurationInSeconds":7})");
    // The server already holds 7 at this point, so a setting that still reads 5 shows that neither
    // push led to a merge of the new value.
    sdk.PushUpdate({"GameReloadSettings"}, UpdateError::StreamError);
    sdk.PushUpdate({});
    driver.Step(2);
    EXPECT_EQ(updates.size(), 1u);
    EXPECT_FLOAT_EQ(service->FindSettings<GameReloadSettings>("GameReloadSettings")->AwayDurationInSeconds(),
                    5);
}

TEST_F(RemoteConfigTest, AFailedFetchKeepsTheCacheAndFollowsNoUpdates) {
    CacheFromEarlierRun({{"GameReloadSettings", R"({"awayDurationInSeconds":60})"}});
    // The component is online, so it goes for the fetch and leaves the cache unmerged; the cached
    // 60 is then reached through the defaults. Updates are not subscribed to after a failed fetch.
    sdk.FailNextFetch();

    RemoteConfigComponent* service = Start();

    EXPECT_TRUE(
        log.Contains(Engine::LogType::Error, "#RemoteConfig# Failed to initialize RemoteConfigService"));
    EXPECT_FALSE(service->HasFetchedConfigs()) << "online, so the cache was not merged";
    EXPECT_FLOAT_EQ(service->FindSettings<GameReloadSettings>("GameReloadSettings")->AwayDurationInSeconds(),
                    60)
        << "readers still fall back to the cached values";
    EXPECT_EQ(sdk.updateSubscribers(), 0u);
}

TEST_F(RemoteConfigTest, AKeyThatCannotBeReadIsSkipped) {
    sdk.SetServerValue("Bad", R"({"isEnabled":true})");
    sdk.SetServerValue("Good", R"({"isEnabled":true})");
    // The fetch succeeds and just the reading of this one key throws. The error must be contained
    // within that key: "Good" is still merged and the start still counts as fetched.
    sdk.ThrowOnRead("Bad");

    RemoteConfigComponent* service = Start();

    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "#RemoteConfig# Failed to get config value for Bad."));
    EXPECT_FALSE(service->settings().contains("Bad"));
    EXPECT_TRUE(service->settings().contains("Good"));
    EXPECT_TRUE(service->HasFetchedConfigs());
}

TEST_F(RemoteConfigTest, TheStartWaitsForThePlatformSdk) {
    bool sdkReady = false;
    Services::Analytics::PlatformSdk::SetHasInitializedAppProbe([&] { return sdkReady; });
    RemoteConfigComponent* service = Start();
    // With Start's three frames this makes thirteen frames online without a fetch, so the
    // platform's readiness is what holds the component back.
    driver.Step(10);
    EXPECT_TRUE(sdk.fetchExpirations().empty());
    sdkReady = true;
    driver.Step(3);
    EXPECT_TRUE(service->HasFetchedConfigs());
}

TEST_F(RemoteConfigTest, ASecondCopyDestroysItselfAndTheFirstStays) {
    RemoteConfigComponent* first = Start();
    Engine::Node* other = Engine::Node::Create("RemoteConfigCopy");
    other->AddComponent<RemoteConfigComponent>();
    // The reference notices when the node is destroyed, which the raw pointer cannot, so the check
    // below goes through it. A single server fetch shows that the copy did not start work of its
    // own before it went.
    Engine::Ref<Engine::Node> copy(other);
    driver.Step(2);
    EXPECT_FALSE(copy) << "the copy's node is gone";
    EXPECT_EQ(RemoteConfigComponent::Instance(), first);
    EXPECT_EQ(Services::RemoteConfig::RemoteConfigService::instance, first);
    EXPECT_EQ(sdk.serverFetches(), 1);
}

TEST_F(RemoteConfigTest, TheDataLookupsKeepTheAccountDeletionSettingUntilTheReset) {
    namespace Lookups = Services::RemoteConfig::RemoteSettingLookups;
    // The remembered setting is process-wide, so it is cleared here and again at the end, to keep
    // tests from seeing each other's value.
    Lookups::ResetDeleteAccSettings();
    online = false;
    Start();
    // A null answer must not be remembered, or the setting that arrives with the fetch below would
    // never be seen.
    EXPECT_FALSE(Lookups::DeleteAccSettings()) << "nothing yet: asked again next time";
    EXPECT_FALSE(Lookups::fcmTokenCaptureSettings());

    sdk.SetServerValue("AccountDeletion", R"({"isEnabled":true})");
    sdk.SetServerValue("FcmTokenCaptureSettings", R"({"isEnabled":true,"whitelistedUids":["1"]})");
    online = true;
    driver.Step(3);
    ASSERT_TRUE(Lookups::DeleteAccSettings());
    EXPECT_TRUE(Lookups::DeleteAccSettings()->IsEnabled());

    sdk.SetServerValue("AccountDeletion", R"({"isEnabled":false})");
    sdk.SetServerValue("FcmTokenCaptureSettings", R"({"isEnabled":true,"whitelistedUids":["2"]})");
    // Both values change in the same update, yet the two lookups answer differently: the account
    // deletion setting stays at the true it first returned, while the token setting already lists
    // uid "2".
    sdk.PushUpdate({"AccountDeletion", "FcmTokenCaptureSettings"});
    driver.Step(2);
    EXPECT_TRUE(Lookups::DeleteAccSettings()->IsEnabled()) << "kept";
    EXPECT_TRUE(Lookups::fcmTokenCaptureSettings()->IsUidWhitelisted("2")) << "read afresh on every call";

    // The reset steps drop the remembered setting, so the next lookup reads the false that the
    // update had already brought.
    ResetQueue::RunResetSteps();
    ASSERT_TRUE(Lookups::DeleteAccSettings());
    EXPECT_FALSE(Lookups::DeleteAccSettings()->IsEnabled()) << "after the reset the new value is read";
    Lookups::ResetDeleteAccSettings();
}

// A/B tests reported by the remote settings: the player's record must be
// loaded for the report, which goes out once per test name.
class RemoteConfigAbTestTest : public RemoteConfigTest {
protected:
    RemoteConfigAbTestTest() {
        using Moorfield::GenericStore::GSObject;
        using Moorfield::GenericStore::GSObjectPtr;
        // The store is process-wide and may hold data of an earlier test, so it is emptied before
        // the services are added.
        store.Reset();
        store.SetConnectivityCheck([] { return true; });
        auto root = std::make_shared<GSObject>();
        root->SetProperty(GSObjectPtr(std::make_shared<User>()), "user");
        // Only the local service gets a root with a user; the load below takes the player from
        // there.
        local->root = root;
        store.AddStoreService(local);
        store.AddStoreService(remote);
        store.Initialize();
        bool loaded = false;
        store.LoadAsync([&](auto, auto error) { loaded = !error; });
        // Loading takes frames, so they are stepped until the callback reports success. The check
        // is non-fatal because the fatal kind returns from the function, which a constructor does
        // not allow.
        EXPECT_TRUE(Testing::StepUntil(driver, [&] { return loaded; }));
        // Has to follow the load, since the user comes out of the loaded root.
        controller.user = store.Get<std::shared_ptr<User>>("user");
        controller.Install();
    }
    ~RemoteConfigAbTestTest() override {
        // The component is stopped before the player and the store are taken away, as its
        // reporting depends on them. The base destructor runs later, which would be too late.
        Stop();
        controller.Clear();
        store.Reset();
    }

    Moorfield::GenericStore::GenericStore& store = Moorfield::GenericStore::GenericStore::instance();
    std::shared_ptr<Testing::FakeStoreService> local = std::make_shared<Testing::FakeStoreService>(false);
    std::shared_ptr<Testing::FakeStoreService> remote = std::make_shared<Testing::FakeStoreService>(true);
    Testing::FakeGameController controller;
    Testing::FakeTelvar telvar;
};

TEST_F(RemoteConfigAbTestTest, EachTestIsReportedOnceAcrossTheCachedAndTheFetchedMerge) {
    // The two tests use different spellings, "testName" and "_testName", and both must be read.
    // The second setting has no isEnabled at all and is reported nevertheless.
    const std::string shop =
        R"({"isEnabled":true,"abTestSettings":{"testName":"shop","testGroup":"Variant B"}})";
    const std::string ads = R"({"abTestSettings":{"_testName":"ads","_testGroup":"Control"}})";
    CacheFromEarlierRun({{"ShopSetting", shop}});
    sdk.SetServerValue("ShopSetting", shop);
    sdk.SetServerValue("AdsSetting", ads);
    online = false;
    Start();
    // "shop" arrives three times: from the cache, with the fetch and in the pushed update. "ads"
    // comes with the fetch alone. Each must still be reported once.
    driver.Step(5);
    online = true;
    // The outcome of this wait is not checked here; a report that never comes shows up in the
    // final comparison.
    Testing::StepUntil(
        driver, [&] { return telvar.Count("abTest") >= 2; }, 600);
    driver.Step(10);
    sdk.PushUpdate({"ShopSetting"});  // the same test arrives again in an update
    // Extra frames give a duplicate report time to appear before the counting.
    driver.Step(30);

    EXPECT_EQ(merges, 2);
    std::map<std::string, int> reported;
    for (const auto& event : telvar.sent)
        if (event.name == "abTest")
            ++reported[event.fields["testName"].get<std::string>()];
    // Comparing the whole map catches a missing test, a repeated one and an unexpected name at
    // once.
    EXPECT_EQ(reported, (std::map<std::string, int>{{"ads", 1}, {"shop", 1}}));
}

}  // namespace

}  // namespace remote_config_service_test
