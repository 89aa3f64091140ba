/*
 * Drives every trigger through one schedule keyed by due-time ticks. CreateTrigger and
 * AmendTrigger file triggers there, Tick moves the current time and runs a pass, and the pass
 * collects what is due before it calls anything back. Triggers and clock share a PassReference:
 * raising its pass count makes scheduled triggers work out their values from the new times when
 * read. Attach and Detach are where single triggers enter and leave the lists, so the slot, key
 * and count bookkeeping rests on them. Server replies change an offset added to device time, and
 * handlers then decide what that means for their own triggers.
 */
#include "app/TimerService.h"

#include <algorithm>
#include <cmath>

#include "app/ApplicationPause.h"
#include "app/ResetQueue.h"
#include "app/UnixTimerService.h"
#include "app/ports/BackendServiceCallManager.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Wiring.h"

namespace {

// Bounds the simulated loop in Tick: a repeating trigger is re-armed in each pass, so the schedule
// need never run empty and the frame would not end.
constexpr int kMaxSimulatedPassesPerFrame = 50;
// Awake registers and OnDestroy removes the handler under this same key, so both must keep using
// it.
constexpr const char* kServerTimeKey = "serverTime";
// Emptied due-time lists kept for reuse; enough for the handful of due times
// a pass empties and fills.
constexpr size_t kMaxSpareBuckets = 64;
// A list is compacted once its empty slots outnumber its triggers and this.
constexpr size_t kMinSlotsToCompact = 32;

// Every clock component alive, in wake order: where instance() finds the scene's clock.
std::vector<TimerService*>& LiveClocks() {
    return Engine::Wired<std::vector<TimerService*>, struct LiveClocksTable>("app");
}

// Caches the clock instance() last settled on; once it yields null, the next instance() call
// searches LiveClocks() again.
Engine::Ref<TimerService>& Current() {
    return Engine::Wired<Engine::Ref<TimerService>, struct CurrentTable>("app");
}

}  // namespace

// ---- TimerEventRequest ------------------------------------------------------

TimerService::TimerEventRequest::TimerEventRequest(Engine::DateTime initialTime,
                                                   Engine::DateTime scheduledTime, Callback cb,
                                                   bool repetitive,
                                                   TimeChangeHandler onSystemTimeChangeDetected, bool useUTC,
                                                   bool canSwitchTimer, double timerInterval) {
    // SetInternalData takes the interval before the switch flag, the reverse of this constructor's
    // order. A bool and a double convert silently, so a swap would still compile.
    SetInternalData(initialTime, scheduledTime, std::move(cb), repetitive,
                    std::move(onSystemTimeChangeDetected), useUTC, timerInterval, canSwitchTimer);
}

// Resets the data but not the filing: _scheduleKey and _scheduleSlot stay as they were, so a
// trigger changed while scheduled can still be found under its old key.
void TimerService::TimerEventRequest::SetInternalData(Engine::DateTime initialDateTime,
                                                      Engine::DateTime scheduledDateTime, Callback cb,
                                                      bool repetitive, TimeChangeHandler onTimeChangeDetected,
                                                      bool useUtc, double timerInterval,
                                                      bool canSwitchTimer) {
    _scheduledTime = scheduledDateTime;
    _initialTime = initialDateTime;
    _eventReady = false;
    _initialTimeToEvent = scheduledDateTime - initialDateTime;
    _remainingTime = _initialTimeToEvent;
    _progressionPercent = 0;
    _callback = std::move(cb);
    _onSystemTimeChangeDetected = std::move(onTimeChangeDetected);
    _isRepetitive = repetitive;
    _isUsingUTC = useUtc;
    // A negative interval means "use the span": 10:00:00 to 10:00:30 with -1 gives 30 seconds.
    // Zero is kept as zero.
    _interval = timerInterval < 0 ? _initialTimeToEvent.TotalSeconds() : timerInterval;
    _canSwitchToUTC = canSwitchTimer;
    // Marks the values as newer than the last pass; otherwise Current() would recompute them from
    // times taken before this data was set.
    if (_pass)
        _valuesAtPass = _pass->passes;
}

