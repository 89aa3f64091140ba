// The tracking-permission flow: when it completes without a prompt, what an
// answer sends, and that no answer leaves a caller waiting.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ATTController.h"
#include "ads/AdRemoteSettings.h"
#include "engine/Prefs.h"
#include "engine/testing/FrameDriver.h"
#include "sdk/ads/LocalAdNetwork.h"
#include "support/FakeRemoteConfigService.h"
#include "support/FakeTelvar.h"

namespace tracking_permission_test {

namespace {

using Sdk::Ads::TrackingAuthorizationStatus;
using Services::Advertisement::ATTController;
using Services::Advertisement::ATTSettings;
using Services::Advertisement::NativeATTProvider;
using Placement = ATTController::ATTPlacement;

// The controller owns the provider, which holds a raw pointer to network. nativeProvider is only a
// view into that provider, kept so tests can count its waiting handlers, and it is valid only
// while the controller made in SetUp lives.
class TrackingPermission : public ::testing::Test {
public:
    void SetUp() override {
        Engine::Prefs::DeleteAll();
        // The default for these tests is a configuration that has already been fetched; a test
        // about the unloaded state turns this off before its first frame.
        remote.fetched = true;
        auto provider = std::make_unique<NativeATTProvider>(&network);
        // The raw pointer has to be taken before the move, because provider is empty afterwards.
        nativeProvider = provider.get();
        controller = std::make_unique<ATTController>(std::move(provider));
    }
    void TearDown() override {
        // The switch is static and would outlive the controller, so a test that forces the prompt
        // would change the next one without this reset.
        ATTController::SetAlwaysShowPrompt(false);
        controller.reset();
    }
    // Only preAd is listed. The post-ad test relies on postAd being absent, so adding it here
    // would change what that test checks.
    std::shared_ptr<ATTSettings> PromptingSettings() {
        return Services::RemoteConfig::Settings::SettingFromJson<ATTSettings>(
            R"({"isEnabled": true, "showPromptAtFirstInstanceOf": {"preAd": true}})");
    }

