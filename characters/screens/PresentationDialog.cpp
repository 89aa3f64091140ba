/*
 * Runs a presentation from its reveal to the tap that ends it. BeginPresentation blocks taps and
 * hides the continue button, HandleAnimationComplete lifts both, and HandleTap finishes. The
 * button's visibility goes through a switch stack on which each requester has its own hold, so the
 * reveal and a screenshot can overlap without one showing the button too early.
 */
#include "characters/screens/PresentationDialog.h"

#include <utility>

#include "engine/Fields.h"
#include "engine/Node.h"
#include "ui/DialogParts.h"

void PresentationDialog::Awake() {
    _tapClick = DialogParts::OnClick(_tapArea, [this] { HandleTap(); });
    _continueTap = DialogParts::OnClick(_continueClick, [this] { HandleTap(); });
}

void PresentationDialog::BeginPresentation(std::function<void()> onComplete, bool showShareButton) {
    _onAnimationComplete = std::move(onComplete);
    SetTapsAllowed(false);
    _continueButtonSwitch = std::make_unique<Moorfield::Core::SwitchStack>(false);
    // Subscribed before the first hold is placed below, so that change already reaches the
    // handler.
    _switchSubscription =
        _continueButtonSwitch->onSwitch.Subscribe([this](Moorfield::Core::SwitchStack& stack, bool on) {
            HandleContinueButtonSwitchSwitched(stack, on);
        });
    // Hidden until the first switch: the stack only tells of changes.
    if (Engine::Node* button = _continueButton.Get())
        button->SetActive(false);
    SetContinueButtonActive(false, this);
    if (Engine::Node* share = _shareButton.Get())
        share->SetActive(showShareButton);
    if (_revealAnimator.Get() == nullptr)
        StartRoutine(RevealAfter(_revealSeconds));
}

Engine::Routine PresentationDialog::RevealAfter(float seconds) {
    // With 0 or less there is no wait, and the reveal completes as soon as the routine runs.
    if (seconds > 0)
        co_yield Engine::WaitForSeconds{double(seconds)};
    HandleAnimationComplete();
}

void PresentationDialog::SetContinueButtonActive(bool state, const void* requester) {
    if (_continueButton.Get() == nullptr || _continueButtonSwitch == nullptr)
        return;
    // The stack counts reasons to hide, so its sense is reversed: showing the button switches this
    // requester's hold off. If a screenshot ends during the reveal, the dialog's own hold still
    // keeps the button hidden.
    if (state)
        _continueButtonSwitch->SwitchOff(requester);
    else
        _continueButtonSwitch->SwitchOn(requester);
}

void PresentationDialog::HandleContinueButtonSwitchSwitched(Moorfield::Core::SwitchStack& stack, bool) {
    if (Engine::Node* button = _continueButton.Get())
        button->SetActive(stack.Off());
}

bool PresentationDialog::continueButtonShown() const {
    const Engine::Node* button = _continueButton.Get();
    return button != nullptr && button->activeSelf();
}

void PresentationDialog::HandleBeforeScreenshot() {
    if (Engine::Node* share = _shareButton.Get())
        share->SetActive(false);
    // The address of _shareButton serves only as the requester's key; HandleAfterScreenshot must
    // pass the same one to release this hold.
    SetContinueButtonActive(false, &_shareButton);
}

void PresentationDialog::HandleAfterScreenshot() {
    if (Engine::Node* share = _shareButton.Get())
        share->SetActive(true);
    SetContinueButtonActive(true, &_shareButton);
}

// The tap area takes taps only once they count, so nothing offers a tap that does nothing.
void PresentationDialog::SetTapsAllowed(bool allowed) {
    _tapsAllowed = allowed;
    if (Engine::Button* area = _tapArea.Get())
        area->SetInteractable(allowed);
}

void PresentationDialog::HandleAnimationComplete() {
    SetTapsAllowed(true);
    SetContinueButtonActive(true, this);
}

void PresentationDialog::HandleTap() {
    // SetTapsAllowed disables only the tap area, so this check is what stops the continue button
    // and the back key during the reveal.
    if (!_tapsAllowed || isClosed())
        return;
    // Refused before the callback runs, so a tap raised from inside it cannot finish the dialog
    // twice.
    SetTapsAllowed(false);
    // Held: the opener's callback may close or destroy this dialog.
    const std::function<void()> done = std::move(_onAnimationComplete);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    _onAnimationComplete = nullptr;
    Engine::Ref<PresentationDialog> self(this);
    if (done)
        done();
    // Closes only if the callback has neither destroyed nor closed the dialog.
    if (PresentationDialog* alive = self.Get(); alive != nullptr && !alive->isClosed())
        alive->Close();
}

void PresentationDialog::HandleBackButtonPressed() {
    HandleTap();
}

void PresentationDialog::OnDestroy() {
    // The subscription goes before the stack it listens to.
    _switchSubscription = {};
    _continueButtonSwitch.reset();
    DialogBase::OnDestroy();
}

void PresentationDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = PresentationDialog;
        Fields::Register<D, Engine::SerializableComponent>(
            "PresentationDialog",
            {Fields::Field("_continueButton", &D::_continueButton),
             Fields::Field("_shareButton", &D::_shareButton), Fields::Field("_tapArea", &D::_tapArea),
             Fields::Field("_continueClick", &D::_continueClick),
             Fields::Field("_revealAnimator", &D::_revealAnimator),
             Fields::Field("_revealSeconds", &D::_revealSeconds, 1.0f)});
        return true;
    }();
    (void)once;
}
