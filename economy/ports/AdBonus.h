#pragma once
// The ad bonus of the current world, as a business sees it: whether it runs
// now (a running bonus counts in the payout's cache key), and the economy
// modifier that raises payouts while it runs, which the idle cash switches on
// for the cycles of a time away that the bonus covered. The ads subsystem
// answers it from the game data's ad bonus and installs the instance; without
// one no bonus runs and idle cash is paid without it.
//
// Threading: main thread.

#include <memory>

class EconomyModifier;

class AdBonus {
public:
    virtual ~AdBonus() = default;

    // The installed bonus; null when none is installed.
    static AdBonus* instance();
    static void SetInstance(AdBonus* bonus);

    virtual bool IsBonusActive() const = 0;
    // Null when the world has no ad bonus or the bonus no modifier.
    virtual std::shared_ptr<EconomyModifier> bonusModifier() const = 0;
};
