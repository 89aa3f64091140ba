/*
 * Reveals a costume just obtained on a card cloned from a template, with a particle burst cloned
 * from another. Show writes the texts, discards the card and burst of an earlier call, makes new
 * ones and starts the presentation; OnClosed cleans the card up before the base class handles the
 * close. The card is held both as a node reference and as a raw pointer, and the pointer is to be
 * used only while the reference still resolves.
 */
#include "characters/screens/NewCostumeDialog.h"

#include <utility>

#include "characters/CharacterTexts.h"
#include "characters/ShardUtilities.h"
#include "characters/cards/CostumeCardDisplay.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/CostumeData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "ui/DialogParts.h"

using Moorfield::Core::Debug;

namespace {
constexpr const char* kLog = "[NewCostumeDialog] ";
}

void NewCostumeDialog::Show(std::shared_ptr<CostumeData> costume) {
    _costume = std::move(costume);
    if (const DataManager* data = ShardUtilities::services().Data())
        if (const UILocalizationSettings* texts = data->uiLocalizationSettings()) {
            DialogParts::SetLabel(_titleText,
                                  texts->Get(CharacterTexts::newCostumeDialogTitle).GetLocalized());
            DialogParts::SetLabel(_continueText,
                                  texts->Get(CharacterTexts::newBusinessDialogContinue).GetLocalized());
        }

    // A second Show replaces the card rather than stacking another.
    if (_card != nullptr && _cardNode.Get() != nullptr)
        _card->Cleanup();
    // Detached before it is destroyed, so the container no longer holds the old card when the new
    // one is cloned into it, whenever the destruction takes effect.
    if (Engine::Node* old = _cardNode.Get()) {
        old->SetParent(nullptr);
        Engine::Node::Destroy(old);
    }
    // Cleared before the checks below, so that card() answers null if no new card can be made.
    _card = nullptr;
    _cardNode = {};
    const Engine::Node* blueprint = _cardBlueprint.Get();
    Engine::Node* container = _cardContainer.Get();
    // A missing part costs only the card: the presentation and the burst below still go ahead.
    if (blueprint == nullptr || container == nullptr || _costume == nullptr) {
        Debug::LogWarning(std::string(kLog) + "no card template, container or costume: no card shown");
    } else if (Engine::Node* made = Engine::Documents::Clone(*blueprint, container)) {
        made->SetActive(true);
        auto* card = made->GetComponent<CostumeCardDisplay>();
        // A copy without the display component is of no use and is destroyed at once; _card and
        // _cardNode stay empty.
        if (card == nullptr) {
            Debug::LogError(std::string(kLog) + "the card template carries no CostumeCardDisplay");
            Engine::Node::Destroy(made);
        } else {
            _card = card;
            _cardNode = Engine::Ref<Engine::Node>(made);
            // Just obtained: drawn unlocked whatever the records say yet.
            card->ForceUnlockState(true);
            card->Setup(_costume);
            // Buttons and badges are switched off after the card's Setup, so that nothing Setup
            // does to them has the last word.
            if (Engine::Button* button = card->_cardButton.Get())
                button->SetInteractable(false);
            if (Engine::Button* button = card->_pressButton.Get())
                button->SetInteractable(false);
            card->SetShowEquippedBadge(false);
            card->SetShowAffordableBadge(false);
        }
    }

    BeginPresentation(nullptr, false);
    AllowBackButtonDuringPlotPoints(kBackButtonDelaySeconds);

    // The burst is replaced like the card, since a second Show would otherwise leave two under the
    // container.
    if (Engine::Node* old = _burstNode.Get()) {
        old->SetParent(nullptr);
        Engine::Node::Destroy(old);
    }
    _burstNode = {};
    // Template, container and copy are each needed; if one is missing the dialog goes on without a
    // burst and logs nothing.
    if (const Engine::Node* burst = _particleBurst.Get())
        if (Engine::Node* parent = _particlesContainer.Get())
            if (Engine::Node* made = Engine::Documents::Clone(*burst, parent)) {
                made->SetActive(true);
                _burstNode = Engine::Ref<Engine::Node>(made);
            }
}

// The raw pointer cannot tell that its node is gone, so the node reference is asked first.
CostumeCardDisplay* NewCostumeDialog::card() const {
    return _cardNode.Get() != nullptr ? _card : nullptr;
}

void NewCostumeDialog::OnClosed() {
    // The card stops following the player before anyone hears of the close.
    if (CostumeCardDisplay* shown = card())
        shown->Cleanup();
    // With the pointer cleared, a second close does not clean the card up again. _cardNode is
    // kept, so a later Show can still remove the old node.
    _card = nullptr;
    PresentationDialog::OnClosed();
}

void NewCostumeDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = NewCostumeDialog;
        PresentationDialog::RegisterType();
        // Registers a card display type along with the dialog, so callers need no separate step
        // for it.
        NewCostumeCardDisplay::RegisterType();
        Fields::Register<D, PresentationDialog>(
            "NewCostumeDialog",
            {Fields::Field("_titleText", &D::_titleText), Fields::Field("_continueText", &D::_continueText),
             Fields::Field("_cardContainer", &D::_cardContainer),
             Fields::Field("_cardBlueprint", &D::_cardBlueprint),
             Fields::Field("_particlesContainer", &D::_particlesContainer),
             Fields::Field("_particleBurst", &D::_particleBurst),
             Fields::Field("_bonusesContainer", &D::_bonusesContainer),
             Fields::Field("_bonusBlueprint", &D::_bonusBlueprint)});
        return true;
    }();
    (void)once;
}
