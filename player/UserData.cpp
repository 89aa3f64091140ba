/*
 * Registers the root record's stored type and finds the loaded player's record through the game
 * controller on each call, caching nothing.
 */
#include "player/UserData.h"

#include "app/BaseGameController.h"
#include "player/User.h"

MOORFIELD_GSOBJECT_TYPE(UserData, Moorfield::GenericStore::GSObject, "UserData");

UserData::UserData() = default;

std::shared_ptr<UserData> UserData::current() {
    BaseGameController* controller = BaseGameController::instance();
    if (controller == nullptr || !controller->user)
        return nullptr;
    return controller->user->userData();
}