void TimerService::TimerEventRequest::ModifyRequest(Engine::DateTime initialTime,
                                                    Engine::DateTime scheduledTime, Callback cb,
                                                    bool repetitive,
                                                    TimeChangeHandler onSystemTimeChangeDetected,
                                                    bool useUTC) {
    // The -1.0 makes the interval follow the new span instead of keeping the former one.
    SetInternalData(initialTime, scheduledTime, std::move(cb), repetitive,
                    std::move(onSystemTimeChangeDetected), useUTC, -1.0, _canSwitchToUTC);
}

// Works out the values for a given time without storing them, so that Current(), a const read, and
// Update() share one rule.
TimerService::TimerEventRequest::Refresh TimerService::TimerEventRequest::RefreshAt(
    Engine::DateTime nowTime) const {
    const Engine::TimeSpan remaining = _scheduledTime - nowTime;
    // Due exactly now already counts as ready, which matches the <= test in
    // ProcessPendingRequests.
    if (remaining.TotalSeconds() <= 0)
        return Refresh{true, Engine::TimeSpan::Zero(), 1.0f};
    const float total = float(_initialTimeToEvent.TotalSeconds());
    const float left = float(remaining.TotalSeconds());
    // With a span of 40 seconds and 10 left, this is (10 - 40) / (0 - 40) = 0.75. A time before
    // the start gives a negative value, clamped to 0, and a zero span is caught before the
    // division.
    const float progress = total == 0.0f ? 0.0f : std::clamp((left - total) / (0.0f - total), 0.0f, 1.0f);
    return Refresh{false, remaining, progress};
}

// Stored values hold until a pass has run since they were set; after that they are derived from
// that pass's UTC or local time, whichever the trigger is measured against.
TimerService::TimerEventRequest::Refresh TimerService::TimerEventRequest::Current() const {
    if (_pass && _pass->passes > _valuesAtPass)
        return RefreshAt(_isUsingUTC ? _pass->utcNow : _pass->now);
    return Refresh{_eventReady, _remainingTime, _progressionPercent};
}

// Current() needs _pass to derive the values, so they are read before the pointer is cleared.
void TimerService::TimerEventRequest::Freeze() {
    const Refresh values = Current();
    _eventReady = values.ready;
    _remainingTime = values.remaining;
    _progressionPercent = values.progress;
    // A null _pass also marks the trigger as unscheduled: Detach and InsertEventRequest compare
    // this pointer with the clock's own to decide membership.
    _pass = nullptr;
}

// For a scheduled trigger the result lasts only until the next pass, whose times then take over
// again.
void TimerService::TimerEventRequest::Update(Engine::DateTime nowTime) {
    const Refresh values = RefreshAt(nowTime);
    _eventReady = values.ready;
    _remainingTime = values.remaining;
    _progressionPercent = values.progress;
    if (_pass)
        _valuesAtPass = _pass->passes;
}

bool TimerService::TimerEventRequest::eventReady() const {
    return Current().ready;
}

Engine::TimeSpan TimerService::TimerEventRequest::remainingTime() const {
    return Current().remaining;
}

float TimerService::TimerEventRequest::progressionPercent() const {
    return Current().progress;
}

// ---- TimerService -----------------------------------------------------------

TimerService::TimerService() : _pass(std::make_unique<PassReference>()) {
    SetUpdateEnabled(true);
}

TimerService::~TimerService() {
    // A clock found (and so queued for the game reset) after the last reset
    // must not leave the queue holding it.
    ResetQueue::Dequeue(this);
    // Handles held elsewhere can outlive the clock, and scheduled triggers point into _pass.
    // Freezing them here clears those pointers before _pass is destroyed.
    ClearSchedule();
    // OnDestroy erases the entry too; erasing one that is already gone does nothing.
    std::erase(LiveClocks(), this);
}

// Returns the cached clock, or else adopts the first one in wake order that is alive and not about
// to be destroyed. Adoption also registers it for the game reset, so a mere lookup can have that
// side effect.
TimerService* TimerService::instance() {
    Engine::Ref<TimerService>& current = Current();
    if (TimerService* found = current.Get())
        return found;
    for (TimerService* clock : LiveClocks())
        if (clock->IsAlive() && !clock->IsDestroyRequested()) {
            current = clock;
            IResettableExtensions::RegisterForReset(clock);
            return clock;
        }
    return nullptr;
}

