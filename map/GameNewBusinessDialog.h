#pragma once
// The reveal of a business just built (lookup key "NewBusinessDialog", type
// "NewBusinessDialog" in its blueprint): the business's icon and full name,
// a reveal, then a continue button; a tap or the back key after the reveal
// calls the opener back once and closes the dialog.
//
// The continue button is shown while nobody holds it hidden: the dialog holds
// it during the reveal, the share button while it takes a screenshot. The
// reveal ends when the reveal animation leaves the state that carries a
// NewBusinessPresentationBehaviour; a dialog whose blueprint gives it no
// animator ends the reveal `_revealSeconds` after Setup. The share button
// shows only where sharing is built (shareAvailable()).
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "core/SwitchStack.h"
#include "engine/Animator.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"
#include "map/ports/NewBusinessDialog.h"
#include "ui/ports/DialogBase.h"

class GameNewBusinessDialog : public DialogBase, public NewBusinessDialog {
public:
    static constexpr const char* DIALOG_NAME = "NewBusinessDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _businessIcon;
    Engine::ComponentReference<Engine::RichText> _businessName, _titleText, _continueText;
    Engine::NodeReference _continueButton, _shareButton;
    // The whole dialog's tap area and the continue button's own button.
    Engine::ComponentReference<Engine::Button> _tapArea, _continueClick;
    Engine::ComponentReference<Engine::Animator> _revealAnimator;
    float _revealSeconds = 1;

    // Whether the screenshot share feature exists; none: the share button is hidden.
    static std::function<bool()>& shareAvailable();

    void Setup(std::shared_ptr<Business> business, std::function<void()> onAnimationComplete) override;

    void SetContinueButtonActive(bool state, const void* requester);
    void HandleContinueButtonSwitchSwitched(Moorfield::Core::SwitchStack& stack, bool on);
    void HandleBeforeScreenshot();
    void HandleAfterScreenshot();
    void HandleAnimationComplete();
    void ShowContinueButton() { HandleAnimationComplete(); }
    void HandleTap();
    void HandleBackButtonPressed() override;

    // The skin's full name, or its display name when it has none.
    static std::string ShownName(const std::shared_ptr<Business>& business);

    bool tapsAllowed() const { return _tapsAllowed; }
    bool continueButtonShown() const;

    static void RegisterType();

protected:
    void Awake() override;
    void OnClosed() override;
    void OnDestroy() override;

private:
    Engine::Routine RevealAfter(float seconds);

    void SetTapsAllowed(bool allowed);
    bool _tapsAllowed = false;
    std::unique_ptr<Moorfield::Core::SwitchStack> _continueButtonSwitch;
    Engine::Subscription _switchSubscription, _tapClick, _continueTap;
    std::function<void()> _onAnimationComplete;
};

// On the reveal animation's presentation state: leaving it ends the reveal of
// the NewBusinessDialog among the animator's parents.
class NewBusinessPresentationBehaviour final : public Engine::StateMachineBehaviour {
public:
    static void RegisterType();

    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& info) override;
};
