#include "app/TimerService.h"

#include <algorithm>

#include "app/BaseGameController.h"
#include "app/UnixTimerService.h"
#include "backend/BackendServiceCallManager.h"
#include "data/CoreConfigurationData.h"
#include "data/DataManager.h"
#include "engine/Object.h"

namespace {

constexpr int kMaxSimulatedPassesPerFrame = 50;
constexpr const char* kServerTimeKey = "serverTime";

// Every clock component alive, in wake order: where instance() finds the scene's clock.
std::vector<TimerService*>& LiveClocks() {
    static std::vector<TimerService*> clocks;
    return clocks;
}

Engine::Ref<TimerService>& Current() {
    static Engine::Ref<TimerService> current;
    return current;
}

}  // namespace

// ---- TimerEventRequest ------------------------------------------------------

TimerService::TimerEventRequest::TimerEventRequest(Engine::DateTime initialTime,
                                                   Engine::DateTime scheduledTime, Callback cb,
                                                   bool repetitive,
                                                   TimeChangeHandler onSystemTimeChangeDetected, bool useUTC,
                                                   bool canSwitchTimer, double timerInterval) {
    SetInternalData(initialTime, scheduledTime, std::move(cb), repetitive,
                    std::move(onSystemTimeChangeDetected), useUTC, timerInterval, canSwitchTimer);
}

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
    _interval = timerInterval < 0 ? _initialTimeToEvent.TotalSeconds() : timerInterval;
    _canSwitchToUTC = canSwitchTimer;
    if (_pass)
        _valuesAtPass = _pass->passes;
}

void TimerService::TimerEventRequest::ModifyRequest(Engine::DateTime initialTime,
                                                    Engine::DateTime scheduledTime, Callback cb,
                                                    bool repetitive,
                                                    TimeChangeHandler onSystemTimeChangeDetected,
                                                    bool useUTC) {
    SetInternalData(initialTime, scheduledTime, std::move(cb), repetitive,
                    std::move(onSystemTimeChangeDetected), useUTC, -1.0, _canSwitchToUTC);
}

TimerService::TimerEventRequest::Refresh TimerService::TimerEventRequest::RefreshAt(
    Engine::DateTime nowTime) const {
    const Engine::TimeSpan remaining = _scheduledTime - nowTime;
    if (remaining.TotalSeconds() <= 0)
        return Refresh{true, Engine::TimeSpan::Zero(), 1.0f};
    const float total = float(_initialTimeToEvent.TotalSeconds());
    const float left = float(remaining.TotalSeconds());
    const float progress = total == 0.0f ? 0.0f : std::clamp((left - total) / (0.0f - total), 0.0f, 1.0f);
    return Refresh{false, remaining, progress};
}

TimerService::TimerEventRequest::Refresh TimerService::TimerEventRequest::Current() const {
    if (_pass && _pass->passes > _valuesAtPass)
        return RefreshAt(_isUsingUTC ? _pass->utcNow : _pass->now);
    return Refresh{_eventReady, _remainingTime, _progressionPercent};
}

void TimerService::TimerEventRequest::Freeze() {
    const Refresh values = Current();
    _eventReady = values.ready;
    _remainingTime = values.remaining;
    _progressionPercent = values.progress;
    _pass = nullptr;
}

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

TimerService::TimerService() : _pass(std::make_unique<PassReference>()) {}

TimerService::~TimerService() {
    ClearSchedule();
    std::erase(LiveClocks(), this);
}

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
    if (mode == TimerServiceMode::RealTime)
        if (BackendServiceCallManager* backend = BackendServiceCallManager::instance()) {
            backend->AddAuxiliaryDataHandler(
                kServerTimeKey, [this](const Engine::Json& value) { HandleTimeFromServer(value); });
            _registeredServerTimeHandler = true;
        }
}

void TimerService::OnDestroy() {
    _pauseSubscription.Reset();
    if (_registeredServerTimeHandler)
        if (BackendServiceCallManager* backend = BackendServiceCallManager::instance())
            backend->RemoveAuxiliaryDataHandler(kServerTimeKey);
    _registeredServerTimeHandler = false;
    std::erase(LiveClocks(), this);
    if (Current().Get() == this)
        Current() = nullptr;
}

