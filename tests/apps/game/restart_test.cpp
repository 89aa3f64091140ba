/*
 * Checks that Game::RestartGame writes the store's unsaved changes before it calls ResetGame, by
 * having the controller count the local saves at the moment of the reset.
 */
#include <gtest/gtest.h>

#include <functional>

#include "apps/game/LocalPlayer.h"
#include "boot/BaseGameController.h"
#include "support/GenericStoreTesting.h"

namespace restart_test {

namespace {

using Moorfield::GenericStore::Category;
using Testing::GenericStoreTest;

class WatchedController final : public BaseGameController {
public:
    std::function<void()> onReset;
    void ResetGame() override {
        // The hook runs ahead of the base class's reset, so it sees the state that reset starts
        // from.
        if (onReset)
            onReset();
        BaseGameController::ResetGame();
    }
};

// What was played since the last save is written before the reset drops the store.
TEST_F(GenericStoreTest, ThePlayersRestartSavesBeforeItResets) {
    local->root = MakeRoot(3, 0, 0);
    Register();
    LoadAndWait();
    SaveAndWait(Moorfield::GenericStore::StoreServiceType::Local);
    const size_t before = local->Saves().size();
    Store::Get(store.data(), Category::PermanentProgression)->SetProperty(int64_t(7), "played");
    ASSERT_TRUE(store.isLocalDirty());

    WatchedController controller;
    size_t writtenAtReset = 0;
    controller.onReset = [&] { writtenAtReset = local->Saves().size(); };
    Game::RestartGame(store, controller);
    // If before is 5, the hook must have seen 8; a count taken after RestartGame returned could
    // not show the order.
    EXPECT_EQ(writtenAtReset, before + 3) << "every category written before the reset";
    EXPECT_NE(local->Saves().back().text.find("\"played\""), std::string::npos);
    EXPECT_TRUE(controller.isGameGoingToReset);
}

}  // namespace

}  // namespace restart_test
