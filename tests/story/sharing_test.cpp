// The share button, the share service and the share dialog over the
// platform's double: one capture per press, the flash before the dialog, the
// time-outs that put the screen back, and the share itself.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/records/FeatureConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/testing/FrameDriver.h"
#include "engine/ui/Selectable.h"
#include "story/sharing/ShareButton.h"
#include "story/sharing/ShareDialog.h"
#include "story/sharing/ShareService.h"
#include "support/DataFixtures.h"
#include "support/FakeNativeSharing.h"
#include "support/FakeScreens.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class ShareTest : public ::testing::Test {
protected:
    ShareTest() {
        Engine::Node* serviceNode = Engine::Node::Create("ShareService");
        flash = Engine::Node::Create("Flash", serviceNode)->AddComponent<Engine::Image>();
        flash->node()->SetActive(false);
        service = serviceNode->AddComponent<ShareService>();
        service->_flash.Set(flash);
        ShareService::Collaborators with;
        with.sharing = &sharing;
        with.screens = &screens;
        with.configuration = [this]() -> const ShareConfigurationData* { return configuration.get(); };
        with.texts = [this]() -> const UILocalizationSettings* { return &texts; };
        service->SetUp(std::move(with));
        service->Initialize();

        hidden = Engine::Node::Create("Hud");
        shown = Engine::Node::Create("Logo");
        shown->SetActive(false);
        Engine::Node* buttonNode = Engine::Node::Create("ShareButton");
        buttonNode->AddComponent<Engine::Button>();
        button = buttonNode->AddComponent<ShareButton>();
        button->_hideObjectsInScreenshot.emplace_back(hidden);
        button->_showObjectsInScreenshot.emplace_back(shown);
        button->SetShareService(service);
        before = button->OnBeforeScreenshot.Subscribe([this] { ++befores; });
        after = button->OnAfterScreenshot.Subscribe([this] { ++afters; });
    }

    // Presses the button as the player does.
    void Press() { button->node()->GetComponent<Engine::Button>()->onClick.Invoke(); }
    bool ScreenAsForThePicture() const { return !hidden->activeSelf() && shown->activeSelf(); }
    bool ScreenRestored() const { return hidden->activeSelf() && !shown->activeSelf(); }
    size_t DialogRequests() const { return screens.requests.size() + screens.opened.size(); }

    // A share dialog as its blueprint makes it, for the screen manager's request.
    ShareDialog* MakeDialog() {
        Engine::Node* node = Engine::Node::Create("ShareDialog(Clone)");
        auto* dialog = node->AddComponent<ShareDialog>();
        for (auto* label :
             {&dialog->_titleText, &dialog->_messageText, &dialog->_yesButtonText, &dialog->_noButtonText})
            label->Set(Engine::Node::Create("Text", node)->AddComponent<Engine::RichText>());
        dialog->_screenshotImage.Set(Engine::Node::Create("Screenshot", node)->AddComponent<Engine::Image>());
        return dialog;
    }
    ShareDialog* OpenRequestedDialog() {
        if (screens.requests.empty())
            return nullptr;
        ShareDialog* dialog = MakeDialog();
        auto request = std::move(screens.requests.front());
        screens.requests.erase(screens.requests.begin());
        screens.opened.push_back(request.lookupKey);
        request.onReady(dialog);
        return dialog;
    }

    Engine::Testing::FrameDriver driver;
    Testing::FakeNativeSharing sharing;
    Testing::FakeScreenManager screens;
    std::shared_ptr<ShareConfigurationData> configuration;
    UILocalizationSettings texts = Testing::MakeRecord<UILocalizationSettings>(
        {{"_doIt", {{"_text", "DO IT!"}}}, {"_fuckOff", {{"_text", "NO THANKS"}}}});
    Engine::Image* flash = nullptr;
    ShareService* service = nullptr;
    ShareButton* button = nullptr;
    Engine::Node* hidden = nullptr;
    Engine::Node* shown = nullptr;
    Engine::Subscription before, after;
    int befores = 0, afters = 0;
};

TEST_F(ShareTest, TwoQuickPressesTakeOneScreenshot) {
    Press();
    Press();
    driver.Step();
    Press();
    EXPECT_EQ(sharing.captures, 1);
    EXPECT_EQ(befores, 1);
    EXPECT_TRUE(ScreenAsForThePicture());
}

TEST_F(ShareTest, WithoutDataAScreenshotThatNeverComesGivesUpAfterFiveSeconds) {
    ASSERT_EQ(configuration, nullptr);
    EXPECT_FLOAT_EQ(service->shareFailedTimeout(), 5.0f);
    Press();
    driver.Advance(4.9);
    EXPECT_TRUE(ScreenAsForThePicture());
    EXPECT_EQ(afters, 0);
    driver.Advance(0.2);
    EXPECT_TRUE(ScreenRestored());
    EXPECT_EQ(afters, 1);
    EXPECT_EQ(DialogRequests(), 0u);
    EXPECT_FALSE(button->takingScreenshot());
}

