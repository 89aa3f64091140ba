#pragma once
// A countdown text, as its subclasses fill it: the subclass gives the remaining
// time, the text for a running countdown and the message once it has run out;
// the display shows one or the other and raises onTimerComplete when the
// countdown reaches its end. The widget (drawing, the refresh once a second
// while enabled) comes with the screens subsystem.
//
// Threading: main thread.

#include <string>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/TimeSpan.h"

class TimerDisplay : public Engine::SerializableComponent {
public:
    Engine::OwnedEvent<TimerDisplay> onTimerComplete;
    // Whether nobody listens to onTimerComplete.
    bool IsTimerCompleteNull() const { return onTimerComplete.empty(); }

    // Refreshes the text from the subclass's remaining time.
    virtual void UpdateTimerText() {
        const Engine::TimeSpan remaining = GetRemainingTime();
        if (remaining > Engine::TimeSpan::Zero()) {
            text = GetRemainingTimeText(remaining);
            _counting = true;
            return;
        }
        text = GetCompletedMessage();
        if (_counting) {
            _counting = false;
            onTimerComplete.Invoke();
        }
    }

    // What the display shows.
    std::string text;

protected:
    virtual Engine::TimeSpan GetRemainingTime() = 0;
    virtual std::string GetRemainingTimeText(Engine::TimeSpan remaining) = 0;
    virtual std::string GetCompletedMessage() = 0;

private:
    bool _counting = false;
};
