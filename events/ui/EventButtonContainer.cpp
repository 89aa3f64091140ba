/*
 * Keeps one button node in step with the event's phase. Start subscribes to the event service, to
 * content switches and to the finished ascension, and each of those signals ends in ShowState,
 * which picks a kind with ButtonFor and lets ShowButton replace the node. A phase change clears
 * the slot first, so a phase without a button leaves it empty; the other refreshes leave the shown
 * button alone in that case. Presses of the container's own button and of the made one meet in
 * RaisePressed.
 */
#include "events/ui/EventButtonContainer.h"

#include "data/records/EventUISettings.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "events/ports/TimeLimitedEvents.h"
#include "events/ui/EventButtons.h"
#include "events/ui/EventUiSources.h"

// The mode is tested before the phase, so inside the time-limited event the answer is Leave
// whatever the phase: CollectRewards gives Leave there, but CollectPreviousRewards in the
// permanent game.
EventButtonContainer::ButtonKind EventButtonContainer::ButtonFor(EventGameState state, UserDataContent mode) {
    if (mode == UserDataContent::TimeLimitedEvent)
        return ButtonKind::Leave;
    // The playing button: leave in any mode but the permanent game.
    const ButtonKind playing = mode == UserDataContent::Permanent ? ButtonKind::Enter : ButtonKind::Leave;
    switch (state) {
        case EventGameState::Upcoming:
            return ButtonKind::ComingSoon;
        case EventGameState::Playable:
        case EventGameState::Playing:
            return playing;
        case EventGameState::RewardsUnavailable:
        case EventGameState::CollectRewards:
        case EventGameState::CollectLeaderboardRewards:
            return ButtonKind::CollectPreviousRewards;
        case EventGameState::WaitingForLeaderboardRewards:
            return ButtonKind::WaitingForResults;
        default:
            return ButtonKind::None;
    }
}

std::shared_ptr<Engine::Blueprint> EventButtonContainer::BlueprintOf(const EventUISettings& settings,
                                                                     ButtonKind kind) {
    switch (kind) {
        case ButtonKind::ComingSoon:
            return settings.eventComingSoonButton();
        case ButtonKind::Enter:
            return settings.eventEnterButton();
        case ButtonKind::Leave:
            return settings.eventLeaveButton();
        case ButtonKind::CollectPreviousRewards:
            return settings.collectPreviousRewardsButton();
        case ButtonKind::WaitingForResults:
            return settings.waitingForEventResultsButton();
        default:
            return nullptr;
    }
}

void EventButtonContainer::Start() {
    // Without an event service these three subscriptions are skipped, and ShowCurrentState works
    // from Idle.
    if (TimeLimitedEvents* events = EventUiSources::Installed().Events()) {
        // A phase change is its exit (the button goes) and its entry (the next one comes).
        _stateChange = events->onChangeState().Subscribe([this](EventGameState, EventGameState to) {
            // Cleared here because ShowState does nothing when the new phase has no button; the
            // old phase's button would otherwise stay. The new phase is taken from the signal, not
            // read back from the service.
            ClearButton();
            ShowState(to);
        });
        _manifestChange = events->onEventManifestChange().Subscribe(
            [this](const TimeLimitedEvents::EventManifest&) { ShowCurrentState(); });
        _unloadRequested = events->onEventUnloadRequested().Subscribe([this] { ShowCurrentState(); });
    }
    // The sources are optional functions, and calling an empty std::function throws, so each is
    // tested before its call and its result is tested for null.
    const auto& sources = EventUiSources::Installed();
    if (auto* changed = sources.contentChanged ? sources.contentChanged() : nullptr)
        _contentChanged =
            changed->Subscribe([this](UserDataContent, UserDataContent) { ShowCurrentState(); });
    if (auto* ascension = sources.ascensionFinished ? sources.ascensionFinished() : nullptr)
        _ascension = ascension->Subscribe([this] { ShowCurrentState(); });
    if (Engine::Button* own = _button.Get())
        _ownClick = own->onClick.Subscribe([this] { RaisePressed(); });
    ShowCurrentState();
}

void EventButtonContainer::OnDestroy() {
    // The handlers capture this container, so their subscriptions must not outlast it.
    _stateChange.Reset();
    _manifestChange.Reset();
    _unloadRequested.Reset();
    _contentChanged.Reset();
    _ascension.Reset();
    _ownClick.Reset();
}

void EventButtonContainer::ShowCurrentState() {
    const TimeLimitedEvents* events = EventUiSources::Installed().Events();
    ShowState(events != nullptr ? events->currentState() : EventGameState::Idle);
}

void EventButtonContainer::ShowState(EventGameState state) {
    const ButtonKind kind = ButtonFor(state, EventUiSources::Installed().CurrentContent());
    if (kind != ButtonKind::None)
        ShowButton(kind);
}

void EventButtonContainer::ShowButton(ButtonKind kind) {
    const auto& sources = EventUiSources::Installed();
    const EventUISettings* settings = sources.uiSettings ? sources.uiSettings() : nullptr;
    // Missing settings, an unknown kind and an unset blueprint all come out as null here, and the
    // method returns before ClearButton, so the button already shown survives. Once past that
    // check the old one is gone: a failed Instantiate leaves the slot empty with kind None.
    const auto blueprint = settings != nullptr ? BlueprintOf(*settings, kind) : nullptr;
    if (blueprint == nullptr || node() == nullptr)
        return;
    ClearButton();
    Engine::Node* made = Engine::Documents::Instantiate(*blueprint, node());
    if (made == nullptr)
        return;
    _eventButtonNode = made;
    _shownKind = kind;
    EventButton* button = made->GetComponent<EventButton>();
    _eventButton = button;
    // A blueprint without an EventButton is still shown, and ClearButton can still remove it
    // through its node, but its clicks are not wired and shownKind() answers None.
    if (button != nullptr)
        button->Initialize([this] { HandleInnerClick(); });
}

void EventButtonContainer::ClearButton() {
    if (Engine::Node* shown = _eventButtonNode.Get())
        Engine::Node::Destroy(shown);
    _eventButtonNode = nullptr;
    _eventButton = nullptr;
    _shownKind = ButtonKind::None;
}

void EventButtonContainer::HandleInnerClick() {
    const auto& sources = EventUiSources::Installed();
    // A press during loading is dropped before the sound, so the player hears nothing and no event
    // is raised. The container's own button skips this check and the sound.
    if (sources.isLoadingDialog && sources.isLoadingDialog())
        return;
    if (sources.playOpenSound)
        sources.playOpenSound();
    RaisePressed();
}

void EventButtonContainer::RaisePressed() {
    onEventButtonPressed.Invoke();
}

void EventButtonContainer::RegisterType() {
    // The static initialiser runs on the first call only, so later calls register nothing.
    static const bool once = [] {
        Engine::Fields::Register<EventButtonContainer, Engine::SerializableComponent>(
            "EventButtonContainer", {Engine::Fields::Field("_button", &EventButtonContainer::_button)});
        return true;
    }();
    (void)once;
}
