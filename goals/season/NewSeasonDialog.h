#pragma once
// NewSeasonDialog ("NewSeasonDialog"): announces a season with its name and
// description over the opaque black overlay. Its go button shows after a
// second; the back key closes the dialog only once it shows. Closing it keeps
// the overlay up when the season has an intro scene to play under it (the
// story port says), and lets it go otherwise.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class SeasonData;

class NewSeasonDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "NewSeasonDialog";
    static constexpr float kGoButtonDelaySeconds = 1.0f;

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _newSeasonTitleText, _newSeasonContentText;
    Engine::NodeReference _goButton;
    Engine::ComponentReference<Engine::Button> _goButtonButton;

    // What the dialog asks of the running game; the boot installs it.
    struct Game {
        // Shows the screens' overlay in opaque black and keeps it up.
        std::function<void()> showBlackOverlay;
        // Stops keeping the overlay up and hides it.
        std::function<void()> releaseOverlay;
        // Whether the current season's intro scene plays after the dialog
        // (none until the story scenes are built).
        std::function<bool()> introFollows;
    };
    static Game& game();

    void Show(const std::shared_ptr<SeasonData>& season);
    bool goButtonShown() const;
    void HandleBackButtonPressed() override;

    static void RegisterType();

protected:
    void Awake() override;
    void OnClosed() override;

private:
    Engine::Routine ShowGoButtonLater();

    std::shared_ptr<SeasonData> _season;
    Engine::Subscription _goClick;
    Engine::RoutineHandle _showGo;
};
