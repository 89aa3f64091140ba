// The credits: closing goes back to a new settings dialog, set up by the
// settings dialog's own set-up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/testing/FrameDriver.h"
#include "support/FakeScreens.h"
#include "ui/GameCreditsDialog.h"
#include "ui/SettingsReturn.h"

namespace game_credits_dialog_test {

namespace {

// Runs the credits dialog against a fake screen manager that records dialog requests. Closing
// requests the settings dialog, and opening that pending request passes the new dialog to the
// set-up registered with SettingsReturn. The set-up and the URL opener are global, so the tests
// replace them only for their own duration.
TEST(GameCreditsDialogTest, ClosingReopensTheSettingsDialogOnce) {
    Engine::Testing::FrameDriver driver;
    Testing::FakeScreenManager screens;
    std::vector<Engine::Component*> setUp;
    SettingsReturn::SetSetup([&](Engine::Component* dialog) { setUp.push_back(dialog); });
    auto* credits = Engine::Node::Create("GameCreditsDialog")->AddComponent<GameCreditsDialog>();
    credits->Setup();
    credits->Close();
    // The second call must not add another request.
    credits->Close();
    ASSERT_EQ(screens.requests.size(), 1u);
    EXPECT_EQ(screens.requests[0].lookupKey, "SettingsDialog");
    EXPECT_TRUE(screens.requests[0].showOverlay);
    EXPECT_FALSE(screens.requests[0].fullScreen);
    EXPECT_EQ(screens.requests[0].layer, -1);
    screens.OpenPending();
    EXPECT_EQ(setUp.size(), 1u);
    // The set-up captures a local vector by reference, so it must be gone before this test
    // returns.
    SettingsReturn::SetSetup(nullptr);
}

TEST(GameCreditsDialogTest, TheFontButtonOpensTheFontsLicence) {
    Engine::Testing::FrameDriver driver;
    std::vector<std::string> opened;
    const auto previous =
        Engine::Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    auto* credits = Engine::Node::Create("GameCreditsDialog")->AddComponent<GameCreditsDialog>();
    credits->HandleFontInfoButtonPressed();
    // Restored before the assertion, which could otherwise leave the test early.
    Engine::Application::SetUrlOpener(previous);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("/license/league-spartan"), std::string::npos);
}

}  // namespace

}  // namespace game_credits_dialog_test
