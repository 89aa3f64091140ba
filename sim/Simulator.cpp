/*
 * Drives a run through callbacks: the action manager's events, the clock's tick and three triggers
 * (mass collection, idle end, run end) all land in handlers here. `_running` gates them, so a
 * callback that arrives after the run has ended does nothing. Actions that count as significant
 * push back the two slow-time marks, and the tick handler sends the player idle once the marks are
 * old enough. Every way of ending a run meets in HandleSimulationCompleted, which tears the run
 * down and either asks for another or closes the report.
 */
#include "sim/Simulator.h"

#include <algorithm>
#include <cmath>

#include "core/text/FormattingUtilities.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "sim/SimulationSpan.h"

namespace Moorfield::Simulator {

namespace {

constexpr const char* kInvalidEntry = "Simulation duration entry is invalid. Use format: [d.]hh:mm[:ss] ";

// `currency` is a Simulator::Currency cast to int, so the cases must follow that enum's order:
// Cash 0, Cards 1, Zolt 2, Liquor 3.
double Cost(const BaseInputAction& action, int currency) {
    switch (currency) {
        case 0:
            return action.costCash();
        case 1:
            return action.costCards();
        case 2:
            return action.costZolt();
        default:
            return action.costLiquor();
    }
}

}  // namespace

std::optional<Engine::TimeSpan> SimulatorSettings::minIdleTime() const {
    return ParseSimulationSpan(_minIdleTime);
}

std::optional<Engine::TimeSpan> SimulatorSettings::maxIdleTime() const {
    return ParseSimulationSpan(_maxIdleTime);
}

double IdleResumeOffset(double idleSeconds, double cycleSeconds) {
    // Written as a negation so that a NaN cycle is turned away too.
    if (!(cycleSeconds > 0) || !std::isfinite(idleSeconds) || !std::isfinite(cycleSeconds))
        return 0;
    // In milliseconds, as whole numbers: 100 s over a 30 s cycle is -10 exactly.
    const double idle = std::round(idleSeconds * 1000), cycle = std::round(cycleSeconds * 1000);
    // A cycle under half a millisecond rounds to 0, and fmod by 0 would give NaN.
    if (!(cycle > 0))
        return 0;
    return -std::fmod(idle, cycle) / 1000;
}

Simulator::Simulator(TimerService& clock, SimulatorSettings settings, Engine::TimeSpan duration,
                     int32_t numRuns, SimulatedWorld& world, ActionSource& actions, ReportBuilder& report,
                     int32_t firstRun)
    : _clock(&clock),
      _settings(std::move(settings)),
      _duration(duration),
      _numRuns(numRuns),
      _world(world),
      _report(report),
      _currentRun(firstRun) {
    // The manager asks for the idle state through these callbacks, so it sees the current values.
    // They capture `this`, which holds because the simulator cannot be copied and owns the
    // manager.
    PlayerPace pace;
    pace.isIdle = [this] { return _isIdle; };
    pace.idleEndTime = [this] { return _idleEndTime; };
    pace.cashBuyWaitSeconds = _settings.cashBuyWaitSeconds;
    _manager = std::make_unique<InputActionsManager>(clock, actions, std::move(pace));
}

// Subscriptions and triggers hold callbacks that capture `this`, so they go first, and the manager
// whose events were subscribed to goes last. Triggers are left to delete only when a run is still
// under way, as a completed run has already dropped them.
Simulator::~Simulator() {
    _actionSubscriptions.clear();
    _characterSubscription.Reset();
    _tickSubscription.Reset();
    if (TimerService* clock = _clock.Get())
        for (const auto* trigger : {&_timerCompletionReq, &_collectionEvent, &_idleEvent})
            if (*trigger)
                clock->DeleteEventRequest(*trigger);
    _manager.reset();
}

Engine::DateTime Simulator::Now() const {
    const TimerService* clock = _clock.Get();
    return clock ? clock->now() : Engine::DateTime();
}

bool Simulator::Initialize() {
    TimerService* clock = _clock.Get();
    _world.BlockSaving();
    const std::optional<Engine::TimeSpan> minIdle = _settings.minIdleTime(),
                                          maxIdle = _settings.maxIdleTime();
    // Everything is checked before the player is reset, though saving is blocked by then even on
    // failure. Equal idle bounds are allowed and give a fixed stretch. HandleCheckSlowMinutes
    // relies on this check when it dereferences both bounds.
    if (clock == nullptr || clock->mode != TimerService::TimerServiceMode::SimulatedTime ||
        !(_duration > Engine::TimeSpan::Zero()) || !minIdle || !maxIdle || *minIdle > *maxIdle) {
        Engine::Log(Engine::LogType::Error, kInvalidEntry);
        return false;
    }
    _world.ResetPlayer();
    const Engine::DateTime now = clock->now();
    _runStart = now;
    _gameCompleted = false;
    _slowTimeStarted = _lastSlowMinute = now;
    _significantActions = 0;
    _isIdle = false;
    // Set before the handlers are subscribed and the manager starts, since the handlers ignore
    // anything announced while this is false.
    _running = true;
    // Armed for one firing; HandleManualCollections sets the next one each time.
    _collectionEvent = clock->CreateTrigger(now, now.AddSeconds(_settings.manualCollectionDelaySeconds),
                                            [this] { HandleManualCollections(); });
    _collectionEvent->id = "SIMULATOR MASS COLLECTION";
    SubscribeActionHandlers(true);
    SubscribeTick();
    _manager->Start();
    _timerCompletionReq =
        clock->CreateTrigger(now, now.Add(_duration), [this] { HandleSimulationCompleted(); });
    _timerCompletionReq->id = "SIMULATOR COMPLETE";
    _report.Initialize();
    _report.AddEntry("Simulation starting time: " + clock->simulationStartingTime().ToString());
    clock->StartSimulation();
    return true;
}

// Clearing first keeps a second call from subscribing a handler twice. A return from idle passes
// false, because the character subscription was kept through the idle stretch.
void Simulator::SubscribeActionHandlers(bool withCharacters) {
    InputActionsManager& m = *_manager;
    _actionSubscriptions.clear();
    _actionSubscriptions.push_back(
        m.onCashActionsAvailable.Subscribe([this] { HandleCashActionsAvailable(); }));
    _actionSubscriptions.push_back(
        m.onCardActionsAvailable.Subscribe([this] { HandleCardActionsAvailable(); }));
    _actionSubscriptions.push_back(
        m.onZoltcoinActionsAvailable.Subscribe([this] { HandleZoltcoinActionsAvailable(); }));
    _actionSubscriptions.push_back(
        m.onLiquorActionsAvailable.Subscribe([this] { HandleLiquorActionsAvailable(); }));
    if (withCharacters)
        _characterSubscription = m.onCharacterReqActionsAvailable.Subscribe(
            [this] { HandleCharacterRequirementActionsAvailable(); });
    _actionSubscriptions.push_back(m.onVideoAdAvailable.Subscribe([this] { HandleVideoAdAvailable(); }));
    _actionSubscriptions.push_back(
        m.onClaimGoalActionAvailable.Subscribe([this] { HandleClaimGoalActionsAvailable(); }));
    _actionSubscriptions.push_back(
        m.onFreeTrunkActionAvailable.Subscribe([this] { HandleFreeCrateActionAvailable(); }));
}

void Simulator::SubscribeTick() {
    if (TimerService* clock = _clock.Get())
        _tickSubscription = clock->onTick.Subscribe([this] { HandleCheckSlowMinutes(); });
}

void Simulator::PerformAvailable(const ActionList& list, Currency sortedBy) {
    if (!_running || list.empty())
        return;
    // A copy: performing changes the model, which recomputes the manager's lists.
    ActionList copy = list;
    const int currency = int(sortedBy);
    // The sort is stable, so actions of equal cost keep the manager's order. Costs are compared as
    // they stand now; a Refresh in the loop below may change them without reordering the pass.
    std::stable_sort(copy.begin(), copy.end(), [currency](const ActionPtr& a, const ActionPtr& b) {
        return Cost(*a, currency) < Cost(*b, currency);
    });
    for (const ActionPtr& action : copy) {
        // The run may end inside a Perform (the last season done).
        if (!_running)
            return;
        // An earlier action in this pass may have spent the currency or changed the business, so
        // availability is asked again right before performing.
        action->Refresh();
        if (action->available()) {
            action->Perform();
            IncrementSignificantActions();
        }
    }
}

void Simulator::PerformSingle(const ActionPtr& action, bool significant) {
    if (!_running || !action)
        return;
    // The parameter is only a reference, so a handle of its own keeps this call on the same action
    // even if the slot it came from changes during Perform.
    const ActionPtr held = action;
    held->Refresh();
    if (!held->available())
        return;
    held->Perform();
    if (significant)
        IncrementSignificantActions();
}

void Simulator::HandleCashActionsAvailable() {
    PerformAvailable(_manager->availableCashActions(), Currency::Cash);
}
void Simulator::HandleCardActionsAvailable() {
    PerformAvailable(_manager->availableCardActions(), Currency::Cards);
}
void Simulator::HandleZoltcoinActionsAvailable() {
    PerformAvailable(_manager->availableZoltcoinsActions(), Currency::Zolt);
}
void Simulator::HandleLiquorActionsAvailable() {
    PerformAvailable(_manager->availableLiquorActions(), Currency::Liquor);
}

// Takes the actions in the manager's order, not by cost. This handler can also run while the
// player is idle, as GoInactive leaves its subscription in place.
void Simulator::HandleCharacterRequirementActionsAvailable() {
    if (!_running)
        return;
    const ActionList copy = _manager->availableCharacterReqActions();
    for (const ActionPtr& action : copy) {
        if (!_running)
            return;
        action->Refresh();
        if (action->available()) {
            action->Perform();
            IncrementSignificantActions();
        }
    }
}

void Simulator::HandleVideoAdAvailable() {
    // Watching an ad does not count as significant, so ads alone never keep the player from going
    // idle.
    PerformSingle(_manager->videoAdAction(), false);
}
void Simulator::HandleClaimGoalActionsAvailable() {
    PerformSingle(_manager->claimGoalAction(), true);
}
void Simulator::HandleFreeCrateActionAvailable() {
    PerformSingle(_manager->freeTrunkAction(), true);
}

// With a threshold of 5, the fifth action moves both marks to now. The count is not cleared here
// but by HandleCheckSlowMinutes a minute after the last mark, so a sixth action within that minute
// moves the marks again.
void Simulator::IncrementSignificantActions() {
    ++_significantActions;
    if (_significantActions >= _settings.significantActionsPerMinute)
        _slowTimeStarted = _lastSlowMinute = Now();
}

void Simulator::HandleCheckSlowMinutes() {
    if (!_running || _isIdle)
        return;
    const Engine::DateTime now = Now();
    if ((now - _lastSlowMinute).TotalMinutes() >= 1) {
        _significantActions = 0;
        _lastSlowMinute = now;
    }
    // With the defaults, five minutes without the marks moving lead to an idle stretch drawn
    // between 3600 and 14400 seconds.
    if ((now - _slowTimeStarted).TotalMinutes() >= _settings.slowMinutesBeforeIdle) {
        const int32_t low = int32_t(_settings.minIdleTime()->TotalSeconds());
        const int32_t high = int32_t(_settings.maxIdleTime()->TotalSeconds());
        GoInactive(high > low ? Engine::Random::Range(low, high) : low);
    }
}

void Simulator::GoInactive(int32_t seconds) {
    TimerService* clock = _clock.Get();
    if (!clock || !_running)
        return;
    // Rounded down to whole seconds; without a completion trigger nothing counts as left.
    const double remaining =
        _timerCompletionReq ? std::floor(_timerCompletionReq->remainingTime().TotalSeconds()) : 0;
    // With 3000 seconds left and a stretch of 3600, the run ends now, at the current game time. A
    // stretch that fits exactly is still taken.
    if (remaining < seconds) {
        _report.AddEntry("SIMULATION ENDED DURING IDLE PERIOD");
        HandleSimulationCompleted();
        return;
    }
    const Engine::DateTime now = clock->now();
    _idleStartTime = now;
    _idleEndTime = now.AddSeconds(seconds);
    _idleEvent = clock->CreateTrigger(now, _idleEndTime, [this] { HandleReturnFromInactive(); });
    _idleEvent->id = "IDLE";
    _actionSubscriptions.clear();
    _tickSubscription.Reset();
    _world.EnterIdle();
    // Moves the pending mass collection to the end of the stretch, so none happens while the
    // player is away.
    if (_collectionEvent)
        clock->AmendTrigger(
            _collectionEvent, now, _idleEndTime, [this] { HandleManualCollections(); }, false, true);
    _isIdle = true;
    const Engine::TimeSpan idle = _idleEndTime - _idleStartTime;
    _report.AddEntry(
        Engine::Format("Idle For: {0:00}:{1:00}:{2:00}", idle.Hours(), idle.Minutes(), idle.Seconds()));
}

void Simulator::HandleReturnFromInactive() {
    if (!_running)
        return;
    _report.AddEntry("Idle Ended");
    // Cleared before any action is taken, because the manager reads it through the pace callbacks.
    _isIdle = false;
    _world.LeaveIdle(_idleEndTime - _idleStartTime);
    SubscribeActionHandlers(false);
    // Announcements made during the stretch had no subscriber, so each list is worked through once
    // by hand, after LeaveIdle has brought in the cash earned away.
    HandleCashActionsAvailable();
    HandleLiquorActionsAvailable();
    HandleCardActionsAvailable();
    HandleZoltcoinActionsAvailable();
    HandleVideoAdAvailable();
    HandleClaimGoalActionsAvailable();
    HandleFreeCrateActionAvailable();
    // One of the handlers above may have ended the run, and the tick must not be subscribed again
    // then.
    if (!_running)
        return;
    // Without new marks the stretch itself would count as slow time, and the next tick would send
    // the player idle again.
    _lastSlowMinute = _slowTimeStarted = Now();
    _significantActions = 0;
    SubscribeTick();
}

void Simulator::HandleManualCollections() {
    TimerService* clock = _clock.Get();
    if (!_running || !clock)
        return;
    _world.CollectAll();
    // Collecting may end the run, which drops the trigger; only a live run arms the next
    // collection.
    if (_collectionEvent && _running) {
        const Engine::DateTime now = clock->now();
        clock->AmendTrigger(
            _collectionEvent, now, now.AddSeconds(_settings.manualCollectionDelaySeconds),
            [this] { HandleManualCollections(); }, false, true);
    }
}

// Reads 0 again once a run has ended, since its trigger is dropped.
double Simulator::SimulationCompletionPercent() const {
    return _timerCompletionReq ? double(_timerCompletionReq->progressionPercent()) : 0.0;
}

// Reached from the completion trigger, from GoInactive and from CompletedGame; the `_running`
// check makes a second call for the same run do nothing.
void Simulator::HandleSimulationCompleted() {
    TimerService* clock = _clock.Get();
    if (!_running || !clock)
        return;
    if (!_gameCompleted) {
        const std::string stalled = _world.StalledAt();
        if (!stalled.empty())
            _report.AddEntry(stalled);
    }
    // Cleared before the teardown, so a handler called during it returns at once.
    _running = false;
    // Game times only, on the rows' own base (the game time since the run's
    // start): the same seed writes the same bytes (the real time is the
    // program's to print).
    _report.AddEntry("Simulation Completed - ended at game time: " +
                     FormattingUtilities::GetFormattedDigitalTime(clock->now() - _runStart));
    _world.EndRun();
    _actionSubscriptions.clear();
    _characterSubscription.Reset();
    _tickSubscription.Reset();
    _manager->Stop();
    clock->StopSimulation();
    ++_currentRun;
    for (auto* trigger : {&_collectionEvent, &_timerCompletionReq, &_idleEvent})
        if (*trigger) {
            clock->DeleteEventRequest(*trigger);
            trigger->reset();
        }
    _isIdle = false;
    _report.PublishFile();
    // With three runs, the count is 1 and then 2 after the first two, which ask for another; at 3
    // the report is closed.
    if (_currentRun < _numRuns) {
        if (_world.restartsForEachRun())
            _handedOver = true;
        else
            _pendingReset = true;
        return;
    }
    _report.EndReport();
    _finished = true;
}

void Simulator::CompletedGame() {
    // Set first, so that the completion leaves out the stalled line.
    _gameCompleted = true;
    HandleSimulationCompleted();
}

void Simulator::Update() {
    if (!_pendingReset)
        return;
    // Cleared before the reset, so a run that ends while it is being started can ask for the next
    // one.
    _pendingReset = false;
    ResetGame();
}

void Simulator::ResetGame() {
    TimerService* clock = _clock.Get();
    if (!clock)
        return;
    // Clears every trigger and starts the clock's simulation time again.
    clock->Initialize();
    _world.ResetGame();
    if (!Initialize())
        _finished = true;
}

}  // namespace Moorfield::Simulator
