#pragma once
// GameSimulation: the economy simulator over the running game. Once the game
// has booted to its map it switches the game clock to simulated time, builds
// the simulated player over the live services (the season's businesses, the
// wallet, the goals, the store) and runs the simulator's runs one after the
// other, printing a progress line as game time passes. When the last run is
// done (or the simulator refused its entries) the program is asked to quit.
//
// Threading: main thread.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/TimeSpan.h"

namespace Game {

struct SimulationRequest {
    Engine::TimeSpan duration;
    int32_t runs = 1;
    // An existing, empty folder: the run folder is made inside it.
    std::string outputFolder;
};

struct SimulationOutcome {
    bool started = false;
    bool finished = false;
    std::string runFolder;
    std::string error;
    double gameDays = 0;
    uint64_t triggers = 0;
    uint64_t rows = 0;
    // Real time of the runs alone, from the first run's start to the last one's end.
    std::chrono::steady_clock::time_point startedAt, finishedAt;
};

class SimulationDriver final : public Engine::Component {
public:
    SimulationDriver();
    ~SimulationDriver() override;

    // Where the simulation's request comes from and its outcome goes; both outlive the driver.
    SimulationRequest request;
    SimulationOutcome* outcome = nullptr;

    void Update() override;

private:
    struct Parts;
    void Begin();
    void Progress();
    std::unique_ptr<Parts> _parts;
    bool _tried = false;
    double _lastPrinted = -1;
};

}  // namespace Game
