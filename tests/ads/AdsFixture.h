/*
 * Builds a complete ad service for each test and takes it down again. SetUp resets the shared
 * state, fills AdSources with lambdas that read the fixture's own fields, and only then adds the
 * components that use them. A test changes those fields, steps frames through the driver, and
 * checks the counters, the recorded events and what its delegate heard. TearDown undoes this in an
 * order that keeps the network and the sources in place while the services go.
 */
#pragma once
// The ad mediation on the service node over the local ad network (no screens:
// the network watches every video itself), with the game around it stood in
// by AdSources entries the test controls: the connection, the memory risk,
// the busy dialog, the saves, the content mode and the watched-video count.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdEngagementTrackerService.h"
#include "ads/AdMediation.h"
#include "ads/AdSources.h"
#include "ads/InterstitialAdsController.h"
#include "data/records/AdMediationConfigurationData.h"
#include "engine/Device.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/RectTransform.h"
#include "engine/testing/FrameDriver.h"
#include "platform/ports/MemoryWatcher.h"
#include "sdk/ads/LocalAdNetwork.h"
#include "support/FakeBugSnag.h"
#include "support/FakeRemoteConfigService.h"
#include "support/FakeTelvar.h"

namespace Testing {

using Services::Advertisement::AdMediation;
using Services::Advertisement::AdSources;
using Services::MemoryWatcher::MemoryRiskLevel;

class FakeMemoryWatcher final : public Services::MemoryWatcher::MemoryWatcher {
public:
    // Setting the level does not raise the changed event; a test that needs listeners told has to
    // raise it as well.
    MemoryRiskLevel level = MemoryRiskLevel::NotInitialized;
    int64_t total = 4096;
    MemoryRiskLevel CurrentMemoryRisk() const override { return level; }
    bool IsLowMemory() const override { return level == MemoryRiskLevel::HighRisk; }
    int64_t GetTotalMemory() const override { return total; }
    Engine::Subscribable<MemoryRiskLevel>& MemoryRiskLevelChanged() override { return changed; }
    Engine::Event<MemoryRiskLevel> changed;
};

// A feature waiting for a video: it writes down what it heard.
class RecordingDelegate final : public IAdMediationDelegate {
public:
    explicit RecordingDelegate(std::string source = "profitMultiplierAd") : source(std::move(source)) {}
    std::string Source() const override { return source; }
    // An outcome is kept as one line of text, in order of arrival, so a test can compare the whole
    // list: "reward", "reward(error)", or "failed " followed by the message.
    void GiveVideoReward(bool hasError) override { heard.push_back(hasError ? "reward(error)" : "reward"); }
    void HandleVideoRewardFailed(const std::string& message) override {
        heard.push_back("failed " + message);
    }
    std::string source;
    std::vector<std::string> heard;
};

// SetUp lists this code and description in the configuration as an error that is still rewarded. A
// test that needs an unlisted error must use other values.
inline constexpr int32_t kListedCode = -4205;
inline constexpr const char* kListedDescription = "Ad display failed";

class AdsFixture : public ::testing::Test {
public:
    void SetUp() override {
        Engine::Prefs::DeleteAll();
        // The record below names only Android ad units, so the device has to report Android.
        Engine::Device::facts().operatingSystem = "Android OS 13 / API-33";
        telvar.sent.clear();
        bugsnag.notified.clear();
        bugsnag.breadcrumbs.clear();
        bugsnag.breadcrumbMetadata.clear();
        remote.settings.clear();
        memory.level = MemoryRiskLevel::NotInitialized;
        memory.total = 4096;
        online = hasPlayer = userLoaded = true;
        refuseDialog = false;
        mode = UserDataContent::Permanent;
        eventId.clear();
        saves = watched = dialogsOpened = dialogsClosed = 0;
        adErrors = adRewarded = completed = started = closed = 0;
        appEvents.clear();
        network = std::make_unique<Sdk::Ads::LocalAdNetwork>();
        Features::InterstitialAds::InterstitialAdsController::ResetForTests();
        AdMediation::SetFORCE_AD_TIMEOUT(false);
        AdMediation::DisabledForceDebugErrors();
        // Comes before FromJson, which is given the record's type by name.
        RegisterAdMediationConfigurationTypes();
        auto record = Engine::Fields::FromJson(
            "AdMediationConfigurationData",
            {{"_maxAppKey", "test-key"},
             {"_maxRewardedAdUnitAndroid", "rewarded-unit"},
             {"_maxInterstitialAdUnitAndroid", "interstitial-unit"},
             {"_liquorVideoAdInterval", {{"_hours", 4}}},
             {"_adPlacements", {{{"_trigger", "Multiplier"}, {"_placementName", "Kx_Multiplier"}}}},
             {"_adMediationErrorsToReward",
              {{"_errors",
                {{{"_error", {{"_description", kListedDescription}, {"_errorCode", kListedCode}}},
                  {"_isRewarded", true}}}}}}});
        configuration.reset(dynamic_cast<AdMediationConfigurationData*>(record.release()));
        remote.fetched = true;
        // Durations on the driver's clock: a rewarded video takes 1 second to load and 5 to watch,
        // 6 together, which fits in StepUntil's default of 30.
        network->loadSeconds = 1;
        network->rewardedSeconds = 5;
        network->interstitialSeconds = 3;

        AdSources& sources = AdSources::Get();
        // Starts from an empty set, so no entry from an earlier test remains. The entries below
        // capture this fixture, which is why TearDown replaces them again before it is destroyed.
        sources = AdSources();
        sources.configuration = [this] { return configuration.get(); };
        sources.network = [this]() -> Sdk::Ads::AdNetwork* { return network.get(); };
        // The lambdas read the fields when called, not now, so a test can drop the connection or
        // change the content mode halfway through.
        sources.isConnected = [this] { return online; };
        sources.memoryWatcher = [this]() -> Services::MemoryWatcher::MemoryWatcher* { return &memory; };
        sources.hasUserDataService = [this] { return hasPlayer; };
        sources.contentMode = [this] { return mode; };
        sources.userLoaded = [this] { return userLoaded; };
        sources.eventId = [this] { return eventId; };
        sources.saveBoth = [this] { ++saves; };
        sources.storeUid = [] { return std::string("uid-1"); };
        // Returns the count after adding, so the first watched video gives 1.
        sources.incrementVideoAdsWatchCount = [this] { return ++watched; };
        sources.timeUntilFreeCrateSeconds = [] { return 0.0; };
        // The callback runs before this returns. A refused dialog still counts as opened but hands
        // over null, so a refusal alone leaves dialogsOpened at 1 and dialogsClosed at 0.
        sources.openBusyDialog = [this](std::function<void(Engine::Component*)> ready) {
            ++dialogsOpened;
            if (refuseDialog) {
                ready(nullptr);
                return;
            }
            Engine::Node* node = Engine::Node::Create("ActivityIndicatorDialog");
            ready(node->AddComponent<Engine::RectTransform>());
        };
        // Takes only a dialog that was really opened: the pointer is used without a null check, so
        // the null of a refusal must not come back here.
        sources.closeDialog = [this](Engine::Component* dialog) {
            ++dialogsClosed;
            Engine::Node::Destroy(dialog->node());
        };
        sources.logAppAnalyticsEvent =
            [this](const std::string& name,
                   const std::vector<std::pair<std::string, std::string>>& parameters) {
                appEvents.push_back({name, parameters});
            };

        // The components are added after the sources are filled, so whatever they read as they
        // start comes from this fixture.
        services = Engine::Node::Create("ServiceManager");
        mediation = services->AddComponent<AdMediation>();
        tracker = services->AddComponent<Services::Advertisement::AdEngagementTrackerService>();
        subscriptions.push_back(mediation->onAdError().Subscribe([this] { ++adErrors; }));
        subscriptions.push_back(mediation->onAdRewarded().Subscribe([this] { ++adRewarded; }));
        subscriptions.push_back(mediation->onCompleteWatchVideo().Subscribe([this] { ++completed; }));
        subscriptions.push_back(mediation->onVideoStarted().Subscribe([this] { ++started; }));
        subscriptions.push_back(mediation->onVideoClosed().Subscribe([this] { ++closed; }));
    }

