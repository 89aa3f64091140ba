// The stock dialogs' blueprints the game ships: each builds, carries its
// dialog with every part wired, and the message box works when tapped. (The
// friends' dialog holds the leaderboards' board: tests/app opens it.)

#include <gtest/gtest.h>

#include <string>

#include "backend/FacebookFriendsDialog.h"
#include "backend/FacebookLiquorBonus.h"
#include "engine/Files.h"
#include "tests/ui/ScreenTesting.h"
#include "ui/ActivityIndicatorDialog.h"
#include "ui/AppTrackingWarningDialog.h"
#include "ui/ConnectedDialog.h"
#include "ui/ExitConfirmDialog.h"
#include "ui/GameBasicDialog.h"
#include "ui/YesNoDialog.h"

namespace shipped_dialogs_test {

using ScreenTest::Scene;

namespace {

// Returns the blueprint's "root" object as text, or an empty string when the file can't be read.
// The table test checks for the empty string, so a blueprint that does not ship is told apart from
// one that fails to open.
std::string ShippedDialog(const std::string& name) {
    const std::string path = std::string(MOORFIELD_FIXTURES_DIR) +
                             "/../../content/bundles/prefabs/Prefabs/Dialogs/" + name + ".asset";
    auto bytes = Engine::Files::ReadAll(path);
    if (!bytes)
        return {};
    return Engine::WriteJson(Engine::ParseJson(*bytes)["root"], Engine::JsonStyle::Indented);
}

}  // namespace

// Each blueprint is opened in its own scene and then checked by a function that knows its type. A
// missing file or a dialog that does not open ends the test at once, while a missing part is
// reported by name and the loop goes on.
TEST(ShippedDialogsTest, EveryStockBlueprintCarriesItsWiredDialog) {
    struct Case {
        const char* name;
        std::function<bool(DialogBase*)> wired;
    };
    const Case cases[] = {
        {"BasicDialog",
         [](DialogBase* d) {
             // The cast gives null when the blueprint carries another dialog type, and the &&
             // chain stops there before any part is read. The other checks work the same way.
             auto* b = dynamic_cast<GameBasicDialog*>(d);
             return b && b->_title && b->_content && b->_okButton && b->_okButtonText && b->_redButton &&
                    b->_redButtonText && b->_cancelButton;
         }},
        {"YesNoDialog",
         [](DialogBase* d) {
             auto* y = dynamic_cast<YesNoDialog*>(d);
             return y && y->_title && y->_content && y->_yesButton && y->_noButton && y->_yesButtonText &&
                    y->_noButtonText;
         }},
        {"ExitConfirmDialog",
         [](DialogBase* d) {
             auto* e = dynamic_cast<ExitConfirmDialog*>(d);
             return e && e->_titleText && e->_contentText && e->_confirmButton && e->_nopeButton;
         }},
        {"AppTrackingWarningDialog",
         [](DialogBase* d) {
             auto* a = dynamic_cast<AppTrackingWarningDialog*>(d);
             return a && a->_okButton && a->_cancelButton && a->_title && a->_content;
         }},
        {"ConnectedDialog",
         [](DialogBase* d) {
             auto* c = dynamic_cast<ConnectedDialog*>(d);
             return c && c->_signOutButton && c->_achievementsButton && c->_closeButton;
         }},
        {"ActivityIndicatorDialog",
         [](DialogBase* d) { return dynamic_cast<ActivityIndicatorDialog*>(d) != nullptr; }},
        {"FacebookLiquorBonusDialog",
         [](DialogBase* d) {
             auto* b = dynamic_cast<FacebookLiquorBonusDialog*>(d);
             return b && b->_closeButton && b->_titleText && b->_descriptionText && b->_conversionRateText &&
                    b->_liquorIcon;
         }},
    };
    for (const Case& c : cases) {
        Scene scene;
        const std::string document = ShippedDialog(c.name);
        ASSERT_FALSE(document.empty()) << c.name;
        scene.AddDialog(c.name, document);
        DialogBase* dialog = scene.Open(c.name);
        ASSERT_NE(dialog, nullptr) << c.name;
        EXPECT_TRUE(c.wired(dialog)) << c.name;
    }
}

// The first callback belongs to the cancel button, although it follows the OK label in the
// argument list; the last one is left empty. A tap on cancel must run its callback once and close
// the box without the caller doing so.
TEST(ShippedDialogsTest, TheShippedMessageBoxAnswersATapOnCancel) {
    Scene scene;
    scene.AddDialog("BasicDialog", ShippedDialog("BasicDialog"));
    auto* dialog = scene.Open<GameBasicDialog>("BasicDialog");
    ASSERT_NE(dialog, nullptr);
    int cancels = 0;
    dialog->Initialize("Title", "Message", "OK", [&] { ++cancels; }, {});
    scene.driver.Step();
    ASSERT_TRUE(scene.input.Tap(dialog->_cancelButton->node()));
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(scene.screens->openDialogs().empty());
}

// Filling the box again must replace the handlers, not add to them. If they piled up, one tap on
// sign out would count 2. The achievements count stays 0, which shows that the two callbacks are
// not mixed up.
TEST(ShippedDialogsTest, TheAccountBoxFilledTwiceSignsOutOncePerTap) {
    Scene scene;
    scene.AddDialog("ConnectedDialog", ShippedDialog("ConnectedDialog"));
    auto* dialog = scene.Open<ConnectedDialog>("ConnectedDialog");
    ASSERT_NE(dialog, nullptr);
    int signOuts = 0, achievements = 0;
    for (int i = 0; i < 2; ++i)
        dialog->Initialize(
            "Signed in", "As you", "Sign out", "Achievements", [&] { ++signOuts; }, [&] { ++achievements; });
    scene.driver.Step();
    ASSERT_TRUE(scene.input.Tap(dialog->_signOutButton->node()));
    EXPECT_EQ(signOuts, 1);
    EXPECT_EQ(achievements, 0);
    // The sign-out tap also closes the box by itself; neither callback does more than count.
    EXPECT_TRUE(scene.screens->openDialogs().empty());
}

TEST(ShippedDialogsTest, TheLiquorBonusInfoClosesOnItsCloseButtonOnceSetUp) {
    Scene scene;
    scene.AddDialog("FacebookLiquorBonusDialog", ShippedDialog("FacebookLiquorBonusDialog"));
    auto* dialog = scene.Open<FacebookLiquorBonusDialog>("FacebookLiquorBonusDialog");
    ASSERT_NE(dialog, nullptr);
    // The close button is expected to work only after Setup, so it is called before any tap.
    dialog->Setup();
    dialog->Setup();  // set up twice: one close per tap
    // Counts the dialog's own closed event, not taps, so a close handler attached twice could show
    // up as 2 even though the dialog is gone either way.
    int closings = 0;
    (void)dialog->onClosed.Subscribe([&](DialogBase*) { ++closings; }).Release();
    scene.driver.Step();
    ASSERT_TRUE(scene.input.Tap(dialog->_closeButton->node()));
    EXPECT_EQ(closings, 1);
    EXPECT_TRUE(scene.screens->openDialogs().empty());
}

}  // namespace shipped_dialogs_test
