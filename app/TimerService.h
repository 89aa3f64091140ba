#pragma once
// TimerService: the game clock. One service component of the start-up scene
// that keeps the game's current time (the device's local time corrected by a
// server offset, or a simulated time) and a schedule of triggers, and fires
// every trigger that has fallen due once per frame. Everything in the game that
// waits for a point in time is one of its triggers; triggers may instead be
// measured against the server clock (UnixTimerService::UTCNow), in the same
// schedule, ordered by the ticks of their due times whatever their kinds.
//
// A pass re-arms a repeating trigger from the processing time (not from its
// old due time) before its callback runs, and takes a one-shot trigger out of
// the schedule before its callback runs. The due triggers of a pass are fixed
// before the first callback; one that an earlier callback of the pass takes
// out of the schedule is skipped. In simulated time a frame jumps from due
// time to due time, at most 50 passes per frame, and ForceUpdateNow leaves it
// alone.
//
// Remaining time and progress: a trigger reads as refreshed by every pass, but
// they are worked out when read, from the last pass's reference times, so a
// pass costs in proportion to the triggers that fall due and not to the size of
// the schedule. A trigger set up (created, amended or modified) since the last
// pass reads the values its data was set to; one taken out of the schedule
// keeps the values it last had.
//
// It hears the application's pause and resume through ApplicationPause (the
// boot connects that to the game controller).
//
// Threading: main thread only (frame step, callbacks, backend replies, pause).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ports/IResettable.h"
#include "core/ServiceBase.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Json.h"
#include "engine/TimeSpan.h"

class TimerService : public ServiceBase, public IResettable {
public:
    enum class TimerServiceMode { RealTime = 0, SimulatedTime = 1 };

    // The times a pass measured its triggers against.
    struct PassReference {
        uint64_t passes = 0;
        Engine::DateTime now;
        Engine::DateTime utcNow;
    };

    class TimerEventRequest;
    using TimerEventRequestPtr = std::shared_ptr<TimerEventRequest>;
    using Callback = std::function<void()>;
    using TimeChangeHandler = std::function<void(TimerEventRequest& trigger, Engine::TimeSpan adjustment)>;

    // One trigger, shared by the schedule and by whoever created it.
    class TimerEventRequest {
    public:
        TimerEventRequest(Engine::DateTime initialTime, Engine::DateTime scheduledTime, Callback cb,
                          bool repetitive, TimeChangeHandler onSystemTimeChangeDetected, bool useUTC = false,
                          bool canSwitchTimer = false, double timerInterval = -1.0);

        // New data; the interval becomes the new span, canSwitchToUTC stays.
        void ModifyRequest(Engine::DateTime initialTime, Engine::DateTime scheduledTime, Callback cb,
                           bool repetitive, TimeChangeHandler onSystemTimeChangeDetected,
                           bool useUTC = false);
        void SetRepetitiveness(bool repetitive) { _isRepetitive = repetitive; }
        // Refreshes remaining time, progress and readiness against a time.
        void Update(Engine::DateTime nowTime);

        bool isUsingUTC() const { return _isUsingUTC; }
        bool canSwitchToUTC() const { return _canSwitchToUTC; }
        double interval() const { return _interval; }
        bool eventReady() const;
        Engine::DateTime scheduledTime() const { return _scheduledTime; }
        Engine::DateTime initialTime() const { return _initialTime; }
        Engine::TimeSpan initialTimerDuration() const { return _initialTimeToEvent; }
        Engine::TimeSpan initialTimeToEvent() const { return _initialTimeToEvent; }
        Engine::TimeSpan remainingTime() const;
        float progressionPercent() const;
        const Callback& callback() const { return _callback; }
        bool isRepetitive() const { return _isRepetitive; }
        const TimeChangeHandler& onSystemTimeChangeDetected() const { return _onSystemTimeChangeDetected; }

        std::string id;

    private:
        friend class TimerService;
        struct Refresh {
            bool ready;
            Engine::TimeSpan remaining;
            float progress;
        };
        void SetInternalData(Engine::DateTime initialDateTime, Engine::DateTime scheduledDateTime,
                             Callback cb, bool repetitive, TimeChangeHandler onTimeChangeDetected,
                             bool useUtc, double timerInterval, bool canSwitchTimer);
        Refresh RefreshAt(Engine::DateTime nowTime) const;
        // The values as they read now.
        Refresh Current() const;
        // Keeps the current values (the trigger leaves the schedule).
        void Freeze();

        bool _isUsingUTC = false;
        bool _canSwitchToUTC = false;
        double _interval = -1.0;
        bool _eventReady = false;
        Engine::DateTime _scheduledTime;
        Engine::DateTime _initialTime;
        Engine::TimeSpan _initialTimeToEvent;
        Engine::TimeSpan _remainingTime;
        float _progressionPercent = 0;
        Callback _callback;
        bool _isRepetitive = false;
        TimeChangeHandler _onSystemTimeChangeDetected;

        // While scheduled: the clock's pass reference, and the pass count when
        // the stored values were last set; later passes refresh it.
        const PassReference* _pass = nullptr;
        uint64_t _valuesAtPass = 0;
        // The key it is filed under (its due time when it was inserted) and
        // its place in that key's list.
        int64_t _scheduleKey = 0;
        size_t _scheduleSlot = 0;
    };

