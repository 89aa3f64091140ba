#pragma once
// The one transition algorithm that every state machine of the game shares
// (plain, service, singleton, and the event service's base). A machine holds
// one current state of an enumeration, starting at the member whose value is 0
// without any notification, and announces each transition in a fixed order,
// through virtual calls that subclasses may override:
//
//   LeaveState(old)          currentState() is still old
//   ChangeState(old, new)    currentState() is still old
//   EnterState(new)          currentState() is new
//
// The base EnterState / LeaveState / ChangeState raise the matching event when
// it has subscribers; an override that does not call the base suppresses that
// event alone.
//
// Threading: transitions and notifications run on the main thread, inside
// SetState. Subscribing and unsubscribing are safe from any thread.

#include <functional>
#include <utility>

#include "engine/ConcurrentEvent.h"

namespace Moorfield::Utilities::StateMachines {

template <class TStates>
using StateHandler = std::function<void(TStates state)>;

template <class TStates>
using StateChangedHandler = std::function<void(TStates oldState, TStates newState)>;

namespace Detail {

// Bases... are what the concrete machine derives from (a service component, a
// singleton, the IStateMachine interface); where IStateMachine is among them the
// subscriptions and currentState() below implement it.
template <class TStates, class... Bases>
class StateMachineCore : public Bases... {
public:
    ~StateMachineCore() override = default;

    Engine::EventHandle SubscribeOnEnterState(StateHandler<TStates> handler) {
        return OnEnterState.Subscribe(std::move(handler)).Release();
    }
    void UnsubscribeOnEnterState(Engine::EventHandle handle) { OnEnterState.Unsubscribe(handle); }
    Engine::EventHandle SubscribeOnLeaveState(StateHandler<TStates> handler) {
        return OnLeaveState.Subscribe(std::move(handler)).Release();
    }
    void UnsubscribeOnLeaveState(Engine::EventHandle handle) { OnLeaveState.Unsubscribe(handle); }
    Engine::EventHandle SubscribeOnChangeState(StateChangedHandler<TStates> handler) {
        return OnChangeState.Subscribe(std::move(handler)).Release();
    }
    void UnsubscribeOnChangeState(Engine::EventHandle handle) { OnChangeState.Unsubscribe(handle); }

    TStates currentState() const { return _currentState; }

    // Moves to `state`. The same state again does nothing unless isInitialState,
    // which announces leave, change and enter for it all the same.
    void SetState(TStates state, bool isInitialState = false) {
        if (state == _currentState && !isInitialState)
            return;
        LeaveState(_currentState);
        ChangeState(_currentState, state);
        _currentState = state;
        EnterState(state);
    }

    virtual void EnterState(TStates state) {
        if (!OnEnterState.empty())
            OnEnterState.Invoke(state);
    }
    virtual void LeaveState(TStates state) {
        if (!OnLeaveState.empty())
            OnLeaveState.Invoke(state);
    }
    virtual void ChangeState(TStates oldState, TStates newState) {
        if (!OnChangeState.empty())
            OnChangeState.Invoke(oldState, newState);
    }

protected:
    StateMachineCore() = default;

    // The initial announcement of the default state.
    void AnnounceInitialState() { SetState(TStates{}, true); }

    Engine::ConcurrentEvent<TStates> OnEnterState;
    Engine::ConcurrentEvent<TStates> OnLeaveState;
    Engine::ConcurrentEvent<TStates, TStates> OnChangeState;
    TStates _currentState{};
};

}  // namespace Detail
}  // namespace Moorfield::Utilities::StateMachines
