// The reveal of a business just built, as its blueprint parts make it: taps
// count only after the reveal, the opener is called back once, and the
// continue button shows only while neither the reveal nor a screenshot holds it.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Animator.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/testing/FrameDriver.h"
#include "map/GameNewBusinessDialog.h"

namespace new_business_dialog_test {

namespace {

// Filled by position in the tests, so the order of the fields matters: {true, true, true} adds the
// animator. The defaults give a dialog whose reveal ends by the clock.
struct Parts {
    bool continueButton = true;
    bool shareButton = true;
    bool animator = false;
};

class NewBusinessDialogTest : public ::testing::Test {
protected:
    // The share hook is static; clearing it returns the next test to the state without the share
    // feature.
    ~NewBusinessDialogTest() override { GameNewBusinessDialog::shareAvailable() = nullptr; }

    GameNewBusinessDialog* Make(Parts parts = {}) {
        Engine::Node* root = Engine::Node::Create("NewBusinessDialog");
        // The root stays inactive while it is put together, so the dialog becomes active only once
        // its references and reveal time are set.
        root->SetActive(false);
        root->AddComponent<Engine::RectTransform>();
        auto* dialog = root->AddComponent<GameNewBusinessDialog>();
        if (parts.continueButton) {
            Engine::Node* button = Engine::Node::Create("Continue", root);
            dialog->_continueButton.Set(button);
            dialog->_continueClick.Set(button->AddComponent<Engine::Button>());
        }
        if (parts.shareButton)
            dialog->_shareButton.Set(Engine::Node::Create("Share", root));
        if (parts.animator) {
            // The animator sits two levels below the dialog's node. The exit callback receives
            // this animator and not the dialog, so the test covers the way from one to the other
            // across a node in between.
            Engine::Node* reveal = Engine::Node::Create("Reveal", Engine::Node::Create("Art", root));
            animator = reveal->AddComponent<Engine::Animator>();
            dialog->_revealAnimator.Set(animator);
        }
        dialog->_tapArea.Set(Engine::Node::Create("TapArea", root)->AddComponent<Engine::Button>());
        // Tests that let the clock end the reveal advance 1.25 s, a quarter second past this.
        dialog->_revealSeconds = 1;
        root->SetActive(true);
        return dialog;
    }

    Engine::Testing::FrameDriver driver{
        Engine::Testing::FrameDriverOptions{"", 0.25, Engine::Testing::DefaultTestTime()}};
    // Set by Make when the parts ask for an animator; null in the other tests.
    Engine::Animator* animator = nullptr;
};

TEST_F(NewBusinessDialogTest, ATapDuringTheRevealDoesNothingAndTheClosingTapCallsBackOnce) {
    GameNewBusinessDialog* dialog = Make();
    int done = 0;
    dialog->Setup(nullptr, [&] { ++done; });
    EXPECT_FALSE(dialog->continueButtonShown());
    // Both ways of closing are tried while the reveal runs, and neither may close the dialog or
    // use up the callback.
    dialog->_tapArea.Get()->onClick.Invoke();
    dialog->HandleBackButtonPressed();
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(dialog->isClosed());
    driver.Advance(1.25);
    EXPECT_TRUE(dialog->tapsAllowed());
    EXPECT_TRUE(dialog->continueButtonShown());
    dialog->_continueClick.Get()->onClick.Invoke();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(dialog->isClosed());
    // The dialog is closed but its handlers can still be called; the count has to stay at 1.
    dialog->_tapArea.Get()->onClick.Invoke();
    dialog->HandleBackButtonPressed();
    EXPECT_EQ(done, 1);
}

TEST_F(NewBusinessDialogTest, AScreenshotHidesBothButtonsAndTheContinueButtonComesBackOnlyWhenBothLetGo) {
    // Set before Setup, which decides whether the share button shows.
    GameNewBusinessDialog::shareAvailable() = [] { return true; };
    GameNewBusinessDialog* dialog = Make();
    dialog->Setup(nullptr, nullptr);
    Engine::Node* share = dialog->_shareButton.Get();
    EXPECT_TRUE(share->activeSelf());
    // During the reveal: the screenshot's release leaves the reveal's hold.
    dialog->HandleBeforeScreenshot();
    dialog->HandleAfterScreenshot();
    EXPECT_FALSE(dialog->continueButtonShown());
    // Ends the reveal by hand, without the clock, so that the screenshot below is the only thing
    // holding the continue button back.
    dialog->HandleAnimationComplete();
    EXPECT_TRUE(dialog->continueButtonShown());
    dialog->HandleBeforeScreenshot();
    EXPECT_FALSE(share->activeSelf());
    EXPECT_FALSE(dialog->continueButtonShown());
    dialog->HandleAfterScreenshot();
    EXPECT_TRUE(share->activeSelf());
    EXPECT_TRUE(dialog->continueButtonShown());
}

TEST_F(NewBusinessDialogTest, WithoutTheShareFeatureTheShareButtonIsHidden) {
    GameNewBusinessDialog* dialog = Make();
    dialog->Setup(nullptr, nullptr);
    EXPECT_FALSE(dialog->_shareButton.Get()->activeSelf());
}

TEST_F(NewBusinessDialogTest, ADialogWithoutContinueOrShareButtonStillRevealsAndCloses) {
    // With no continue button to press, the tap area has to close the dialog, and the unset
    // references must not stop the reveal from ending.
    GameNewBusinessDialog* dialog = Make({false, false, false});
    int done = 0;
    dialog->Setup(nullptr, [&] { ++done; });
    driver.Advance(1.25);
    dialog->_tapArea.Get()->onClick.Invoke();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(dialog->isClosed());
}

TEST_F(NewBusinessDialogTest, WithARevealAnimationLeavingItsPresentationStateEndsTheReveal) {
    GameNewBusinessDialog* dialog = Make({true, true, true});
    dialog->Setup(nullptr, nullptr);
    // Five times the reveal time, so a clock still running beside the animation would have allowed
    // taps by now.
    driver.Advance(5);
    EXPECT_FALSE(dialog->tapsAllowed()) << "the animation, not the clock, ends this reveal";
    NewBusinessPresentationBehaviour presentation;
    // Called directly in place of the animator's own state machine; the empty state info shows
    // that the end of the reveal does not depend on which state is named.
    presentation.OnStateExit(*animator, Engine::AnimatorStateInfo{});
    EXPECT_TRUE(dialog->tapsAllowed());
    EXPECT_TRUE(dialog->continueButtonShown());
}

}  // namespace

}  // namespace new_business_dialog_test
