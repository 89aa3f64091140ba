/*
 * Fills the credits' labels from the widget texts and handles the dialog's two buttons. Awake
 * connects the buttons, but the labels wait for Setup, which the code showing the dialog has to
 * call. However the dialog is closed, OnClosed leads back to the settings.
 */
#include "ui/GameCreditsDialog.h"

#include <string>

#include "engine/Application.h"
#include "engine/Fields.h"
#include "ui/DialogParts.h"
#include "ui/SettingsReturn.h"
#include "ui/UiTexts.h"
#include "ui/WidgetTexts.h"

namespace {

// A label the blueprint leaves unset is skipped, so a layout may omit some of the credits.
void Show(const Engine::ComponentReference<Engine::RichText>& label, WidgetTexts::Property text) {
    if (Engine::RichText* field = label.Get())
        field->SetText(WidgetTexts::Get(text));
}

}  // namespace

void GameCreditsDialog::Awake() {
    // The subscriptions are stored in members, which ties the handlers' captured this to the
    // dialog's own lifetime.
    _fontInfoClick = DialogParts::OnClick(_fontInfoButton, [this] { HandleFontInfoButtonPressed(); });
    _closeClick = DialogParts::OnClick(_closeButton, [this] { HandleCloseButtonPress(); });
}

void GameCreditsDialog::Setup() {
    Show(_title, UiTexts::creditsDialogTitle);
    Show(_developer, UiTexts::creditsDialogDeveloper);
    Show(_audio, UiTexts::creditsDialogAudio);
    Show(_writing, UiTexts::creditsDialogWriting);
    Show(_fontTitle, UiTexts::creditsDialogFontTitle);
    Show(_fontContent, UiTexts::creditsDialogFontContent);
    Show(_art, UiTexts::creditsDialogArt);
}

void GameCreditsDialog::HandleFontInfoButtonPressed() {
    Engine::Application::OpenURL(std::string(kFontSiteRoot) + kFontLicensePath);
}

void GameCreditsDialog::OnClosed() {
    // The base finishes its own closing work before the settings dialog is asked for, so the two
    // dialogs do not overlap in that step.
    DialogBase::OnClosed();
    SettingsReturn::ReopenSettingsDialog();
}

void GameCreditsDialog::RegisterFields() {
    static const bool once = [] {
        using F = Engine::Fields;
        // The quoted names are the keys under which a blueprint sets these members; changing one
        // here means changing the blueprints too.
        F::Register<GameCreditsDialog, Engine::SerializableComponent>(
            "GameCreditsDialog", {F::Field("_title", &GameCreditsDialog::_title),
                                  F::Field("_developer", &GameCreditsDialog::_developer),
                                  F::Field("_audio", &GameCreditsDialog::_audio),
                                  F::Field("_writing", &GameCreditsDialog::_writing),
                                  F::Field("_fontTitle", &GameCreditsDialog::_fontTitle),
                                  F::Field("_fontContent", &GameCreditsDialog::_fontContent),
                                  F::Field("_art", &GameCreditsDialog::_art),
                                  F::Field("_fontInfoButton", &GameCreditsDialog::_fontInfoButton),
                                  F::Field("_closeButton", &GameCreditsDialog::_closeButton)});
        return true;
    }();
    (void)once;
}
