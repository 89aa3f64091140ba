#pragma once
// GameSimulation: the economy simulator over the running game. Once the game
// has booted to its map it switches the game clock to simulated time, builds
// the simulated player over the live services (the season's businesses, the
// wallet, the goals, the store, the trades) and plays a run, printing a
// progress line as game time passes. Every run plays a game of its own: when
// a run ends and more remain, the player's saves are taken away and the game
// is reset, so the next run boots a new player, as the first did. When the
// last run is done (or the simulator refused its entries) the program is
// asked to quit.
//
// Threading: main thread.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/TimeSpan.h"

namespace Moorfield::Simulator {
class ReportBuilder;
}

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
    // Where the driver is: waiting for the game to rest on its map, playing
    // a run, or restarting the game for the next run.
    enum class Phase { WaitingForGame, Running, Restarting };
    void Begin();
    void Progress();
    // The run ended and more remain: a new game, with a new player, for the next.
    void RestartForNextRun();
    std::unique_ptr<Parts> _parts;
    // The reports span every run (and every game).
    std::unique_ptr<Moorfield::Simulator::ReportBuilder> _report;
    Phase _phase = Phase::WaitingForGame;
    int32_t _runsDone = 0;
    uint64_t _triggers = 0;
    bool _sawBoot = false;
    double _lastPrinted = -1;
};

}  // namespace Game
