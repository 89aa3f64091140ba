#pragma once
// The frame shared by the dialogs that present something new (a character, a
// business, a costume): a reveal, then a continue button; a tap on the
// dialog's tap area or its continue button, or the back key, after the
// reveal calls the opener back once and closes the dialog.
//
// The continue button is shown while nobody holds it hidden: the dialog holds
// it during the reveal, the share button while it takes a screenshot. The
// reveal ends with HandleAnimationComplete (the reveal animation's
// presentation behaviour calls it); a dialog whose blueprint gives it no
// animator ends the reveal `_revealSeconds` after BeginPresentation (at once
// for 0).
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "core/SwitchStack.h"
#include "engine/Animator.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"
#include "ui/ports/ScreenshotListener.h"

class PresentationDialog : public DialogBase, public ScreenshotListener {
public:
    // --- set in the blueprint ---
    Engine::NodeReference _continueButton, _shareButton;
    // The whole dialog's tap area and the continue button's own button.
    Engine::ComponentReference<Engine::Button> _tapArea, _continueClick;
    Engine::ComponentReference<Engine::Animator> _revealAnimator;
    float _revealSeconds = 1;

    void SetContinueButtonActive(bool state, const void* requester);
    void HandleContinueButtonSwitchSwitched(Moorfield::Core::SwitchStack& stack, bool on);
    // The embedded share button's screenshot: it and the continue button are
    // out of the picture, and the continue button comes back after.
    void HandleBeforeScreenshot() override;
    void HandleAfterScreenshot() override;
    void HandleAnimationComplete();
    void ShowContinueButton() { HandleAnimationComplete(); }
    void HandleTap();
    void HandleBackButtonPressed() override;

    bool tapsAllowed() const { return _tapsAllowed; }
    bool continueButtonShown() const;

    // Registers the frame's fields under "PresentationDialog"; a dialog's own
    // registration names this type as its base.
    static void RegisterType();

protected:
    void Awake() override;
    void OnDestroy() override;

    // Starts the reveal: taps refused, the continue button held hidden on the
    // dialog's behalf, the share button shown or hidden, and the timed reveal
    // started where no animator ends it. `onComplete` runs on the closing tap.
    void BeginPresentation(std::function<void()> onComplete, bool showShareButton);

private:
    Engine::Routine RevealAfter(float seconds);
    void SetTapsAllowed(bool allowed);

    bool _tapsAllowed = false;
    std::unique_ptr<Moorfield::Core::SwitchStack> _continueButtonSwitch;
    Engine::Subscription _switchSubscription, _tapClick, _continueTap;
    std::function<void()> _onAnimationComplete;
};