void TimerService::Awake() {
    LiveClocks().push_back(this);
    _serverOffset = Engine::TimeSpan::Zero();
    _now = Engine::DateTime::Now();
    // Simulated clocks never listen to the server, so mode has to be set before this runs.
    if (mode == TimerServiceMode::RealTime)
        if (BackendServiceCallManager* backend = BackendServiceCallManager::instance()) {
            // The handler captures this, so it must be removed before the clock goes away;
            // OnDestroy does that.
            backend->AddAuxiliaryDataHandler(
                kServerTimeKey, [this](const Engine::Json& value) { HandleTimeFromServer(value); });
            _registeredServerTimeHandler = true;
        }
}

void TimerService::OnDestroy() {
    _pauseSubscription.Reset();
    // Only a clock that registered the handler removes it. Removal goes by key alone, so a
    // simulated clock would otherwise take out another clock's handler.
    if (_registeredServerTimeHandler)
        if (BackendServiceCallManager* backend = BackendServiceCallManager::instance())
            backend->RemoveAuxiliaryDataHandler(kServerTimeKey);
    _registeredServerTimeHandler = false;
    std::erase(LiveClocks(), this);
    // Lets the next instance() call adopt another live clock; if a different clock is current, it
    // stays.
    if (Current().Get() == this)
        Current() = nullptr;
}

Engine::DateTime TimerService::simulationStartingTime() const {
    return mode == TimerServiceMode::SimulatedTime ? _simulationStartingTime : Engine::DateTime();
}

// Measures the clock that instance() returns, which need not be the object this is called on.
Engine::TimeSpan TimerService::simulationTime() const {
    TimerService* clock = instance();
    if (!clock)
        return Engine::TimeSpan::Zero();
    return clock->now() - clock->simulationStartingTime();
}

void TimerService::Initialize() {
    InitLogBreadCrumb("TimerService");
    _now = Engine::DateTime::Now();
    // Read through now(), so the start includes the server offset just as later readings do; _now
    // must be set first.
    _simulationStartingTime = now();
    // Triggers created before initialization are dropped here without firing.
    ClearSchedule();
    _pauseSubscription.Reset();
    _pauseSubscription = ApplicationPause::Subscribe([this](bool paused) { OnPause(paused); });
    ServiceBase::Initialize();
}

// Only the adopted clock reacts. It stops hearing pauses and gives up its place, so the next
// instance() call searches afresh and registers for the following reset. The schedule stays until
// Initialize clears it.
void TimerService::Reset() {
    if (Current().Get() != this)
        return;
    _pauseSubscription.Reset();
    Current() = nullptr;
}

// Each trigger is frozen before the map lets go of it, so outside handles keep their last values
// and no longer refer to this clock's pass.
void TimerService::ClearSchedule() {
    for (auto& [ticks, bucket] : _registeredEvents)
        for (const TimerEventRequestPtr& trigger : bucket.slots)
            if (trigger)
                trigger->Freeze();
    _registeredEvents.clear();
    _scheduledCount = 0;
}

// The finishing time is not checked against the present: one already past simply falls due at the
// next pass. The schedule holds its own reference, so the caller may drop the handle and the
// trigger still fires.
TimerService::TimerEventRequestPtr TimerService::CreateTrigger(
    Engine::DateTime startingTime, Engine::DateTime finishingTime, Callback callback, bool repetitive,
    TimeChangeHandler onSystemTimeChangeDetected, bool useUTC, bool canSwitchTimerToUTC, double interval) {
    auto trigger = std::make_shared<TimerEventRequest>(startingTime, finishingTime, std::move(callback),
                                                       repetitive, std::move(onSystemTimeChangeDetected),
                                                       useUTC, canSwitchTimerToUTC, interval);
    InsertEventRequest(trigger);
    return trigger;
}

void TimerService::InsertEventRequest(const TimerEventRequestPtr& trigger) {
    // A trigger stands at most once in the schedule.
    if (trigger->_pass == _pass.get())
        Remove(trigger.get());
    Attach(trigger);
}

