#pragma once
// The time-limited event service as the rest of the game reads it: the
// event's phase for this player and its changes, the active event window, the
// teaser, the rewards and milestone list in force, and the requests other
// modules make of it (a re-evaluation, the start dialog, the leaderboard
// results the leaderboards hand back). The events subsystem's EventService
// implements it and fills the slot (running()) while it runs.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/TimeSpan.h"
#include "events/ports/EventLeaderboards.h"
#include "events/records/EventMilestoneLists.h"
#include "events/records/EventRewards.h"
#include "events/records/EventState.h"

class TimeLimitedEvents {
public:
    // The window the event's phases are computed from (UTC).
    struct EventManifest {
        Engine::DateTime utcStartTime;
        Engine::DateTime utcEndTime;
    };

    virtual ~TimeLimitedEvents() = default;

    // The running service; null when none runs.
    static TimeLimitedEvents* running();
    static void SetRunning(TimeLimitedEvents* service);

    virtual EventGameState currentState() const = 0;
    // Builds the phase's input now, sets the phase and returns it with its input.
    virtual EventState EvaluateState() = 0;
    // Raised on every change with (from, to); handlers still read the old currentState.
    virtual Engine::Subscribable<EventGameState, EventGameState>& onChangeState() = 0;
    // Raised with each new active window.
    virtual Engine::Subscribable<const EventManifest&>& onEventManifestChange() = 0;
    // Raised before the event content is loaded (nothing raises it yet) and unloaded.
    virtual Engine::Subscribable<>& onEventLoadRequested() = 0;
    virtual Engine::Subscribable<>& onEventUnloadRequested() = 0;
    virtual Engine::Subscribable<>& onRequestEventStartDialog() = 0;

    // The active window; none before one was built.
    virtual const EventManifest* activeEventManifest() const = 0;
    // Active start (end) minus now: the game clock's UTC now, or with
    // `shouldUseNewTimerService` the server-safe now. The minimum span without
    // an active window or when the clock cannot be read.
    virtual Engine::TimeSpan GetTimeToStart(bool shouldUseNewTimerService = false) const = 0;
    virtual Engine::TimeSpan GetTimeRemaining(bool shouldUseNewTimerService = false) const = 0;
    // The teaser's text; empty without a teaser.
    virtual std::string activeTeaserMessage() const = 0;
    // Whether the summary's event has rewards the player has not collected.
    virtual bool hasRewardsToCollect() = 0;

    // The rewards and list in force; null before a list was fetched or chosen.
    virtual std::shared_ptr<EventRewards> rewards() const = 0;
    virtual std::shared_ptr<IEventMilestoneList> milestoneList() const = 0;
    // Drops the list in force and its rewards (the leaderboard reward collector).
    virtual void ClearRuntimeMilestoneCache() = 0;

    // Re-evaluates the phase two frames later; a request while one is pending is
    // the same request.
    virtual void DelayedEvalulateState() = 0;
    virtual bool WaitingForEvaluation() const = 0;
    // Raises onRequestEventStartDialog.
    virtual void RequestEventStartDialog() = 0;
    // Raises onEventUnloadRequested, then opens the event's loading dialog
    // (EventServiceHooks::openLoadingDialog), which calls `onDone` when it has left the event.
    virtual void UnloadEvent(std::function<void()> onDone) = 0;

    // The final results of the ended event's leaderboard, as last stored.
    virtual LeaderboardResults GetLeaderboardResults() const = 0;
    virtual void SetLeaderboardResults(LeaderboardResults results) = 0;
};
