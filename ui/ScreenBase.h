#pragma once
// ScreenBase: the base of every full-screen view. The screen manager makes a
// screen from its blueprint the first time it is shown and keeps it; the
// first entry runs Initialize once. A screen accepts input between its entry
// and its exit, except while a dialog obscures it. On entry it plays the
// game's music loop.
//
// The back key, when no dialog is open, is the current screen's: the map asks
// to exit, the other screens go back to the map. Screens that override the
// per-frame step call the base's at its end.
//
// Threading: main thread.

#include "engine/Documents.h"
#include "engine/Routine.h"

namespace Engine {
class ScrollRect;
}

class ScreenBase : public Engine::SerializableComponent {
public:
    ScreenBase() { SetUpdateEnabled(true); }

    bool canInteract() const { return _canInteract; }
    bool IsInitialized() const { return _isInitialized; }

    virtual void OnScreenEnter();
    virtual void OnScreenExit() { _canInteract = false; }
    virtual void OnObscured() { _canInteract = false; }
    virtual void OnUnobscured() { _canInteract = true; }

    // Sets the scroll view's movement to clamped at the end of the frame.
    Engine::Routine FixScrollViewLegacy(Engine::ScrollRect* scrollView);

protected:
    // One-time set-up at the first entry.
    virtual void Initialize() = 0;
    void Update() override;

    bool _canInteract = false;

private:
    bool _isInitialized = false;
};
