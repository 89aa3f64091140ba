#pragma once
// SimulatedStore: the season's store for the simulated player. A trunk
// purchase pays the season's price for that crate in its currency and opens
// the crate in place; the free trunk opens every timer crate the season's
// store holds and restarts the free-crate timer.
//
// Threading: main thread.

#include <functional>
#include <memory>

class CrateData;
class SeasonData;
class Wallet;

namespace Moorfield::Simulator {

class SimulatedCrate;

struct StoreOperations {
    Wallet* wallet = nullptr;
    SimulatedCrate* crates = nullptr;
    std::function<std::shared_ptr<SeasonData>()> season;
    // Restarts the free-crate timer.
    std::function<void()> resetFreeTrunkTimer;
};

class SimulatedStore {
public:
    explicit SimulatedStore(StoreOperations operations) : _operations(std::move(operations)) {}

    // Nothing when the season does not sell the crate.
    void PurchaseTrunk(const std::shared_ptr<CrateData>& crate);
    // Whether the season's first entry for the crate can be paid now.
    bool CanAfford(const std::shared_ptr<CrateData>& crate) const;
    // The season's store holds a timer crate.
    bool HasTimerTrunk() const;
    // "free trunk: <name> timer" for each timer crate, then the timer restarted.
    void CollectFreeTrunk();

private:
    StoreOperations _operations;
};

}  // namespace Moorfield::Simulator
