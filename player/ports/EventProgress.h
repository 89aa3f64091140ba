#pragma once
// The loaded player's event progress as the game data keeps it in step with
// the scheduled event: the saved event id and the next event's times.
//
// The player-state service implements it and installs its instance (one
// object for every port of the service).
//
// Threading: main thread.

#include <optional>
#include <string>

class EventProgress {
public:
    virtual ~EventProgress() = default;

    // The running service; null when none is installed.
    static EventProgress* instance();
    static void SetInstance(EventProgress* service);

    // The event progress record's event id ("contentName"); none while the
    // player has no event progress record.
    virtual std::optional<std::string> eventProgressContentName() const = 0;
    // Resets the event progress record to its defaults (businesses kept) and
    // gives it the event id; nothing while there is no record.
    virtual void ResetEventProgress(const std::string& contentName) = 0;
    // The saved flag that keeps debug event times.
    virtual bool forceDebugEventTimes() const = 0;
    // Sets the next event's start and end to the minimum date.
    virtual void ClearNextEventTimes() = 0;
};