    void TearDown() override {
        // Dropped first, so events raised while the services go down no longer reach the counters.
        subscriptions.clear();
        if (services != nullptr)
            Engine::Node::Destroy(services);
        services = nullptr;
        // One frame passes after the node is destroyed, while the network and the sources still
        // exist, so the services can still reach them as they go.
        driver.Step();
        network.reset();
        AdSources::Get() = AdSources();
        AdMediation::SetFORCE_AD_TIMEOUT(false);
        AdMediation::DisabledForceDebugErrors();
        Features::InterstitialAds::InterstitialAdsController::ResetForTests();
    }

    // Steps frames until `done` or `seconds` of game time have passed.
    bool StepUntil(const std::function<bool()>& done, double seconds = 30) {
        // The limit is on the driver's clock, not the wall clock. A condition that already holds
        // costs no frame, and it is asked once more at the end, so one met by the last step still
        // counts.
        const double end = driver.realTime() + seconds;
        while (!done() && driver.realTime() < end)
            driver.Step();
        return done();
    }

    // Initialised, with a rewarded video loaded.
    void StartWithVideo() {
        mediation->Initialize();
        // A failed ASSERT leaves only this helper, not the test that called it; a test that cannot
        // go on without a video has to check HasFatalFailure itself.
        ASSERT_TRUE(StepUntil([this] { return mediation->isInitialized() && mediation->isAdAvailable(); }));
    }

