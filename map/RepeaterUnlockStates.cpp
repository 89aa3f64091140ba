/*
 * Works out a repeater slot's next state from its present state and the inputs, keeping nothing
 * between calls.
 */
#include "map/RepeaterUnlockStates.h"

using RepeaterState = RepeaterSlotStates::RepeaterState;

// Moves one step per call: a locked slot whose repeater is owned, started and ready needs three
// calls to reach ReadyToCollect.
RepeaterState RepeaterSlotStates::Next(RepeaterState state, const Inputs& in) {
    const bool enoughShards = in.shardsHeld >= in.shardsNeeded;
    switch (state) {
        case RepeaterState::Locked:
            if (in.owned)
                return RepeaterState::Unlocked;
            if (enoughShards)
                return RepeaterState::ReadyToUnlock;
            return state;
        case RepeaterState::ReadyToUnlock:
            // Shards are tested before ownership here: an owned slot with 3 of 5 shards goes back
            // to Locked, and the next call unlocks it.
            if (!enoughShards)
                return RepeaterState::Locked;
            if (in.owned)
                return RepeaterState::Unlocked;
            return state;
        case RepeaterState::Unlocked:
            return in.started ? RepeaterState::Collecting : state;
        case RepeaterState::Collecting:
            return in.readyToCollect ? RepeaterState::ReadyToCollect : state;
        case RepeaterState::ReadyToCollect:
            return in.started && !in.readyToCollect ? RepeaterState::Collecting : state;
    }
    // A value from outside the enumeration: treat it as the start.
    return RepeaterState::Locked;
}
