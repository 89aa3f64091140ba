#pragma once
// GameCreditsDialog: the credits, with a link to the licence of the font the
// game uses and the attribution of the art set its pictures are drawn from. Closing it goes back to the
// settings dialog.
//
// Threading: main thread.

#include <string>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class GameCreditsDialog : public DialogBase {
public:
    // Where the font's licence page lives; the path is the font's own.
    static constexpr const char* kFontSiteRoot = "https://www.fontsquirrel.com";
    static constexpr const char* kFontLicensePath = "/license/league-spartan";

    Engine::ComponentReference<Engine::RichText> _title;
    Engine::ComponentReference<Engine::RichText> _developer;
    Engine::ComponentReference<Engine::RichText> _audio;
    Engine::ComponentReference<Engine::RichText> _writing;
    Engine::ComponentReference<Engine::RichText> _fontTitle;
    Engine::ComponentReference<Engine::RichText> _fontContent;
    // The pictures' art set and its licence.
    Engine::ComponentReference<Engine::RichText> _art;
    // The font's licence page, and the close button.
    Engine::ComponentReference<Engine::Button> _fontInfoButton, _closeButton;

    void Setup();
    void HandleFontInfoButtonPressed();

    static void RegisterFields();

protected:
    void Awake() override;
    void OnClosed() override;

private:
    Engine::Subscription _fontInfoClick, _closeClick;
};
