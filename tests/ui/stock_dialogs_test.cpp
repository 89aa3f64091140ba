// The stock dialogs, tapped as a player taps them: the message box's buttons
// and back key, the yes/no question filled twice, the tutorial message's
// delayed OK, the exit question and the ready-made purchase error.

#include <gtest/gtest.h>

#include "app/ManifestInfo.h"
#include "app/TimerService.h"
#include "assets/AssetManager.h"
#include "data/records/UILocalizationSettings.h"
#include "tests/support/FakeDataManager.h"
#include "tests/ui/ScreenTesting.h"
#include "ui/BuildInfoDialog.h"
#include "ui/ExitConfirmDialog.h"
#include "ui/FTUEDialog.h"
#include "ui/GameBasicDialog.h"
#include "ui/YesNoDialog.h"

namespace stock_dialogs_test {

using ScreenTest::Scene;

namespace {

// A "$node" value points to a child's "id", while the tests look children up by "name":
// `_yesButton` is bound to "yes", and Part finds the same button as "Yes". The buttons are 200
// wide and stand 400 apart, so a tap on one cannot land on the other.
const char* kYesNoDialog = R"({
  "name": "YesNoDialog", "components": [{"$type": "RectTransform"}, {"$type": "YesNoDialog", "fields": {
      "_yesButton": {"$node": "yes"}, "_noButton": {"$node": "no"}}}],
  "children": [
    {"name": "Yes", "id": "yes", "components": [
      {"$type": "RectTransform", "fields": {"sizeDelta": {"x": 200, "y": 80}, "anchoredPosition": {"x": -200}}},
      {"$type": "Image"}, {"$type": "Button"}]},
    {"name": "No", "id": "no", "components": [
      {"$type": "RectTransform", "fields": {"sizeDelta": {"x": 200, "y": 80}, "anchoredPosition": {"x": 200}}},
      {"$type": "Image"}, {"$type": "Button"}]}]})";

// The overlay button covers 1080 by 1920 and is bound as `_overlayButton`, so the test can dismiss
// the message by tapping away from the OK button.
const char* kFtueDialog = R"({
  "name": "FTUEDialog", "components": [{"$type": "RectTransform"}, {"$type": "FTUEDialog", "fields": {
      "_okButton": {"$node": "ok"}, "_overlayButton": {"$node": "behind"}}}],
  "children": [
    {"name": "Behind", "id": "behind", "components": [
      {"$type": "RectTransform", "fields": {"sizeDelta": {"x": 1080, "y": 1920}}}, {"$type": "Image"},
      {"$type": "Button"}]},
    {"name": "Ok", "id": "ok", "components": [
      {"$type": "RectTransform", "fields": {"sizeDelta": {"x": 200, "y": 80}, "anchoredPosition": {"y": -500}}},
      {"$type": "Image"}, {"$type": "Button"}]}]})";

// Finds a child by its "name", not its "id". The tests use the result without a null check, so the
// name must match one in the dialog's blueprint.
Engine::Node* Part(DialogBase* dialog, const std::string& name) {
    return dialog->node()->FindChild(name);
}

}  // namespace

// Each row opens its own dialog, compares the three buttons' active flags with the table, then
// presses the back key and checks both the closing and the cancel callback.
TEST(StockDialogsTest, TheMessageBoxShowsTheButtonsAskedForAndTheBackKeyWorksAsCancel) {
    struct Case {
        const char* name;
        // These three go to Initialize in this order, as its last arguments.
        bool hideCancel, useRed, useOk;
        bool okShown, redShown, cancelShown;
        // Equal to `cancelShown` in all the rows: a message without a Cancel button cannot be left
        // with the back key.
        bool backCloses;
    };
    // The rows follow three rules: Cancel shows unless hidden, Red shows when asked for, and Ok
    // shows when asked for without Red. So {false, true, true} gives Red and Cancel but no Ok, and
    // {false, true, false} gives the same.
    const Case cases[] = {
        {"ok and cancel", false, false, true, true, false, true, true},
        {"ok only", true, false, true, true, false, false, false},
        {"nothing: a message that must stay", true, false, false, false, false, false, false},
        {"red replaces ok", false, true, true, false, true, true, true},
        {"red even without ok", false, true, false, false, true, true, true},
    };
    for (const Case& c : cases) {
        Scene scene;
        auto* dialog = scene.Open<BasicDialog>("BasicDialog");
        ASSERT_NE(dialog, nullptr) << c.name;
        int cancels = 0;
        // The cancel callback comes before the OK callback, which is left empty here. `cancels`
        // can therefore count nothing but the back key.
        dialog->Initialize(
            "Title", "Message", "Fine", [&] { ++cancels; }, {}, c.hideCancel, c.useRed, c.useOk);
        EXPECT_EQ(Part(dialog, "Ok")->activeSelf(), c.okShown) << c.name;
        EXPECT_EQ(Part(dialog, "Red")->activeSelf(), c.redShown) << c.name;
        EXPECT_EQ(Part(dialog, "Cancel")->activeSelf(), c.cancelShown) << c.name;
        // The red button takes the caption meant for OK. Its label is read from its first child,
        // so the label must stay child 0 in the blueprint.
        if (c.useRed) {
            EXPECT_EQ(Part(dialog, "Red")->GetChild(0)->GetComponent<Engine::RichText>()->text(), "Fine");
        }
        // Closing may destroy the dialog, so the check after the back key goes through a Ref and
        // not through the raw pointer.
        Engine::Ref<BasicDialog> alive = dialog;
        scene.input.BackKey();
        // Destroyed or merely marked closed both count as closed. The null test has to come first,
        // since it keeps isClosed() from being called on a dialog that is gone.
        EXPECT_EQ(alive.Get() == nullptr || alive->isClosed(), c.backCloses) << c.name;
        EXPECT_EQ(cancels, c.backCloses ? 1 : 0) << c.name;
    }
}