    std::shared_ptr<RecordingDelegate> Request(const std::string& source = "profitMultiplierAd",
                                               const std::string& placement = "Kx_Multiplier") {
        // Shared with the mediation, so the test can keep reading what the delegate heard. No
        // frame is stepped here; an outcome that takes time needs StepUntil afterwards.
        auto delegate = std::make_shared<RecordingDelegate>(source);
        mediation->ShowRewardedVideoAd("", placement, delegate, "");
        return delegate;
    }

    // The fields of the last action event of that name; null when none was sent.
    const Engine::Json* LastAction(const std::string& name) const {
        // Searched from the newest event back. The result points into the recorded event, so read
        // it before telvar.sent is cleared or grows.
        for (auto it = telvar.sent.rbegin(); it != telvar.sent.rend(); ++it)
            if (it->name == "action" && it->fields.value("name", "") == name)
                return &it->fields;
        return nullptr;
    }

    // Declared first and so destroyed last, after the fakes, the network and the subscriptions
    // below it.
    Engine::Testing::FrameDriver driver;
    FakeTelvar telvar;
    FakeBugSnag bugsnag;
    FakeRemoteConfigService remote;
    std::unique_ptr<Sdk::Ads::LocalAdNetwork> network;
    std::unique_ptr<AdMediationConfigurationData> configuration;
    FakeMemoryWatcher memory;
    bool online = true;
    bool hasPlayer = true;
    bool userLoaded = true;
    bool refuseDialog = false;
    UserDataContent mode = UserDataContent::Permanent;
    std::string eventId;
    int saves = 0, watched = 0, dialogsOpened = 0, dialogsClosed = 0;
    int adErrors = 0, adRewarded = 0, completed = 0, started = 0, closed = 0;
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> appEvents;
    Engine::Node* services = nullptr;
    AdMediation* mediation = nullptr;
    Services::Advertisement::AdEngagementTrackerService* tracker = nullptr;
    std::vector<Engine::Subscription> subscriptions;
};

}  // namespace Testing
