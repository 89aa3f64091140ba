// The help dialog: the hidden uid box behind quick title taps, the support
// link and the way back to the settings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/testing/FrameDriver.h"
#include "player/records/User.h"
#include "save/GenericStore.h"
#include "support/FakeGameController.h"
#include "support/FakeScreens.h"
#include "support/FakeTelvar.h"
#include "ui/HelpDialog.h"
#include "ui/SettingsReturn.h"

namespace help_dialog_test {

namespace {

// Runs the help dialog with fakes for the store, the screens and the reports, in frames of a tenth
// of a second so that taps can be placed in game time. HelpScene holds these parts and records the
// links that the dialog opens. The link opener and the dialog's hooks are global: tests install
// their own hooks, and the scene's destructor resets both.
Engine::Testing::FrameDriverOptions TenthFrames() {
    Engine::Testing::FrameDriverOptions options;
    options.frameSeconds = 0.1;
    return options;
}

// The order of the members matters: the driver and the fakes are built before the dialog and
// outlive it. The URL opener captures this, so a scene must stay where it was created.
struct HelpScene {
    Engine::Testing::FrameDriver driver{TenthFrames()};
    Moorfield::GenericStore::GenericStore store;
    Testing::FakeScreenManager screens;
    Testing::FakeTelvar telvar;
    HelpDialog* dialog = Engine::Node::Create("HelpDialog")->AddComponent<HelpDialog>();
    std::vector<std::string> opened;
    Engine::Application::UrlOpener previous =
        Engine::Application::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });

    ~HelpScene() {
        Engine::Application::SetUrlOpener(previous);
        HelpDialog::SetHooks({});
    }
    // Taps the title at each time (seconds of game time, in tenths), counting the boxes opened.
    std::vector<size_t> TapAt(const std::vector<int>& tenths) {
        std::vector<size_t> boxes;
        for (int at : tenths) {
            // Stops half a frame early, so that rounding in the summed frame times cannot cost an
            // extra frame. For 103 it steps until the time is at least 10.25, which is the frame
            // at 10.3.
            while (Engine::Time::time() < at / 10.0 - 0.05)
                driver.Step();
            dialog->HandleTitlePressed();
            // The running total of requests, not whether this particular tap opened a box.
            boxes.push_back(screens.requests.size());
        }
        return boxes;
    }
};

TEST(HelpDialogTest, FiveQuickTitleTapsShowTheUidAndASlowTapOnlyClearsTheCount) {
    struct Case {
        std::vector<int> tenths;
        std::vector<size_t> boxes;
    };
    // In the first row the taps are 0.3 seconds apart and the fifth opens the box. In the second,
    // the gap of 0.6 seconds before 109 clears the count, and that tap is not counted itself. The
    // five that count are 110 to 114, so the box comes with the eighth tap and not the seventh.
    const Case cases[] = {
        {{100, 103, 106, 109, 112}, {0, 0, 0, 0, 1}},
        {{100, 103, 109, 110, 111, 112, 113, 114}, {0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        HelpScene s;
        EXPECT_EQ(s.TapAt(c.tenths), c.boxes);
        ASSERT_EQ(s.screens.requests.size(), 1u);
        EXPECT_EQ(s.screens.requests[0].lookupKey, "BasicDialog");
        s.screens.OpenPending();
        ASSERT_EQ(s.screens.dialog->shown.size(), 1u);
        EXPECT_EQ(s.screens.dialog->shown[0].title, "Your UID");
        // No uid has been set in the store, so the box shows a placeholder.
        EXPECT_EQ(s.screens.dialog->shown[0].content, "This is your UID: N/A");
        EXPECT_EQ(s.screens.dialog->shown[0].okText, "Ok");
    }
}

TEST(HelpDialogTest, TheUidBoxShowsTheBackendUid) {
    HelpScene s;
    s.store.SetUid("u-123");
    s.TapAt({100, 101, 102, 103, 104});
    s.screens.OpenPending();
    ASSERT_EQ(s.screens.dialog->shown.size(), 1u);
    EXPECT_EQ(s.screens.dialog->shown[0].content, "This is your UID: u-123");
}

TEST(HelpDialogTest, TheSupportButtonOpensTheLinkAndReportsItOnlyWhenThereIsOne) {
    HelpScene s;
    // Without hooks there is no link, so the press neither opens nor reports anything.
    s.dialog->HandleSupportButtonPressed();
    EXPECT_TRUE(s.opened.empty());
    EXPECT_EQ(s.telvar.Count("gameAction:SupportButton"), 0);
    HelpDialog::Hooks hooks;
    hooks.supportUrl = [] { return std::string("https://support.example/?deviceModel=x"); };
    HelpDialog::SetHooks(hooks);
    s.dialog->HandleSupportButtonPressed();
    EXPECT_EQ(s.opened, (std::vector<std::string>{"https://support.example/?deviceModel=x"}));
    EXPECT_EQ(s.telvar.Count("gameAction:SupportButton"), 1);
}

TEST(HelpDialogTest, ClosingGoesBackToTheSettingsUnlessTheOpenerSaidNo) {
    for (bool back : {true, false}) {
        HelpScene s;
        s.dialog->SetGoBackToSettings(back);
        s.dialog->Close();
        // A dialog that was told not to go back closes without any request.
        EXPECT_EQ(s.screens.requests.size(), back ? 1u : 0u) << back;
        if (back) {
            EXPECT_EQ(s.screens.requests[0].lookupKey, "SettingsDialog");
        }
    }
}

TEST(HelpDialogTest, TheAdTrackingSwitchFlipsTheSavedChoiceOnceTheSdkIsReady) {
    for (bool ready : {true, false}) {
        HelpScene s;
        Testing::FakeGameController game;
        game.user = std::make_shared<User>();
        game.Install();
        bool sdkLimit = false;
        std::function<void()> pendingInit;
        HelpDialog::Hooks hooks;
        hooks.facebookInitialized = [&] { return ready; };
        // Keeps the completion callback instead of running it, so the test decides when the SDK
        // becomes ready.
        hooks.initializeFacebook = [&](std::function<void()> done) { pendingInit = std::move(done); };
        hooks.limitEventUsage = [&] { return sdkLimit; };
        hooks.setLimitEventUsage = [&](bool limit) { sdkLimit = limit; };
        HelpDialog::SetHooks(hooks);
        s.dialog->HandleAdTrackingButtonPressed();
        if (!ready) {
            EXPECT_FALSE(HelpDialog::limitAppEventUsage());  // waits for the SDK
            ASSERT_TRUE(pendingInit);
            pendingInit();
        }
        // Both paths end alike, with the dialog's own choice and the SDK's setting in agreement.
        EXPECT_TRUE(HelpDialog::limitAppEventUsage()) << ready;
        EXPECT_TRUE(sdkLimit) << ready;
    }
}

}  // namespace

}  // namespace help_dialog_test
