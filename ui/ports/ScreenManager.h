#pragma once
// The scene's screen and dialog manager, as the earlier subsystems use it: it
// opens dialogs by lookup key. The manager itself comes with the screens
// subsystem, which installs it; until then (and in tests that install none)
// instance() is null.
//
// Threading: main thread.

#include <functional>
#include <string>

#include "data/records/ScreenID.h"
#include "engine/Math.h"

namespace Engine {
class Component;
}

class ScreenManager {
public:
    using DialogReady = std::function<void(Engine::Component* dialog)>;

    virtual ~ScreenManager() = default;

    static ScreenManager* instance();
    // Installs the manager (null removes it). The caller keeps ownership.
    static void SetInstance(ScreenManager* manager);

    // Opens the dialog of the lookup key asynchronously and calls onReady with
    // its component once it exists, for the caller to fill. A dialog whose
    // layer is in use is refused with an error log.
    virtual void ShowDialogAsync(const std::string& lookupKey, bool showOverlay, bool fullScreen,
                                 DialogReady onReady, int layer = -1) = 0;
    // The screen of that id, made and remembered when it does not exist yet;
    // null when the manager has none.
    virtual Engine::Component* GetScreenFromScreenID(ScreenID /*id*/) { return nullptr; }
    // Hides the dim overlay behind dialogs.
    virtual void HideOverlay() {}
    // Switches the blocker that swallows every tap on or off.
    virtual void ToggleTapBlocker(bool on) { (void)on; }
    // Shows the dim overlay in the colour at the alpha, and whether it stays
    // up when the dialogs over it close.
    virtual void ShowOverlay(Engine::Color color, float alpha) { (void)color, (void)alpha; }
    virtual void SetKeepOverlayActive(bool keep) { (void)keep; }
};
