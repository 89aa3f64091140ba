#pragma once
// EventButtonContainer: the map's event slot. It shows one event button
// blueprint by the event's phase and the content mode (ButtonFor), made anew
// at every phase entry and removed at every phase exit, and again on a new
// event window, an unload request, a content switch and a finished ascension.
// A press of its own button, or of the shown button (ignored while a dialog is
// loading; it plays the open-menu sound), raises onEventButtonPressed, which
// the event controller answers.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "data/records/UserDataContent.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/ui/Selectable.h"
#include "events/records/EventState.h"

class EventButton;
class EventUISettings;
namespace Engine {
class Blueprint;
}

class EventButtonContainer : public Engine::SerializableComponent {
public:
    // The button blueprints of the event UI settings the slot shows.
    enum class ButtonKind : int32_t {
        None = 0,
        ComingSoon,
        Enter,
        Leave,
        CollectPreviousRewards,
        WaitingForResults
    };

    // The button for a phase and content mode; None leaves the slot as it is.
    static ButtonKind ButtonFor(EventGameState state, UserDataContent mode);
    static std::shared_ptr<Engine::Blueprint> BlueprintOf(const EventUISettings& settings, ButtonKind kind);

    Engine::Event<> onEventButtonPressed;
    Engine::ComponentReference<Engine::Button> _button;

    // The shown button; null while the slot is empty.
    EventButton* eventButton() const { return _eventButton.Get(); }
    ButtonKind shownKind() const { return _eventButton ? _shownKind : ButtonKind::None; }

    // Shows the phase the event service is in now.
    void ShowCurrentState();

    static void RegisterType();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowState(EventGameState state);
    void ShowButton(ButtonKind kind);
    void ClearButton();
    void HandleInnerClick();
    void RaisePressed();

    Engine::Ref<EventButton> _eventButton;
    Engine::Ref<Engine::Node> _eventButtonNode;
    ButtonKind _shownKind = ButtonKind::None;
    Engine::Subscription _stateChange, _manifestChange, _unloadRequested, _contentChanged, _ascension,
        _ownClick;
};
