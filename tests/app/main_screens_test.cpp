// "Main"'s screen manager as the boot builds it, and what the bootstrap
// installs around it from the loaded player.

#include <gtest/gtest.h>

#include <memory>

#include "app/ResetQueue.h"
#include "boot/GameController.h"
#include "boot/GameReset.h"
#include "boot/MainScreens.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "save/GenericStore.h"
#include "ui/ExitConfirmDialog.h"
#include "ui/GameAudioController.h"
#include "ui/GameScreenManager.h"

namespace {

class MainScreens : public ::testing::Test {
protected:
    MainScreens() {
        manager = BuildMainScreens();
        Engine::Node* node = Engine::Node::Create("GameController");
        node->SetActive(false);
        controller = node->AddComponent<GameController>();
        controller->user = std::make_shared<User>();
    }
    ~MainScreens() override {
        GameAudioController::shared().Reset();
        ResetQueue::RunResetSteps();
    }

    Engine::Testing::FrameDriver driver;
    Moorfield::GenericStore::GenericStore store;
    GameScreenManager* manager = nullptr;
    GameController* controller = nullptr;
};

TEST_F(MainScreens, TheManagerHasItsContainersAndIsTheScenesOne) {
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(GameScreenManager::instance(), manager);
    EXPECT_NE(manager->_dialogContainer.Get(), nullptr);
    EXPECT_NE(manager->_effectsContainer.Get(), nullptr);
    EXPECT_NE(manager->_tapBlocker.Get(), nullptr);
    EXPECT_NE(manager->_overlay.Get(), nullptr);
    EXPECT_TRUE(manager->_spinner.IsAssetPathAssigned());
    EXPECT_FALSE(manager->isOverlayShown());
    EXPECT_TRUE(static_cast<bool>(ExitConfirmDialog::quitGame())) << "the exit dialog can quit";
}

TEST_F(MainScreens, TheBootstrapHandsThePlayersSoundFlagsAndLastScreenToTheUi) {
    const std::shared_ptr<UserData> data = controller->user->userData();
    data->SetMusicOn(false);
    StartMainScreens(*controller);
    GameAudioController& audio = GameAudioController::shared();
    EXPECT_FALSE(audio.musicOn());
    EXPECT_TRUE(audio.sfxOn());
    data->SetSfxOn(false);
    EXPECT_FALSE(audio.sfxOn()) << "read from the record, not copied";
    ASSERT_TRUE(static_cast<bool>(manager->hooks.recordLastScreen));
    manager->hooks.recordLastScreen(ScreenID::Store);
    EXPECT_EQ(data->lastScreenID(), int32_t(ScreenID::Store));
    EXPECT_FALSE(manager->hooks.introSequenceActive());

    // A reset loads another player: the UI follows the new record.
    controller->user = std::make_shared<User>();
    StartMainScreens(*controller);
    EXPECT_TRUE(audio.musicOn());
    EXPECT_TRUE(audio.sfxOn());
}

}  // namespace
