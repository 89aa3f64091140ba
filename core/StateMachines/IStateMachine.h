#pragma once
// Moorfield::Utilities::StateMachines::IStateMachine<TStates>: what a state
// machine offers its listeners: the three transition events and the current
// state. See core/StateMachines/StateMachineCore.h for the order of the notifications.
//
// Threading: subscribing and unsubscribing from any thread; currentState on the
// main thread.

#include "core/StateMachines/StateMachineCore.h"
#include "engine/Event.h"

namespace Moorfield::Utilities::StateMachines {

template <class TStates>
class IStateMachine {
public:
    virtual ~IStateMachine() = default;

    virtual Engine::EventHandle SubscribeOnEnterState(StateHandler<TStates> handler) = 0;
    virtual void UnsubscribeOnEnterState(Engine::EventHandle handle) = 0;
    virtual Engine::EventHandle SubscribeOnLeaveState(StateHandler<TStates> handler) = 0;
    virtual void UnsubscribeOnLeaveState(Engine::EventHandle handle) = 0;
    virtual Engine::EventHandle SubscribeOnChangeState(StateChangedHandler<TStates> handler) = 0;
    virtual void UnsubscribeOnChangeState(Engine::EventHandle handle) = 0;
    virtual TStates currentState() const = 0;
};

}  // namespace Moorfield::Utilities::StateMachines
