#pragma once
// Moorfield::Utilities::StateMachines::StateMachine<TStates>: a plain state
// machine object. Its owner calls Start to announce the initial state and
// SetState to move; see StateMachineCore.h for the notifications.
//
// Threading: main thread only (subscriptions from any thread).

#include "core/StateMachines/IStateMachine.h"
#include "core/StateMachines/StateMachineCore.h"

namespace Moorfield::Utilities::StateMachines {

template <class TStates>
class StateMachine : public Detail::StateMachineCore<TStates, IStateMachine<TStates>> {
public:
    StateMachine() = default;
    ~StateMachine() override = default;

    // Announces the default state: leave it, change from it to itself, enter it.
    virtual void Start() { this->AnnounceInitialState(); }
};

}  // namespace Moorfield::Utilities::StateMachines
