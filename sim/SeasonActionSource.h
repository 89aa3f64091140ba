#pragma once
// SeasonActionSource: the current season's actions for the action manager,
// built from the game's services in the order the cheapest-first sort keeps
// for ties: the characters unlocked by this season (in data order), then per
// business of the player that the season runs its automation, customers,
// build, purchase and renovation, then the video ad, the season's paid store
// trunks (its first gold trunk, else its first trunk of each other paid
// kind), the trade on offer, the free trunk and the goal claim.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/InputActionsManager.h"
#include "sim/SingleActions.h"
#include "sim/business/BusinessActions.h"

class Business;
class IUpgradeable;
class SeasonService;
class Wallet;

namespace Moorfield::Simulator {

class ReportBuilder;
class SimulatedGoal;
class SimulatedStore;

struct SeasonActionServices {
    SeasonService* seasons = nullptr;
    Wallet* wallet = nullptr;
    ReportBuilder* report = nullptr;
    SimulatedGoal* goal = nullptr;
    SimulatedStore* store = nullptr;
    BusinessActionServices business;
    std::function<int32_t()> seasonIndex;
    // The player's businesses, in the player's order.
    std::function<std::vector<std::shared_ptr<Business>>()> playerBusinesses;
    struct Character {
        int32_t unlockSeason = 1;  // 1-based
        // The player's character, null while not owned.
        std::function<std::shared_ptr<IUpgradeable>()> owned;
    };
    // Every character of the design data, in its order.
    std::function<std::vector<Character>()> characters;
    std::function<bool()> hasClaimableGoal;
    std::function<bool()> adBonusInactive;
    std::function<void()> watchAd;
    std::function<double()> secondsUntilFreeCrate;
    // The trade on offer and its answer; none: no trade action.
    std::function<TradeOffer()> tradeOffer;
    std::function<void()> trade;
    // The model's change events, subscribed to the manager's handlers.
    std::function<std::vector<Engine::Subscription>(InputActionsManager&)> subscribe;
};

class SeasonActionSource final : public ActionSource {
public:
    explicit SeasonActionSource(SeasonActionServices services) : _services(std::move(services)) {}

    SeasonActions BuildActions() override;
    std::vector<Engine::Subscription> SubscribeModel(InputActionsManager& manager) override;
    double secondsUntilFreeCrate() const override;

private:
    SeasonActionServices _services;
};

}  // namespace Moorfield::Simulator
