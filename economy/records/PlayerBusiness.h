#pragma once
// What the player's records ask of an owned business (a business record of a
// progress record's "businesses" list) to compute the world's income, skip
// time and apply or withdraw its breakpoints' unlock actions. The economy's
// Business implements it; the player's records, which cannot include the
// economy's services, cast their list items to it.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Event.h"

class IPlayerBusiness {
public:
    virtual ~IPlayerBusiness() = default;

    virtual bool IsBuilt() = 0;
    virtual bool HasAutoCollect() = 0;
    // Whether its design data is bound (the game still has it).
    virtual bool HasBusinessData() = 0;
    virtual double CurrentCashPerSecond() = 0;
    virtual double PotentialCashPerSecond() = 0;
    // The customer level.
    virtual int32_t Customers() = 0;
    virtual void SkipHours(double hours) = 0;
    // Each unlocked breakpoint's unlock actions, in order, then the business's
    // activation; Undo calls each action's Undo, then deactivates it.
    virtual void PerformBreakpointUnlockActions() = 0;
    virtual void UndoBreakpointUnlockActions() = 0;
    // Back to a fresh business's progress (the full reset).
    virtual void ResetProgress() = 0;
    // Follows the six changes that move the world's cash per second (built,
    // automatic collection bought, upgraded, customers added, upgrade
    // multipliers updated, breakpoint reached).
    virtual std::vector<Engine::Subscription> FollowCashPerSecondInputs(std::function<void()> changed) = 0;
};
