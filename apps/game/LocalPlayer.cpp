/*
 * Restarts the game for the player: a synchronous local save, then the controller's reset, in that
 * order.
 */
#include "apps/game/LocalPlayer.h"

#include "boot/BaseGameController.h"
#include "save/GenericStore.h"

namespace Game {

void RestartGame(Moorfield::GenericStore::GenericStore& store, BaseGameController& controller) {
    store.SaveSync(Moorfield::GenericStore::StoreServiceType::Local);
    controller.ResetGame();
}

}  // namespace Game
