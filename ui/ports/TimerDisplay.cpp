/*
 * Refreshes a countdown label: Update gathers unscaled time and calls UpdateTimerText, which asks
 * the subclass for the time and the matching text.
 */
#include "ui/ports/TimerDisplay.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Time.h"

void TimerDisplay::UpdateTimerText() {
    const Engine::TimeSpan remaining = GetRemainingTime();
    double seconds = remaining.TotalSeconds();
    if (!(seconds > 0))
        seconds = 0;  // NaN reads as no time left
    // UpdateTimerText is public and may run before OnEnable has looked up the label.
    if (!_text && node() != nullptr)
        _text = node()->GetComponent<Engine::RichText>();
    text = seconds > 0 ? GetRemainingTimeFormatted(remaining) : GetCompletedMessage();
    if (Engine::RichText* label = _text.Get())
        label->SetText(text);
    if (_previousTimeRemaining >= 0 && seconds == 0) {
        _previousTimeRemaining = 0;
        // Last: a listener may take the display down.
        onTimerComplete.Invoke();
    } else if (seconds > 0) {
        _previousTimeRemaining = seconds;
    }
}

void TimerDisplay::OnEnable() {
    SetUpdateEnabled(true);
    if (node() != nullptr)
        _text = node()->GetComponent<Engine::RichText>();
    UpdateTimerText();
}

void TimerDisplay::Update() {
    const double step = Engine::Time::unscaledDeltaTime();
    // A NaN step added to _timer would make the comparison below fail from then on.
    if (std::isfinite(step) && step > 0)
        _timer += float(step);
    if (_timer >= 1.0f) {
        // The excess is dropped: a 2.5 second frame gives one refresh, not two.
        _timer = 0;
        UpdateTimerText();
    }
}
