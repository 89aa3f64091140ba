#pragma once
// The reveal of a character or repeater just unlocked (lookup keys
// "NewCharacterDialog" and "NewRepeaterCharacterDialog"): the character's
// name in capitals and its picture on the backing of its rarity, a reveal,
// then a continue button; a tap or the back key after the reveal calls the
// opener back once and closes the dialog. The repeater's form adds its title
// and type name, and a subscription repeater takes the subscription backing.
//
// The reveal, the continue button and the tap are the presentation frame's
// (PresentationDialog). The reveal ends when the reveal animation leaves the
// state that carries a NewCharacterPresentationBehaviour; a dialog whose
// blueprint gives it no animator ends the reveal `_revealSeconds` after Setup.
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

class AbstractCharacterData;

class NewAbstractCharacterDialog : public PresentationDialog {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _characterName, _titleText, _continueText;
    Engine::ComponentReference<Engine::Image> _background, _characterPicture;
    Engine::NodeReference _characterContainer;
    Engine::Color _commonBacking{0.55f, 0.6f, 0.65f, 1}, _rareBacking{0.3f, 0.5f, 0.85f, 1},
        _epicBacking{0.6f, 0.35f, 0.8f, 1}, _legendaryBacking{0.9f, 0.65f, 0.2f, 1},
        _subscriptionBacking{0.2f, 0.7f, 0.6f, 1};

    virtual void Setup(std::shared_ptr<AbstractCharacterData> character,
                       std::function<void()> onAnimationComplete);

    const std::shared_ptr<AbstractCharacterData>& character() const { return _abstractCharacter; }

    static void RegisterTypes();

protected:
    void SetBacking(const Engine::Color& color);

private:
    std::shared_ptr<AbstractCharacterData> _abstractCharacter;
};

class NewCharacterDialog : public NewAbstractCharacterDialog {
public:
    static constexpr const char* DIALOG_NAME = "NewCharacterDialog";
    // What the character's perks act on ("Boosts Bakery").
    Engine::ComponentReference<Engine::RichText> _characterBusinessInfluence;

    void Setup(std::shared_ptr<AbstractCharacterData> character,
               std::function<void()> onAnimationComplete) override;
};

class NewRepeaterCharacterDialog : public NewAbstractCharacterDialog {
public:
    static constexpr const char* DIALOG_NAME = "NewRepeaterCharacterDialog";
    Engine::ComponentReference<Engine::RichText> _repeaterTitleName, _repeaterTypeName;

    void Setup(std::shared_ptr<AbstractCharacterData> character,
               std::function<void()> onAnimationComplete) override;
};

// On the reveal animation's presentation state: leaving it ends the reveal of
// the character dialog among the animator's parents.
class NewCharacterPresentationBehaviour final : public Engine::StateMachineBehaviour {
public:
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& info) override;
};
