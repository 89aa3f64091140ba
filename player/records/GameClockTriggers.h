#pragma once
// What the player's records need of the game clock: its time now and one-shot
// triggers in its local time. The records hold no service; whoever activates
// one hands it the clock (player/TimerServiceTriggers adapts the game clock,
// tests may use it or a double).
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "engine/DateTime.h"
#include "engine/TimeSpan.h"

class GameClockTriggers {
public:
    // A scheduled (or cancelled) trigger, shared by the clock and its creator.
    class Trigger {
    public:
        virtual ~Trigger() = default;
        virtual std::string id() const = 0;
        virtual Engine::DateTime initialTime() const = 0;
        virtual Engine::DateTime scheduledTime() const = 0;
        // The span it was created (or last amended) with: finish - start.
        virtual Engine::TimeSpan initialTimeToEvent() const = 0;
        virtual Engine::TimeSpan remainingTime() const = 0;
    };
    using TriggerPtr = std::shared_ptr<Trigger>;
    using Callback = std::function<void()>;

    virtual ~GameClockTriggers() = default;
    // The game clock's local time now.
    virtual Engine::DateTime now() const = 0;
    // A trigger from start to finish in local time, not repeating, named id.
    virtual TriggerPtr CreateTrigger(Engine::DateTime start, Engine::DateTime finish, Callback callback,
                                     const std::string& id) = 0;
    // New start, finish and callback, not repeating; scheduled again even when
    // it was cancelled or has fired.
    virtual void AmendTrigger(const TriggerPtr& trigger, Engine::DateTime start, Engine::DateTime finish,
                              Callback callback) = 0;
    // Out of the schedule; the handle stays valid.
    virtual void CancelTrigger(const TriggerPtr& trigger) = 0;
};
