#pragma once
// BusinessFleet: the player's businesses as a simulated run handles them all
// at once: the mass collection, the idle stretch (automated businesses drop
// their production timers, nobody collects on a cycle's completion) and the
// return from it (the automated cycles resumed at the phase the idle stretch
// left them in, the others collected, and from then on every business
// collected as each cycle completes), and the end of a run.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <vector>

#include "engine/Event.h"

class Business;

namespace Moorfield::Simulator {

class SimulatedBusiness;

class BusinessFleet {
public:
    BusinessFleet(SimulatedBusiness& operations,
                  std::function<std::vector<std::shared_ptr<Business>>()> businesses,
                  std::function<bool(Business&)> runBySeason)
        : _operations(operations), _businesses(std::move(businesses)), _runBySeason(std::move(runBySeason)) {}

    void CollectAll();
    void EnterIdle();
    void LeaveIdle(double idleSeconds);
    void EndRun() { _collectOnCompletion.clear(); }
    bool collectsOnCompletion() const { return !_collectOnCompletion.empty(); }

private:
    std::vector<std::shared_ptr<Business>> Businesses() const;

    SimulatedBusiness& _operations;
    std::function<std::vector<std::shared_ptr<Business>>()> _businesses;
    std::function<bool(Business&)> _runBySeason;
    std::vector<Engine::Subscription> _collectOnCompletion;
};

}  // namespace Moorfield::Simulator
