// The new-character reveal built from its shipped blueprints: taps count only
// after the reveal, the opener is called back once, the screenshot hold on the
// continue button, the rarity backings, and a callback that destroys the dialog.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/screens/CharacterScreenTypes.h"
#include "characters/screens/NewCharacterDialog.h"
#include "economy/records/CharacterData.h"
#include "economy/records/RepeaterData.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/testing/FrameDriver.h"
#include "engine/ui/Canvas.h"
#include "story/sharing/SharingTypes.h"
#include "support/FakeDataManager.h"
#include "ui/ScreenTypes.h"

namespace new_character_dialog_test {

namespace {

// Opens the reveal dialogs from their assets and drives them by calling their handlers directly,
// without real input. Time passes only when a test steps the frame driver; tests that don't care
// about the reveal's length call HandleAnimationComplete instead. Setup comes first in each test,
// since it supplies the record and the callback that the later taps act on.
class NewCharacterDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScreenTypes();
        RegisterCharacterScreenTypes();
        RegisterCharacterRecordTypes();
        RegisterSharingTypes();
        Engine::Device::facts().screenWidth = 1080;
        Engine::Device::facts().screenHeight = 1920;
        miller->name = "Assets/Characters/Miller.asset";
        miller->_dataName = "Miller";
        miller->_rarity = ItemRarity::Rare;
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        canvas->AddComponent<Engine::Canvas>();
    }
    void TearDown() override {
        Engine::Node::Destroy(canvas);
        driver.Step();
    }