    // Members are destroyed in reverse order, so the controller goes before the network its
    // provider points at, and the frame driver goes last.
    Engine::Testing::FrameDriver driver;
    Testing::FakeTelvar telvar;
    Testing::FakeRemoteConfigService remote;
    Sdk::Ads::LocalAdNetwork network;
    NativeATTProvider* nativeProvider = nullptr;
    std::unique_ptr<ATTController> controller;
};

// The prompt is not forced here, so the flow ends without asking although the setting enables it
// for this placement. The status stays NotDetermined, which shows that no answer was recorded on
// the way.
TEST_F(TrackingPermission, OnThisPlatformTheFlowEndsOnALaterFrameWithoutAPrompt) {
    driver.Step(2);
    controller->SetSettingsForTests(PromptingSettings());
    int calls = 0;
    controller->ShowATTIfValid(Placement::PreAd, [&] { ++calls; });
    EXPECT_EQ(calls, 0) << "never inside the call";
    driver.Step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(telvar.sent.size(), 0u);
    EXPECT_EQ(network.GetTrackingAuthorizationStatus(), TrackingAuthorizationStatus::NotDetermined);
}

// No settings are injected, so the force switch has nothing to act on. The callback still has to
// run once, or the ad waiting behind this flow would hang.
TEST_F(TrackingPermission, BeforeTheSettingHasLoadedNothingIsAskedEvenWhenForced) {
    remote.fetched = false;
    ATTController::SetAlwaysShowPrompt(true);
    int calls = 0;
    controller->ShowATTIfValid(Placement::PreAd, [&] { ++calls; });
    driver.Step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(telvar.sent.empty());
}

TEST_F(TrackingPermission, EveryAnswerEndsTheFlowOnceAndLeavesNoHandlerBehind) {
    struct Case {
        TrackingAuthorizationStatus answer;
        const char* sent;
    };
    for (const Case& c : std::vector<Case>{{TrackingAuthorizationStatus::Authorized, "accept"},
                                           {TrackingAuthorizationStatus::Denied, "deny"},
                                           {TrackingAuthorizationStatus::Restricted, "deny"}}) {
        // Each answer needs a new controller and provider, so the fixture is rebuilt inside the
        // loop. The telvar and network members survive that, which is why the sent list is cleared
        // and the answer set again on each pass.
        TearDown();
        SetUp();
        telvar.sent.clear();
        ATTController::SetAlwaysShowPrompt(true);
        controller->SetSettingsForTests(PromptingSettings());
        network.headlessTrackingAnswer = c.answer;
        int calls = 0;
        controller->ShowATTIfValid(Placement::PreAd, [&] { ++calls; });
        driver.Step(4);
        EXPECT_EQ(calls, 1);
        // This is an assertion and not an expectation because the next lines index sent[0].
        ASSERT_EQ(telvar.sent.size(), 1u);
        EXPECT_EQ(telvar.sent[0].name, "action");
        EXPECT_EQ(telvar.sent[0].fields["name"], "ATTbutton");
        EXPECT_EQ(telvar.sent[0].fields["source"], c.sent);
        EXPECT_EQ(nativeProvider->waitingHandlers(), 0u);
    }
}

// Both calls come before any frame, so the second request takes over from the first. The first
// callback is dropped, the second runs once, and the provider ends with no handler from either
// request.
TEST_F(TrackingPermission, TwoRequestsBeforeTheFirstEndsRunOnlyTheSecondCallbackOnce) {
    ATTController::SetAlwaysShowPrompt(true);
    controller->SetSettingsForTests(PromptingSettings());
    std::vector<std::string> calls;
    controller->ShowATTIfValid(Placement::PreAd, [&] { calls.push_back("first"); });
    controller->ShowATTIfValid(Placement::PreAd, [&] { calls.push_back("second"); });
    driver.Step(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    EXPECT_EQ(nativeProvider->waitingHandlers(), 0u);
}

// Forcing the prompt does not override the placement's own flag: PostAd is off in these settings,
// so nothing is sent, yet the callback still runs.
TEST_F(TrackingPermission, APlacementWhoseFlagIsOffEndsWithoutAPrompt) {
    ATTController::SetAlwaysShowPrompt(true);
    controller->SetSettingsForTests(PromptingSettings());
    int calls = 0;
    controller->ShowATTIfValid(Placement::PostAd, [&] { ++calls; });
    driver.Step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(telvar.sent.empty());
}

TEST_F(TrackingPermission, TheSettingIsReadFromTheRemoteConfigurationOnceFetched) {
    remote.settings["ATT"] = {{"isEnabled", true},
                              {"showPromptAtFirstInstanceOf", {{"preAd", true}, {"postAd", false}}},
                              {"softPromptEnabled", true},
                              {"softPromptSettings", {{"_titleText", "Why we ask"}}}};
    // A second controller is built once the setting is in the fake, so it starts with the data in
    // place. It replaces the one from SetUp, so nativeProvider must not be used in the rest of
    // this test.
    controller = std::make_unique<ATTController>(std::make_unique<NativeATTProvider>(&network));
    driver.Step(2);
    // Loading finishes within the two frames stepped above. Both assertions stop the test before
    // the pointer is dereferenced.
    ASSERT_TRUE(controller->settingsLoaded());
    ASSERT_NE(controller->Settings(), nullptr);
    EXPECT_TRUE(controller->Settings()->IsEnabled());
    EXPECT_TRUE(controller->Settings()->ShowPromptAtFirstInstanceOf().preAd);
    ASSERT_TRUE(controller->Settings()->SoftPromptSettings());
    EXPECT_EQ(controller->Settings()->SoftPromptSettings()->_titleText, "Why we ask");
}

}  // namespace

}  // namespace tracking_permission_test
