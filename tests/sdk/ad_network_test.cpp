// The local ad network: the scripted outcomes in order, the defaults, the
// consent and tracking answers kept per install, and its video overlay.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/RichText.h"
#include "engine/testing/FrameDriver.h"
#include "engine/ui/Selectable.h"
#include "sdk/ads/LocalAdNetwork.h"
#include "sdk/ads/OverlayAdScreens.h"

namespace ad_network_test {

namespace {

using namespace Sdk::Ads;

class AdNetworkTest : public ::testing::Test {
public:
    void SetUp() override {
        Engine::Prefs::DeleteAll();
        network.loadSeconds = 1;
        network.rewardedSeconds = 5;
        subscriptions.push_back(network.onRewardedAdLoaded.Subscribe(
            [this](const std::string&, const AdInfo&) { events.push_back("loaded"); }));
        subscriptions.push_back(
            network.onRewardedAdLoadFailed.Subscribe([this](const std::string&, const AdError& e) {
                events.push_back("load failed " + std::to_string(e.code));
            }));
        subscriptions.push_back(network.onRewardedAdDisplayed.Subscribe(
            [this](const std::string&, const AdInfo&) { events.push_back("displayed"); }));
        subscriptions.push_back(network.onRewardedAdReceivedReward.Subscribe(
            [this](const std::string&, const AdInfo&) { events.push_back("reward"); }));
        subscriptions.push_back(network.onRewardedAdHidden.Subscribe(
            [this](const std::string&, const AdInfo&) { events.push_back("hidden"); }));
        subscriptions.push_back(network.onRewardedAdDisplayFailed.Subscribe(
            [this](const std::string&, const AdError& e, const AdInfo&) {
                events.push_back("display failed " + std::to_string(e.code));
            }));
    }
    void LoadAndShow() {
        network.LoadRewardedAd("unit");
        driver.Advance(1.5);
        network.ShowRewardedAd("unit", "Kx_Multiplier", "");
        driver.Advance(8);
    }
    Engine::Testing::FrameDriver driver;
    LocalAdNetwork network;
    std::vector<std::string> events;
    std::vector<Engine::Subscription> subscriptions;
};

TEST_F(AdNetworkTest, ScriptedOutcomesAreUsedInOrderThenTheDefaults) {
    struct Case {
        const char* name;
        std::vector<LocalAdNetwork::ScriptedLoad> loads;
        std::vector<LocalAdNetwork::ScriptedShow> shows;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"defaults", {}, {}, {"loaded", "displayed", "reward", "hidden"}},
        {"no fill", {{LocalAdNetwork::LoadOutcome::NoFill}}, {}, {"load failed 204", "display failed -24"}},
        {"load error",
         {{LocalAdNetwork::LoadOutcome::LoadError, 503}},
         {},
         {"load failed 503", "display failed -24"}},
        {"failed show", {}, {{LocalAdNetwork::ShowOutcome::ShowFail, 9}}, {"loaded", "display failed 9"}},
        {"closed early", {}, {{LocalAdNetwork::ShowOutcome::CloseEarly}}, {"loaded", "displayed", "hidden"}},
    };
    for (const Case& c : cases) {
        events.clear();
        network.ClearScript();
        for (const auto& load : c.loads)
            network.ScriptLoad(load);
        for (const auto& show : c.shows)
            network.ScriptShow(show);
        LoadAndShow();
        EXPECT_EQ(events, c.events) << c.name;
        EXPECT_FALSE(network.videoShowing());
    }
}

TEST_F(AdNetworkTest, AStartAfterTheFirstAnswersAgain) {
    int started = 0;
    subscriptions.push_back(network.onSdkInitialized.Subscribe([&](const SdkConfiguration&) { ++started; }));
    network.InitializeSdk();
    network.InitializeSdk();
    driver.Step(2);
    EXPECT_EQ(started, 1);
    // A new mediation after a reset starts the network once more, and hears of the loaded ad again.
    network.InitializeSdk();
    driver.Step(2);
    EXPECT_EQ(started, 2);
    network.LoadRewardedAd("unit");
    driver.Advance(1.5);
    network.LoadRewardedAd("unit");
    driver.Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "loaded"}));
}

TEST_F(AdNetworkTest, TheConsentPromptAsksOnlyInTheGdprRegionAndKeepsItsAnswer) {
    std::vector<int> errors;
    const auto done = [&](std::optional<ConsentFlowError> error) {
        errors.push_back(error ? error->code : 0);
    };
    network.ShowCmpForExistingUser(done);
    driver.Step(2);
    EXPECT_EQ(errors, (std::vector<int>{3}));
    EXPECT_FALSE(network.HasUserConsent());
    network.SetGeography(ConsentFlowUserGeography::Gdpr);
    network.ShowCmpForExistingUser(done);
    driver.Step(2);
    EXPECT_EQ(errors, (std::vector<int>{3, 0}));
    EXPECT_TRUE(network.HasUserConsent());
    EXPECT_TRUE(LocalAdNetwork().HasUserConsent()) << "kept for the next start";
}