TEST(StockDialogsTest, TappingOkRunsItsCallbackThenCloses) {
    Scene scene;
    scene.screens->ShowScreen(ScreenID::Map);
    auto* dialog = scene.Open<BasicDialog>("BasicDialog");
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> order;
    // The callback records the dialog's state at the moment it runs. If the dialog closed before
    // calling back, the entry would read "ok, open: no".
    dialog->Initialize("Title", "Message", "OK", {}, [&] {
        order.push_back(std::string("ok, open: ") + (dialog->isClosed() ? "no" : "yes"));
    });
    Engine::Node* ok = Part(dialog, "Ok");
    scene.driver.Step();
    ASSERT_TRUE(scene.input.Tap(ok));
    // Comparing the whole list also proves that one tap ran the callback once.
    EXPECT_EQ(order, (std::vector<std::string>{"ok, open: yes"}));
    EXPECT_TRUE(scene.screens->openDialogs().empty());
    EXPECT_FALSE(scene.screens->isOverlayShown());
}

TEST(StockDialogsTest, AQuestionFilledTwiceRunsItsCallbackOncePerTap) {
    Scene scene;
    scene.AddDialog("YesNoDialog", kYesNoDialog);
    auto* dialog = scene.Open<YesNoDialog>("YesNoDialog");
    ASSERT_NE(dialog, nullptr);
    int yes = 0, no = 0;
    dialog->Initialize(
        "Q", "Sure?", "Yes", "No", [&] { ++yes; }, [&] { ++no; });
    // The second call must replace the handlers of the first. If it added to them, one tap on Yes
    // would leave `yes` at 2.
    dialog->Initialize(
        "Q", "Sure?", "Yes", "No", [&] { ++yes; }, [&] { ++no; });
    scene.driver.Step();
    ASSERT_TRUE(scene.input.Tap(Part(dialog, "Yes")));
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    EXPECT_TRUE(scene.screens->openDialogs().empty());
}

TEST(StockDialogsTest, TheTutorialMessageClosesOnlyOnceItsButtonHasShownUp) {
    Scene scene;
    Engine::Node* services = Engine::Node::Create("Services");
    TimerService* clock = services->AddComponent<TimerService>();
    clock->Initialize();
    scene.AddDialog("FTUEDialog", kFtueDialog);
    auto* dialog = scene.Open<FTUEDialog>("FTUEDialog");
    ASSERT_NE(dialog, nullptr);
    // The last argument is the delay in seconds before the OK button appears: it is still hidden
    // after 2 and shown by 3.5.
    dialog->Initialize("Welcome", "Tap the bakery", "Got it", 3);
    EXPECT_FALSE(Part(dialog, "Ok")->activeSelf());

    // During the delay neither the overlay button nor the back key may close the message. The
    // result of this tap is not asserted, because being refused is acceptable here.
    scene.input.Tap(Part(dialog, "Behind"));
    scene.input.BackKey();
    scene.driver.Advance(2);
    scene.input.BackKey();
    EXPECT_FALSE(dialog->isClosed());

    // Together with the 2 seconds above this makes 3.5, past the delay of 3.
    scene.driver.Advance(1.5);
    EXPECT_TRUE(Part(dialog, "Ok")->activeSelf());
    // The overlay button now closes the dialog just as OK would, so the player need not hit the
    // small button.
    ASSERT_TRUE(scene.input.Tap(Part(dialog, "Behind")));
    EXPECT_TRUE(scene.screens->openDialogs().empty());
}

