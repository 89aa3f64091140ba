#pragma once
// Moorfield::Utilities::StateMachines::StateMachineService<TStates>: a state
// machine that is a game service (a scene component). When the engine starts
// the component it announces the default state; see StateMachineCore.h.
//
// Threading: main thread only (subscriptions from any thread).

#include "core/ServiceBase.h"
#include "core/StateMachines/IStateMachine.h"
#include "core/StateMachines/StateMachineCore.h"

namespace Moorfield::Utilities::StateMachines {

template <class TStates>
class StateMachineService : public Detail::StateMachineCore<TStates, ServiceBase, IStateMachine<TStates>> {
public:
    ~StateMachineService() override = default;

    void Start() override { this->AnnounceInitialState(); }

protected:
    StateMachineService() = default;
};

}  // namespace Moorfield::Utilities::StateMachines
