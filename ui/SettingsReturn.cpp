/*
 * Holds one replaceable set-up function and applies it to the settings dialog after an
 * asynchronous open. SetSetup must have run before the dialog arrives for it to be filled.
 */
#include "ui/SettingsReturn.h"

#include <utility>

#include "core/Debug.h"
#include "engine/Wiring.h"
#include "ui/ports/ScreenManager.h"

namespace SettingsReturn {

namespace {
Setup& Installed() {
    return Engine::Wired<Setup, struct SetupTable>("ui");
}
}  // namespace

void SetSetup(Setup setup) {
    Installed() = std::move(setup);
}

void ReopenSettingsDialog() {
    ScreenManager* screens = ScreenManager::instance();
    if (screens == nullptr) {
        Moorfield::Core::Debug::LogError("[Settings] No screen manager to open SettingsDialog");
        return;
    }
    // The set-up is read inside the callback, so one installed while the dialog is opening still
    // applies.
    screens->ShowDialogAsync("SettingsDialog", true, false, [](Engine::Component* dialog) {
        if (const Setup& setup = Installed(); setup && dialog != nullptr)
            setup(dialog);
    });
}

}  // namespace SettingsReturn