Engine::DateTime TimerService::simulationStartingTime() const {
    return mode == TimerServiceMode::SimulatedTime ? _simulationStartingTime : Engine::DateTime();
}

Engine::TimeSpan TimerService::simulationTime() const {
    TimerService* clock = instance();
    if (!clock)
        return Engine::TimeSpan::Zero();
    return clock->now() - clock->simulationStartingTime();
}

void TimerService::Initialize() {
    InitLogBreadCrumb("TimerService");
    _now = Engine::DateTime::Now();
    _simulationStartingTime = now();
    ClearSchedule();
    _pauseSubscription.Reset();
    if (BaseGameController* controller = BaseGameController::instance())
        _pauseSubscription =
            controller->onApplicationPause.Subscribe([this](bool paused) { OnPause(paused); });
    ServiceBase::Initialize();
}

void TimerService::Reset() {
    if (Current().Get() != this)
        return;
    _pauseSubscription.Reset();
    Current() = nullptr;
}

void TimerService::ClearSchedule() {
    for (auto& [ticks, list] : _registeredEvents)
        for (const TimerEventRequestPtr& trigger : list)
            trigger->Freeze();
    _registeredEvents.clear();
    _scheduledCount = 0;
}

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
    trigger->_scheduleKey = trigger->_scheduledTime.Ticks();
    _registeredEvents[trigger->_scheduleKey].push_back(trigger);
    trigger->_pass = _pass.get();
    trigger->_valuesAtPass = _pass->passes;
    ++_scheduledCount;
}

bool TimerService::Remove(TimerEventRequest* trigger) {
    if (trigger->_pass != _pass.get())
        return false;
    const auto it = _registeredEvents.find(trigger->_scheduleKey);
    if (it == _registeredEvents.end())
        return false;
    auto& list = it->second;
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const TimerEventRequestPtr& t) { return t.get() == trigger; });
    if (found == list.end())
        return false;
    trigger->Freeze();
    list.erase(found);
    if (list.empty())
        _registeredEvents.erase(it);
    --_scheduledCount;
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
    std::vector<TimerEventRequestPtr> matching;
    for (const TimerEventRequestPtr& trigger : it->second)
        if (trigger->id == requestId)
            matching.push_back(trigger);
    for (const TimerEventRequestPtr& trigger : matching)
        Remove(trigger.get());
}

void TimerService::AmendTrigger(const TimerEventRequestPtr& trigger, Engine::DateTime startingTime,
                                Engine::DateTime finishingTime, Callback callback, bool repetitive,
                                bool proceedIfMissing, bool useUtc) {
    if (!trigger)
        return;
    const bool wasScheduled = Remove(trigger.get());
    if (!wasScheduled && !proceedIfMissing)
        return;
    TimeChangeHandler handler = trigger->_onSystemTimeChangeDetected;
    trigger->ModifyRequest(startingTime, finishingTime, std::move(callback), repetitive, std::move(handler),
                           useUtc);
    InsertEventRequest(trigger);
}

