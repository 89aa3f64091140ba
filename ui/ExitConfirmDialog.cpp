/*
 * Awake connects the buttons while Initialize supplies the texts and the back key, so the clicks
 * do not depend on the localization data. The dialog does not own the quit action: a confirm press
 * looks it up through quitGame() at that moment, so it may be installed after the dialog was
 * created.
 */
#include "ui/ExitConfirmDialog.h"

#include "core/PlatformUtility.h"
#include "data/DataManager.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Wiring.h"
#include "ui/DialogParts.h"
#include "ui/UiTexts.h"

// Returned by reference, so the quit is installed by assigning to the same function object that
// HandleExitConfirmPress reads.
std::function<void()>& ExitConfirmDialog::quitGame() {
    return Engine::Wired<std::function<void()>, struct QuitGameTable>("ui");
}

void ExitConfirmDialog::Awake() {
    _confirmClick = DialogParts::OnClick(_confirmButton, [this] { HandleExitConfirmPress(); });
    _nopeClick = DialogParts::OnClick(_nopeButton, [this] { HandleCloseButtonPress(); });
}

void ExitConfirmDialog::Initialize() {
    if (const DataManager* data = DataManager::instance())
        if (const UILocalizationSettings* texts = data->uiLocalizationSettings()) {
            // The cancel button shares its text with liquorVideoAdsCancel, so a change to that
            // entry shows here too.
            DialogParts::SetLabel(_nopeButtonText, texts->Get(UiTexts::liquorVideoAdsCancel).GetLocalized());
            DialogParts::SetLabel(_confirmButtonText, texts->Get(UiTexts::confirmExitYup).GetLocalized());
            DialogParts::SetLabel(_titleText, texts->Get(UiTexts::confirmExitTitle).GetLocalized());
            DialogParts::SetLabel(_contentText, texts->Get(UiTexts::confirmExitContentText).GetLocalized());
        }
    // Stands outside the text lookup, so the back key is handled even when there is no data and
    // the labels keep what the blueprint shows.
    AllowBackButtonDuringPlotPoints(DEFAULT_BACKBUTTON_DELAY);
}

void ExitConfirmDialog::HandleExitConfirmPress() {
    // On other platforms the press ends here, and the dialog stays open.
    if (!PlatformUtility::isAndroid)
        return;
    if (auto quit = quitGame())
        quit();
}

void ExitConfirmDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = ExitConfirmDialog;
        Fields::Register<D, Engine::SerializableComponent>(
            "ExitConfirmDialog",
            {Fields::Field("_titleText", &D::_titleText), Fields::Field("_contentText", &D::_contentText),
             Fields::Field("_confirmButtonText", &D::_confirmButtonText),
             Fields::Field("_nopeButtonText", &D::_nopeButtonText),
             Fields::Field("_confirmButton", &D::_confirmButton),
             Fields::Field("_nopeButton", &D::_nopeButton)});
        return true;
    }();
    (void)once;
}
