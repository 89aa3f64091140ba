/*
 * Wires and fills the buttons that stand in the map's event slot. EventButton::Initialize stores
 * the slot's handler, subscribes it to the first button found under the node and then calls the
 * virtual OnInitialize, where each kind reads its texts and images from EventUiSources. A source
 * that is not installed leaves the matching part untouched in most kinds, so a button still
 * appears without its data.
 */
#include "events/ui/EventButtons.h"

#include "characters/CharacterTexts.h"
#include "core/Debug.h"
#include "data/records/EventThemeSettings.h"
#include "data/records/EventUISettings.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "events/ports/TimeLimitedEvents.h"
#include "events/ui/EventUiSources.h"
#include "events/ui/EventUiTexts.h"
#include "ui/DialogParts.h"

namespace {

// Null both when no text source is installed and when the source has none, so callers need a
// single check.
const EventCommonLocalizationSettings* ButtonTexts() {
    const auto& sources = EventUiSources::Installed();
    return sources.texts ? sources.texts() : nullptr;
}

}  // namespace

void EventButton::Initialize(std::function<void()> onClick) {
    _onClick = std::move(onClick);
    // Without a button underneath, no click is wired, yet the kind is still filled and marked
    // initialised below. The flag is set last, so it is still false while a first OnInitialize
    // runs.
    if (Engine::Button* button = GetEventButton())
        _click = button->onClick.Subscribe([this] {
            // Held: the handler may take this button down.
            const auto handler = _onClick;
            // An empty handler is allowed and ignored; calling it would throw.
            if (handler)
                handler();
        });
    OnInitialize();
    IsInitialized = true;
}

Engine::Button* EventButton::GetEventButton() const {
    return node() != nullptr ? node()->GetComponentInChildren<Engine::Button>() : nullptr;
}

void EventComingSoonButton::OnInitialize() {
    DialogParts::SetLabelIfGiven(_eventText, EventUiSources::Installed().UiText(CharacterTexts::eventString));
    DialogParts::SetLabelIfGiven(_comingSoonText,
                                 EventUiSources::Installed().UiText(EventUiTexts::comingSoonButtonTitle));
    UpdateCountdown();
}

void EventComingSoonButton::UpdateCountdown() {
    // Works in one direction only: it can hide the countdown but does not show it again. With 60
    // seconds to go nothing changes and both nodes keep the state they have. At -5 seconds, still
    // Upcoming, with season 3 and 2 required, the countdown goes and the spacer comes. Exactly 0
    // still counts as not started.
    Engine::Node* countdown = _countdownTimer.Get();
    const TimeLimitedEvents* events = EventUiSources::Installed().Events();
    if (countdown == nullptr || events == nullptr)
        return;
    const auto& sources = EventUiSources::Installed();
    const double toStart = events->GetTimeToStart().TotalSeconds();
    // A missing season source counts as 0. With neither installed the test is 0 < 0, so the season
    // does not hold anything back.
    const int32_t season = sources.seasonIndex ? sources.seasonIndex() : 0;
    const int32_t required = sources.minimumRequiredSeason ? sources.minimumRequiredSeason() : 0;
    // Past this guard a negative time means that the phase is still Upcoming, which is why the
    // next test looks at the time alone.
    if ((toStart < 0 && events->currentState() != EventGameState::Upcoming) || season < required)
        return;
    if (toStart < 0) {
        countdown->SetActive(false);
        if (Engine::Node* spacer = _countdownTimerDisabledSpacer.Get())
            spacer->SetActive(true);
    }
}

void EventEnterButton::OnInitialize() {
    const auto& sources = EventUiSources::Installed();
    // Set both ways, so rays left active in the blueprint are switched off for a player who has
    // started already, and also when no source can tell.
    if (Engine::Node* rays = _spinningRays.Get())
        rays->SetActive(sources.isFirstStart && sources.isFirstStart());
    const EventThemeSettings* theme = sources.theme ? sources.theme() : nullptr;
    // Without a theme or a small icon the image keeps the sprite it came with.
    if (Engine::Image* image = _iconSMImage.Get(); image != nullptr && theme != nullptr)
        if (auto icon = theme->iconSM())
            image->SetSprite(icon);
}

void EventLeaveButton::OnInitialize() {
    if (const auto* texts = ButtonTexts())
        DialogParts::SetLabelIfGiven(_backToParkText, texts->backToMainPark());
}

void EventCompleteButton::OnInitialize() {
    if (const auto* texts = ButtonTexts())
        DialogParts::SetLabelIfGiven(_eventCompleteText, texts->eventComplete());
}

void PreviousEventCompleteButton::OnInitialize() {
    // An unassigned label is logged here, while WaitingForResultsButton returns silently in the
    // same case.
    if (!_eventCollectPreviousRewardsText) {
        Moorfield::Core::Debug::LogError("The text for previous event button is not assigned");
        return;
    }
    DialogParts::SetLabelIfGiven(
        _eventCollectPreviousRewardsText,
        EventUiSources::Installed().UiText(EventUiTexts::collectPreviousRewardsButton));
}

void WaitingForResultsButton::OnInitialize() {
    if (!_text)
        return;
    const auto& sources = EventUiSources::Installed();
    // The title has a source of its own rather than a UI text key; without that source the label
    // keeps the text it has.
    if (sources.waitingForResultsTitle)
        DialogParts::SetLabel(_text, sources.waitingForResultsTitle());
}

void EventButton::RegisterTypes() {
    static const bool once = [] {
        using Engine::Fields;
        // The base's field is described once, and the kinds below name EventButton as their base
        // and list only their own fields.
        Fields::Register<EventButton, Engine::SerializableComponent>(
            "EventButton", {Fields::Field("IsInitialized", &EventButton::IsInitialized)});
        using C = EventComingSoonButton;
        Fields::Register<C, EventButton>(
            "EventComingSoonButton",
            {Fields::Field("_eventText", &C::_eventText),
             Fields::Field("_comingSoonText", &C::_comingSoonText),
             Fields::Field("_countdownTimer", &C::_countdownTimer),
             Fields::Field("_countdownTimerDisabledSpacer", &C::_countdownTimerDisabledSpacer)});
        Fields::Register<EventEnterButton, EventButton>(
            "EventEnterButton", {Fields::Field("_spinningRays", &EventEnterButton::_spinningRays),
                                 Fields::Field("_iconSMImage", &EventEnterButton::_iconSMImage)});
        Fields::Register<EventLeaveButton, EventButton>(
            "EventLeaveButton", {Fields::Field("_backToParkText", &EventLeaveButton::_backToParkText)});
        Fields::Register<EventCompleteButton, EventButton>(
            "EventCompleteButton",
            {Fields::Field("_eventCompleteText", &EventCompleteButton::_eventCompleteText)});
        Fields::Register<PreviousEventCompleteButton, EventButton>(
            "PreviousEventCompleteButton",
            {Fields::Field("_eventCollectPreviousRewardsText",
                           &PreviousEventCompleteButton::_eventCollectPreviousRewardsText)});
        Fields::Register<WaitingForResultsButton, EventButton>(
            "WaitingForResultsButton", {Fields::Field("_text", &WaitingForResultsButton::_text)});
        return true;
    }();
    (void)once;
}
