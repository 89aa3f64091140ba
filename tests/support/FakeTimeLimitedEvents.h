#pragma once
// A stand-in for the event service as the event's screens and the map read
// it (the TimeLimitedEvents port): a phase a test sets and changes, the times
// to the start and the end, the teaser, and the rewards and list in force.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/TimeSpan.h"
#include "events/ports/TimeLimitedEvents.h"

namespace Testing {

class FakeTimeLimitedEvents final : public TimeLimitedEvents {
public:
    EventGameState currentState() const override { return state; }
    // The phase as it stands: the fake computes nothing.
    EventState EvaluateState() override { return EventState(EventStateInput{}); }
    Engine::Subscribable<EventGameState, EventGameState>& onChangeState() override { return changeState; }
    Engine::Subscribable<const EventManifest&>& onEventManifestChange() override { return manifestChange; }
    Engine::Subscribable<>& onEventLoadRequested() override { return loadRequested; }
    Engine::Subscribable<>& onEventUnloadRequested() override { return unloadRequested; }
    Engine::Subscribable<>& onRequestEventStartDialog() override { return startDialog; }
    const EventManifest* activeEventManifest() const override { return nullptr; }
    Engine::TimeSpan GetTimeToStart(bool) const override { return toStart; }
    Engine::TimeSpan GetTimeRemaining(bool) const override { return remaining; }
    std::string activeTeaserMessage() const override { return teaser; }
    bool hasRewardsToCollect() override { return false; }
    std::shared_ptr<EventRewards> rewards() const override { return eventRewards; }
    std::shared_ptr<IEventMilestoneList> milestoneList() const override { return list; }
    void ClearRuntimeMilestoneCache() override {}
    void DelayedEvalulateState() override {}
    bool WaitingForEvaluation() const override { return false; }
    void RequestEventStartDialog() override {}
    void UnloadEvent(std::function<void()>) override {}
    LeaderboardResults GetLeaderboardResults() const override { return {}; }
    void SetLeaderboardResults(LeaderboardResults) override {}

    void Change(EventGameState to) {
        const EventGameState from = state;
        changeState.Invoke(from, to);
        state = to;
    }

    EventGameState state = EventGameState::Idle;
    Engine::TimeSpan toStart = Engine::TimeSpan::Zero(), remaining = Engine::TimeSpan::Zero();
    std::string teaser;
    std::shared_ptr<EventRewards> eventRewards;
    std::shared_ptr<IEventMilestoneList> list;
    Engine::Event<EventGameState, EventGameState> changeState;
    Engine::Event<const EventManifest&> manifestChange;
    Engine::Event<> loadRequested, unloadRequested, startDialog;
};

}  // namespace Testing
