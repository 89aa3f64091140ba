#pragma once
// Moorfield::Utilities::StateMachines::SingletonStateMachine<TStates, TSingleton>:
// a process-wide state machine. TSingleton is the deriving class; its instance
// is made when the class is first used, and Reset (the game reset) replaces the
// whole machine by a fresh one in the default state without notifications.
// Subscriptions to the old machine stay with the old object.
//
//   class ProductSettings : public SingletonStateMachine<ProductState, ProductSettings> { ... };
//
// Threading: main thread only (subscriptions from any thread).

#include "core/StateMachines/IStateMachine.h"
#include "core/StateMachines/Singleton.h"
#include "core/StateMachines/StateMachineCore.h"

namespace Moorfield::Utilities::StateMachines {

template <class TStates, class TSingleton>
class SingletonStateMachine
    : public Detail::StateMachineCore<TStates, Singleton<TSingleton>, IStateMachine<TStates>> {
public:
    using StateChangedHandler = StateMachines::StateChangedHandler<TStates>;

    ~SingletonStateMachine() override = default;

    // Announces the default state: leave it, change from it to itself, enter it.
    virtual void Start() { this->AnnounceInitialState(); }

protected:
    SingletonStateMachine() = default;
};

}  // namespace Moorfield::Utilities::StateMachines
