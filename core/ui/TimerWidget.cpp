/*
 * Turns a span into a fixed end on the real-time clock and runs a routine that writes the
 * remaining time until that end. Setup, enabling and a clock switch stop the old routine before
 * they start another, so two never write to the text at once. Each tick works out the rest from
 * endRealtime_ again, so late ticks do not add up to an error.
 */
#include "core/ui/TimerWidget.h"

#include <cmath>
#include <cstdint>

#include "core/nodes/NullChecker.h"
#include "core/text/FormattingUtilities.h"
#include "engine/Time.h"
#include "engine/Wiring.h"

namespace Features::Widgets {

namespace {

// Whole seconds, rounded up, as a span; clamped to what a span holds.
Engine::TimeSpan CeilSeconds(double seconds) {
    const double whole = std::ceil(seconds);
    constexpr double kMaxSeconds = double(INT64_MAX / Engine::TimeSpan::TicksPerSecond);
    // Written as a negation so that NaN also ends up as zero instead of reaching the integer cast.
    if (!(whole > 0))
        return Engine::TimeSpan::Zero();
    // Tested before the cast, because converting a double beyond the int64 range is undefined.
    if (whole >= kMaxSeconds)
        return Engine::TimeSpan::FromTicks(int64_t(kMaxSeconds) * Engine::TimeSpan::TicksPerSecond);
    return Engine::TimeSpan::FromTicks(int64_t(whole) * Engine::TimeSpan::TicksPerSecond);
}

}  // namespace

TimerWidget::Hooks& TimerWidget::hooks() {
    return Engine::Wired<Hooks>("core");
}

void TimerWidget::Setup(Engine::TimeSpan timeSpan, std::function<void()> onExpired,
                        bool forceInitialization) {
    if (isInitialized_ && !forceInitialization)
        return;
    _onExpired = std::move(onExpired);
    endRealtime_ =
        Engine::Time::realtimeSinceStartup() + double(timeSpan.Ticks()) / Engine::TimeSpan::TicksPerSecond;
    const Hooks& h = hooks();
    // The callback captures this, so CleanUp, which also runs on destruction, lets go of the
    // subscription.
    if (h.isUsingUtc && !h.isUsingUtc() && h.subscribeClockSwitch)
        clockSwitch_ = h.subscribeClockSwitch([this](bool usingUtc) { OnTimeServiceChanged(usingUtc); });
    isInitialized_ = true;
    StopCountdown();
    StartCountdown();
}

void TimerWidget::CleanUp() {
    isInitialized_ = false;
    clockSwitch_ = Engine::Subscription();
    StopCountdown();
}

Engine::TimeSpan TimerWidget::timeLeft() const {
    return CeilSeconds(SecondsLeft());
}

double TimerWidget::SecondsLeft() const {
    return endRealtime_ - Engine::Time::realtimeSinceStartup();
}

void TimerWidget::OnTimeServiceChanged(bool usingUtc) {
    if (!usingUtc)
        return;
    const Hooks& h = hooks();
    const Engine::TimeSpan left =
        h.timeToDailyGoalsReset ? h.timeToDailyGoalsReset() : Engine::TimeSpan::Zero();
    endRealtime_ =
        Engine::Time::realtimeSinceStartup() + double(left.Ticks()) / Engine::TimeSpan::TicksPerSecond;
    clockSwitch_ = Engine::Subscription();
    // A running countdown goes on from the new end (its next tick is re-timed).
    if (isCounting()) {
        StopCountdown();
        StartCountdown();
    }
}

void TimerWidget::Start() {
    Utilities::Extensions::NullChecker::CheckForNull(this, _timerText);
}

// The end stayed fixed while the widget was disabled. If it has passed meanwhile, the new routine
// skips its loop and finishes straight away.
void TimerWidget::OnEnable() {
    if (!isInitialized_)
        return;
    StopCountdown();
    StartCountdown();
}

void TimerWidget::OnDisable() {
    StopCountdown();
}

void TimerWidget::OnDestroy() {
    CleanUp();
}

void TimerWidget::StartCountdown() {
    // Setup on an inactive widget only records the end; OnEnable starts the counting later.
    if (isActiveAndEnabled())
        _updateTimerRoutine = StartRoutine(UpdateTimer());
}

void TimerWidget::StopCountdown() {
    if (_updateTimerRoutine)
        StopRoutine(_updateTimerRoutine);
    _updateTimerRoutine = Engine::RoutineHandle();
}

Engine::Routine TimerWidget::UpdateTimer() {
    for (double left = SecondsLeft(); left > 0; left = SecondsLeft()) {
        // A span of exactly one day still takes the medium format; only longer ones show days and
        // hours.
        const Engine::TimeSpan shown = CeilSeconds(left);
        if (_timerText)
            _timerText->SetText(
                shown > Engine::TimeSpan::FromDays(1)
                    ? FormattingUtilities::GetShortFormattedFriendlyTimeWithDaysAndHours(shown)
                    : FormattingUtilities::GetMediumFormattedFriendlyTime(shown));
        // Until the shown value drops by a second.
        const double shownSeconds = double(shown.Ticks()) / Engine::TimeSpan::TicksPerSecond;
        // With 4.3 seconds left the text shows 5, and the wait is 4.3 - 4 = 0.3 seconds, after
        // which it shows 4.
        co_yield Engine::WaitForSecondsRealtime{left - (shownSeconds - 1)};
    }
    const Hooks& h = hooks();
    if (_timerText)
        _timerText->SetText(h.finishedText ? h.finishedText() : std::string());
    // Cleared before the callback, so isCounting() is false inside it and a new Setup from there
    // does not try to stop the routine it is called from.
    _updateTimerRoutine = Engine::RoutineHandle();
    // The callback may destroy this widget or set it up again: nothing of it is touched after.
    const std::function<void()> expired = _onExpired;
    if (expired)
        expired();
}

}  // namespace Features::Widgets
