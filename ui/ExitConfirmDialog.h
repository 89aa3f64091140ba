#pragma once
// ExitConfirmDialog: the quit confirmation the back key opens on the map.
// Confirm quits the game on Android (through the quit the boot installs);
// cancel closes the dialog. The back key works again a quarter of a second
// after it is filled, also during a story scene.
//
// Threading: main thread.

#include <functional>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class ExitConfirmDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "ExitConfirmDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _contentText, _confirmButtonText,
        _nopeButtonText;
    Engine::ComponentReference<Engine::Button> _confirmButton, _nopeButton;

    // The game's quit (the game controller's); none: confirming does nothing.
    static std::function<void()>& quitGame();

    // Fills the texts from the game's UI texts.
    void Initialize();
    void HandleExitConfirmPress();

    static void RegisterType();

protected:
    void Awake() override;

private:
    Engine::Subscription _confirmClick, _nopeClick;
};
