#pragma once
// EventTimerDisplay: the countdown to the running event's end, or to the
// next event's start, in the long form (26h 5m 9s, 5m 9s, 9s: the seconds
// rounded up) or the short one (26h, 5m, 9s). Once the time is up it shows the
// event's "complete" text, or for the start the season a player still has to
// reach (nothing when the player may already play). While under an hour is
// left it sets the "Pulse" parameter of the animator on its node. Without an
// event service it does not refresh.
//
// Threading: main thread only.

#include <cstdint>
#include <string>

#include "data/records/RecordFields.h"
#include "engine/Animator.h"
#include "ui/ports/TimerDisplay.h"

class EventTimerDisplay : public TimerDisplay {
public:
    enum class EventTimerType : int32_t { ToEventEnd = 0, ToEventStart = 1 };
    enum class LayoutType : int32_t { Long = 0, Short = 1 };

    EventTimerType _countdownType = EventTimerType::ToEventEnd;
    LayoutType _layoutType = LayoutType::Long;

    void UpdateTimerText() override;

    // The text of a remaining time in a layout.
    static std::string Format(Engine::TimeSpan remaining, LayoutType layout);
    // Whether the pulse is on for a remaining time: under an hour and above nothing.
    static bool PulseFor(Engine::TimeSpan remaining);

    static void RegisterType();

protected:
    void OnEnable() override;
    Engine::TimeSpan GetRemainingTime() override;
    std::string GetRemainingTimeFormatted(Engine::TimeSpan remaining) override;
    std::string GetCompletedMessage() override;

private:
    Engine::Ref<Engine::Animator> _animator;
};
MOORFIELD_ENUM_FIELD(EventTimerDisplay::EventTimerType);
MOORFIELD_ENUM_FIELD(EventTimerDisplay::LayoutType);
