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

// The season's store trunk: available while its price can be paid. Filed by
// the price's currency (premium currency unless told otherwise).
class StorePurchaseTrunkAction final : public HookAction {
public:
    StorePurchaseTrunkAction(std::function<bool()> canAfford, std::function<void()> purchase,
                             uint32_t priceType = ZoltCoinCost)
        : HookAction(Category::StoreAction, priceType, std::move(canAfford), std::move(purchase),
                     ConditionBehavior::Dynamic) {}
};

// What the trade on offer asks of the player, as the game reads it now.
struct TradeOffer {
    bool offered = false;
    // The player holds what the trade takes.
    bool affordable = false;
    double cash = 0, cards = 0, liquor = 0, zoltCoins = 0;
};

// The trade a character offers on the map: available while one is offered
// and the player holds what it takes; its costs are what it takes, so it is
// filed in every currency's list and taken in the pass of whichever changes.
class TradeAction final : public BaseInputAction {
public:
    TradeAction(std::function<TradeOffer()> offer, std::function<void()> trade)
        : BaseInputAction(Category::Collection, CashCost | CardCost | LiquorCost | ZoltCoinCost,
                          ConditionBehavior::Dynamic),
          _offer(std::move(offer)),
          _trade(std::move(trade)) {}
    bool Refresh() override {
        const TradeOffer offer = _offer ? _offer() : TradeOffer();
        _costCash = offer.cash;
        _costCards = offer.cards;
        _costLiquor = offer.liquor;
        _costZolt = offer.zoltCoins;
        return SetAvailable(offer.offered && offer.affordable);
    }
    void Perform() override {
        if (_trade)
            _trade();
    }

private:
    std::function<TradeOffer()> _offer;
    std::function<void()> _trade;
};

}  // namespace Moorfield::Simulator
