#pragma once
// Simulator: one economy simulation, run after run, on the game clock in
// simulated time (every frame it jumps from trigger to trigger). A run resets
// the player, arms the mass collection (every business's waiting cash, every
// `manualCollectionDelaySeconds` game seconds) and the run's end, starts the
// action manager and takes the actions it announces, cheapest first. A
// player who takes fewer than `significantActionsPerMinute` actions a minute
// for `slowMinutesBeforeIdle` minutes goes idle for a random stretch between
// `minIdleTime` and `maxIdleTime`, and comes back to the cash earned away.
// A run ends at its duration, when an idle stretch would outlast it, or when
// the last season is done (CompletedGame). The next run starts from the next
// Update, outside the clock pass that ended the last one; after the last run
// the report is closed and `finished` is set.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TimerService.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/TimeSpan.h"
#include "sim/InputActionsManager.h"
#include "sim/ReportBuilder.h"

namespace Moorfield::Simulator {

struct SimulatorSettings {
    int32_t minBossReward = 1;
    int32_t maxBossReward = 4;
    float cashBuyWaitSeconds = 2;
    float manualCollectionDelaySeconds = 1;
    int32_t slowMinutesBeforeIdle = 5;
    int32_t significantActionsPerMinute = 5;
    // A trade that takes currency is taken only while its price is at most
    // this share of the player's balance of that currency (a player does not
    // trade away the cash the next purchase needs).
    double maxTradeShareOfBalance = 0.1;
    std::string _minIdleTime = "1:00";
    std::string _maxIdleTime = "4:00";

    // The idle bounds read; none when a text does not read.
    std::optional<Engine::TimeSpan> minIdleTime() const;
    std::optional<Engine::TimeSpan> maxIdleTime() const;
};

// What a run asks of the game model besides the actions.
class SimulatedWorld {
public:
    virtual ~SimulatedWorld() = default;
    // No save is written while simulating.
    virtual void BlockSaving() = 0;
    // A fresh player in the first season, its goals updated.
    virtual void ResetPlayer() = 0;
    // Collects the waiting cash of every business of the player.
    virtual void CollectAll() = 0;
    // The businesses go idle: automated ones drop their production timers,
    // none collects on its cycle's completion any more.
    virtual void EnterIdle() = 0;
    // Back from `idle`: the cash earned away, the automated cycles resumed at
    // their phase, every business collecting on its cycle's completion.
    virtual void LeaveIdle(Engine::TimeSpan idle) = 0;
    // The run ended: no business collects on its cycle's completion.
    virtual void EndRun() = 0;
    // Between runs, after the clock was cleared: the season and goals again.
    virtual void ResetGame() = 0;
    // Whether every run plays a game of its own: then, when a run ends and
    // more remain, the simulator hands over (`handedOver`) instead of
    // resetting in place, and the restarted game's simulator goes on from
    // the next run (its `firstRun`).
    virtual bool restartsForEachRun() const { return false; }
    // A run that ends without the game completed: the report's line naming
    // where the player stands and since when (empty: no line).
    virtual std::string StalledAt() const { return {}; }
};

// The phase an automated cycle resumes at after an idle stretch: minus the
// idle seconds past the last whole cycle (0 for a cycle that is not positive).
double IdleResumeOffset(double idleSeconds, double cycleSeconds);

class Simulator {
public:
    // `firstRun`: the runs already played by earlier simulators of the same
    // series (each run on a restarted game, see SimulatedWorld).
    Simulator(TimerService& clock, SimulatorSettings settings, Engine::TimeSpan duration, int32_t numRuns,
              SimulatedWorld& world, ActionSource& actions, ReportBuilder& report, int32_t firstRun = 0);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Starts a run; false (with the error logged) when the clock is not in
    // simulated time or the settings do not read.
    bool Initialize();
    // Ends the current run at once (the last season is done).
    void CompletedGame();
    // Once a frame: starts the next run when one ended.
    void Update();

    const SimulatorSettings& settings() const { return _settings; }
    Engine::TimeSpan duration() const { return _duration; }
    int32_t numRuns() const { return _numRuns; }
    int32_t currentRun() const { return _currentRun; }
    bool isIdle() const { return _isIdle; }
    bool isRunning() const { return _running; }
    bool finished() const { return _finished; }
    // A run ended and the next one is for the restarted game's simulator.
    bool handedOver() const { return _handedOver; }
    Engine::DateTime idleEndTime() const { return _idleEndTime; }
    // The share of the current run's game time already played (0 before it starts).
    double SimulationCompletionPercent() const;
    InputActionsManager& actions() { return *_manager; }
    // The triggers the run fired, over every run.
    uint64_t triggersFired() const { return _triggersFired; }

    // The handlers of the action manager's events, the clock's tick and the triggers.
    void HandleCashActionsAvailable();
    void HandleCardActionsAvailable();
    void HandleZoltcoinActionsAvailable();
    void HandleLiquorActionsAvailable();
    void HandleCharacterRequirementActionsAvailable();
    void HandleVideoAdAvailable();
    void HandleClaimGoalActionsAvailable();
    void HandleFreeCrateActionAvailable();
    void HandleCheckSlowMinutes();
    void HandleManualCollections();
    void HandleSimulationCompleted();
    void HandleReturnFromInactive();
    void IncrementSignificantActions();
    void GoInactive(int32_t seconds);

private:
    enum class Currency { Cash, Cards, Zolt, Liquor };
    void PerformAvailable(const ActionList& list, Currency sortedBy);
    void PerformSingle(const ActionPtr& action, bool significant);
    void SubscribeActionHandlers(bool withCharacters);
    void SubscribeTick();
    Engine::DateTime Now() const;
    void ResetGame();

    Engine::Ref<TimerService> _clock;
    SimulatorSettings _settings;
    Engine::TimeSpan _duration;
    int32_t _numRuns;
    SimulatedWorld& _world;
    ReportBuilder& _report;
    std::unique_ptr<InputActionsManager> _manager;

    int32_t _currentRun = 0;
    bool _running = false;
    bool _pendingReset = false;
    bool _finished = false;
    bool _handedOver = false;
    bool _gameCompleted = false;
    Engine::DateTime _runStart;
    bool _isIdle = false;
    Engine::DateTime _slowTimeStarted, _lastSlowMinute, _idleStartTime, _idleEndTime;
    int32_t _significantActions = 0;
    uint64_t _triggersFired = 0;
    TimerService::TimerEventRequestPtr _timerCompletionReq;
    TimerService::TimerEventRequestPtr _collectionEvent;
    TimerService::TimerEventRequestPtr _idleEvent;

    // The handlers as subscribed: the character-requirement one apart (it stays while idle).
    std::vector<Engine::Subscription> _actionSubscriptions;
    Engine::Subscription _characterSubscription;
    Engine::Subscription _tickSubscription;
};

}  // namespace Moorfield::Simulator
