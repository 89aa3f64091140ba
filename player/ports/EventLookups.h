#pragma once
// What the player-state service asks of the time-limited event, which sits
// above it: a re-evaluation of the event's phase after a world switch, the
// event's remaining time (idle earnings in an ended event stop at its end),
// whether the summary's event has rewards to collect, the scheduled event's
// id, the current milestone index, and the platform's local notifications and
// analytics user properties. The boot fills the table; an unfilled part
// answers "none" and does nothing.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/TimeSpan.h"

struct EventLookups {
    // EventService::DelayedEvalulateState.
    std::function<void()> delayedEvaluateState;
    // The active event's end minus the game clock's UTC now; none without an event service.
    std::function<std::optional<Engine::TimeSpan>()> timeRemaining;
    std::function<bool()> hasRewardsToCollect;
    // The scheduled event's id; none without a scheduled event.
    std::function<std::optional<std::string>()> scheduledEventId;
    // How many milestones of the running event's list its goal value has reached; none without a list.
    std::function<std::optional<int32_t>()> currentMilestoneIndex;
    // Schedules the local notification of that name after the seconds.
    std::function<void(const std::string& name, int64_t secondsAhead)> scheduleNotification;
    // Sets an analytics user property.
    std::function<void(const std::string& name, const std::string& value)> setUserProperty;

    static EventLookups& Installed();
};
