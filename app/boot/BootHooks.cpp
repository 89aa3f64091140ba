/*
 * Connects the pause handling and the current player record to the game controller through
 * callbacks. Both look the controller up at call time, so they may be installed early; without a
 * controller they give an empty subscription or a null record.
 */
#include "app/boot/BootHooks.h"

#include "app/ApplicationPause.h"
#include "app/boot/BaseGameController.h"
#include "player/records/User.h"
#include "player/records/UserData.h"

namespace BootHooks {

void InstallControllerHooks() {
    ApplicationPause::SetSubscriber([](ApplicationPause::Handler handler) {
        BaseGameController* controller = BaseGameController::instance();
        return controller ? controller->onApplicationPause.Subscribe(std::move(handler))
                          : Engine::Subscription();
    });
    UserData::SetCurrentSource([]() -> std::shared_ptr<UserData> {
        BaseGameController* controller = BaseGameController::instance();
        return controller && controller->user ? controller->user->userData() : nullptr;
    });
}

// After this, neither subsystem holds a callback that leads to the controller.
void ClearControllerHooks() {
    ApplicationPause::SetSubscriber(nullptr);
    UserData::SetCurrentSource(nullptr);
}

}  // namespace BootHooks
