// The developer time panel: its text follows the server clock every frame.

#include <gtest/gtest.h>

#include <string>

#include "app/UnixTimerService.h"
#include "engine/DateTime.h"
#include "engine/RichText.h"
#include "engine/testing/FrameDriver.h"
#include "ui/TempSettingsDialog.h"

namespace temp_settings_test {

namespace {

TEST(TempSettingsTest, ThePanelShowsTheServerClockAndFollowsItsChanges) {
    Engine::Testing::FrameDriver driver;
    // This is a shared instance, so the last lines set the UTC flag and the suspended time back
    // for the tests that follow.
    UnixTimerService* clock = UnixTimerService::instance();
    const Engine::DateTime suspended = Engine::DateTime::FromUnixTimeSeconds(1'700'000'000);
    clock->SetIsUsingUtc(false);
    clock->SetLastKnownUnixTimeBeforeGameSuspended(suspended);
    Engine::Node* node = Engine::Node::Create("TimePanel");
    auto* text = node->AddComponent<Engine::RichText>();
    auto* panel = node->AddComponent<TempSettingsUTCDialog>();
    panel->_infoText.Set(text);
    driver.Step();
    // rfind with position 0 tests whether the text starts with the prefix. The time itself moves
    // on and is not compared.
    EXPECT_EQ(text->text().rfind("UTC Status: Off\nUTC Time: ", 0), 0u) << text->text();
    // The suspended time was fixed above, so the end of the text can be compared exactly.
    const std::string tail = "\nLast Time Before Game Suspended: " + suspended.ToString();
    EXPECT_EQ(text->text().substr(text->text().size() - tail.size()), tail);
    clock->SetIsUsingUtc(true);
    // The panel is not told of the change; it picks it up on the next frame.
    driver.Step();
    EXPECT_EQ(text->text().rfind("UTC Status: On\n", 0), 0u) << text->text();
    clock->SetIsUsingUtc(false);
    clock->SetLastKnownUnixTimeBeforeGameSuspended(Engine::DateTime());
}

}  // namespace

}  // namespace temp_settings_test