// The trigger must not be in the schedule already, since this overwrites its key and slot. Its
// stored values are left alone and count as fresh until the next pass.
void TimerService::Attach(TimerEventRequestPtr trigger) {
    const int64_t key = trigger->_scheduledTime.Ticks();
    // Gives either the list for this key or the position where it belongs, which then serves as
    // the insertion hint.
    auto it = _registeredEvents.lower_bound(key);
    if (it == _registeredEvents.end() || it->first != key) {
        if (_spareBuckets.empty()) {
            it = _registeredEvents.emplace_hint(it, key, Bucket{});
        } else {
            // A map node taken out with extract may have its key changed and be inserted again, so
            // both the node and its vector's memory are reused.
            Schedule::node_type spare = std::move(_spareBuckets.back());
            _spareBuckets.pop_back();
            spare.key() = key;
            it = _registeredEvents.insert(it, std::move(spare));
        }
    }
    Bucket& bucket = it->second;
    TimerEventRequest& t = *trigger;
    // Kept apart from _scheduledTime, which ModifyRequest can change while the trigger is still
    // filed under this key.
    t._scheduleKey = key;
    t._scheduleSlot = bucket.slots.size();
    t._pass = _pass.get();
    t._valuesAtPass = _pass->passes;
    bucket.slots.push_back(std::move(trigger));
    ++bucket.live;
    ++_scheduledCount;
}

// Leaves _pass set on the trigger, so the caller must follow with Freeze, as Remove does, or
// Attach, as ReArm does. Null means the trigger was not in this clock's schedule.
TimerService::TimerEventRequestPtr TimerService::Detach(TimerEventRequest* trigger) {
    if (trigger->_pass != _pass.get())
        return nullptr;
    const auto it = _registeredEvents.find(trigger->_scheduleKey);
    if (it == _registeredEvents.end())
        return nullptr;
    Bucket& bucket = it->second;
    const size_t slot = trigger->_scheduleSlot;
    if (slot >= bucket.slots.size() || bucket.slots[slot].get() != trigger)
        return nullptr;
    // Takes over the schedule's reference, which may be the last one and keeps the trigger alive
    // for the caller.
    TimerEventRequestPtr detached = std::move(bucket.slots[slot]);
    bucket.slots[slot] = nullptr;
    --bucket.live;
    --_scheduledCount;
    // A list without triggers never stays in the map. GetNextScheduledEventDateTime relies on
    // this, and so does the search for the new head below, which would otherwise run off the end.
    if (bucket.live == 0) {
        Schedule::node_type emptied = _registeredEvents.extract(it);
        if (_spareBuckets.size() < kMaxSpareBuckets) {
            emptied.mapped().slots.clear();
            emptied.mapped().head = 0;
            _spareBuckets.push_back(std::move(emptied));
        }
        return detached;
    }
    while (!bucket.slots[bucket.head])
        ++bucket.head;
    const size_t empty = bucket.slots.size() - bucket.live;
    // With 32 slots, 15 triggers leave 17 empty and the list is compacted; 16 triggers leave 16
    // empty and it is not.
    if (empty > bucket.live && bucket.slots.size() >= kMinSlotsToCompact) {
        size_t kept = 0;
        for (size_t read = bucket.head; read < bucket.slots.size(); ++read) {
            if (!bucket.slots[read])
                continue;
            // Each trigger finds itself by slot, so its index must move with it. kept never passes
            // read, so the move can be done in place.
            bucket.slots[read]->_scheduleSlot = kept;
            if (read != kept)
                bucket.slots[kept] = std::move(bucket.slots[read]);
            ++kept;
        }
        bucket.slots.resize(kept);
        bucket.head = 0;
    }
    return detached;
}

// The local reference keeps the trigger alive through Freeze. If the schedule held the last one,
// the trigger is destroyed on return and the raw pointer must not be used again.
bool TimerService::Remove(TimerEventRequest* trigger) {
    const TimerEventRequestPtr removed = Detach(trigger);
    if (!removed)
        return false;
    removed->Freeze();
    return true;
}

bool TimerService::DeleteEventRequest(const TimerEventRequestPtr& trigger) {
    return trigger && Remove(trigger.get());
}

void TimerService::CancelTrigger(const TimerEventRequestPtr& trigger) {
    if (trigger)
        Remove(trigger.get());
}

