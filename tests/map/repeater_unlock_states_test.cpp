/*
 * Runs the repeater slot's transition function through a table of single steps and compares the
 * returned state with the expected one. The rows are independent: a row names its own start state,
 * and nothing carries over from the row before. In the inputs the first number is weighed against
 * the second while the slot is not owned, and the three flags stand for owned, timer started and
 * cooldown over. A second test starts from numbers that are no state at all.
 */
#include <gtest/gtest.h>

#include "map/RepeaterUnlockStates.h"

namespace repeater_unlock_states_test {

namespace {

using State = RepeaterSlotStates::RepeaterState;
using Inputs = RepeaterSlotStates::Inputs;

struct Step {
    const char* what;
    State from;
    Inputs in;
    State to;
};

TEST(RepeaterUnlockStatesTest, EachStepFollowsTheShardsOwnershipAndTimer) {
    // One call moves at most one step: a slot that is owned and started goes from Locked to
    // Unlocked, and needs another call to reach Collecting.
    const Step steps[] = {
        {"locked, too few shards", State::Locked, {4, 5, false, false, false}, State::Locked},
        {"locked, enough shards", State::Locked, {5, 5, false, false, false}, State::ReadyToUnlock},
        {"locked, owned outright", State::Locked, {0, 5, true, false, false}, State::Unlocked},
        {"locked, owned and started: one step only",
         State::Locked,
         {0, 5, true, true, false},
         State::Unlocked},
        {"ready, shards spent elsewhere", State::ReadyToUnlock, {4, 5, false, false, false}, State::Locked},
        {"ready, still waiting", State::ReadyToUnlock, {6, 5, false, false, false}, State::ReadyToUnlock},
        {"ready, bought", State::ReadyToUnlock, {5, 5, true, false, false}, State::Unlocked},
        {"unlocked, timer not started", State::Unlocked, {0, 5, true, false, false}, State::Unlocked},
        {"unlocked, timer started", State::Unlocked, {0, 5, true, true, false}, State::Collecting},
        {"collecting, cooldown running", State::Collecting, {0, 5, true, true, false}, State::Collecting},
        {"collecting, cooldown over", State::Collecting, {0, 5, true, true, true}, State::ReadyToCollect},
        {"ready to collect, waiting", State::ReadyToCollect, {0, 5, true, true, true}, State::ReadyToCollect},
        {"ready to collect, collected and restarted",
         State::ReadyToCollect,
         {0, 5, true, true, false},
         State::Collecting},
        // Owned states never fall back to the locked ones, whatever the shards say.
        {"unlocked, shards gone", State::Unlocked, {0, 5, false, false, false}, State::Unlocked},
        {"collecting, ownership not yet reported",
         State::Collecting,
         {0, 5, false, false, false},
         State::Collecting},
    };
    for (const Step& step : steps)
        EXPECT_EQ(RepeaterSlotStates::Next(step.from, step.in), step.to) << step.what;
}

TEST(RepeaterUnlockStatesTest, AValueOutsideTheStatesStartsOverLocked) {
    EXPECT_EQ(RepeaterSlotStates::Next(static_cast<State>(0), Inputs{}), State::Locked);
    // An owned slot in Locked would move on to Unlocked, but from an unknown value the result is
    // Locked: the flags do not count until the next call.
    EXPECT_EQ(RepeaterSlotStates::Next(static_cast<State>(9), Inputs{0, 5, true, true, true}), State::Locked);
}

}  // namespace

}  // namespace repeater_unlock_states_test
