#pragma once
// The buttons the map's event slot shows, one blueprint each: coming soon
// (with the countdown to the event's start), enter (rays while the player has
// not started this event yet, and the theme's small icon), leave (back to the
// town), event complete, collect the previous event's rewards and waiting for
// the leaderboard's results. Every one derives from EventButton, which wires
// the first button under it to the slot's click handler and then lets the
// kind fill its texts (OnInitialize). Texts come from the shared event texts
// and the UI texts of EventUiSources.
//
// Threading: main thread only.

#include <functional>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"

class EventButton : public Engine::SerializableComponent {
public:
    // Wires the first button under this node (this one included) to `onClick`,
    // fills the kind's parts and marks the button initialised.
    void Initialize(std::function<void()> onClick);
    // The first button component under this node; null without one.
    Engine::Button* GetEventButton() const;
    bool IsInitialized = false;

    static void RegisterTypes();

protected:
    virtual void OnInitialize() {}

    std::function<void()> _onClick;

private:
    Engine::Subscription _click;
};

class EventComingSoonButton : public EventButton {
public:
    Engine::ComponentReference<Engine::RichText> _eventText, _comingSoonText;
    Engine::NodeReference _countdownTimer, _countdownTimerDisabledSpacer;

    // Hides the countdown once the start has passed (while the event is still upcoming and the
    // player's season may play it), showing the spacer in its place.
    void UpdateCountdown();

protected:
    void OnInitialize() override;
};

class EventEnterButton : public EventButton {
public:
    Engine::NodeReference _spinningRays;
    Engine::ComponentReference<Engine::Image> _iconSMImage;

protected:
    void OnInitialize() override;
};

class EventLeaveButton : public EventButton {
public:
    Engine::ComponentReference<Engine::RichText> _backToParkText;

protected:
    void OnInitialize() override;
};

class EventCompleteButton : public EventButton {
public:
    Engine::ComponentReference<Engine::RichText> _eventCompleteText;

protected:
    void OnInitialize() override;
};

class PreviousEventCompleteButton : public EventButton {
public:
    Engine::ComponentReference<Engine::RichText> _eventCollectPreviousRewardsText;

protected:
    void OnInitialize() override;
};

class WaitingForResultsButton : public EventButton {
public:
    Engine::ComponentReference<Engine::RichText> _text;

protected:
    void OnInitialize() override;
};