void TimerService::CancelTrigger(Engine::DateTime initialTime, const std::string& requestId) {
    const auto it = _registeredEvents.find(initialTime.Ticks());
    if (it == _registeredEvents.end())
        return;
    // Matches are gathered first because Remove can compact the list or take it out of the map,
    // which would upset a loop over its slots.
    std::vector<TimerEventRequestPtr> matching;
    for (const TimerEventRequestPtr& trigger : it->second.slots)
        if (trigger && trigger->id == requestId)
            matching.push_back(trigger);
    for (const TimerEventRequestPtr& trigger : matching)
        Remove(trigger.get());
}

void TimerService::AmendTrigger(const TimerEventRequestPtr& trigger, Engine::DateTime startingTime,
                                Engine::DateTime finishingTime, Callback callback, bool repetitive,
                                bool proceedIfMissing, bool useUtc) {
    if (!trigger)
        return;
    // Removal comes before the new data so that the trigger is later filed under its new due time.
    // With proceedIfMissing false, an unscheduled trigger is left untouched.
    const bool wasScheduled = Remove(trigger.get());
    if (!wasScheduled && !proceedIfMissing)
        return;
    // The change handler is not a parameter here; it is carried over, as ModifyRequest would
    // replace it.
    TimeChangeHandler handler = trigger->_onSystemTimeChangeDetected;
    trigger->ModifyRequest(startingTime, finishingTime, std::move(callback), repetitive, std::move(handler),
                           useUtc);
    InsertEventRequest(trigger);
}

std::vector<TimerService::TimerEventRequestPtr> TimerService::GetAllTimerEventRequests() const {
    std::vector<TimerEventRequestPtr> all;
    all.reserve(_scheduledCount);
    for (const auto& [ticks, bucket] : _registeredEvents)
        for (const TimerEventRequestPtr& trigger : bucket.slots)
            if (trigger)
                all.push_back(trigger);
    return all;
}

Engine::DateTime TimerService::GetNextScheduledEventDateTime() const {
    if (_registeredEvents.empty())
        return Engine::DateTime();
    // The first key is the earliest, and front() is an occupied slot because emptied lists leave
    // the map.
    return _registeredEvents.begin()->second.front()->_scheduledTime;
}

// Moves a repeating trigger to its next due time before its callback runs, so the callback can
// cancel or amend the new appointment.
bool TimerService::ReArm(TimerEventRequest& trigger, const PassReference& pass) {
    const bool utcBase = trigger._isUsingUTC || trigger._canSwitchToUTC;
    // Counting from the pass means missed periods are not made up: due at 12:00:05, processed at
    // 12:00:07 with a 5 second interval, the next due time is 12:00:12.
    const Engine::DateTime base = utcBase ? pass.utcNow : pass.now;
    const bool useUtc = utcBase && UnixTimerService::instance()->isUsingUtc();
    // Taken out by an earlier callback of this pass: it stays out.
    TimerEventRequestPtr scheduled = Detach(&trigger);
    if (!scheduled)
        return false;
    // As an amendment to [base, base + interval] with the same callbacks,
    // without copying them; the values it had are set afresh, so none are frozen.
    const Engine::DateTime due = base.AddSeconds(trigger._interval);
    trigger._initialTime = base;
    trigger._scheduledTime = due;
    trigger._eventReady = false;
    trigger._initialTimeToEvent = due - base;
    trigger._remainingTime = trigger._initialTimeToEvent;
    trigger._progressionPercent = 0;
    trigger._isRepetitive = true;
    trigger._isUsingUTC = useUtc;
    trigger._interval = trigger._initialTimeToEvent.TotalSeconds();
    // The pass has already fixed its list, so even an interval of 0 fires once per pass and not
    // endlessly within one.
    Attach(std::move(scheduled));
    return true;
}

