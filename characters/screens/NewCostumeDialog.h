#pragma once
// The reveal of a costume just obtained (lookup key "NewCostumeDialog"): the
// title, the costume's card (pressing it does nothing, no equipped or
// affordable badge) and the burst behind it; the continue button or the back
// key closes it. The opener listens to onClosed.
//
// The card is a copy of the blueprint's own card template (`_cardBlueprint`,
// a node carrying a CostumeCardDisplay); the burst is the `_particleBurst`
// template shown under `_particlesContainer`. The continue button follows
// the presentation frame (PresentationDialog); the blueprint's
// `_revealSeconds` of 0 shows it at once.
//
// Threading: main thread.

#include <memory>

#include "characters/screens/PresentationDialog.h"
#include "engine/Documents.h"
#include "engine/Object.h"
#include "engine/RichText.h"

class CostumeCardDisplay;
class CostumeData;

class NewCostumeDialog : public PresentationDialog {
public:
    static constexpr const char* DIALOG_NAME = "NewCostumeDialog";
    static constexpr float kBackButtonDelaySeconds = 1;

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _continueText;
    Engine::NodeReference _cardContainer, _cardBlueprint, _particlesContainer, _particleBurst;
    // Held without effect: the costume's bonuses are not listed here.
    Engine::NodeReference _bonusesContainer, _bonusBlueprint;

    void Show(std::shared_ptr<CostumeData> costume);

    // The card made by Show, or none.
    CostumeCardDisplay* card() const;
    const std::shared_ptr<CostumeData>& costume() const { return _costume; }

    static void RegisterType();

protected:
    void OnClosed() override;

private:
    std::shared_ptr<CostumeData> _costume;
    Engine::Ref<Engine::Node> _cardNode, _burstNode;
    CostumeCardDisplay* _card = nullptr;
};
