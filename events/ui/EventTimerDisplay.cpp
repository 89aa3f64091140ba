/*
 * Supplies the countdown with its time, wording and completed message, reading the event service
 * and the texts anew through EventUiSources::Installed() on every call. A refresh goes through
 * UpdateTimerText, which lets the base class update the text first and then sets the animator's
 * pulse.
 */
#include "events/ui/EventTimerDisplay.h"

#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/records/EventUISettings.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Node.h"
#include "events/ports/TimeLimitedEvents.h"
#include "events/ui/EventUiSources.h"
#include "events/ui/EventUiTexts.h"

void EventTimerDisplay::OnEnable() {
    // Looked up before the base's OnEnable, so a refresh made from there would already find the
    // animator. Without one, UpdateTimerText skips the pulse.
    _animator = node() != nullptr ? node()->GetComponent<Engine::Animator>() : nullptr;
    TimerDisplay::OnEnable();
}

Engine::TimeSpan EventTimerDisplay::GetRemainingTime() {
    const TimeLimitedEvents* events = EventUiSources::Installed().Events();
    // The lowest time span stands for "no countdown": it is below zero, so PulseFor answers false
    // for it.
    if (events == nullptr)
        return Engine::TimeSpan::MinValue();
    switch (_countdownType) {
        case EventTimerType::ToEventEnd:
            return events->GetTimeRemaining();
        case EventTimerType::ToEventStart:
            return events->GetTimeToStart();
        default:
            return Engine::TimeSpan::MinValue();
    }
}

std::string EventTimerDisplay::Format(Engine::TimeSpan remaining, LayoutType layout) {
    return layout == LayoutType::Short ? FormattingUtilities::GetShortFormattedFriendlyTime(remaining)
                                       : FormattingUtilities::GetFormattedFriendlyTimeWithSpaces(remaining);
}

bool EventTimerDisplay::PulseFor(Engine::TimeSpan remaining) {
    const double seconds = remaining.TotalSeconds();
    // Both bounds are exclusive: 3599 seconds pulses, while 3600 and 0 do not.
    return seconds > 0 && seconds < 60 * 60;
}

std::string EventTimerDisplay::GetRemainingTimeFormatted(Engine::TimeSpan remaining) {
    return Format(remaining, _layoutType);
}

std::string EventTimerDisplay::GetCompletedMessage() {
    const auto& sources = EventUiSources::Installed();
    if (_countdownType == EventTimerType::ToEventEnd) {
        const EventCommonLocalizationSettings* texts = sources.texts ? sources.texts() : nullptr;
        return texts != nullptr ? texts->complete().value_or("") : std::string();
    }
    if (_countdownType != EventTimerType::ToEventStart)
        return {};
    // An unset source counts as season 0. With both unset, 0 >= 0 holds and the message stays
    // empty.
    const int32_t season = sources.seasonIndex ? sources.seasonIndex() : 0;
    const int32_t required = sources.minimumRequiredSeason ? sources.minimumRequiredSeason() : 0;
    if (season >= required)
        return {};
    const UILocalizationSettings* ui = sources.uiTexts ? sources.uiTexts() : nullptr;
    const auto format =
        ui != nullptr ? ui->Get(EventUiTexts::comingSoonSeasonRequirementFormat) : std::nullopt;
    // The season the player reads is counted from 1.
    if (!format)
        return {};
    try {
        // A required index of 4 reads as season 5. Widening before the addition keeps the largest
        // int32_t from overflowing.
        return Engine::Format(*format, int64_t(required) + 1);
    } catch (const std::exception& error) {
        Moorfield::Core::Debug::LogError(
            std::string("EventTimerDisplay: the season requirement text does not format: ") + error.what());
        return {};
    }
}

void EventTimerDisplay::UpdateTimerText() {
    // Leaving before the base call keeps the last text and the last "Pulse" value in place.
    if (EventUiSources::Installed().Events() == nullptr)
        return;
    TimerDisplay::UpdateTimerText();
    // Set on each refresh, false included, so the pulse also ends when the time runs out.
    if (Engine::Animator* animator = _animator.Get())
        animator->SetBool("Pulse", PulseFor(GetRemainingTime()));
}

void EventTimerDisplay::RegisterType() {
    // The static's initializer runs once, so repeated calls register the type a single time.
    static const bool once = [] {
        using D = EventTimerDisplay;
        Engine::Fields::Register<D, Engine::SerializableComponent>(
            "EventTimerDisplay", {Engine::Fields::Field("_countdownType", &D::_countdownType),
                                  Engine::Fields::Field("_layoutType", &D::_layoutType)});
        return true;
    }();
    (void)once;
}
