#pragma once
// The unlock states of a repeater's slot on the map and the step between
// them. The slot advances at most one step per display run, so a repeater
// bought and started in one frame shows each state on its way; once owned
// there is no way back to the locked states.
//
// Threading: any (pure).

#include <cstdint>

// The slot takes these as its own (`MapRepeaterCharacterSlot::RepeaterState`);
// the name alone is taken by the saved timer record.
struct RepeaterSlotStates {
    enum class RepeaterState : int32_t {
        Locked = 1,          // not owned, not enough shards to unlock
        ReadyToUnlock = 2,   // not owned, enough shards held
        Unlocked = 3,        // owned, timer not started
        Collecting = 4,      // owned, cooldown running
        ReadyToCollect = 5,  // owned, cooldown over, reward waiting
    };

    // What one step reads of the player and the repeater.
    struct Inputs {
        int64_t shardsHeld = 0;
        int64_t shardsNeeded = 0;
        bool owned = false;
        bool started = false;
        bool readyToCollect = false;
    };

    // The state after one step from `state` (the same state when no rule applies).
    static RepeaterState Next(RepeaterState state, const Inputs& inputs);
};