TEST_F(AdNetworkTest, TheTrackingAnswerIsKeptExceptARestrictedOne) {
    std::vector<TrackingAuthorizationStatus> heard;
    subscriptions.push_back(network.onTrackingAuthorizationStatus.Subscribe(
        [&](TrackingAuthorizationStatus s) { heard.push_back(s); }));
    network.headlessTrackingAnswer = TrackingAuthorizationStatus::Restricted;
    network.RequestTrackingAuthorization();
    driver.Step(2);
    EXPECT_EQ(network.GetTrackingAuthorizationStatus(), TrackingAuthorizationStatus::NotDetermined);
    network.headlessTrackingAnswer = TrackingAuthorizationStatus::Denied;
    network.RequestTrackingAuthorization();
    driver.Step(2);
    EXPECT_EQ(network.GetTrackingAuthorizationStatus(), TrackingAuthorizationStatus::Denied);
    network.headlessTrackingAnswer = TrackingAuthorizationStatus::Authorized;
    network.RequestTrackingAuthorization();
    driver.Step(2);
    EXPECT_EQ(heard, (std::vector<TrackingAuthorizationStatus>{TrackingAuthorizationStatus::Restricted,
                                                               TrackingAuthorizationStatus::Denied,
                                                               TrackingAuthorizationStatus::Denied}))
        << "an answered prompt is not asked again";
}

class OverlayTest : public AdNetworkTest {
public:
    void SetUp() override {
        AdNetworkTest::SetUp();
        network.SetScreens(&screens);
    }
    void TearDown() override { network.SetScreens(nullptr); }
    Engine::Node* Find(const char* name) const {
        Engine::Node* root = screens.shown();
        if (root == nullptr)
            return nullptr;
        std::vector<Engine::Node*> open{root};
        while (!open.empty()) {
            Engine::Node* node = open.back();
            open.pop_back();
            if (node->name() == name)
                return node;
            for (Engine::Node* child : node->children())
                open.push_back(child);
        }
        return nullptr;
    }
    void Tap(const char* name) {
        Engine::Node* node = Find(name);
        ASSERT_NE(node, nullptr) << name;
        ASSERT_TRUE(node->activeInHierarchy()) << name;
        node->GetComponent<Engine::Button>()->onClick.Invoke();
    }
    OverlayAdScreens screens;
};

TEST_F(OverlayTest, TheCloseButtonAppearsWhenTheCountdownEndsAndTheRewardComesFirst) {
    network.LoadRewardedAd("unit");
    driver.Advance(1.5);
    network.ShowRewardedAd("unit", "", "");
    driver.Advance(1);
    ASSERT_NE(screens.shown(), nullptr);
    EXPECT_FALSE(Find(OverlayAdScreens::kCloseButton)->activeInHierarchy());
    EXPECT_NE(Find("Countdown")->GetComponent<Engine::RichText>()->text().find("Reward in"),
              std::string::npos);
    driver.Advance(5);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "displayed", "reward"}));
    Tap(OverlayAdScreens::kCloseButton);
    driver.Step();
    EXPECT_EQ(events.back(), "hidden");
    EXPECT_EQ(screens.shown(), nullptr);
}

TEST_F(OverlayTest, APlayerWhoLeavesEarlyClosesBeforeTheReward) {
    network.ScriptShow({LocalAdNetwork::ShowOutcome::CloseEarly});
    network.LoadRewardedAd("unit");
    driver.Advance(1.5);
    network.ShowRewardedAd("unit", "", "");
    driver.Advance(0.5);
    Tap(OverlayAdScreens::kCloseButton);
    driver.Advance(10);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "displayed", "hidden"}));
}

TEST_F(OverlayTest, ThePromptsAnswerWithTheirButtons) {
    network.SetGeography(ConsentFlowUserGeography::Gdpr);
    std::vector<int> done;
    network.ShowCmpForExistingUser(
        [&](std::optional<ConsentFlowError> e) { done.push_back(e ? e->code : 0); });
    driver.Step();
    Tap(OverlayAdScreens::kDeclineButton);
    EXPECT_EQ(done, (std::vector<int>{0}));
    EXPECT_FALSE(network.HasUserConsent());
    network.RequestTrackingAuthorization();
    driver.Step();
    Tap(OverlayAdScreens::kAcceptButton);
    EXPECT_EQ(network.GetTrackingAuthorizationStatus(), TrackingAuthorizationStatus::Authorized);
}

TEST_F(OverlayTest, EveryScreenLabelsItsButtonsAndClipsNoText) {
    const auto check = [this](const char* screen) {
        driver.Step(2);
        ASSERT_NE(screens.shown(), nullptr) << screen;
        std::vector<Engine::Node*> open{screens.shown()};
        int buttons = 0;
        while (!open.empty()) {
            Engine::Node* node = open.back();
            open.pop_back();
            for (Engine::Node* child : node->children())
                open.push_back(child);
            if (auto* text = node->GetComponent<Engine::RichText>()) {
                EXPECT_FALSE(text->isTruncated()) << screen << ": " << text->text();
            }
            if (node->GetComponent<Engine::Button>() != nullptr) {
                ++buttons;
                Engine::Node* label = node->FindChild("Label");
                ASSERT_NE(label, nullptr) << screen << ": " << node->name();
                EXPECT_FALSE(label->GetComponent<Engine::RichText>()->text().empty()) << screen;
            }
        }
        EXPECT_GT(buttons, 0) << screen;
    };
    network.LoadRewardedAd("unit");
    driver.Advance(1.5);
    network.ShowRewardedAd("unit", "", "");
    driver.Advance(6);
    check("video");
    Tap(OverlayAdScreens::kCloseButton);
    network.SetGeography(ConsentFlowUserGeography::Gdpr);
    network.ShowCmpForExistingUser({});
    check("consent");
    Tap(OverlayAdScreens::kAcceptButton);
    network.RequestTrackingAuthorization();
    check("tracking");
}

}  // namespace

}  // namespace ad_network_test
