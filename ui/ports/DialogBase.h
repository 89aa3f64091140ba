#pragma once
// The base of every dialog. Close closes the dialog once: it plays the close
// sound and runs the closing step, OnClosed, whose base raises onClosed with
// the dialog; subclasses extend it, calling the base first, so the dialog
// manager (subscribed first) has taken the dialog out of its lists and freed
// its layer before their own closing work runs. A subclass that leaves the
// base out still raises onClosed, right after its step.
// A dialog that no manager opened (the preloader's own boxes) has its node
// destroyed by Close itself. A dialog whose node goes without Close (the game
// quitting) runs no closing step.
//
// The back key: every open dialog tests it by itself, once a frame, and calls
// HandleBackButtonPressed (by default: close) while no story scene runs, or
// during one once AllowBackButtonDuringPlotPoints has let it.
//
// What the frame needs of the game (the close sound, whether a story scene
// runs) it reads through DialogFrame, which the screens subsystem installs;
// without one the dialog is silent and no story scene counts as running.
//
// Threading: main thread.

#include <functional>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Routine.h"

class DialogBase;

// What dialogs read of the game around them.
struct DialogFrame {
    std::function<void()> playCloseSound;
    std::function<bool()> storySceneRunning;

    static const DialogFrame& current();
    // Installs the frame (an empty one puts the default back).
    static void Install(DialogFrame frame);
};

class DialogBase : public Engine::SerializableComponent {
public:
    static constexpr int UNDEFINED_DIALOG_LAYER = -1;
    static constexpr int ROOT_DIALOG_LAYER = 0;
    static constexpr float DEFAULT_BACKBUTTON_DELAY = 0.25f;

    DialogBase() { SetUpdateEnabled(true); }

    // Raised with the dialog when it closes, after its closing step.
    Engine::OwnedEvent<DialogBase, DialogBase*> onClosed;
    // After close, ask the engine to drop assets that are no longer referenced.
    bool unloadAssetAfterClose = true;
    // The layer the dialog was opened on.
    int dialogLayer = UNDEFINED_DIALOG_LAYER;
    // The layer for a dialog opened from this one.
    int newDialogLayer() const { return dialogLayer + 1; }

    void Close();
    // Close without the close sound (a dialog that hands over to another one).
    void CloseWithoutSound();
    bool isClosed() const { return _closed; }

    // The close button; subclasses confirm, animate or refuse.
    virtual void HandleCloseButtonPress() { Close(); }
    // The back key; by default the close button.
    virtual void HandleBackButtonPressed() { HandleCloseButtonPress(); }

    // Lets the back key work during story scenes after the delay (at once for 0 or less).
    void AllowBackButtonDuringPlotPoints(float delaySeconds);
    bool allowBackButtonDuringPlotPoints() const { return _allowBackButtonDuringPlotPoints; }

    // Whether the manager destroys the node on close (it does for the dialogs it opened).
    void SetManagedByScreens(bool managed) { _managed = managed; }

protected:
    virtual void OnClosed();
    void Update() override;

    bool _allowBackButtonDuringPlotPoints = false;

private:
    Engine::Routine AllowBackButtonAfter(float delaySeconds);
    void FinishClosing();

    bool _closed = false;
    bool _closedRaised = false;
    bool _managed = false;
    Engine::RoutineHandle _allowRoutine;
};