TEST_F(ShareTest, TheDialogIsAskedForOnlyOnceTheFlashHasFadedOut) {
    Press();
    driver.Step();
    sharing.Deliver();
    EXPECT_TRUE(flash->node()->activeSelf());
    EXPECT_FLOAT_EQ(flash->color.a, 1.0f);
    // Half a second of fading, then a frame to hide the flash and one to hand over.
    int frames = 0;
    float lastAlpha = 1.0f;
    while (DialogRequests() == 0 && frames < 120) {
        driver.Step();
        ++frames;
        if (flash->node()->activeSelf()) {
            EXPECT_LE(flash->color.a, lastAlpha) << "frame " << frames;
            lastAlpha = flash->color.a;
        }
    }
    ASSERT_EQ(DialogRequests(), 1u);
    EXPECT_GE(frames * kFrame, 0.5 + 2 * kFrame - 1e-9);
    EXPECT_LE(frames * kFrame, 0.5 + 2 * kFrame + 1e-9);
    EXPECT_FALSE(flash->node()->activeSelf());
    EXPECT_FLOAT_EQ(flash->color.a, 0.0f);
    EXPECT_EQ(screens.requests.front().lookupKey, "ShareDialog");
    EXPECT_TRUE(screens.requests.front().showOverlay);
    EXPECT_FALSE(screens.requests.front().fullScreen);
    EXPECT_EQ(screens.requests.front().layer, -1);
}

TEST_F(ShareTest, AScreenshotAfterTheTimeOutFlashesButOpensNoDialog) {
    Press();
    driver.Advance(5.1);
    ASSERT_TRUE(ScreenRestored());
    ASSERT_EQ(afters, 1);
    sharing.Deliver();
    EXPECT_TRUE(flash->node()->activeSelf());
    driver.Advance(2);
    EXPECT_FALSE(flash->node()->activeSelf());
    EXPECT_EQ(DialogRequests(), 0u);
    EXPECT_EQ(afters, 1);
    // The next press is not held back by the late one.
    Press();
    EXPECT_EQ(sharing.captures, 2);
}

TEST_F(ShareTest, ConfirmingSharesThePictureAndPutsTheScreenBack) {
    configuration = std::make_shared<ShareConfigurationData>(Testing::MakeRecord<ShareConfigurationData>(
        {{"_shareDialogTitle", {{"_text", "Share"}}},
         {"_shareDialogMessage", {{"_text", "Tell your friends."}}},
         {"_shareFailedTimeout", 3}}));
    Press();
    driver.Step();
    sharing.Deliver(36, 64);
    driver.Advance(1);
    ShareDialog* dialog = OpenRequestedDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->_titleText->text(), "Share");
    EXPECT_EQ(dialog->_messageText->text(), "Tell your friends.");
    EXPECT_EQ(dialog->_yesButtonText->text(), "DO IT!");
    EXPECT_EQ(dialog->_noButtonText->text(), "NO THANKS");
    const auto& sprite = dialog->_screenshotImage->sprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture(), sharing.shot);
    EXPECT_EQ(sprite->metadata["width"], 36);
    EXPECT_EQ(sprite->metadata["height"], 64);
    // The dialog is up: the picture's screen stays until it closes, past the time-out.
    driver.Advance(4);
    EXPECT_TRUE(ScreenAsForThePicture());
    EXPECT_EQ(afters, 0);
    dialog->HandleShareButtonPress();
    EXPECT_EQ(sharing.shared, std::vector<std::string>{""});
    EXPECT_TRUE(ScreenRestored());
    EXPECT_EQ(afters, 1);
}

TEST_F(ShareTest, DecliningSharesNothingAndADialogThatNeverOpensStillPutsTheScreenBack) {
    Press();
    driver.Step();
    sharing.Deliver();
    driver.Advance(1);
    ShareDialog* dialog = OpenRequestedDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->HandleCloseButtonPress();
    EXPECT_TRUE(sharing.shared.empty());
    EXPECT_TRUE(ScreenRestored());
    EXPECT_EQ(afters, 1);

    // The second share's dialog is never opened by the screens.
    driver.Advance(1);
    Press();
    driver.Step();
    sharing.Deliver();
    driver.Advance(1);
    ASSERT_EQ(screens.requests.size(), 1u);
    EXPECT_TRUE(ScreenAsForThePicture());
    driver.Advance(5);
    EXPECT_TRUE(ScreenRestored());
    EXPECT_EQ(afters, 2);
}

TEST(ShareTimeoutTest, TheTimeOutComesFromTheDataWithinBounds) {
    struct Case {
        double seconds;
        float expected;
    };
    EXPECT_FLOAT_EQ(ShareService::ShareFailedTimeout(nullptr), 5.0f);
    for (const Case c : {Case{3, 3}, Case{0.5, 0.5f}, Case{0, 5}, Case{-2, 5},
                         Case{1e9, ShareService::kMaxShareFailedTimeout}}) {
        const auto configuration =
            Testing::MakeRecord<ShareConfigurationData>({{"_shareFailedTimeout", c.seconds}});
        EXPECT_FLOAT_EQ(ShareService::ShareFailedTimeout(&configuration), c.expected) << c.seconds;
    }
}

TEST(ShareFadeTest, AFadeLongerThanASecondEnds) {
    Engine::Testing::FrameDriver driver;
    Engine::Node* node = Engine::Node::Create("Service");
    auto* service = node->AddComponent<ShareService>();
    auto* image = Engine::Node::Create("Image", node)->AddComponent<Engine::Image>();
    bool done = false;
    service->StartRoutine(
        service->Fade(Engine::Ref<Engine::Image>(image), 1, 0, 2.0f, 0, nullptr, [&] { done = true; }));
    driver.Advance(1.5);
    EXPECT_FALSE(done);
    EXPECT_NEAR(image->color.a, 0.25f, 0.05f);
    driver.Advance(1);
    EXPECT_TRUE(done);
    EXPECT_FALSE(image->node()->activeSelf());
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
}

}  // namespace
