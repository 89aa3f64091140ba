#pragma once
// The account linking's dialogs on the game's screens: fills the dialog hooks
// of PlatformSyncService so that they open by lookup key through the screen
// manager, always with the overlay, not full-screen, on the default layer.
// Titles and contents named by a UI text setting ("linkDeviceDialogTitle",
// "cannotContactServer"...) are localized; any other text is shown as it is.
// Without a screen manager nothing opens (logged).
//
// Threading: main thread.

#include <string>

#include "backend/PlatformSyncService.h"

namespace PlatformSyncDialogs {

void UseScreenDialogs(PlatformSyncService::Hooks& hooks);

// The text a dialog shows for a title or content handed to the hooks.
std::string Localized(const std::string& textOrName);

}  // namespace PlatformSyncDialogs