TEST(StockDialogsTest, ConfirmingTheExitQuestionQuitsTheGame) {
    Scene scene;
    Testing::FakeDataManager data;
    int quits = 0;
    // quitGame() hands out a reference to a stored action, so assigning to it replaces what
    // confirming does. Without this the test would run whatever action was there.
    ExitConfirmDialog::quitGame() = [&] { ++quits; };
    auto* dialog = scene.Open<ExitConfirmDialog>("ExitConfirmDialog");
    ASSERT_NE(dialog, nullptr);
    dialog->Initialize();
    dialog->HandleExitConfirmPress();
    EXPECT_EQ(quits, 1);
    // The stored action outlives this test but captures the local `quits` by reference, so it has
    // to be dropped before the function returns.
    ExitConfirmDialog::quitGame() = nullptr;
}

TEST(StockDialogsTest, APurchaseErrorNamesItsTypeInTheRightMessage) {
    struct Case {
        const char* type;
        bool reload;
        const char* expected;
    };
    // The reload flag picks the template and the type fills its {0}: "ConnectionError" with true
    // uses "Reload: {0}" and gives "Reload: ConnectionError".
    const Case cases[] = {{"ConnectionError", true, "Reload: ConnectionError"},
                          {"UserCancelled", false, "Failed: UserCancelled"}};
    for (const Case& c : cases) {
        Scene scene;
        Testing::FakeDataManager data;
        // The two templates start with different words, so a mix-up of the messages would show in
        // the text.
        Engine::Fields::Overwrite(data.texts, Engine::ParseJson(R"({
            "_purchaseErrorMessage": {"_text": "Failed: {0}"},
            "_purchaseErrorReloadMessage": {"_text": "Reload: {0}"},
            "_error": {"_text": "Error"}, "_okButton": {"_text": "OK"}})"));
        scene.screens->ShowBasicPurchaseErrorDialog(c.type, c.reload);
        scene.driver.Step(3);
        // The call above returns no dialog, so after a few frames the test asks the screens for
        // the open one.
        auto* dialog = scene.screens->GetDialog<GameBasicDialog>();
        ASSERT_NE(dialog, nullptr) << c.type;
        EXPECT_EQ(dialog->_content->text(), c.expected);
        EXPECT_EQ(dialog->_title->text(), "Error");
    }
}

TEST(StockDialogsTest, TheBuildBoxShowsTheManifestAndTheContentVersion) {
    Scene scene;
    Testing::FakeDataManager data;
    // This label supplies the caption that is cut off the version. The dialog then writes its own
    // caption, which has a space before the colon.
    Engine::Fields::Overwrite(
        data.texts,
        Engine::ParseJson(R"({"_settingsDialogAssetVersionLabel": {"_text": "Asset Version: {0}"}})"));
    // The manifest is static state. Clearing it here guarantees that the commit id is unset, and
    // clearing it again at the end keeps these values out of other tests.
    ManifestInfo::Clear();
    ManifestInfo::SetPair(ManifestInfoHelper::BRANCH, "main");
    ManifestInfo::SetPair(ManifestInfoHelper::BUILD_NUMBER, "42");
    scene.AddDialog("BuildInfoDialog",
                    R"({"name": "BuildInfoDialog", "components": [{"$type": "RectTransform"},
        {"$type": "BuildInfoDialog", "fields": {"_scmBranch": {"$node": "a"}, "_scmCommitId": {"$node": "b"},
         "_buildNumber": {"$node": "c"}, "_assetVersion": {"$node": "d"}}}],
      "children": [{"name": "A", "id": "a", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]},
                   {"name": "B", "id": "b", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]},
                   {"name": "C", "id": "c", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]},
                   {"name": "D", "id": "d", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]}]})");
    auto* dialog = scene.Open<BuildInfoDialog>("BuildInfoDialog");
    ASSERT_NE(dialog, nullptr);
    dialog->Show();
    EXPECT_EQ(dialog->_scmBranch->text(), "scmBranch : \nmain");
    // No commit id was set above, so the box falls back to "N/A" instead of leaving the line
    // empty.
    EXPECT_EQ(dialog->_scmCommitId->text(), "scmCommitID : \nN/A");
    EXPECT_EQ(dialog->_buildNumber->text(), "Build Number : 42");
    // The caption ("Asset Version: ", 15 characters) is dropped; the version stays.
    EXPECT_EQ(dialog->_assetVersion->text(),
              "Asset Version : " +
                  Moorfield::Services::AssetManagement::AssetManager::Instance().GetOnlineAssetVersion());
    ManifestInfo::Clear();
}

}  // namespace stock_dialogs_test