std::vector<TimerService::TimerEventRequestPtr> TimerService::GetAllTimerEventRequests() const {
    std::vector<TimerEventRequestPtr> all;
    all.reserve(_scheduledCount);
    for (const auto& [ticks, list] : _registeredEvents)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

Engine::DateTime TimerService::GetNextScheduledEventDateTime() const {
    if (_registeredEvents.empty())
        return Engine::DateTime();
    return _registeredEvents.begin()->second.front()->_scheduledTime;
}

void TimerService::ProcessPendingRequests() {
    PassReference& pass = *_pass;
    pass.now = now();
    pass.utcNow = UnixTimerService::instance()->UTCNow();
    ++pass.passes;
    const int64_t limit = std::max(pass.now.Ticks(), pass.utcNow.Ticks());

    struct ClearOnExit {
        std::vector<TimerEventRequestPtr>& list;
        ~ClearOnExit() { list.clear(); }
    } clear{_eventsReady};

    // Only due times up to the later reference can be due; the rest of the
    // schedule reads as refreshed through the pass reference.
    for (auto it = _registeredEvents.begin(); it != _registeredEvents.end() && it->first <= limit; ++it)
        for (const TimerEventRequestPtr& trigger : it->second)
            if (trigger->_scheduledTime <= (trigger->_isUsingUTC ? pass.utcNow : pass.now))
                _eventsReady.push_back(trigger);

    for (size_t i = 0; i < _eventsReady.size(); ++i) {
        const TimerEventRequestPtr trigger = _eventsReady[i];
        if (trigger->_isRepetitive) {
            const bool utcBase = trigger->_isUsingUTC || trigger->_canSwitchToUTC;
            const Engine::DateTime base = utcBase ? pass.utcNow : pass.now;
            const bool useUtc = utcBase && UnixTimerService::instance()->isUsingUtc();
            AmendTrigger(trigger, base, base.AddSeconds(trigger->_interval), trigger->_callback, true, false,
                         useUtc);
        } else {
            Remove(trigger.get());
        }
        if (trigger->_callback) {
            const Callback callback = trigger->_callback;
            callback();
        }
    }
}

void TimerService::Tick() {
    UnixTimerService* serverClock = UnixTimerService::instance();
    if (serverClock->isUsingUtc())
        serverClock->Update();
    if (mode == TimerServiceMode::RealTime) {
        _now = Engine::DateTime::Now();
        if (!_registeredEvents.empty())
            ProcessPendingRequests();
    } else if (_isSimulationRunning) {
        for (int i = 0; i < kMaxSimulatedPassesPerFrame && !_registeredEvents.empty(); ++i) {
            _now = GetNextScheduledEventDateTime();
            ProcessPendingRequests();
        }
    }
    onTick.Invoke();
}

void TimerService::ForceUpdateNow() {
    _now = Engine::DateTime::Now();
}

void TimerService::StartSimulation() {
    if (mode == TimerServiceMode::SimulatedTime)
        _isSimulationRunning = true;
}

void TimerService::StopSimulation() {
    if (mode == TimerServiceMode::SimulatedTime)
        _isSimulationRunning = false;
}

void TimerService::HandleTimeFromServer(const Engine::Json& data) {
    if (!data.is_string() || mode == TimerServiceMode::SimulatedTime)
        return;
    const Engine::DateTime server = BackendServiceCallManager::ParseServerDateLocal(data.get<std::string>());
    if (server.Ticks() == 0)
        return;
    const Engine::TimeSpan tolerance = Engine::TimeSpan::FromSeconds(30);
    const Engine::DateTime deviceUtc = Engine::DateTime::UtcNow();
    const Engine::DateTime corrected = deviceUtc + _serverOffset;
    if (corrected >= server - tolerance && corrected <= server + tolerance)
        return;
    const Engine::TimeSpan old = _serverOffset;
    _serverOffset = (server + tolerance) - deviceUtc;
    AdjustAllTimers(_serverOffset - old);
}

void TimerService::AdjustAllTimers(Engine::TimeSpan adjustment) {
    struct ClearOnExit {
        std::vector<TimerEventRequestPtr>& list;
        ~ClearOnExit() { list.clear(); }
    } clear{_modifiedTriggers};
    for (const auto& [ticks, list] : _registeredEvents)
        _modifiedTriggers.insert(_modifiedTriggers.end(), list.begin(), list.end());
    for (const TimerEventRequestPtr& trigger : _modifiedTriggers)
        if (trigger->_onSystemTimeChangeDetected)
            trigger->_onSystemTimeChangeDetected(*trigger, adjustment);
}

void TimerService::OnPause(bool paused) {
    if (mode == TimerServiceMode::SimulatedTime)
        return;
    _lostFocusTime = paused ? now() : Engine::DateTime();
}

bool TimerService::ExtendedPauseDuration() const {
    if (_lostFocusTime.Ticks() == 0)
        return false;
    const DataManager* data = DataManager::instance();
    if (!data || !data->isInitialized)
        return false;
    const CoreConfigurationData* configuration = data->coreConfigurationData();
    if (!configuration)
        return false;
    // Both sides on the corrected clock, read now: the device clock alone may be
    // days off the server, and the frame's _now may still be from before the pause.
    const Engine::DateTime current = Engine::DateTime::Now() + _serverOffset;
    return current > _lostFocusTime.AddSeconds(double(configuration->maxGamePauseTime));
}
