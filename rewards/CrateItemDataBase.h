#pragma once
// A crate item: one thing a crate can hold, made for a reward by the crate item
// generator. The kinds of item come with the crates subsystem.
//
// Threading: main thread.

#include "player/UserDataContent.h"
#include "rewards/CrateContentType.h"

class CrateItemDataBase {
public:
    virtual ~CrateItemDataBase() = default;

    // Whether the item can still be granted in that content mode (an owned
    // character, costume or repeater cannot).
    virtual bool CanReward(UserDataContent contentMode) const = 0;
    // Whether the item unlocks something: a character, costume or repeater.
    virtual bool IsUnlock() const = 0;
    // What the item holds.
    virtual CrateContentType GetCrateContentType() const = 0;
};
