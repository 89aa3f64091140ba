// The notification-permission dialog from its shipped blueprint: the variant
// by showing, the answers to continue (and the back key), turn-on and
// decline, and the notification scheduled once permission is granted.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Prefs.h"
#include "support/FakeDataManager.h"
#include "support/FakeNotificationService.h"
#include "tests/ui/ScreenTesting.h"
#include "ui/NotificationPermissionsDialog.h"

namespace notification_permissions_dialog_test {

namespace {

// Yields the asset's "root" as JSON text for AddDialog, or an empty string when the file cannot be
// read.
std::string Shipped(const std::string& name) {
    auto bytes = Engine::Files::ReadAll(std::string(MOORFIELD_FIXTURES_DIR) +
                                        "/../../content/bundles/prefabs/Prefabs/Dialogs/" + name + ".asset");
    return bytes ? Engine::WriteJson(Engine::ParseJson(*bytes)["root"], Engine::JsonStyle::Indented)
                 : std::string();
}

// Prepares the dialog with its texts and a recording notification service. Which variant appears
// depends on a stored preference that outlives the dialog, so the key is deleted both before and
// after each scene.
struct PermissionScene {
    ScreenTest::Scene scene;
    Testing::FakeDataManager data;
    Testing::FakeNotificationService notifications;

    PermissionScene() {
        Engine::Prefs::DeleteKey(NotificationPermissionsDialog::kDisplayedNativePromptKey);
        Engine::Fields::Overwrite(data.texts, Engine::ParseJson(R"({
            "_notificationDialogTitle": {"_text": "Stay in the loop"},
            "_notificationDialogContinue": {"_text": "Continue"},
            "_notificationDialogDecline": {"_text": "No thanks"},
            "_notificationDialogTurnOnNotifications": {"_text": "Turn on"}})"));
        scene.AddDialog("NotificationPermissionsDialog", Shipped("NotificationPermissionsDialog"));
    }
    ~PermissionScene() { Engine::Prefs::DeleteKey(NotificationPermissionsDialog::kDisplayedNativePromptKey); }

    // The time callback tells how many seconds lie ahead of the notification; it is asked for by
    // the dialog, not evaluated here. The result may be null, in which case Initialize is skipped
    // and the caller's assertion reports it.
    NotificationPermissionsDialog* Open(std::function<int64_t()> time = nullptr) {
        auto* dialog = scene.Open<NotificationPermissionsDialog>("NotificationPermissionsDialog");
        if (dialog != nullptr)
            dialog->Initialize("", "Crate ready", std::move(time));
        scene.driver.Step();
        return dialog;
    }
    // Looks at the whole chain of parents, so a button inside a hidden group counts as hidden even
    // if it is active itself.
    static bool Shown(const Engine::ComponentReference<Engine::Button>& button) {
        return button->node()->activeInHierarchy();
    }
};

// Both showings happen in one scene, because the second variant depends on what the first left in
// the preferences.
TEST(NotificationPermissionsDialogTest, TheFirstShowingOffersOnlyContinueAndLaterOnesDeclineAndTurnOn) {
    PermissionScene s;
    auto* first = s.Open();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(s.Shown(first->_continueButton));
    EXPECT_FALSE(s.Shown(first->_declineButton));
    EXPECT_FALSE(s.Shown(first->_turnOnNotificationButton));
    EXPECT_EQ(first->_titleText->text(), "Stay in the loop");
    EXPECT_EQ(first->_continueButton->node()->GetComponentInChildren<Engine::RichText>()->text(), "Continue");
    // Calls the handler directly, since the decline button is hidden in this variant and could not
    // be tapped. Continue was never pressed, so having been shown is enough to switch the next
    // showing to the other variant.
    first->OnDeclineButtonClicked();
    s.scene.driver.Step();
    auto* second = s.Open();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(s.Shown(second->_continueButton));
    EXPECT_TRUE(s.Shown(second->_declineButton));
    EXPECT_TRUE(s.Shown(second->_turnOnNotificationButton));
    EXPECT_EQ(second->_declineButton->node()->GetComponentInChildren<Engine::RichText>()->text(),
              "No thanks");
}

TEST(NotificationPermissionsDialogTest, ContinueAndTheBackKeyAskAndScheduleOnlyWhenGrantedWithTimeAhead) {
    struct Case {
        // Whether the answer comes from the back key instead of the button, and whether the
        // service counts as registered, which decides between the "Granted" and "Denied" report.
        bool backKey, registered;
        int64_t secondsAhead;
        // The complete list of service calls in order, so an extra call fails the case as much as
        // a missing one.
        std::vector<std::string> calls;
        const char* reported;
    };
    // With permission and 3600 seconds ahead, the request is followed by a schedule call carrying
    // those 3600. With 0 seconds ahead, permission is reported but nothing is scheduled; without
    // permission, the 3600 seconds make no difference.
    const Case cases[] = {
        {false,
         true,
         3600,
         {"request", "schedule Crate ready 3600 after 5"},
         "Notification Permissions Granted"},
        {true,
         true,
         3600,
         {"request", "schedule Crate ready 3600 after 5"},
         "Notification Permissions Granted"},
        {false, true, 0, {"request"}, "Notification Permissions Granted"},
        {false, false, 3600, {"request"}, "Notification Permissions Denied"},
    };
    for (const Case& c : cases) {
        PermissionScene s;
        s.notifications.registered = c.registered;
        // Captures the case by reference, which holds because the dialog is opened, answered and
        // closed within the same pass of the loop.
        auto* dialog = s.Open([&] { return c.secondsAhead; });
        ASSERT_NE(dialog, nullptr);
        // The back key must lead to the same calls as Continue and not merely dismiss the dialog;
        // the first two cases differ in nothing else.
        if (c.backKey)
            s.scene.input.BackKey();
        else
            ASSERT_TRUE(s.scene.input.Tap(dialog->_continueButton->node()));
        s.scene.driver.Step();
        EXPECT_EQ(s.notifications.calls, c.calls);
        // Exactly one report for each answer, whichever way it was given.
        EXPECT_EQ(s.scene.telvar.Count(std::string("gameAction:") + c.reported), 1) << c.reported;
        EXPECT_TRUE(s.scene.screens->openDialogs().empty());
    }
}

TEST(NotificationPermissionsDialogTest, TurnOnOpensTheAppsSettingsAndDeclineOnlyCloses) {
    for (bool turnOn : {true, false}) {
        PermissionScene s;
        // Marks the first showing as done, so the variant with decline and turn-on appears right
        // away.
        Engine::Prefs::SetInt(NotificationPermissionsDialog::kDisplayedNativePromptKey, 1);
        auto* dialog = s.Open();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(
            s.scene.input.Tap((turnOn ? dialog->_turnOnNotificationButton : dialog->_declineButton)->node()));
        s.scene.driver.Step();
        // Turning on leads to the app's settings without a new permission request, and declining
        // makes no call to the service at all.
        EXPECT_EQ(s.notifications.calls,
                  turnOn ? std::vector<std::string>{"app settings"} : std::vector<std::string>{});
        EXPECT_TRUE(s.scene.screens->openDialogs().empty());
    }
}

}  // namespace

}  // namespace notification_permissions_dialog_test
