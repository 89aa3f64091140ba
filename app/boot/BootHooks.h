#pragma once
// The hooks the boot installs in the subsystems built before it, so that none
// of them reaches up for the preloader, the game controller or the server
// clock. Each hook reads the live object when it is called, so an object that
// goes away (a reset, the end of the boot) is simply not found.
//
// - The game controller: the application's pause and resume (its event) and
//   the loaded player record (its user). Installed when a controller becomes
//   the game's controller, cleared when it stops being it.
//
// Threading: main thread.

namespace BootHooks {

void InstallControllerHooks();
void ClearControllerHooks();

}  // namespace BootHooks
