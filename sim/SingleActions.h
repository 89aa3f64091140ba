#pragma once
// The simulated player's single actions, over hooks the game installs: claim
// the goal, collect the free trunk, watch an ad, buy the season's store trunk.
//
// Threading: main thread.

#include <functional>

#include "sim/InputAction.h"

namespace Moorfield::Simulator {

// An action available as its predicate says, performed by its hook.
class HookAction : public BaseInputAction {
public:
    HookAction(Category category, uint32_t type, std::function<bool()> availableNow,
               std::function<void()> perform, ConditionBehavior behavior = ConditionBehavior::Fixed)
        : BaseInputAction(category, type, behavior),
          _availableNow(std::move(availableNow)),
          _perform(std::move(perform)) {}
    bool Refresh() override { return SetAvailable(_availableNow && _availableNow()); }
    void Perform() override {
        if (_perform)
            _perform();
    }

private:
    std::function<bool()> _availableNow;
    std::function<void()> _perform;
};

// Available while a goal can be claimed.
class ClaimGoalAction final : public HookAction {
public:
    ClaimGoalAction(std::function<bool()> hasClaimableGoal, std::function<void()> claim)
        : HookAction(Category::Collection, ExternalConstraint, std::move(hasClaimableGoal),
                     std::move(claim)) {}
};

// Available while the ad bonus is not active; constructed refreshed.
class VideoAdsAction final : public HookAction {
public:
    VideoAdsAction(std::function<bool()> bonusInactive, std::function<void()> watch)
        : HookAction(Category::VideoAds, ExternalConstraint, std::move(bonusInactive), std::move(watch)) {
        Refresh();
    }
};

// Available once the free trunk's timer has run out, when the season has a
// timer trunk; without one its availability stays as it was.
class CollectFreeTrunkAction final : public BaseInputAction {
public:
    CollectFreeTrunkAction(std::function<bool()> seasonHasTimerTrunk,
                           std::function<double()> secondsUntilFreeCrate, std::function<void()> collect)
        : BaseInputAction(Category::Collection, ExternalConstraint, ConditionBehavior::Fixed),
          _seasonHasTimerTrunk(std::move(seasonHasTimerTrunk)),
          _secondsUntilFreeCrate(std::move(secondsUntilFreeCrate)),
          _collect(std::move(collect)) {}
    bool Refresh() override {
        if (!_seasonHasTimerTrunk || !_seasonHasTimerTrunk())
            return false;
        return SetAvailable(_secondsUntilFreeCrate && _secondsUntilFreeCrate() <= 0);
    }
    void Perform() override {
        if (_collect)
            _collect();
    }

private:
    std::function<bool()> _seasonHasTimerTrunk;
    std::function<double()> _secondsUntilFreeCrate;
    std::function<void()> _collect;
};

// The season's store trunk: available while its price can be paid.
class StorePurchaseTrunkAction final : public HookAction {
public:
    StorePurchaseTrunkAction(std::function<bool()> canAfford, std::function<void()> purchase)
        : HookAction(Category::StoreAction, ZoltCoinCost, std::move(canAfford), std::move(purchase),
                     ConditionBehavior::Dynamic) {}
};

}  // namespace Moorfield::Simulator