void TimerService::ProcessPendingRequests() {
    PassReference& pass = *_pass;
    pass.now = now();
    pass.utcNow = UnixTimerService::instance()->UTCNow();
    // Raising the count is what makes the whole schedule read as refreshed without visiting it.
    ++pass.passes;
    // Keys mix local and UTC ticks, so the scan goes up to the later one. At local 14:00 and UTC
    // 12:00, a UTC trigger due at 13:00 is visited, but the test against its own reference leaves
    // it out.
    const int64_t limit = std::max(pass.now.Ticks(), pass.utcNow.Ticks());

    // The pass's own list (a pass started from a callback gets another), in
    // the member's memory; it holds every trigger of the pass alive.
    std::vector<TimerEventRequestPtr> ready;
    ready.swap(_eventsReady);
    // Runs even when a callback throws: it releases the triggers and keeps the larger of the two
    // buffers, as a nested pass may have left one of its own.
    struct GiveBack {
        std::vector<TimerEventRequestPtr>& ready;
        std::vector<TimerEventRequestPtr>& member;
        ~GiveBack() {
            ready.clear();
            if (ready.capacity() > member.capacity())
                member.swap(ready);
        }
    } giveBack{ready, _eventsReady};

    // Only due times up to the later reference can be due; the rest of the
    // schedule reads as refreshed through the pass reference.
    for (auto it = _registeredEvents.begin(); it != _registeredEvents.end() && it->first <= limit; ++it) {
        // No callback runs during this scan, so the iterator and the slot reference stay valid.
        const std::vector<TimerEventRequestPtr>& slots = it->second.slots;
        for (size_t i = it->second.head; i < slots.size(); ++i)
            if (const TimerEventRequestPtr& trigger = slots[i];
                trigger && trigger->_scheduledTime <= (trigger->_isUsingUTC ? pass.utcNow : pass.now))
                ready.push_back(trigger);
    }

    // A trigger that an earlier callback of this pass took out of the schedule
    // (its owner deleted it, or was destroyed) does not fire: its callback may
    // reach an object that is gone, or restart what its owner just stopped.
    for (size_t i = 0; i < ready.size(); ++i) {
        TimerEventRequest& trigger = *ready[i];
        // Repetition is read at this point, so a change made by an earlier callback of the pass
        // counts.
        const bool stillScheduled = trigger._isRepetitive ? ReArm(trigger, pass) : Remove(&trigger);
        if (!stillScheduled)
            continue;
        if (trigger._callback) {
            ++_triggersFired;
            // Called through a copy because the callback may amend its own trigger, which would
            // replace the stored function while it is running.
            const Callback callback = trigger._callback;
            callback();
        }
    }
}

void TimerService::Tick() {
    UnixTimerService* serverClock = UnixTimerService::instance();
    // The server clock is updated before the pass reads UTCNow() from it.
    if (serverClock->isUsingUtc())
        serverClock->Update();
    if (mode == TimerServiceMode::RealTime) {
        _now = Engine::DateTime::Now();
        if (!_registeredEvents.empty())
            ProcessPendingRequests();
    } else if (_isSimulationRunning) {
        // A lone local-time trigger repeating every 10 seconds fires 50 times here, each firing 10
        // simulated seconds after the previous one.
        for (int i = 0; i < kMaxSimulatedPassesPerFrame && !_registeredEvents.empty(); ++i) {
            _now = GetNextScheduledEventDateTime();
            ProcessPendingRequests();
        }
    }
    // Raised after the frame's passes, and also when nothing was due or the simulation is stopped.
    onTick.Invoke();
}

void TimerService::ForceUpdateNow() {
    // Simulated time only moves from due time to due time; the device clock
    // would pull it back to the present.
    if (mode == TimerServiceMode::SimulatedTime)
        return;
    // No pass is run, so now() moves on while scheduled triggers keep reading against the last
    // pass's times.
    _now = Engine::DateTime::Now();
}

Engine::DateTime TimerService::WithServerOffset(Engine::DateTime device) const {
    // Saturates: the device clock may run on past where the offset was fitted.
    const int64_t ticks = std::clamp(device.Ticks() + _serverOffset.Ticks(), Engine::DateTime::MinTicks,
                                     Engine::DateTime::MaxTicks);
    return Engine::DateTime(ticks, device.Kind());
}

// Ignored in real time. While a simulation is stopped, Tick leaves both the time and the schedule
// where they are.
void TimerService::StartSimulation() {
    if (mode == TimerServiceMode::SimulatedTime)
        _isSimulationRunning = true;
}

void TimerService::StopSimulation() {
    if (mode == TimerServiceMode::SimulatedTime)
        _isSimulationRunning = false;
}

