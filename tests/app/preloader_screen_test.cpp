// The preloader's screen as the boot builds it from the shipped blueprints:
// the references it fills, the reused message box, the terms dialog.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ResetQueue.h"
#include "backend/LinkDialogs.h"
#include "boot/GameController.h"
#include "boot/GameReset.h"
#include "boot/Preloader.h"
#include "boot/PreloaderScreen.h"
#include "engine/Application.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/RichText.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/UiInput.h"
#include "engine/ui/Canvas.h"
#include "player/records/User.h"
#include "save/GenericStore.h"
#include "support/FakeDataManager.h"
#include "ui/BanDialog.h"
#include "ui/ImageLoadingBar.h"
#include "ui/TOSDialog.h"
#include "ui/ports/BasicDialog.h"

namespace preloader_screen_test {

namespace {

// Each test gets a new fixture, so every one starts from a newly built screen with no message
// shown. Tests then follow one pattern: call a Preloader method, step the driver so nodes catch up
// with the new state, tap or press back through input, and read the result from nodes and local
// counters.
class PreloaderScreen : public ::testing::Test {
protected:
    PreloaderScreen() {
        // Shipped files go into the application's resource directory before the screen is built
        // from them. Overwriting matters because the directory may already hold the copy made for
        // an earlier test; without that option the second copy would throw.
        std::filesystem::copy(
            MOORFIELD_SHIPPED_RESOURCES_DIR, Engine::Application::resourcesPath(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        Engine::Node* node = Engine::Node::Create("Preloader");
        preloader = node->AddComponent<Preloader>();
        // The screen without the boot: the boot routine starts in Start, which a disabled component skips.
        preloader->SetEnabled(false);
        // The result is stored, not asserted, because the fatal ASSERT macros return from the
        // function and cannot be used in a constructor.
        built = BuildPreloaderScreen(*preloader);
        driver.Step();
    }
    ~PreloaderScreen() override {
        // This body runs before the members are destroyed, so the driver and input still exist
        // during the reset steps and the unloading.
        ResetQueue::RunResetSteps();
        Engine::Resources::UnloadAll();
    }

    // Walks down one child per path segment. For "Panel/Ok", the slash at 5 gives "Panel", begin
    // becomes 6, no further slash is found, and "Ok" is the last lookup. A missing child ends the
    // walk with null, as does a null start node.
    Engine::Node* Find(Engine::Node* under, const std::string& path) {
        Engine::Node* at = under;
        size_t begin = 0;
        while (at != nullptr && begin <= path.size()) {
            const size_t end = path.find('/', begin);
            at =
                at->FindChild(path.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
            if (end == std::string::npos)
                break;
            begin = end + 1;
        }
        return at;
    }

    std::string Label(Engine::Node* under, const std::string& path) {
        Engine::Node* node = Find(under, path);
        const auto* text = node ? node->GetComponent<Engine::RichText>() : nullptr;
        return text ? text->text() : std::string("<none>");
    }

    Engine::Testing::FrameDriver driver;
    // Bound to the driver by reference, so it must stay declared after it: members are initialised
    // in declaration order.
    Engine::Testing::UiInput input{driver};
    Preloader* preloader = nullptr;
    bool built = false;
};

TEST_F(PreloaderScreen, FillsEveryReferenceTheBootUses) {
    ASSERT_TRUE(built);
    EXPECT_NE(preloader->_backgroundContainer, nullptr);
    EXPECT_NE(preloader->_assetLoadingContainer, nullptr);
    EXPECT_NE(preloader->_tipsContainer, nullptr);
    EXPECT_NE(preloader->_spinner, nullptr);
    // Fatal on purpose, since the next line indexes element 0.
    ASSERT_EQ(preloader->_loadingBars.size(), 1u);
    EXPECT_NE(dynamic_cast<ImageLoadingBar*>(preloader->_loadingBars[0]), nullptr);
    ASSERT_NE(preloader->_errorDialog, nullptr);
    ASSERT_NE(preloader->_wifiDialog, nullptr);
    // The two boxes must be separate instances, or a message in one would overwrite the other.
    EXPECT_NE(preloader->_errorDialog, preloader->_wifiDialog);
    EXPECT_FALSE(preloader->_errorDialog->node()->activeSelf()) << "boxes wait hidden";
    ASSERT_NE(preloader->_tosDialogContainer, nullptr);
    EXPECT_NE(preloader->_tosDialogContainer->GetComponent<TOSDialog>(), nullptr);
    Engine::Node* ban = PreloaderBanDialog(*preloader);
    ASSERT_NE(ban, nullptr);
    EXPECT_NE(ban->GetComponent<BanDialog>(), nullptr);
    EXPECT_FALSE(ban->activeSelf());
}

TEST_F(PreloaderScreen, TheCanvasFollowsThePreloadersStateAndTipLine) {
    Engine::Node* screen = preloader->node()->FindChild("Screen");
    ASSERT_NE(screen, nullptr);
    const auto* canvas = screen->GetComponent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    preloader->_tipsText = "Tap a shop to collect.";
    preloader->Hide();
    // The canvas is read only after a frame has run, since it follows the preloader's state during
    // the step.
    driver.Step();
    EXPECT_FALSE(canvas->enabled());
    preloader->Show();
    preloader->ShowDialog("T", "C", "OK", {}, {}, true, true);
    driver.Step();
    EXPECT_TRUE(canvas->enabled());
    EXPECT_EQ(canvas->sortingOrder, 100) << "an open message sorts the preloader above the game";
    EXPECT_EQ(Label(preloader->_tipsContainer, "Text"), "Tap a shop to collect.");
}

TEST_F(PreloaderScreen, TheMessageBoxIsReusedAndATapRunsItsButtonOnce) {
    // The cancel callback comes before the ok callback in ShowDialog's arguments, so swapped
    // wiring would show up as cancels at 1 and oks at 0.
    int oks = 0, cancels = 0;
    preloader->ShowDialog(
        "FIRST", "one", "GO", [&] { ++cancels; }, [&] { ++oks; }, false, true);
    driver.Step();
    // The same node pointer serves all three messages below, which is what proves the box is
    // reused.
    Engine::Node* box = preloader->_errorDialog->node();
    EXPECT_TRUE(box->activeInHierarchy());
    EXPECT_EQ(Label(box, "Panel/Title"), "FIRST");
    EXPECT_EQ(Label(box, "Panel/Ok/Label"), "GO");
    ASSERT_TRUE(input.Tap(Find(box, "Panel/Ok")));
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(cancels, 0);
    EXPECT_FALSE(box->activeSelf()) << "a press hides the box";

    // The next message in the same box; its callback shows a third one, which stays.
    preloader->ShowDialog(
        "SECOND", "two", "NEXT", {},
        [&] {
            // Runs while the press on SECOND is still being handled. The box has to be hidden
            // before the callback is called; hiding it afterwards would also take down THIRD.
            preloader->ShowDialog(
                "THIRD", "three", "OK", {}, [&] { ++oks; }, true, true);
        },
        true, true);
    driver.Step();
    EXPECT_FALSE(Find(box, "Panel/Cancel")->activeSelf()) << "cancel hidden";
    ASSERT_TRUE(input.Tap(Find(box, "Panel/Ok")));
    EXPECT_TRUE(box->activeSelf()) << "the callback's own message stays shown";
    EXPECT_EQ(Label(box, "Panel/Title"), "THIRD");
    input.BackKey();
    EXPECT_TRUE(box->activeSelf()) << "the back key is cancel, and cancel is hidden";
    ASSERT_TRUE(input.Tap(Find(box, "Panel/Ok")));
    // One from FIRST and one from THIRD; SECOND's callback only opens the next message and adds
    // nothing.
    EXPECT_EQ(oks, 2);
    EXPECT_FALSE(box->activeSelf());
}

// The boot screen's save choice: both sides filled, one answer per showing,
// hidden once answered; shown without a completion it answers nothing; the
// back key leaves it up (the boot waits for a choice).
TEST_F(PreloaderScreen, TheSaveChoiceAnswersOncePerShowingAndHidesItself) {
    SaveSelectionDialog* dialog = preloader->_saveSelectionDialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(preloader->IsSaveSelectionDialogShowing());
    std::vector<int> chosen;
    // Answers are recorded as integers in order: 2 is the cloud's copy and 1 the device's, as the
    // expectations below spell out.
    auto answer = [&](Moorfield::GenericStore::GSSelectionType type) {
        chosen.push_back(static_cast<int>(type));
    };
    // The first four values describe the cloud's save and the next four the device's.
    preloader->ShowSaveSelectionDialog("Episode 2", "today", 5, 1, "", "yesterday", 3, -1, answer);
    driver.Step();
    EXPECT_TRUE(preloader->IsSaveSelectionDialogShowing());
    EXPECT_EQ(dialog->_remoteSeasonText->text(), "Episode 2");
    EXPECT_EQ(dialog->_localSeasonText->text(), "");
    EXPECT_FALSE(dialog->_localLiquorIcon->activeSelf());
    input.BackKey();
    EXPECT_TRUE(preloader->IsSaveSelectionDialogShowing()) << "the back key leaves the choice up";
    ASSERT_TRUE(input.Tap(dialog->_remoteButton->node()));
    EXPECT_EQ(chosen, std::vector<int>{2}) << "the cloud's copy";
    EXPECT_FALSE(preloader->IsSaveSelectionDialogShowing());

    preloader->ShowSaveSelectionDialog("Episode 2", "today", 5, 1, "Episode 1", "yesterday", 3, 0, answer);
    driver.Step();
    ASSERT_TRUE(input.Tap(dialog->_localButton->node()));
    // Called directly because the answered dialog is hidden and can no longer be tapped. The list
    // must stay {2, 1}, not grow to {2, 1, 1}.
    dialog->OnLocalButtonPressedHandler();  // a second answer of the same showing
    EXPECT_EQ(chosen, (std::vector<int>{2, 1})) << "the device's copy, once";

    preloader->ShowSaveSelectionDialog("Episode 2", "today", 5, 1, "Episode 1", "yesterday", 3, 0, {});
    driver.Step();
    ASSERT_TRUE(input.Tap(dialog->_remoteButton->node()));
    EXPECT_EQ(chosen.size(), 2u) << "no completion, no answer";
    EXPECT_TRUE(preloader->IsSaveSelectionDialogShowing());
}

// A screen without the save choice asks with the message box, which names both
// copies on its buttons; the next message's cancel button is a cancel again.
TEST_F(PreloaderScreen, TheSaveChoiceNamesTheCloudAndTheDeviceOnItsButtons) {
    // Clearing the reference is what sends ShowSaveSelectionDialog to the message box instead.
    preloader->_saveSelectionDialog = nullptr;
    std::vector<int> chosen;
    preloader->ShowSaveSelectionDialog(
        "Season 2", "today", 5, 1, "Season 1", "yesterday", 3, 0,
        [&](Moorfield::GenericStore::GSSelectionType type) { chosen.push_back(static_cast<int>(type)); });
    driver.Step();
    Engine::Node* box = preloader->_errorDialog->node();
    EXPECT_EQ(Label(box, "Panel/Ok/Label"), "DEVICE");
    EXPECT_EQ(Label(box, "Panel/Cancel/Label"), "CLOUD");
    // Here the cancel button carries a real answer, the cloud's copy, so it must not be treated as
    // a dismissal.
    ASSERT_TRUE(input.Tap(Find(box, "Panel/Cancel")));
    EXPECT_EQ(chosen, std::vector<int>{2}) << "the cloud's copy";

    preloader->ShowDialog(
        "NEXT", "text", "OK", [] {}, [] {}, false, true);
    driver.Step();
    // The reused box still held "CLOUD" from the save choice, so each message has to set the
    // cancel label again.
    EXPECT_EQ(Label(box, "Panel/Cancel/Label"), "CANCEL");
}

TEST_F(PreloaderScreen, AButtonThatTakesThePreloaderAwayRunsNothingAfter) {
    // This handle does not keep the node alive and reads null once it is destroyed, whereas a raw
    // pointer would dangle.
    Engine::Ref<Engine::Node> root(preloader->node());
    // The callback destroys the tree that contains the box and the pressed button, so code running
    // after it must not touch the preloader.
    preloader->ShowDialog(
        "Check Connection", "gone", "OKAY!", {}, [&] { Engine::Node::Destroy(preloader->node()); }, true,
        true);
    driver.Step();
    ASSERT_TRUE(input.Tap(Find(preloader->_errorDialog->node(), "Panel/Ok")));
    driver.Step();
    EXPECT_EQ(root.Get(), nullptr);
}

TEST_F(PreloaderScreen, TheTermsKeepTheirShippedTextsBeforeTheGameDataAndAcceptByTap) {
    bool accepted = false;
    preloader->ShowToS([&](DialogBase* dialog, std::function<void()>& onAccept) {
        auto* terms = dynamic_cast<TOSDialog*>(dialog);
        ASSERT_NE(terms, nullptr);
        // Copied because the parameter is a reference that need not outlive this call, while the
        // accept handler runs later, on the tap.
        std::function<void()> close = onAccept;
        terms->onAccept = [&accepted, close] {
            accepted = true;
            close();
        };
        // Passing no data stands for the time before game data has loaded, so the labels checked
        // below are the ones from the blueprint.
        terms->Setup(nullptr, nullptr, {});
    });
    driver.Step(2);
    Engine::Node* container = preloader->_tosDialogContainer;
    EXPECT_TRUE(container->activeSelf());
    EXPECT_FALSE(preloader->canvasEnabled) << "the terms hide the preloader";
    EXPECT_EQ(Label(container, "Panel/Title"), "TERMS OF SERVICE");
    EXPECT_EQ(Label(container, "Panel/Accept/Label"), "ACCEPT");
    ASSERT_TRUE(input.Tap(Find(container, "Panel/Accept")));
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(container->activeSelf());
    EXPECT_TRUE(preloader->canvasEnabled);
}

TEST_F(PreloaderScreen, FiveTapsOnTheLogoOpenSupportWhoseButtonOpensTheDesk) {
    Engine::Node* node = Engine::Node::Create("GameController");
    // Switched off before the component is added, so the controller is never added to an active
    // node.
    node->SetActive(false);
    auto* controller = node->AddComponent<GameController>();
    controller->user = std::make_shared<User>();
    BaseGameController::SetInstance(controller);
    preloader->bootState().controller = controller;  // as when both run one boot
    Moorfield::GenericStore::GenericStore store;
    Testing::FakeDataManager data;
    std::vector<std::string> opened;
    // Replaces the real opener with one that records into a local vector, and keeps the old one to
    // put back at the end, since the recorder refers to that local.
    const auto previous =
        Engine::Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });

    Engine::Node* logo = Find(preloader->node(), "Screen/Logo");
    ASSERT_NE(logo, nullptr);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(input.Tap(logo));
    Engine::Node* box = preloader->_errorDialog->node();
    EXPECT_TRUE(box->activeInHierarchy());
    EXPECT_EQ(Label(box, "Panel/Title"), "CONTACT SUPPORT");
    ASSERT_TRUE(input.Tap(Find(box, "Panel/Ok")));
    EXPECT_FALSE(box->activeSelf());
    // Exactly one URL per press, and fatal because the next line reads the first entry.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], controller->GetZenDeskUrl());

    Engine::Application::SetUrlOpener(previous);
    // The instance is global and outlives the test, so it is cleared for the tests that follow.
    BaseGameController::SetInstance(nullptr);
}

}  // namespace

}  // namespace preloader_screen_test
