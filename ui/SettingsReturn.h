#pragma once
// The way back to the settings dialog from the dialogs it opens (help,
// credits): opens "SettingsDialog" (overlay, not full-screen, layer -1) and
// fills it with the set-up the settings dialog installs here.
//
// Threading: main thread.

#include <functional>

#include "engine/Component.h"

namespace SettingsReturn {

using Setup = std::function<void(Engine::Component* settingsDialog)>;
// Installs the settings dialog's set-up (none removes it).
void SetSetup(Setup setup);
// Opens the settings dialog again; nothing without a screen manager.
void ReopenSettingsDialog();

}  // namespace SettingsReturn
