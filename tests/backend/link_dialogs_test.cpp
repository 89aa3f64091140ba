#include <gtest/gtest.h>

#include "backend/LinkDialogs.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"

namespace {

template <class T>
T* Part(Engine::Node* parent, const char* name) {
    return Engine::Node::Create(name, parent)->AddComponent<T>();
}

class LinkDialogsTest : public ::testing::Test {
protected:
    Engine::Testing::FrameDriver driver;
};

}  // namespace

TEST_F(LinkDialogsTest, TheBootChoiceShowsNewGameAndHidesUnknownAmounts) {
    Engine::Node* root = Engine::Node::Create("SaveSelection");
    auto* dialog = root->AddComponent<SaveSelectionDialog>();
    for (auto* side : {&dialog->_remote, &dialog->_local}) {
        side->seasonText = Part<Engine::RichText>(root, "season");
        side->newGameText = Part<Engine::RichText>(root, "newGame");
        side->zoltcoinAmount = Part<Engine::RichText>(root, "coins");
        side->liquorAmount = Part<Engine::RichText>(root, "liquor");
        side->liquorIcon = Engine::Node::Create("liquorIcon", root);
        side->zoltcoinIcon = Engine::Node::Create("coinIcon", root);
        side->button = Part<Engine::Button>(root, "button");
    }
    dialog->Reset();
    EXPECT_FALSE(dialog->_remote.button->interactable());
    EXPECT_EQ(dialog->_remote.zoltcoinAmount->text(), "?");

    dialog->SetRemoteContentDetails("", "yesterday", 0, -1);
    EXPECT_EQ(dialog->_remote.seasonText->text(), "");
    EXPECT_EQ(dialog->_remote.newGameText->text(), dialog->newGameLabel);
    EXPECT_EQ(dialog->_remote.zoltcoinAmount->text(), "0");
    EXPECT_TRUE(dialog->_remote.zoltcoinIcon->activeSelf());
    EXPECT_EQ(dialog->_remote.liquorAmount->text(), "");
    EXPECT_FALSE(dialog->_remote.liquorIcon->activeSelf());
    EXPECT_TRUE(dialog->_remote.button->interactable());
    EXPECT_FALSE(dialog->_local.button->interactable());
}

TEST_F(LinkDialogsTest, TheInGameChoiceWritesEveryAmountAndClosesOnEachButton) {
    struct Case {
        void (LinkDeviceSamePlatformConfirmationDialog::*press)();
        int expectedCanceled, expectedRemote, expectedLocal;
    };
    const Case cases[] = {
        {&LinkDeviceSamePlatformConfirmationDialog::OnCancelButtonPressedHandler, 1, 0, 0},
        {&LinkDeviceSamePlatformConfirmationDialog::OnRemoteButtonPressedHandler, 0, 1, 0},
        {&LinkDeviceSamePlatformConfirmationDialog::OnLocalButtonPressedHandler, 0, 0, 1},
    };
    for (const auto& c : cases) {
        Engine::Node* root = Engine::Node::Create("Confirm");
        auto* dialog = root->AddComponent<LinkDeviceSamePlatformConfirmationDialog>();
        dialog->_remoteLiquorAmount = Part<Engine::RichText>(root, "liquor");
        dialog->_remoteButton = Part<Engine::Button>(root, "remote");
        dialog->Reset();
        EXPECT_FALSE(dialog->_remoteButton->interactable());
        dialog->SetRemoteContentDetails("Episode 1", "", 3, -1);
        EXPECT_EQ(dialog->_remoteLiquorAmount->text(), "-1");
        EXPECT_TRUE(dialog->_remoteButton->interactable());
        int canceled = 0, remote = 0, local = 0;
        (void)dialog->onCanceled.Subscribe([&] { ++canceled; }).Release();
        (void)dialog->onRemoteSelected.Subscribe([&] { ++remote; }).Release();
        (void)dialog->onLocalSelected.Subscribe([&] { ++local; }).Release();
        (dialog->*c.press)();
        EXPECT_EQ(canceled, c.expectedCanceled);
        EXPECT_EQ(remote, c.expectedRemote);
        EXPECT_EQ(local, c.expectedLocal);
        EXPECT_TRUE(dialog->isClosed());
        driver.Step();
    }
}
