/*
 * Presents a new season's title and description behind a Go button that appears only after a
 * delay. Show fills the labels and starts the timer, and the button or the back key then closes
 * the dialog. OnClosed decides whether the black overlay is lifted or left up for an intro.
 */
#include "goals/season/NewSeasonDialog.h"

#include "engine/Fields.h"
#include "engine/Wiring.h"
#include "goals/records/SeasonData.h"
#include "ui/DialogParts.h"

namespace {

void ShowBlackOverlay() {
    if (NewSeasonDialog::game().showBlackOverlay)
        NewSeasonDialog::game().showBlackOverlay();
}

}  // namespace

NewSeasonDialog::Game& NewSeasonDialog::game() {
    return Engine::Wired<Game>("goals");
}

void NewSeasonDialog::Show(const std::shared_ptr<SeasonData>& season) {
    _season = season;
    // Hidden before the timer starts, so a dialog shown again does not offer the button of its
    // last use.
    if (Engine::Node* go = _goButton.Get())
        go->SetActive(false);
    DialogParts::SetLabel(_newSeasonTitleText, season ? season->displayName() : std::string());
    DialogParts::SetLabel(_newSeasonContentText, season ? season->description() : std::string());
    _showGo = StartRoutine(ShowGoButtonLater());
    // The back button gets the same delay as the Go button.
    AllowBackButtonDuringPlotPoints(kGoButtonDelaySeconds);
    ShowBlackOverlay();
}

Engine::Routine NewSeasonDialog::ShowGoButtonLater() {
    co_yield Engine::WaitForSeconds{double(kGoButtonDelaySeconds)};
    if (Engine::Node* go = _goButton.Get())
        go->SetActive(true);
}

bool NewSeasonDialog::goButtonShown() const {
    const Engine::Node* go = _goButton.Get();
    return go != nullptr && go->activeSelf();
}

void NewSeasonDialog::HandleBackButtonPressed() {
    // Back is ignored until the button is visible. A missing button node counts as not shown, so
    // back then does nothing.
    if (goButtonShown())
        DialogBase::HandleBackButtonPressed();
}

void NewSeasonDialog::Awake() {
    _goClick = DialogParts::OnClick(_goButtonButton, [this] {
        if (!isClosed())
            Close();
    });
}

void NewSeasonDialog::OnClosed() {
    ShowBlackOverlay();
    // If an intro follows, the overlay is kept so the screens do not show in between. Without the
    // hook no intro is assumed and the overlay is released.
    const bool introFollows = game().introFollows && game().introFollows();
    if (!introFollows && game().releaseOverlay)
        game().releaseOverlay();
    DialogBase::OnClosed();
}

void NewSeasonDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = NewSeasonDialog;
        Fields::Register<D, Engine::SerializableComponent>(
            "NewSeasonDialog", {Fields::Field("_newSeasonTitleText", &D::_newSeasonTitleText),
                                Fields::Field("_newSeasonContentText", &D::_newSeasonContentText),
                                Fields::Field("_goButton", &D::_goButton),
                                Fields::Field("_goButtonButton", &D::_goButtonButton)});
        return true;
    }();
    (void)once;
}
