#pragma once
// StateMachineService<T>: the state-machine base of game services that run
// their own state (the time-limited event service). When the engine starts the
// component it announces the default state; see
// core/StateMachines/StateMachineCore.h for the order of the notifications.
// Subscriptions and currentState are plain members here; the transition hooks
// are virtual.
//
// Threading: main thread only (subscriptions from any thread).

#include "core/ServiceBase.h"
#include "core/StateMachines/StateMachineCore.h"

template <class T>
class StateMachineService
    : public Moorfield::Utilities::StateMachines::Detail::StateMachineCore<T, ServiceBase> {
public:
    ~StateMachineService() override = default;

    void Start() override { this->AnnounceInitialState(); }

protected:
    StateMachineService() = default;
};