    TimerService();
    ~TimerService() override;

    // The scene's clock; null where the scene has none.
    static TimerService* instance();

    // Set with the scene, before the component wakes.
    TimerServiceMode mode = TimerServiceMode::RealTime;

    Engine::DateTime now() const { return WithServerOffset(_now); }
    Engine::DateTime utcNow() const { return now().ToUniversalTime(); }
    Engine::TimeSpan serverOffset() const { return _serverOffset; }
    Engine::DateTime simulationStartingTime() const;
    Engine::TimeSpan simulationTime() const;
    bool isSimulationRunning() const { return _isSimulationRunning; }

    TimerEventRequestPtr CreateTrigger(Engine::DateTime startingTime, Engine::DateTime finishingTime,
                                       Callback callback, bool repetitive = false,
                                       TimeChangeHandler onSystemTimeChangeDetected = {}, bool useUTC = false,
                                       bool canSwitchTimerToUTC = false, double interval = -1.0);
    void AmendTrigger(const TimerEventRequestPtr& trigger, Engine::DateTime startingTime,
                      Engine::DateTime finishingTime, Callback callback, bool repetitive,
                      bool proceedIfMissing = true, bool useUtc = false);
    bool DeleteEventRequest(const TimerEventRequestPtr& trigger);
    // Takes the trigger out of the schedule; the caller's handle stays as it was.
    void CancelTrigger(const TimerEventRequestPtr& trigger);
    // Removes the triggers due exactly at initialTime whose id is requestId.
    void CancelTrigger(Engine::DateTime initialTime, const std::string& requestId);
    std::vector<TimerEventRequestPtr> GetAllTimerEventRequests() const;
    size_t ScheduledCount() const { return _scheduledCount; }

    // Real time: takes the device's time now, between frames. Simulated time: nothing.
    void ForceUpdateNow();
    // Whether the last pause lasted longer than the maximum pause.
    bool ExtendedPauseDuration() const;
    // The longest pause, in seconds, that the game resumes from; the boot
    // passes the design data's maxGamePauseTime once the data is loaded. Until
    // then no pause counts as too long. NaN is refused (logged; the maximum
    // stays as it was), a negative value counts as 0 and infinity as no limit.
    void SetMaxPauseSeconds(double seconds);
    std::optional<double> maxPauseSeconds() const { return _maxPauseSeconds; }
    void StartSimulation();
    void StopSimulation();

    Engine::OwnedEvent<TimerService> onTick;
    // The callbacks of triggers run since the service was made.
    uint64_t triggersFired() const { return _triggersFired; }

    void Initialize() override;
    void Reset() override;

    void InsertEventRequest(const TimerEventRequestPtr& trigger);
    void ProcessPendingRequests();
    Engine::DateTime GetNextScheduledEventDateTime() const;
    // The handler of the backend reply key "serverTime".
    void HandleTimeFromServer(const Engine::Json& data);
    void AdjustAllTimers(Engine::TimeSpan adjustment);
    void OnPause(bool paused);

    // The frame's step.
    void Tick();

protected:
    void Awake() override;
    void Update() override { Tick(); }
    void OnDestroy() override;

private:
    // The triggers due at one tick, in insertion order. A trigger leaving the
    // list leaves an empty slot, so the others keep their places and a pass
    // that fires the list from the front never shifts it; the slots are
    // compacted once they outnumber the triggers.
    struct Bucket {
        std::vector<TimerEventRequestPtr> slots;
        size_t head = 0;  // first occupied slot
        size_t live = 0;
        const TimerEventRequestPtr& front() const { return slots[head]; }
    };
    using Schedule = std::map<int64_t, Bucket>;

    void ClearSchedule();
    bool Remove(TimerEventRequest* trigger);
    // Takes the trigger out of the schedule without freezing its values and
    // hands back the schedule's reference (null if it was not scheduled).
    TimerEventRequestPtr Detach(TimerEventRequest* trigger);
    void Attach(TimerEventRequestPtr trigger);
    // False when the trigger is no longer scheduled (it stays out).
    bool ReArm(TimerEventRequest& trigger, const PassReference& pass);
    // A device time corrected by the server offset, kept within the date range.
    Engine::DateTime WithServerOffset(Engine::DateTime device) const;

    Schedule _registeredEvents;
    // Emptied lists kept with their memory for the next new due time: a
    // repeating trigger re-armed every pass allocates nothing.
    std::vector<Schedule::node_type> _spareBuckets;
    size_t _scheduledCount = 0;
    Engine::TimeSpan _serverOffset;
    Engine::DateTime _now;
    Engine::DateTime _simulationStartingTime;
    bool _isSimulationRunning = false;
    Engine::DateTime _lostFocusTime;
    std::optional<double> _maxPauseSeconds;
    std::vector<TimerEventRequestPtr> _eventsReady;
    std::vector<TimerEventRequestPtr> _modifiedTriggers;
    std::unique_ptr<PassReference> _pass;
    uint64_t _triggersFired = 0;
    Engine::Subscription _pauseSubscription;
    bool _registeredServerTimeHandler = false;
};
