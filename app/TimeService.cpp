/*
 * Steps a schedule of timers against a clock value that is set once per pass. Timers wait in a map
 * keyed by their due ticks, so the first list holds the earliest, and timers due together keep
 * their insertion order. In real time a step copies the device clock and fires what is due; in a
 * running simulation it jumps the clock from one due time to the next. Because the key comes from
 * the scheduled time, a registered timer must be taken out before ModifyRequest changes that time,
 * and inserted again afterwards.
 */
#include "app/TimeService.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Log.h"

namespace Moorfield::Services::Time {

namespace {
// A repeating timer puts itself back after each firing, so the schedule may never empty and the
// simulation loop needs a bound. A lone 10 s repeater fires 50 times in one frame, 490 s of
// simulated time from first to last.
constexpr int kMaxSimulatedPassesPerFrame = 50;

float Progress(Engine::TimeSpan initial, Engine::TimeSpan remaining) {
    const float total = float(initial.TotalSeconds());
    const float left = float(remaining.TotalSeconds());
    // A zero span would divide by zero. Otherwise, with 200 s in total and 50 s left, the result
    // is (50 - 200) / (0 - 200) = 0.75; the clamp gives 0 when now lies before the initial time.
    if (total == 0.0f)
        return 0.0f;
    return std::clamp((left - total) / (0.0f - total), 0.0f, 1.0f);
}
}  // namespace

Timer::Timer(Engine::DateTime initialTime, Engine::DateTime scheduledTime, Callback callback,
             bool repetitive) {
    ModifyRequest(initialTime, scheduledTime, std::move(callback), repetitive);
}

void Timer::ModifyRequest(Engine::DateTime initialTime, Engine::DateTime scheduledTime, Callback callback,
                          bool repetitive) {
    _scheduledTime = scheduledTime;
    // Also takes the timer out of a pass in progress: ProcessPendingRequests checks this flag
    // again just before firing.
    _eventReady = false;
    _initialTimeToEvent = scheduledTime - initialTime;
    _remainingTime = _initialTimeToEvent;
    _progressionPercent = 0;
    _callback = std::move(callback);
    _isRepetitive = repetitive;
}

void Timer::Update(Engine::DateTime now) {
    _remainingTime = _scheduledTime - now;
    // A timer due exactly now counts as due. Progress is set to 1 directly, since Progress would
    // return 0 for a timer with a zero span.
    if (_remainingTime.TotalSeconds() <= 0) {
        _eventReady = true;
        _remainingTime = Engine::TimeSpan::Zero();
        _progressionPercent = 1;
        return;
    }
    _eventReady = false;
    _progressionPercent = Progress(_initialTimeToEvent, _remainingTime);
}

TimeService* TimeService::instance() {
    static TimeService* service = new TimeService();
    service->EnsureRunning();
    return service;
}

void TimeService::EnsureRunning() {
    if (_task && _task->Running() && _task->DoesOwnerExist())
        return;
    _task = Moorfield::Core::TaskManager::CreateTask(FrameRoutine(this));
    _task->Start();
}

Engine::Routine TimeService::FrameRoutine(TimeService* service) {
    for (;;) {
        service->Step();
        co_yield nullptr;
    }
}

Engine::DateTime TimeService::simulationStartingTime() const {
    return _mode == TimeMode::SimulatedTime ? _simulationStartingTime : Engine::DateTime();
}

Engine::TimeSpan TimeService::simulationTime() const {
    // In real-time mode the start is the default date, so this is the whole span since that date,
    // not the time since Initialize.
    return _now - simulationStartingTime();
}

// Registered timers and the running flag are kept; only the mode and the two clock values are set.
void TimeService::Initialize(TimeMode mode) {
    _mode = mode;
    _now = Engine::DateTime::Now();
    _simulationStartingTime = _now;
}

void TimeService::StartSimulation() {
    if (_mode == TimeMode::SimulatedTime)
        _isSimulationRunning = true;
}

void TimeService::StopSimulation() {
    if (_mode == TimeMode::SimulatedTime)
        _isSimulationRunning = false;
}

TimeService::TimerPtr TimeService::CreateTrigger(Engine::DateTime startingTime,
                                                 Engine::DateTime finishingTime, Timer::Callback callback,
                                                 bool repetitive) {
    auto trigger = std::make_shared<Timer>(startingTime, finishingTime, std::move(callback), repetitive);
    InsertEventRequest(trigger);
    return trigger;
}

void TimeService::AmendTrigger(const TimerPtr& trigger, Engine::DateTime startingTime,
                               Engine::DateTime finishingTime, Timer::Callback callback, bool repetitive,
                               bool proceedIfMissing) {
    if (!trigger)
        return;
    // The deletion comes first because it finds the timer by its old due time. It returns false
    // for a one-shot that has already fired, which proceedIfMissing then arms again.
    if (DeleteEventRequest(trigger) || proceedIfMissing) {
        trigger->ModifyRequest(startingTime, finishingTime, std::move(callback), repetitive);
        InsertEventRequest(trigger);
    }
}

void TimeService::CancelTrigger(const TimerPtr& trigger) {
    if (trigger)
        DeleteEventRequest(trigger);
}

void TimeService::InsertEventRequest(const TimerPtr& trigger) {
    _registeredEvents[trigger->scheduledTime().Ticks()].push_back(trigger);
}

bool TimeService::DeleteEventRequest(const TimerPtr& trigger) {
    const auto it = _registeredEvents.find(trigger->scheduledTime().Ticks());
    if (it == _registeredEvents.end())
        return false;
    auto& list = it->second;
    const auto found = std::find(list.begin(), list.end(), trigger);
    if (found == list.end())
        return false;
    list.erase(found);
    // No empty list may stay in the map: GetNextScheduledEventDateTime calls front() on the first
    // one unchecked.
    if (list.empty())
        _registeredEvents.erase(it);
    return true;
}

void TimeService::ProcessPendingRequests() {
    // Callbacks may insert or delete timers, which would break a walk over the map, so the due
    // ones are collected first. The shared pointers also keep them alive until their turn.
    std::vector<TimerPtr> ready;
    for (auto& [ticks, list] : _registeredEvents)
        for (const TimerPtr& timer : list) {
            timer->Update(_now);
            if (timer->eventReady())
                ready.push_back(timer);
        }
    for (const TimerPtr& timer : ready) {
        // An earlier callback of this pass may have moved this timer (it is no
        // longer due) or cancelled it (its owner may be gone): either way it
        // does not fire now.
        if (!timer->eventReady() || !DeleteEventRequest(timer))
            continue;
        // Re-armed before the callback runs, so the callback can cancel or amend the next period.
        // A timer due at 100 with a span of 30, first seen at 170, is set to 130, then 160, then
        // 190, one firing per pass.
        if (timer->isRepetitive()) {
            timer->ModifyRequest(timer->scheduledTime(),
                                 timer->scheduledTime() + timer->initialTimerDuration(), timer->callback(),
                                 true);
            InsertEventRequest(timer);
        }
        // Called through a copy, because a callback that amends its own timer replaces the stored
        // function while it is running.
        if (const Timer::Callback callback = timer->callback())
            callback();
    }
}

Engine::DateTime TimeService::GetNextScheduledEventDateTime() const {
    if (_registeredEvents.empty())
        return Engine::DateTime();
    return _registeredEvents.begin()->second.front()->scheduledTime();
}

void TimeService::Step() {
    // A callback that throws ends its pass, not the service: now must go on
    // following the device clock, and later timers must still fire.
    try {
        if (_mode == TimeMode::RealTime) {
            _now = Engine::DateTime::Now();
            if (!_registeredEvents.empty())
                ProcessPendingRequests();
            return;
        }
        if (!_isSimulationRunning)
            return;
        for (int i = 0; i < kMaxSimulatedPassesPerFrame && !_registeredEvents.empty(); ++i) {
            _now = GetNextScheduledEventDateTime();
            ProcessPendingRequests();
        }
    } catch (const std::exception& e) {
        // Due timers the pass had not reached are still registered and get their turn in a later
        // one. The one that threw was already removed or re-armed, so that firing is not repeated.
        Engine::Log(Engine::LogType::Exception,
                    std::string("[TimeService] a timer callback failed: ") + e.what());
    }
}

}  // namespace Moorfield::Services::Time