void TimerService::HandleTimeFromServer(const Engine::Json& data) {
    // Only a string is accepted. Simulated time keeps its zero offset even if this is called
    // directly.
    if (!data.is_string() || mode == TimerServiceMode::SimulatedTime)
        return;
    const Engine::DateTime server = BackendServiceCallManager::ParseServerDateLocal(data.get<std::string>());
    // Zero ticks stands for no usable date, and the present offset is kept.
    if (server.Ticks() == 0)
        return;
    // In ticks: a server or device clock at an end of the date range must not
    // throw out of the reply handler. The corrected time is kept a day inside
    // the range, so now() and the times derived from it stay dates.
    constexpr int64_t tolerance = 30 * Engine::TimeSpan::TicksPerSecond;
    constexpr int64_t margin = Engine::TimeSpan::TicksPerDay;
    const int64_t deviceUtc = Engine::DateTime::UtcNow().Ticks();
    const int64_t corrected = deviceUtc + _serverOffset.Ticks();
    // Small differences are ignored, so timers are not adjusted for every reply. With no offset,
    // device 12:00:00 and server 12:00:20 change nothing.
    if (corrected >= server.Ticks() - tolerance && corrected <= server.Ticks() + tolerance)
        return;
    const Engine::TimeSpan old = _serverOffset;
    // Aims at the late edge of the tolerance: device 12:00:00 and server 12:01:00 give 12:01:30,
    // an offset of 90 seconds. The remaining gap of exactly 30 seconds still passes the inclusive
    // test above.
    const int64_t target = std::clamp(server.Ticks() + tolerance, Engine::DateTime::MinTicks + margin,
                                      Engine::DateTime::MaxTicks - margin);
    _serverOffset = Engine::TimeSpan(target - deviceUtc);
    // Handlers receive the change and not the whole offset: going from 90 to 150 seconds passes
    // 60.
    AdjustAllTimers(_serverOffset - old);
}

// Moves no due time itself; a trigger without a handler keeps its own. The list is copied first
// because handlers may amend or cancel triggers, which alters the map. One cancelled by an earlier
// handler still gets its call.
void TimerService::AdjustAllTimers(Engine::TimeSpan adjustment) {
    // Empties the shared list even if a handler throws, so it does not keep cancelled triggers
    // alive.
    struct ClearOnExit {
        std::vector<TimerEventRequestPtr>& list;
        ~ClearOnExit() { list.clear(); }
    } clear{_modifiedTriggers};
    for (const auto& [ticks, bucket] : _registeredEvents)
        for (const TimerEventRequestPtr& trigger : bucket.slots)
            if (trigger)
                _modifiedTriggers.push_back(trigger);
    for (const TimerEventRequestPtr& trigger : _modifiedTriggers)
        if (trigger->_onSystemTimeChangeDetected)
            trigger->_onSystemTimeChangeDetected(*trigger, adjustment);
}

void TimerService::OnPause(bool paused) {
    if (mode == TimerServiceMode::SimulatedTime)
        return;
    // Resuming clears the mark, so ExtendedPauseDuration has to be asked before OnPause(false)
    // arrives; afterwards it returns false.
    _lostFocusTime = paused ? now() : Engine::DateTime();
}

bool TimerService::ExtendedPauseDuration() const {
    if (_lostFocusTime.Ticks() == 0 || !_maxPauseSeconds)
        return false;
    // Both sides on the corrected clock, read now: the device clock alone may be
    // days off the server, and the frame's _now may still be from before the pause.
    // Compared as a span, so no maximum (however large) moves a date out of range.
    const Engine::DateTime current = WithServerOffset(Engine::DateTime::Now());
    // Strictly longer: with a maximum of 300 seconds, a pause of exactly 300 is still accepted,
    // and an infinite maximum is never exceeded.
    return (current - _lostFocusTime).TotalSeconds() > *_maxPauseSeconds;
}

void TimerService::SetMaxPauseSeconds(double seconds) {
    // Tested first because NaN < 0 is false: it would slip past the next check and be stored, and
    // no pause would ever compare as longer.
    if (std::isnan(seconds)) {
        Engine::Log(Engine::LogType::Error,
                    "[TimerService] the maximum pause is not a number; it is ignored");
        return;
    }
    if (seconds < 0) {
        Engine::Log(Engine::LogType::Error, "[TimerService] the maximum pause " + std::to_string(seconds) +
                                                " is negative; it counts as 0");
        seconds = 0;
    }
    _maxPauseSeconds = seconds;
}
