#pragma once
// Moorfield::Services::Time::TimeService: the library's plain timed-trigger
// scheduler, stepped once per frame by a frame-stepped task of its own. In the
// game it serves as a per-frame copy of the device clock (now), which SafeNow
// reads when it must give UTC while the server clock is off; the game's own
// triggers live on the game clock (TimerService).
//
// Unlike the game clock, a repeating timer is re-armed from its old due time by
// its initial span, so periods follow each other without drift and a timer
// that missed several fires once per frame until it has caught up. The due
// timers of a pass are fixed before its first callback; one that an earlier
// callback of the pass cancels or moves does not fire in it. A callback that
// throws ends its pass (logged); the service goes on stepping.
//
// The instance is made on first use and never dropped; its frame task starts
// at once (so now is set when instance() returns) and is started again when the
// frame loop it ran on is gone.
//
// Threading: main thread only.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/tasks/TaskManager.h"
#include "engine/DateTime.h"

namespace Moorfield::Services::Time {

class Timer {
public:
    using Callback = std::function<void()>;

    Timer(Engine::DateTime initialTime, Engine::DateTime scheduledTime, Callback callback, bool repetitive);

    void ModifyRequest(Engine::DateTime initialTime, Engine::DateTime scheduledTime, Callback callback,
                       bool repetitive);
    void SetRepetitiveness(bool repetitive) { _isRepetitive = repetitive; }
    void Update(Engine::DateTime now);

    bool eventReady() const { return _eventReady; }
    Engine::DateTime scheduledTime() const { return _scheduledTime; }
    Engine::TimeSpan initialTimerDuration() const { return _initialTimeToEvent; }
    Engine::TimeSpan remainingTime() const { return _remainingTime; }
    float progressionPercent() const { return _progressionPercent; }
    const Callback& callback() const { return _callback; }
    bool isRepetitive() const { return _isRepetitive; }

private:
    bool _eventReady = false;
    Engine::DateTime _scheduledTime;
    Engine::TimeSpan _initialTimeToEvent;
    Engine::TimeSpan _remainingTime;
    float _progressionPercent = 0;
    Callback _callback;
    bool _isRepetitive = false;
};

class TimeService {
public:
    enum class TimeMode { RealTime = 0, SimulatedTime = 1 };
    using TimerPtr = std::shared_ptr<Timer>;

    static TimeService* instance();

    Engine::DateTime now() const { return _now; }
    Engine::DateTime simulationStartingTime() const;
    Engine::TimeSpan simulationTime() const;

    void Initialize(TimeMode mode = TimeMode::RealTime);
    void StartSimulation();
    void StopSimulation();

    TimerPtr CreateTrigger(Engine::DateTime startingTime, Engine::DateTime finishingTime,
                           Timer::Callback callback = {}, bool repetitive = false);
    void AmendTrigger(const TimerPtr& trigger, Engine::DateTime startingTime, Engine::DateTime finishingTime,
                      Timer::Callback callback, bool repetitive, bool proceedIfMissing = true);
    void CancelTrigger(const TimerPtr& trigger);

    void InsertEventRequest(const TimerPtr& trigger);
    bool DeleteEventRequest(const TimerPtr& trigger);
    void ProcessPendingRequests();
    // The earliest due time; the minimum date on an empty schedule.
    Engine::DateTime GetNextScheduledEventDateTime() const;

    // One frame's step (what the frame task runs).
    void Step();

private:
    TimeService() = default;
    void EnsureRunning();
    static Engine::Routine FrameRoutine(TimeService* service);

    std::map<int64_t, std::vector<TimerPtr>> _registeredEvents;
    Engine::DateTime _now;
    Engine::DateTime _simulationStartingTime;
    TimeMode _mode = TimeMode::RealTime;
    bool _isSimulationRunning = false;
    std::shared_ptr<Moorfield::Core::TaskManager::TaskState> _task;
};

}  // namespace Moorfield::Services::Time
