/*
 * Tells the player that a character's cards are short and picks the buttons by whether the event
 * can be played. Awake wires the buttons, Setup draws the picture, texts and buttons, and a press
 * on the go-to-event button closes the dialog, then asks for the event's start dialog or shows a
 * BasicDialog with the expired message. The event's state is asked for in Setup and again at the
 * press, so the two answers may differ.
 */
#include "characters/screens/LegendaryCardUpgradeDialog.h"

#include <utility>

#include "characters/CharacterTexts.h"
#include "characters/cards/CardPorts.h"
#include "characters/screens/ScreenServices.h"
#include "data/DataManager.h"
#include "data/records/DataTexts.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/CharacterData.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"
#include "ui/DialogParts.h"
#include "ui/UiTexts.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/ScreenManager.h"

namespace Features::Screens::CharacterScreen {

LegendaryCardUpgradeDialog::Hooks& LegendaryCardUpgradeDialog::hooks() {
    return Engine::Wired<Hooks>("characters");
}

bool LegendaryCardUpgradeDialog::EventPlayable() {
    const Hooks& installed = hooks();
    // Calling an empty std::function throws std::bad_function_call, so the hook is tested before
    // it is called.
    return installed.eventPlayable && installed.eventPlayable();
}

void LegendaryCardUpgradeDialog::Awake() {
    // The handlers capture this, so they must not outlive the dialog; their subscriptions are kept
    // in members. Okay and nope run the same inherited close handler.
    _goToEventClick = DialogParts::OnClick(_goToEventButton, [this] { HandleGoToEventButtonPressed(); });
    _okayClick = DialogParts::OnClick(_okayButton, [this] { HandleCloseButtonPress(); });
    _nopeClick = DialogParts::OnClick(_nopeButton, [this] { HandleCloseButtonPress(); });
}

void LegendaryCardUpgradeDialog::Setup(std::shared_ptr<AbstractCharacterData> data) {
    // The picture of the character's current costume (costume displays carry no art of their own yet).
    if (Engine::Node* container = _characterContainer.Get()) {
        if (auto* image = container->GetComponent<Engine::Image>()) {
            const auto sprite = data ? data->GetDisplayIcon() : nullptr;
            image->SetSprite(sprite);
            // Alpha follows the sprite: with no data or no icon the color is (1, 1, 1, 0), so the
            // image stays active but draws nothing instead of a white rectangle.
            image->color = Engine::Color{1, 1, 1, sprite ? 1.0f : 0.0f};
        }
        if (Engine::Transform* transform = Engine::GetTransform(container))
            transform->localScale = Engine::Vector3{1, 1, 1};
    }
    const DataManager* game = CardPorts::data();
    // Without game data or its texts the labels keep what they already hold, and the buttons below
    // are still set.
    if (const UILocalizationSettings* texts = game != nullptr ? game->uiLocalizationSettings() : nullptr) {
        DialogParts::SetLabel(_titleText, texts->Get(CharacterTexts::notEnoughCardsTitle).GetLocalized());
        DialogParts::SetLabel(_contentText,
                              texts->Get(CharacterTexts::notEnoughCardsDescription).GetLocalized());
        DialogParts::SetLabel(_noButtonText, texts->Get(UiTexts::fuckOff).GetLocalized());
        DialogParts::SetLabel(_goToEventButtonText, texts->Get(CharacterTexts::goToEvent).GetLocalized());
        DialogParts::SetLabel(_okayButtonText, texts->Get(DataTexts::okButton).GetLocalized());
    }
    // Read once so that the three nodes agree: true shows go-to-event and nope, false shows okay
    // alone.
    const bool playable = EventPlayable();
    if (Engine::Node* node = _goToEventButtonNode.Get())
        node->SetActive(playable);
    if (Engine::Node* node = _nopeButtonNode.Get())
        node->SetActive(playable);
    if (Engine::Node* node = _okayButtonNode.Get())
        node->SetActive(!playable);
}

void LegendaryCardUpgradeDialog::HandleGoToEventButtonPressed() {
    // Closing may end this dialog: what follows reads nothing of it.
    const bool playable = EventPlayable();
    // A copy, not a reference: the functions stay callable even if the installed hooks are
    // replaced while Close runs.
    const Hooks installed = hooks();
    ScreenManager* screens = ScreenServices::Current().screens;
    const DataManager* game = CardPorts::data();
    const UILocalizationSettings* texts = game != nullptr ? game->uiLocalizationSettings() : nullptr;
    Close();
    if (playable) {
        // The start hook may be absent even when the event is playable; the press then only closes
        // the dialog.
        if (installed.requestEventStartDialog)
            installed.requestEventStartDialog();
        return;
    }
    if (screens == nullptr || texts == nullptr)
        return;
    // Resolved to strings here and captured by value below, so the callback holds its own texts
    // and needs neither this dialog nor the settings record when it runs.
    const std::string title = texts->Get(CharacterTexts::eventExpiredHeader).GetLocalized();
    const std::string content = texts->Get(CharacterTexts::eventExpiredDescription).GetLocalized();
    const std::string ok = texts->Get(DataTexts::okButton).GetLocalized();
    screens->ShowDialogAsync(
        "BasicDialog", true, false,
        [title, content, ok](Engine::Component* dialog) {
            // The cast gives null for a null component or one of another type, and the texts are
            // then dropped.
            if (auto* basic = dynamic_cast<BasicDialog*>(dialog))
                basic->Initialize(title, content, ok, {}, {}, false, false, true);
        },
        -1);
}

void LegendaryCardUpgradeDialog::RegisterType() {
    // A static local is initialized once, so repeated calls register the type a single time.
    static const bool once = [] {
        using F = Engine::Fields;
        using D = LegendaryCardUpgradeDialog;
        F::Register<D, Engine::SerializableComponent>(
            "LegendaryCardUpgradeDialog",
            {F::Field("_goToEventButtonNode", &D::_goToEventButtonNode),
             F::Field("_okayButtonNode", &D::_okayButtonNode),
             F::Field("_nopeButtonNode", &D::_nopeButtonNode), F::Field("_titleText", &D::_titleText),
             F::Field("_contentText", &D::_contentText), F::Field("_noButtonText", &D::_noButtonText),
             F::Field("_goToEventButtonText", &D::_goToEventButtonText),
             F::Field("_okayButtonText", &D::_okayButtonText),
             F::Field("_characterContainer", &D::_characterContainer),
             F::Field("_goToEventButton", &D::_goToEventButton), F::Field("_okayButton", &D::_okayButton),
             F::Field("_nopeButton", &D::_nopeButton)});
        return true;
    }();
    (void)once;
}

}  // namespace Features::Screens::CharacterScreen
