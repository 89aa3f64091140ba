// What the boot hands the subsystems below it through their hooks: the
// application's pause and the loaded player record.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/ApplicationPause.h"
#include "app/boot/BaseGameController.h"
#include "app/boot/BootHooks.h"
#include "player/records/User.h"
#include "player/records/UserData.h"

namespace {

TEST(BootControllerHooks, ThePauseAndThePlayerRecordAreTheInstalledControllersWhileItIs) {
    std::vector<bool> heard;
    EXPECT_FALSE(ApplicationPause::Subscribe([&](bool paused) { heard.push_back(paused); }))
        << "no controller: nothing to hear";
    EXPECT_EQ(UserData::current(), nullptr);

    BaseGameController controller;
    controller.user = std::make_shared<User>();
    BaseGameController::SetInstance(&controller);
    Engine::Subscription subscription =
        ApplicationPause::Subscribe([&](bool paused) { heard.push_back(paused); });
    EXPECT_TRUE(subscription);
    controller.InvokeOnApplicationPause(true);
    controller.InvokeOnApplicationPause(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(UserData::current(), controller.user->userData());

    // A reset takes the controller out: the hooks go with it.
    controller.ResetGame();
    EXPECT_EQ(UserData::current(), nullptr);
    EXPECT_FALSE(ApplicationPause::Subscribe([](bool) {}));
    BaseGameController::SetInstance(nullptr);
}

}  // namespace
