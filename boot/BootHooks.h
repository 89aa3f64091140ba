#pragma once
// The hooks the boot installs in the subsystems built before it, so that none
// of them reaches up for the preloader, the game controller or the server
// clock. Each hook reads the live object when it is called, so an object that
// goes away (a reset, the end of the boot) is simply not found.
//
// - The save store: the question which save to keep (the preloader's dialog),
//   saving blocked while the game controller's settings say so, and the
//   server clock's time stamp. Installed where the controller sets the store
//   up, cleared with the store at a reset.
// - The player-state services: the save settings and the server-safe clock
//   (InstallPlayerHooks), with the characters subsystem's record maker,
//   look-ups and shared upgrade, and the game data's ad bonus for the
//   businesses.
// - The game controller: the application's pause and resume (its event) and
//   the loaded player record (its user). Installed when a controller becomes
//   the game's controller, cleared when it stops being it.
//
// Threading: main thread; the saving-blocked check may be called from any thread.

#include "player/GameUserService.h"
#include "player/UserDataService.h"
#include "save/GenericStore.h"
#include "save/LocalStoreService.h"

namespace BootHooks {

void InstallStoreHooks(Moorfield::GenericStore::GenericStore& store);
void InstallStoreHooks(Moorfield::GenericStore::LocalStoreService& service);
void ClearStoreHooks(Moorfield::GenericStore::GenericStore& store);

// Whether the game controller's settings block saving now (any thread).
bool SavingBlocked();

void InstallControllerHooks();
void ClearControllerHooks();

// The player-state services' hooks: the save loop's settings are the installed
// game controller's (none without a controller: saving waits), and the away
// reward's clock is the server-safe now.
void InstallPlayerHooks(UserDataService& data, GameUserService& saves);

}  // namespace BootHooks
