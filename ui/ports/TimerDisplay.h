#pragma once
// A countdown text, as its subclasses fill it: the subclass gives the remaining
// time, the text for a running countdown and the message once it has run out.
// While enabled the display refreshes at its enable and then once a second of
// real time (a paused or slowed game still counts down on screen), each label
// on its own rhythm. A refresh with no time left shows the completed message
// and raises onTimerComplete, at every such refresh: a listener that wants a
// single call unsubscribes in its handler. A handler may destroy the display.
//
// Threading: main thread.

#include <string>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/TimeSpan.h"

class TimerDisplay : public Engine::SerializableComponent {
public:
    Engine::OwnedEvent<TimerDisplay> onTimerComplete;
    // Whether nobody listens to onTimerComplete.
    bool IsTimerCompleteNull() const { return onTimerComplete.empty(); }
    // Whether no time is left.
    bool isComplete() { return GetRemainingTime().TotalSeconds() <= 0; }

    // Refreshes the text from the subclass's remaining time.
    virtual void UpdateTimerText();

    // What the display shows (also written to its text component when it has one).
    std::string text;

protected:
    void OnEnable() override;
    void Update() override;

    virtual Engine::TimeSpan GetRemainingTime() = 0;
    virtual std::string GetRemainingTimeFormatted(Engine::TimeSpan remaining) = 0;
    virtual std::string GetCompletedMessage() = 0;

    // The label written to; taken from the node when not set.
    Engine::Ref<Engine::RichText> _text;
    // Real seconds since the last refresh.
    float _timer = 0;
    // The remaining seconds at the last refresh that had time left.
    double _previousTimeRemaining = 0;
};