    // T is the component expected on the blueprint's root node, and the blueprint name is the
    // asset's file name without ".asset". A missing file, a failed build or a root without a T
    // gives null, so callers assert on the result before using it.
    template <class T>
    T* Open(const std::string& blueprint) {
        const std::string path = std::string(MOORFIELD_FIXTURES_DIR) +
                                 "/../../content/bundles/prefabs/Prefabs/Dialogs/" + blueprint + ".asset";
        const auto bytes = Engine::Files::ReadAll(path);
        EXPECT_TRUE(bytes.has_value()) << path;
        if (!bytes)
            return nullptr;
        std::string error;
        Engine::Node* root =
            Engine::Documents::Instantiate(Engine::ParseJson(*bytes)["root"], canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        return root != nullptr ? root->GetComponent<T>() : nullptr;
    }

    Engine::Testing::FrameDriver driver;
    Testing::FakeDataManager data;
    // Shared by the tests' dialogs; the rarity test rewrites its rarity before each Setup.
    std::shared_ptr<CharacterData> miller = std::make_shared<CharacterData>();
    Engine::Node* canvas = nullptr;
};

// Taps are refused at both ends: before the reveal is over, and again once the first accepted tap
// has closed the dialog.
TEST_F(NewCharacterDialogTest, TapsCountOnlyAfterTheRevealAndCallTheOpenerOnce) {
    auto* dialog = Open<NewCharacterDialog>("NewCharacterDialog");
    ASSERT_NE(dialog, nullptr);
    int done = 0;
    dialog->Setup(miller, [&] { ++done; });
    EXPECT_FALSE(dialog->continueButtonShown());
    dialog->HandleTap();
    // The back button obeys the same gate as a tap, so neither can skip the reveal.
    dialog->HandleBackButtonPressed();
    EXPECT_EQ(done, 0) << "nothing during the reveal";
    EXPECT_FALSE(dialog->isClosed());
    driver.StepFrame(dialog->_revealSeconds + 0.1);
    EXPECT_TRUE(dialog->tapsAllowed());
    EXPECT_TRUE(dialog->continueButtonShown());
    dialog->HandleTap();
    // Follows the first tap without a frame between, as a quick double tap would; the closed
    // dialog must ignore it and leave the count at 1.
    dialog->HandleTap();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(dialog->isClosed());
}

// The button has two independent holds, the running reveal and a screenshot, and shows only when
// neither is left. The first half ends the reveal while a screenshot is under way; the second
// takes another screenshot after the reveal, which hides the button and brings it back without a
// new reveal.
TEST_F(NewCharacterDialogTest, AScreenshotHoldsTheContinueButtonUntilBothHaveLetGo) {
    auto* dialog = Open<NewCharacterDialog>("NewCharacterDialog");
    ASSERT_NE(dialog, nullptr);
    // An empty callback is accepted here, as this test never taps.
    dialog->Setup(miller, {});
    dialog->HandleBeforeScreenshot();
    dialog->HandleAnimationComplete();
    EXPECT_FALSE(dialog->continueButtonShown()) << "the screenshot still holds it";
    dialog->HandleAfterScreenshot();
    EXPECT_TRUE(dialog->continueButtonShown());
    dialog->HandleBeforeScreenshot();
    EXPECT_FALSE(dialog->continueButtonShown());
    dialog->HandleAfterScreenshot();
    EXPECT_TRUE(dialog->continueButtonShown());
}

TEST_F(NewCharacterDialogTest, TheBackingFollowsTheRarity) {
    struct Case {
        ItemRarity rarity;
        // A pointer to member lets each case read its expected colour from the dialog just opened,
        // so the test follows the colours in the blueprint and holds no copies of them.
        Engine::Color NewAbstractCharacterDialog::*backing;
    };
    for (const Case& c : {Case{ItemRarity::Common, &NewAbstractCharacterDialog::_commonBacking},
                          Case{ItemRarity::Rare, &NewAbstractCharacterDialog::_rareBacking},
                          Case{ItemRarity::Epic, &NewAbstractCharacterDialog::_epicBacking},
                          Case{ItemRarity::Legendary, &NewAbstractCharacterDialog::_legendaryBacking}}) {
        auto* dialog = Open<NewCharacterDialog>("NewCharacterDialog");
        ASSERT_NE(dialog, nullptr);
        // Must be set before Setup, which picks the backing from the record.
        miller->_rarity = c.rarity;
        dialog->Setup(miller, {});
        const Engine::Color expected = dialog->*c.backing;
        ASSERT_NE(dialog->_background.Get(), nullptr);
        const Engine::Color shown = dialog->_background.Get()->color;
        // The rarity is printed as a number so that a failure inside the loop tells which case it
        // was.
        EXPECT_EQ(shown.r, expected.r) << int(c.rarity);
        EXPECT_EQ(shown.b, expected.b) << int(c.rarity);
    }
    auto repeater = std::make_shared<RepeaterData>();
    repeater->name = "Assets/Characters/Courier.asset";
    repeater->_rarity = ItemRarity::Common;
    // The repeater is Common as well, so this checks that the subscription flag wins over the
    // rarity.
    repeater->_isSubscriptionProduct = true;
    auto* dialog = Open<NewRepeaterCharacterDialog>("NewRepeaterCharacterDialog");
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(repeater, {});
    EXPECT_EQ(dialog->_background.Get()->color.g, dialog->_subscriptionBacking.g)
        << "a subscription repeater takes the subscription backing";
}

// The callback runs inside HandleTap, so the dialog's node is destroyed while one of its own
// methods is still on the stack. The tap has to return normally after that, and the following
// frame must run without a second callback.
TEST_F(NewCharacterDialogTest, AnOpenerThatDestroysTheDialogInItsCallbackEndsCleanly) {
    auto* dialog = Open<NewCharacterDialog>("NewCharacterDialog");
    ASSERT_NE(dialog, nullptr);
    int done = 0;
    dialog->Setup(miller, [&] {
        ++done;
        Engine::Node::Destroy(dialog->node());
    });
    dialog->HandleAnimationComplete();
    dialog->HandleTap();
    driver.Step();
    EXPECT_EQ(done, 1);
}

}  // namespace

}  // namespace new_character_dialog_test
