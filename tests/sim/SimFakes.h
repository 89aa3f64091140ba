/*
 * Stands in for the three things the simulator works with: actions, the source that supplies them
 * and the world they act on. A fake action refreshes against its own switch and a shared wallet;
 * performing it spends from that wallet, logs its name and runs an optional hook. The source hands
 * out whatever the test has put in its fields and turns each raised event into a call on the
 * manager. Wallet and log are held by raw pointer, so they must outlive the actions.
 */
#pragma once
// Doubles for the simulator's tests: actions that a test's wallet decides,
// a season source over them with the model's change events as plain events,
// and a world that counts what the run asked of it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "sim/InputActionsManager.h"
#include "sim/Simulator.h"

namespace SimTesting {

using Moorfield::Simulator::ActionList;
using Moorfield::Simulator::ActionPtr;
using Moorfield::Simulator::BaseInputAction;

// The one currency the fake actions pay with.
struct Wallet {
    double cash = 0;
};

class FakeAction final : public BaseInputAction {
public:
    FakeAction(std::string name, uint32_t type, double cost, Wallet* wallet, std::vector<std::string>* done)
        : BaseInputAction(Category::Upgrade, type, ConditionBehavior::Dynamic),
          name(std::move(name)),
          wallet(wallet),
          done(done) {
        _costCash = cost;
    }
    // Without a wallet the cost is ignored and the switch alone decides. With one, cash equal to
    // the cost is enough: 1 against a cost of 1 passes.
    bool Refresh() override {
        ++refreshes;
        return SetAvailable(open && (wallet == nullptr || wallet->cash >= _costCash));
    }
    // Spends without looking at availability or balance, so cash can go below zero if the action
    // is performed while it cannot be paid.
    void Perform() override {
        if (wallet)
            wallet->cash -= _costCash;
        if (done)
            done->push_back(name);
        // Runs last, so a hook already sees the payment and the log entry.
        if (onPerform)
            onPerform();
    }
    std::string name;
    Wallet* wallet;
    std::vector<std::string>* done;
    bool open = true;
    int refreshes = 0;
    std::function<void()> onPerform;
};

inline std::shared_ptr<FakeAction> Make(std::string name, uint32_t type, double cost, Wallet* wallet,
                                        std::vector<std::string>* done) {
    return std::make_shared<FakeAction>(std::move(name), type, cost, wallet, done);
}

class FakeSource final : public Moorfield::Simulator::ActionSource {
public:
    // Reads the fields afresh on each call, so a test can change them and have the next build pick
    // up the new actions.
    Moorfield::Simulator::SeasonActions BuildActions() override {
        ++builds;
        Moorfield::Simulator::SeasonActions actions;
        actions.tracked = tracked;
        actions.claimGoal = claimGoal;
        actions.freeTrunk = freeTrunk;
        actions.videoAd = videoAd;
        return actions;
    }
    // The handlers hold the manager by reference, so no event may be raised through them once it
    // is gone.
    std::vector<Engine::Subscription> SubscribeModel(Moorfield::Simulator::InputActionsManager& m) override {
        std::vector<Engine::Subscription> subscriptions;
        subscriptions.push_back(cardsChanged.Subscribe([&m] { m.HandleCardsChanged(); }));
        subscriptions.push_back(zoltChanged.Subscribe([&m] { m.HandleZoltcoinsChanged(); }));
        subscriptions.push_back(liquorChanged.Subscribe([&m] { m.HandleLiquorChanged(); }));
        // The event carries no argument, so a fixed name stands for the character.
        subscriptions.push_back(characterChanged.Subscribe([&m] { m.HandleCharacterChanged("Baker"); }));
        subscriptions.push_back(newSeason.Subscribe([&m] { m.HandleNewSeasonStarted(); }));
        return subscriptions;
    }
    double secondsUntilFreeCrate() const override { return freeCrateSeconds; }

    ActionList tracked;
    ActionPtr claimGoal, freeTrunk, videoAd;
    double freeCrateSeconds = 0;
    int builds = 0;
    Engine::Event<> cardsChanged, zoltChanged, liquorChanged, characterChanged, newSeason;
};

class FakeWorld final : public Moorfield::Simulator::SimulatedWorld {
public:
    void BlockSaving() override { ++blocked; }
    void ResetPlayer() override { ++resets; }
    void CollectAll() override { ++collections; }
    void EnterIdle() override { ++idles; }
    void LeaveIdle(Engine::TimeSpan idle) override { idleSpans.push_back(idle); }
    void EndRun() override { ++ends; }
    void ResetGame() override { ++gameResets; }
    bool restartsForEachRun() const override { return restarts; }
    std::string StalledAt() const override { return stall; }

    bool restarts = false;
    std::string stall;
    int blocked = 0, resets = 0, collections = 0, idles = 0, ends = 0, gameResets = 0;
    std::vector<Engine::TimeSpan> idleSpans;
};

}  // namespace SimTesting
