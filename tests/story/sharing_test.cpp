// The share button, the share service and the share dialog over the
// platform's double: one capture per press, the flash before the dialog, the
// time-outs that put the screen back, and the share itself; and the share
// button of a story scene: when it shows, out of its own picture, the back
// key while sharing, and a scene closed in the middle of a share.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StoryFixtures.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/ScreenCapture.h"
#include "engine/Texture2D.h"
#include "engine/testing/FrameDriver.h"
#include "engine/ui/Selectable.h"
#include "story/PlotPointDialog.h"
#include "story/sharing/ShareButton.h"
#include "story/sharing/ShareButtonSlot.h"
#include "story/sharing/ShareDialog.h"
#include "story/sharing/ShareService.h"
#include "support/DataFixtures.h"
#include "support/FakeNativeSharing.h"
#include "support/FakeScreens.h"
#include "support/LoadedReference.h"
#include "ui/ports/ScreenshotListener.h"

namespace sharing_test {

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

// A line of a story scene on a stage: sharing allowed until its tap.
class SharedLine : public PlotPointAction {
public:
    Engine::Routine Perform(IPlotPointDelegate& plotPoint) override {
        const auto self = shared_from_this();
        auto stage = std::make_shared<Engine::Blueprint>();
        stage->name = "Stage.asset";
        stage->root = Engine::ParseJson(R"({"name": "Stage", "components": [
            {"$type": "RectTransform"}, {"$type": "PlotPointTemplate", "fields": {}}]})");
        plotPoint.SetTemplate(stage);
        plotPoint.setShareAllowed(true);
        co_yield plotPoint.WaitForInput();
        plotPoint.setShareAllowed(false);
        ++lines();
    }
    static int& lines() {
        static int count = 0;
        return count;
    }
};

// The share button given to a plot-point dialog, as its blueprint's slot does.
class StoryShareTest : public ShareTest {
protected:
    StoryShareTest() {
        PlotPointDialog::RegisterType();
        PlotPointDialog::ResetStatics();
        SharedLine::lines() = 0;
        dialog = NewDialog();
    }
    ~StoryShareTest() override { PlotPointDialog::ResetStatics(); }

    // Given its button before it wakes, as the blueprint does.
    PlotPointDialog* NewDialog() {
        Engine::Node* node = Engine::Node::Create("PlotPointDialog");
        node->SetActive(false);
        auto* made = node->AddComponent<PlotPointDialog>();
        made->_shareButton.Set(button);
        node->SetActive(true);
        return made;
    }
    void PlayLines(int count) {
        std::vector<std::shared_ptr<PlotPointAction>> lines;
        for (int i = 0; i < count; ++i)
            lines.push_back(std::make_shared<SharedLine>());
        dialog->Run(StoryTesting::Sequence(lines), [this] { ++completed; });
    }
    bool ButtonShown() const { return button->node()->activeSelf(); }

    PlotPointDialog* dialog = nullptr;
    int completed = 0;
};

