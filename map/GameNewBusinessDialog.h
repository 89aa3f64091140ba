#pragma once
// The reveal of a business just built (lookup key "NewBusinessDialog", type
// "NewBusinessDialog" in its blueprint): the business's icon and full name,
// a reveal, then a continue button; a tap or the back key after the reveal
// calls the opener back once and closes the dialog.
//
// The reveal, the continue button and the tap are the presentation frame's
// (PresentationDialog). The reveal ends when the reveal animation leaves the
// state that carries a NewBusinessPresentationBehaviour; a dialog whose
// blueprint gives it no animator ends the reveal `_revealSeconds` after Setup.
// The share button shows only where sharing is built (shareAvailable()).
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "characters/screens/PresentationDialog.h"
#include "engine/Animator.h"
#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "map/ports/NewBusinessDialog.h"

class GameNewBusinessDialog : public PresentationDialog, public NewBusinessDialog {
public:
    static constexpr const char* DIALOG_NAME = "NewBusinessDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::Image> _businessIcon;
    Engine::ComponentReference<Engine::RichText> _businessName, _titleText, _continueText;

    // Whether the screenshot share feature exists; none: the share button is hidden.
    static std::function<bool()>& shareAvailable();

    void Setup(std::shared_ptr<Business> business, std::function<void()> onAnimationComplete) override;

    // The skin's full name, or its display name when it has none.
    static std::string ShownName(const std::shared_ptr<Business>& business);

    static void RegisterType();

protected:
    void OnClosed() override;
};

// On the reveal animation's presentation state: leaving it ends the reveal of
// the NewBusinessDialog among the animator's parents.
class NewBusinessPresentationBehaviour final : public Engine::StateMachineBehaviour {
public:
    static void RegisterType();

    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& info) override;
};
