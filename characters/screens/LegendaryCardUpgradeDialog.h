#pragma once
// LegendaryCardUpgradeDialog (lookup key "LegendaryCardUpgradeDialog"): not
// enough cards of a character, with the way to the event when one can be
// played: "go to event" and "no thanks" while the event is playable, else a
// plain OK. Going to an event that has ended shows the "event expired" dialog.
//
// The event's state and its start dialog come from hooks the event
// subsystem installs; without them no event is playable.
//
// Threading: main thread.

#include <functional>
#include <memory>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class AbstractCharacterData;

namespace Features::Screens::CharacterScreen {

class LegendaryCardUpgradeDialog : public DialogBase {
public:
    static constexpr const char* kLookupKey = "LegendaryCardUpgradeDialog";

    struct Hooks {
        // The event can be played or is being played.
        std::function<bool()> eventPlayable;
        // Opens the event's start dialog.
        std::function<void()> requestEventStartDialog;
    };
    static Hooks& hooks();

    Engine::NodeReference _goToEventButtonNode;
    Engine::NodeReference _okayButtonNode;
    Engine::NodeReference _nopeButtonNode;
    Engine::ComponentReference<Engine::RichText> _titleText;
    Engine::ComponentReference<Engine::RichText> _contentText;
    Engine::ComponentReference<Engine::RichText> _noButtonText;
    Engine::ComponentReference<Engine::RichText> _goToEventButtonText;
    Engine::ComponentReference<Engine::RichText> _okayButtonText;
    Engine::NodeReference _characterContainer;
    Engine::ComponentReference<Engine::Button> _goToEventButton;
    Engine::ComponentReference<Engine::Button> _okayButton;
    Engine::ComponentReference<Engine::Button> _nopeButton;

    // The character's picture and the texts; the buttons by the event's state.
    void Setup(std::shared_ptr<AbstractCharacterData> data);
    void HandleGoToEventButtonPressed();

    static void RegisterType();

protected:
    void Awake() override;

private:
    static bool EventPlayable();

    Engine::Subscription _goToEventClick, _okayClick, _nopeClick;
};

}  // namespace Features::Screens::CharacterScreen