// The button shows only while nobody asks to hide it: the scene not letting
// the player share, taps falling through to the game, or no stage up.
TEST_F(StoryShareTest, TheButtonShowsOnlyWhileNoRequestHidesIt) {
    // Reset with sharing not allowed yet, before any scene.
    EXPECT_FALSE(ButtonShown());
    PlayLines(2);
    ASSERT_EQ(dialog->shareButton(), button);
    EXPECT_TRUE(ButtonShown());
    struct Case {
        std::string name;
        bool ignoreTaps, shareAllowed, shown;
    };
    const std::vector<Case> cases = {
        {"taps fall through to the game", true, true, false},
        {"the scene does not allow sharing", false, false, false},
        {"both", true, false, false},
        {"neither", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog->setIgnoreTaps(c.ignoreTaps);
        dialog->setShareAllowed(c.shareAllowed);
        EXPECT_EQ(ButtonShown(), c.shown);
    }
    // One request going leaves the other in force.
    dialog->setIgnoreTaps(true);
    dialog->setShareAllowed(false);
    dialog->setIgnoreTaps(false);
    EXPECT_FALSE(ButtonShown()) << "sharing is still not allowed";
    dialog->setShareAllowed(true);
    dialog->setIgnoreTaps(true);
    dialog->setShareAllowed(true);
    EXPECT_FALSE(ButtonShown()) << "taps still fall through";
    dialog->setIgnoreTaps(false);
    EXPECT_TRUE(ButtonShown());

    // Between lines and after the scene: hidden.
    dialog->HandlePlayerTap();
    driver.Step();
    EXPECT_EQ(SharedLine::lines(), 1);
    EXPECT_TRUE(ButtonShown()) << "the second line allows it again";
    dialog->HandlePlayerTap();
    driver.Step();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(ButtonShown());
}

// A screenshot over a running scene: the button is out of the picture and the
// back key does nothing until the share is over, then both come back; a line
// that ends during the share leaves the button hidden after it.
TEST_F(StoryShareTest, AScreenshotOverARunningSceneLeavesTheButtonOutUntilTheShareIsOver) {
    for (const bool lineEndsDuringShare : {false, true}) {
        SCOPED_TRACE(lineEndsDuringShare ? "the line ends during the share" : "the line waits");
        PlotPointDialog::ResetStatics();
        SharedLine::lines() = 0;
        completed = 0;
        PlayLines(2);
        ASSERT_TRUE(ButtonShown());
        driver.Advance(1);  // the back key's refusal after opening is over
        Press();
        driver.Step();
        ASSERT_TRUE(sharing.capturing);
        EXPECT_FALSE(ButtonShown()) << "not in its own picture";
        EXPECT_TRUE(dialog->isSharing());
        dialog->HandleBackButtonPressed();
        driver.Step();
        EXPECT_EQ(SharedLine::lines(), 0) << "the back key is ignored while sharing";
        sharing.Deliver();
        driver.Advance(1);
        ShareDialog* shareDialog = OpenRequestedDialog();
        ASSERT_NE(shareDialog, nullptr);
        EXPECT_FALSE(ButtonShown()) << "still out while the share dialog shows";
        if (lineEndsDuringShare) {
            dialog->HandlePlayerTap();
            driver.Step();
            ASSERT_EQ(SharedLine::lines(), 1);
            dialog->HandlePlayerTap();
            driver.Step();
            ASSERT_EQ(completed, 1);
        }
        shareDialog->HandleCloseButtonPress();
        EXPECT_FALSE(dialog->isSharing());
        EXPECT_EQ(ButtonShown(), !lineEndsDuringShare);
        if (!lineEndsDuringShare) {
            dialog->HandleBackButtonPressed();
            driver.Step();
            EXPECT_EQ(SharedLine::lines(), 1) << "the back key acts again";
        }
        driver.Advance(1);
    }
}

// A dialog closed with or without a share under way hides the button and lets
// go of its notifications: the share that goes on after it touches nothing
// of the dialog, and the button stays hidden.
TEST_F(StoryShareTest, ClosingTheDialogLeavesNothingSubscribed) {
    // Only the dialog listens to the button here.
    before = {};
    after = {};
    for (const bool midShare : {false, true}) {
        SCOPED_TRACE(midShare ? "mid-share" : "no share");
        if (dialog == nullptr)
            dialog = NewDialog();
        PlayLines(1);
        ASSERT_TRUE(ButtonShown());
        ASSERT_FALSE(button->OnAfterScreenshot.empty());
        if (midShare) {
            Press();
            driver.Step();
            ASSERT_TRUE(sharing.capturing);
        }
        const Engine::Ref<Engine::Node> dialogNode(dialog->node());
        dialog->Close();
        dialog = nullptr;
        // At once, not only once the dialog's node has gone.
        EXPECT_TRUE(button->OnBeforeScreenshot.empty());
        EXPECT_TRUE(button->OnAfterScreenshot.empty());
        EXPECT_FALSE(ButtonShown());
        driver.Step();
        ASSERT_FALSE(dialogNode) << "an unmanaged dialog goes when closed";
        EXPECT_EQ(completed, 0);
        if (midShare) {
            sharing.Deliver();
            driver.Advance(1);
            ShareDialog* shareDialog = OpenRequestedDialog();
            ASSERT_NE(shareDialog, nullptr);
            shareDialog->HandleCloseButtonPress();
            EXPECT_TRUE(ScreenRestored());
            EXPECT_FALSE(ButtonShown()) << "the closed dialog's hide request is not lifted by the share";
        }
        driver.Advance(1);
    }
}

// A dialog that embeds the share button, as the presentation dialogs do.
class ListeningDialog : public Engine::Component, public ScreenshotListener {
public:
    void HandleBeforeScreenshot() override { events.push_back("before"); }
    void HandleAfterScreenshot() override { events.push_back("after"); }
    std::vector<std::string> events;
};

// The slot tells the nearest listener above it of its button's screenshots
// (a node between them changes nothing); a slot with none above tells nobody.
TEST_F(ShareTest, TheSlotTellsTheDialogAboveItOfTheButtonsScreenshots) {
    ShareButton::RegisterType();
    ShareButtonSlot::RegisterType();
    auto blueprint = std::make_shared<Engine::Blueprint>();
    blueprint->name = "ShareButton.asset";
    blueprint->root = Engine::ParseJson(R"({"name": "ShareButton", "components": [
        {"$type": "Button"}, {"$type": "ShareButton", "fields": {}}]})");
    using Reference = Moorfield::Services::AssetManagement::AssetReferenceBlueprint;
    // A screen to read: a slot makes its button only where there is a picture to share.
    Engine::ScreenCapture::SetReader([] { return std::make_shared<Engine::Texture2D>(4, 4); });
    struct ClearReader {
        ~ClearReader() { Engine::ScreenCapture::SetReader(nullptr); }
    } clearReader;
    for (const bool listened : {true, false}) {
        SCOPED_TRACE(listened ? "under a listening dialog" : "under nothing that listens");
        Engine::Node* top = Engine::Node::Create("Dialog");
        ListeningDialog* dialog = listened ? top->AddComponent<ListeningDialog>() : nullptr;
        Engine::Node* slotNode = Engine::Node::Create("Share", Engine::Node::Create("Panel", top));
        slotNode->SetActive(false);
        auto* slot = slotNode->AddComponent<ShareButtonSlot>();
        slot->_blueprint = Testing::LoadedReference<Reference>(blueprint);
        slotNode->SetActive(true);
        ShareButton* made = slot->button();
        ASSERT_NE(made, nullptr);
        made->SetShareService(service);
        made->node()->GetComponent<Engine::Button>()->onClick.Invoke();
        driver.Step();
        ASSERT_TRUE(sharing.capturing);
        if (dialog != nullptr) {
            EXPECT_EQ(dialog->events, std::vector<std::string>{"before"});
        }
        sharing.Deliver();
        driver.Advance(1);
        ShareDialog* shareDialog = OpenRequestedDialog();
        ASSERT_NE(shareDialog, nullptr);
        shareDialog->HandleCloseButtonPress();
        if (dialog != nullptr) {
            EXPECT_EQ(dialog->events, (std::vector<std::string>{"before", "after"}));
        }
        Engine::Node::Destroy(top);
        driver.Advance(1);
    }
}

}  // namespace

}  // namespace sharing_test
