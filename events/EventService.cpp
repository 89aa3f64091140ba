/*
 * Decides which phase the time-limited event is in and supplies the dates, milestone list, rewards
 * and leaderboard results that the decision rests on. Backend replies, content changes and a
 * once-a-second clock check ask for a delayed evaluation; a new milestone list evaluates at once.
 * EvaluateState gathers the inputs into an EventState and hands its phase to the state machine,
 * whose enter and leave steps start or stop the leaderboard poll and refresh the teaser.
 * Initialize has to run first: it claims the running-service slot, makes the subscriptions and
 * loads the cached list. Backend callbacks hold a weak pointer to _alive, so a late reply does not
 * touch a destroyed service.
 */
#include "events/EventService.h"

#include <algorithm>
#include <climits>
#include <exception>

#include "app/ResetQueue.h"
#include "app/ports/IResettable.h"
#include "core/Debug.h"
#include "data/DataManager.h"
#include "economy/records/Economy.h"
#include "economy/records/EconomyVariable.h"
#include "economy/records/EventBalanceData.h"
#include "engine/Time.h"
#include "engine/Wiring.h"
#include "events/ports/EventBackend.h"
#include "events/ports/EventLeaderboards.h"
#include "events/records/EventRewardChoice.h"
#include "player/records/EventServerCache.h"
#include "player/records/EventSummaryState.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"

using Moorfield::Core::Debug;

namespace {

// Not an owner: Initialize sets it, and Reset, OnDestroy and the destructor clear it if it still
// points at the service in question.
EventService* runningEventService = nullptr;

// Without a manifest the date is MinValue, so the evaluation input always has a date;
// isEventManifestLoaded tells it whether that date means anything.
Engine::DateTime StartOf(const std::optional<TimeLimitedEvents::EventManifest>& manifest) {
    return manifest ? manifest->utcStartTime : Engine::DateTime::MinValue();
}
Engine::DateTime EndOf(const std::optional<TimeLimitedEvents::EventManifest>& manifest) {
    return manifest ? manifest->utcEndTime : Engine::DateTime::MinValue();
}

}  // namespace

// --- life ---

EventService::EventService()
    : _sources(hooks().sources),
      _backend(hooks().backend),
      _leaderboards(hooks().leaderboards),
      _cacheManager(hooks().cacheLocation) {
    // The backend, leaderboards and cache location are taken from the hooks during construction,
    // so they have to be installed before a service is made. The subscriptions are read later, in
    // Initialize.
    SetUpdateEnabled(true);
}

EventLeaderboards& EventService::Leaderboards() const {
    return _leaderboards != nullptr ? *_leaderboards : EventLeaderboards::Standing();
}

EventService::~EventService() {
    *_alive = false;
    ResetQueue::Dequeue(this);
    // The comparison matters when another service has been initialized since: that one then holds
    // the slot, and destroying this one must not unset it. The inner check guards
    // TimeLimitedEvents in the same way.
    if (runningEventService == this) {
        runningEventService = nullptr;
        if (TimeLimitedEvents::running() == this)
            TimeLimitedEvents::SetRunning(nullptr);
    }
}

EventService* EventService::main() {
    return runningEventService;
}

EventServiceHooks& EventService::hooks() {
    return Engine::Wired<EventServiceHooks>("events");
}

void EventService::Initialize() {
    InitLogBreadCrumb("EventService");
    runningEventService = this;
    TimeLimitedEvents::SetRunning(this);
    IResettableExtensions::RegisterForReset(this);
    if (_sources.subscribeContentChanged)
        _contentSubscription = _sources.subscribeContentChanged([this] { DelayedEvalulateState(); });
    const EventServiceHooks& installed = hooks();
    if (installed.subscribeResetAfterAscension)
        _ascensionSubscription = installed.subscribeResetAfterAscension([this] { OnResetAfterAscension(); });
    // Read before the game-initialized subscription is made, so the cached list is already in
    // memory when a later request for milestones fails.
    _milestoneListCache = _cacheManager.LoadCache();
    StartRoutine(WaitForController());
    if (installed.subscribeGameInitialized)
        _gameInitializedSubscription = installed.subscribeGameInitialized([this] { OnGameInitialized(); });
}

void EventService::Start() {
    // The machine starts at Idle without announcing it: the phase moves only by evaluation.
}

void EventService::OnDestroy() {
    ResetQueue::Dequeue(this);
    _contentSubscription.Reset();
    _gameInitializedSubscription.Reset();
    _ascensionSubscription.Reset();
    if (runningEventService == this) {
        runningEventService = nullptr;
        if (TimeLimitedEvents::running() == this)
            TimeLimitedEvents::SetRunning(nullptr);
    }
}

// Gives up the running slot and the subscriptions but, unlike OnDestroy, does not take the service
// out of the ResetQueue.
void EventService::Reset() {
    if (runningEventService == this) {
        runningEventService = nullptr;
        if (TimeLimitedEvents::running() == this)
            TimeLimitedEvents::SetRunning(nullptr);
    }
    _contentSubscription.Reset();
    _gameInitializedSubscription.Reset();
    _ascensionSubscription.Reset();
}

// Waits until someone listens to _changeState, so the first phase change is not announced to
// nobody. The base class's Initialize is held back until then, and Update does nothing before
// isInitialized() is true.
Engine::Routine EventService::WaitForController() {
    while (_changeState.empty())
        co_yield nullptr;
    // The machine begins in Idle without entering it, so the teaser request that EnterState makes
    // for Idle has to be made here once.
    if (currentState() == EventGameState::Idle)
        UpdateTeaserData();
    ServiceBase::Initialize();
}

// The window is first set from what the player's data already holds, so the game has dates before
// the backend answers. The reply, or its error, refreshes it again.
void EventService::OnGameInitialized() {
    RefreshActiveManifestWithOverrides();
    if (EventBackend* backend = _backend) {
        // The reply may come after the service is destroyed. The weak pointer expires together
        // with _alive, and the callback then returns without using the captured this.
        std::weak_ptr<bool> alive = _alive;
        backend->GetEventData(
            _sources.playerId ? _sources.playerId() : std::string(),
            [this, alive](const Engine::Json& reply) {
                if (!alive.expired())
                    OnEventDataReceivedHandler(reply);
            },
            [this, alive](const BackendError& error) {
                if (!alive.expired())
                    OnEventDataErrorHandler(error);
            });
    }
    DelayedEvalulateState();
}

// --- reading the game ---

std::shared_ptr<EventSummaryState> EventService::Summary() const {
    const std::shared_ptr<UserData> user = _sources.userData ? _sources.userData() : nullptr;
    return user ? user->eventSummaryState() : nullptr;
}

// Prefers the game clock; when that source is missing or has no time yet, the device's UTC clock
// answers instead.
Engine::DateTime EventService::Now() const {
    if (_sources.utcNow)
        if (const std::optional<Engine::DateTime> now = _sources.utcNow())
            return *now;
    return Engine::DateTime::UtcNow();
}

// --- the phase ---

EventState EventService::EvaluateState() {
    EventStateInput in;
    in.utcNow = Now();
    in.isEventManifestLoaded = _activeEvent.has_value();
    in.eventStartDate = StartOf(_activeEvent);
    in.eventEndDate = EndOf(_activeEvent);
    in.teaserStartDate = _activeTeaser ? _activeTeaser->utcStartTime : Engine::DateTime::MinValue();
    in.teaserEndDate = _activeTeaser ? _activeTeaser->utcEndTime : Engine::DateTime::MinValue();
    in.teaserMinSeasonIndex = _activeTeaser ? _activeTeaser->seasonIndex : 0;

    const std::shared_ptr<UserData> user = _sources.userData ? _sources.userData() : nullptr;
    std::shared_ptr<UserProgressData> permanent;
    try {
        permanent = user ? user->permanentUserDataProgress() : nullptr;
    } catch (const std::exception&) {
        // No progress record is held yet: no season.
    }
    // -1 stands for a player without a progress record, which keeps that case apart from season
    // index 0.
    in.playerMainGameSeasonIndex = permanent ? permanent->seasonIndex() : -1;
    in.currentEventId = _sources.scheduledEventId ? _sources.scheduledEventId().value_or("") : "";
    in.isCurrentEventComplete = user != nullptr && user->IsEventPreviouslyCompleted(in.currentEventId);
    in.currentEventMinSeasonRequirement =
        _sources.minimumRequiredSeason ? _sources.minimumRequiredSeason() : 0;

    const std::shared_ptr<EventSummaryState> summary = user ? user->eventSummaryState() : nullptr;
    in.cachedEventId = summary ? summary->eventID() : "";
    // This call can trim the summary's projection and ask for another evaluation. It settles,
    // because the next pass finds the projection equal to the list's length and asks for nothing.
    const bool rewardsExist = GetCollectedRewardsAtEventEnd().has_value();
    in.doCachedEventRewardsExist = rewardsExist;
    in.hasEventMilestoneList = rewardsExist;
    if (summary != nullptr && _sources.summaryHasLeaderboardRewards) {
        // A throwing check counts as no leaderboard rewards, so one failing source does not stop
        // the whole evaluation.
        try {
            in.doCachedLeaderboardRewardsExist = _sources.summaryHasLeaderboardRewards(*summary);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("EventService: the leaderboard rewards check failed: ") + e.what());
            in.doCachedLeaderboardRewardsExist = false;
        }
    }
    // The empty id is ruled out first, so a player without a cached event is not looked up among
    // the completed ones.
    in.isCachedEventComplete =
        user != nullptr && !in.cachedEventId.empty() && user->IsEventPreviouslyCompleted(in.cachedEventId);
    in.hasCollectedRewards = summary && summary->hasCollectedRewards();
    in.hasCollectedLeaderboardRewards = summary && summary->hasCollectedLeaderboardRewards();
    in.hasBeenBucketed = summary && summary->hasBeenBucketed();
    in.hasLeaderboardResults = _leaderboardResults.HasResults();

    EventState state(in);
    SetState(state.gameState());
    return state;
}

// Requests are merged: while one evaluation is pending, further calls return at once. Three
// callers in a row therefore cause one evaluation, which sees the changes of all three.
void EventService::DelayedEvalulateState() {
    if (_evaluateStateRoutine)
        return;
    _evaluateStateRoutine = StartRoutine(DelayedEvaluation());
}

Engine::Routine EventService::DelayedEvaluation() {
    // Yielding twice lets the code that asked finish its work, and handlers that run shortly after
    // it finish theirs, before the phase is judged.
    co_yield nullptr;
    co_yield nullptr;
    // Cleared first: a request made while the evaluation runs (a state-change
    // handler's) starts an evaluation of its own.
    _evaluateStateRoutine = {};
    EvaluateState();
}

void EventService::EnterState(EventGameState state) {
    StateMachineService::EnterState(state);
    // Both of these phases need the leaderboard's answer, so polling begins on entry unless
    // results are already held. A poll still running is stopped first, so that two never run side
    // by side.
    if ((state == EventGameState::CollectRewards || state == EventGameState::WaitingForLeaderboardRewards) &&
        !_leaderboardResults.HasResults()) {
        StopLeaderboardPoll();
        _pollForLeaderboardResultsRoutine = StartRoutine(PollForLeaderboardResults());
    }
    // When an event becomes playable, results held from an earlier leaderboard are dropped, so
    // they cannot count as this event's results.
    if (state == EventGameState::Playable)
        ClearCache();
    else if (state == EventGameState::Idle && _sources.userData && _sources.userData() != nullptr)
        UpdateTeaserData();
}

void EventService::LeaveState(EventGameState state) {
    StateMachineService::LeaveState(state);
    // Stops the poll whichever phase is left; EnterState starts a new one if the next phase needs
    // it.
    StopLeaderboardPoll();
}

void EventService::ChangeState(EventGameState from, EventGameState to) {
    Debug::Log(std::string("EventService: ") + EventGameStateName(from) + " -> " + EventGameStateName(to));
    _changeState.Invoke(from, to);
}

void EventService::StopLeaderboardPoll() {
    if (_pollForLeaderboardResultsRoutine)
        StopRoutine(_pollForLeaderboardResultsRoutine);
}

void EventService::Update() {
    // The first call only sets the schedule. If it comes at 10.0 s, checks begin at 11.0; a check
    // made at 11.2 puts the next at 12.2. Real time is used, so the pace does not depend on game
    // time.
    if (!_updateTimeSet) {
        _updateTime = Engine::Time::realtimeSinceStartup() + 1;
        _updateTimeSet = true;
        return;
    }
    if (!_activeEvent || !isInitialized() || !_sources.utcNow)
        return;
    const double realNow = Engine::Time::realtimeSinceStartup();
    if (realNow < _updateTime)
        return;
    // Uses the game clock alone, without the device-clock fallback of Now(). If it has no time
    // yet, _updateTime is left as it is and the next Update asks again instead of waiting another
    // second.
    const std::optional<Engine::DateTime> now = _sources.utcNow();
    if (!now)
        return;
    const EventGameState state = currentState();
    // Each test pairs a boundary with the phases it can end, so a boundary already dealt with does
    // not trigger again. The comparisons are strict: at exactly utcEndTime the event has not
    // ended.
    const bool started = state == EventGameState::Upcoming && *now > _activeEvent->utcStartTime;
    const bool ended = (state == EventGameState::Playable || state == EventGameState::Playing) &&
                       *now > _activeEvent->utcEndTime;
    const bool teaserStarted =
        _activeTeaser && state == EventGameState::Idle && *now > _activeTeaser->utcStartTime;
    if (started || ended || teaserStarted)
        DelayedEvalulateState();
    _updateTime = realNow + 1;
}

// --- the window ---

void EventService::RefreshActiveManifestWithOverrides() {
    // Stays None when there is no user; the manifest is still set below, so _activeEvent holds a
    // value from the first refresh onwards.
    _activeEventDateSource = EventDateSource::None;
    Engine::DateTime start, end;
    if (const std::shared_ptr<UserData> user = _sources.userData ? _sources.userData() : nullptr) {
        // The debug dates need both the user's flag and a non-production build. In production the
        // server cache is used even if the flag is set.
        if (!user->forceDebugEventTimes() || _sources.isProduction) {
            const std::shared_ptr<EventServerCache> cache = user->eventServerCache();
            if (cache != nullptr) {
                start = cache->utcStartDate();
                end = cache->utcEndDate();
            }
            _activeEventDateSource = EventDateSource::ServerCache;
        } else {
            start = user->nextEventStartTime();
            end = user->nextEventEndTime();
            _activeEventDateSource = EventDateSource::DebugOverrides;
        }
    }
    _activeEvent = EventManifest{start, end};
    // The evaluation is only scheduled here, so listeners to the manifest change hear of the new
    // window before any phase change it causes.
    DelayedEvalulateState();
    // A copy is passed on, because a handler may refresh the window again and replace _activeEvent
    // while the remaining handlers are still being called.
    const EventManifest manifest = *_activeEvent;
    _manifestChange.Invoke(manifest);
}

void EventService::OnEventDataReceivedHandler(const Engine::Json& reply) {
    const std::optional<EventReplies::EventWindow> window = EventReplies::ReadEventData(reply);
    // A reply that does not read leaves the cached dates and the window as they were.
    if (!window)
        return;
    const std::shared_ptr<UserData> user = _sources.userData ? _sources.userData() : nullptr;
    const std::shared_ptr<EventServerCache> cache = user ? user->eventServerCache() : nullptr;
    const std::optional<std::string> scheduled =
        _sources.scheduledEventId ? _sources.scheduledEventId() : std::nullopt;
    // The window counts only if it belongs to the event this game has scheduled. A window for
    // another event clears the cache instead, so old dates do not keep an event open that the
    // server no longer names.
    if (scheduled && window->eventId == *scheduled) {
        _serverEventId = window->eventId;
        _serverEventManifest = EventManifest{window->utcStart, window->utcEnd};
        if (cache)
            cache->Set(window->eventId, window->utcStart, window->utcEnd);
    } else if (cache) {
        cache->ClearCache();
    }
    RefreshActiveManifestWithOverrides();
}

void EventService::OnEventDataErrorHandler(const BackendError&) {
    RefreshActiveManifestWithOverrides();
}

// The result turns negative once the event has begun: with a start at 12:00 and a clock at 12:30
// it is minus 30 minutes. MinValue means unknown, given without a window or when the clock throws,
// so callers should test for it before showing a time.
Engine::TimeSpan EventService::GetTimeToStart(bool shouldUseNewTimerService) const {
    if (!_activeEvent)
        return Engine::TimeSpan::MinValue();
    try {
        const Engine::DateTime now =
            shouldUseNewTimerService && _sources.safeUtcNow ? _sources.safeUtcNow() : Now();
        return _activeEvent->utcStartTime - now;
    } catch (const std::exception&) {
        return Engine::TimeSpan::MinValue();
    }
}

Engine::TimeSpan EventService::GetTimeRemaining(bool shouldUseNewTimerService) const {
    if (!_activeEvent)
        return Engine::TimeSpan::MinValue();
    try {
        const Engine::DateTime now =
            shouldUseNewTimerService && _sources.safeUtcNow ? _sources.safeUtcNow() : Now();
        return _activeEvent->utcEndTime - now;
    } catch (const std::exception&) {
        return Engine::TimeSpan::MinValue();
    }
}

// Puts back the last window the server sent for the scheduled event during this run, or leaves the
// cache empty if there was none. The window in force keeps its dates until the next refresh.
void EventService::ResetEventDatesCache() {
    const std::shared_ptr<UserData> user = _sources.userData ? _sources.userData() : nullptr;
    const std::shared_ptr<EventServerCache> cache = user ? user->eventServerCache() : nullptr;
    if (cache == nullptr)
        return;
    cache->ClearCache();
    if (_serverEventManifest)
        cache->Set(_serverEventId, _serverEventManifest->utcStartTime, _serverEventManifest->utcEndTime);
}

void EventService::SimulateTime(Engine::TimeSpan span) {
    const std::shared_ptr<UserData> user = _sources.userData ? _sources.userData() : nullptr;
    if (user == nullptr || !user->forceDebugEventTimes())
        return;
    try {
        // Moving both dates back has the effect of moving the clock forward and keeps the event's
        // length. With a span of one hour, a window of 12:00 to 18:00 becomes 11:00 to 17:00.
        user->SetNextEventStartTime(user->nextEventStartTime() - span);
        user->SetNextEventEndTime(user->nextEventEndTime() - span);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("EventService.SimulateTime: ") + e.what());
    }
    RefreshActiveManifestWithOverrides();
}

// --- the teaser ---

void EventService::UpdateTeaserData() {
    // One request at a time: entering Idle and WaitForController can both ask. Both callbacks
    // lower the flag, so a failed request does not block later ones.
    if (_isUpdatingTeaserData)
        return;
    EventBackend* backend = _backend;
    if (backend == nullptr)
        return;
    _isUpdatingTeaserData = true;
    std::weak_ptr<bool> alive = _alive;
    backend->GetEventTeaserData(
        _sources.playerId ? _sources.playerId() : std::string(),
        [this, alive](const Engine::Json& reply) {
            if (alive.expired())
                return;
            _isUpdatingTeaserData = false;
            if (const std::optional<EventReplies::Teaser> teaser = EventReplies::ReadTeaser(reply))
                SetEventTeaserData(teaser->message, teaser->utcStart, teaser->utcEnd, teaser->seasonIndex);
            else
                SetEmptyTeaser();
            DelayedEvalulateState();
        },
        [this, alive](const BackendError&) {
            if (alive.expired())
                return;
            SetEmptyTeaser();
            _isUpdatingTeaserData = false;
            DelayedEvalulateState();
        });
}

void EventService::SetEventTeaserData(const std::string& message, Engine::DateTime utcStart,
                                      Engine::DateTime utcEnd, int32_t minimumSeason) {
    _activeTeaser = EventTeaserManifest{utcStart, utcEnd, message, minimumSeason};
}

void EventService::SetEmptyTeaser() {
    // The teaser stays set but covers no time, as its start equals its end, and INT32_MAX asks for
    // a season that no real index reaches.
    SetEventTeaserData("", Engine::DateTime::MinValue(), Engine::DateTime::MinValue(), INT32_MAX);
}

int32_t EventService::GetDebugTeaserSeasonRequirement() const {
    const int32_t minimum = _sources.minimumRequiredSeason ? _sources.minimumRequiredSeason() : 0;
    // Two seasons below the event's own minimum, but not below zero: a minimum of 5 gives 3, a
    // minimum of 1 gives 0.
    return std::max(0, minimum - 2);
}

// --- rewards ---

std::shared_ptr<EventMilestoneList> EventService::SummaryMilestoneList(const std::string& path) {
    // Remembers one list, by path. A failed load is not remembered, since a null list never
    // matches, so the next call tries the path again.
    if (_summaryList != nullptr && _summaryListPath == path)
        return _summaryList;
    _summaryListPath = path;
    _summaryList = _sources.loadMilestoneList ? _sources.loadMilestoneList(path) : nullptr;
    return _summaryList;
}

// Returns none when no list is in force, which differs from an empty reward list: EvaluateState
// reads the former as having no milestone list. With a list, the rewards come from the summary's
// own list if nothing is projected yet, otherwise from the list in force at the projected index.
std::optional<IEventMilestoneList::RewardList> EventService::GetCollectedRewardsAtEventEnd() {
    const std::shared_ptr<IEventMilestoneList> list = _milestoneList;
    if (list == nullptr)
        return std::nullopt;
    const std::shared_ptr<EventSummaryState> summary = Summary();
    // For the lifetime-earnings goal, the value is recalculated as of the event's end time,
    // because the stored progress would miss what was earned up to then; other goals use the
    // stored progress.
    const double value = list->GoalVariableType() == LIFE_TIME_IDLE_CURRENCY_EARNED_GOAL_TYPE
                             ? CalculateFinalEventCash()
                             : (summary ? summary->progress() : 0.0);
    const int32_t projected =
        summary ? summary->projectedMilestoneProgress() : EventSummaryState::DEFAULT_MILESTONE_PROGRESS;
    // With -1 no milestone is projected, so the index is worked out from the value. The list at
    // the summary's own path is used for this, because the list in force may belong to another
    // event.
    if (summary && projected == -1 && !summary->milestoneListPath().empty()) {
        if (const std::shared_ptr<EventMilestoneList> own =
                SummaryMilestoneList(summary->milestoneListPath()))
            return own->GetCollectedRewardsAtIndex(own->GetIndexOfThresholdAtValue(value));
        Debug::LogError("EventService: the summary's milestone list \"" + summary->milestoneListPath() +
                        "\" cannot be loaded; the list in force gives its rewards.");
    }
    const int32_t count = int32_t(list->thresholds().size());
    // With 5 thresholds, a projection of 3 is used as it stands, while 7 is cut to 5, stored in
    // the summary and followed by a new evaluation.
    if (projected <= count)
        return list->GetCollectedRewardsAtIndex(projected);
    // A projection past the list reached every milestone of it.
    if (summary)
        summary->SetProjectedMilestoneProgress(count);
    DelayedEvalulateState();
    return list->GetCollectedRewardsAtIndex(count);
}

bool EventService::hasRewardsToCollect() {
    const std::shared_ptr<UserData> user = _sources.userData ? _sources.userData() : nullptr;
    const std::shared_ptr<EventSummaryState> summary = user ? user->eventSummaryState() : nullptr;
    if (summary == nullptr || !summary->isCreated())
        return false;
    // An event already recorded as completed has been paid out, so it offers nothing even though
    // its summary still exists.
    if (user->IsEventPreviouslyCompleted(summary->eventID()))
        return false;
    const std::optional<IEventMilestoneList::RewardList> rewards = GetCollectedRewardsAtEventEnd();
    // Converted liquor is enough by itself: a player who reached no milestone can still have
    // something to collect.
    return (rewards && !rewards->empty()) || summary->convertedLiquor() > 0;
}

double EventService::CalculateFinalEventCash() {
    const std::shared_ptr<EventSummaryState> summary = Summary();
    return summary ? summary->CalculateCash(summary->eventEndTime()) : 0.0;
}

// Drops what is in force in memory. The cached reply, here and on disk, is kept and can still
// serve after a failed fetch.
void EventService::ClearRuntimeMilestoneCache() {
    _milestoneList = nullptr;
    _rewards = nullptr;
}

std::shared_ptr<EconomyVariable> EventService::GetEventGoalVariable(const DataManager* data) {
    if (data == nullptr || data->eventBalance == nullptr)
        return nullptr;
    const std::shared_ptr<Economy> economy = data->eventBalance->economy();
    return economy ? economy->GetVariable(LIFE_TIME_IDLE_CURRENCY_EARNED_GOAL_TYPE) : nullptr;
}

// --- milestone lists ---

void EventService::FetchEventMilestoneLists(const std::string& eventId) {
    EventBackend* backend = _backend;
    if (backend == nullptr) {
        // A missing backend takes the same path as a failed request, so the cached or built-in
        // list is still tried. The id is passed along because the error itself does not carry it.
        OnEventMilestoneListError(BackendError(BackendError::BackendErrorTypeKey::WWW, "no backend"),
                                  eventId);
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    backend->GetEventMilestoneList(
        eventId,
        [this, alive](const Engine::Json& reply, const std::string& id) {
            if (!alive.expired())
                OnEventMilestoneListReceived(reply, id);
        },
        [this, alive, eventId](const BackendError& error) {
            if (!alive.expired())
                OnEventMilestoneListError(error, eventId);
        });
}

void EventService::OnEventMilestoneListReceived(const Engine::Json& reply, const std::string& eventId) {
    std::optional<std::vector<EventMilestoneResponseData>> entries = EventReplies::ReadMilestones(reply);
    if (!entries) {
        // A reply that does not read is a failed request.
        OnEventMilestoneListError(
            BackendError(BackendError::BackendErrorTypeKey::UNKNOWN, "unreadable reply"), eventId);
        return;
    }
    // A readable reply shows that the backend works, so the waiting time for repeats starts again
    // from its first value, even when the list is empty.
    _refetchDelaySeconds = kRefetchFirstDelaySeconds;
    if (entries->empty()) {
        FallbackOnFrontEndMilestoneList();
        return;
    }
    std::vector<std::shared_ptr<EventMilestoneThreshold>> thresholds;
    for (const EventMilestoneResponseData& entry : *entries)
        thresholds.push_back(GenerateMilestoneThreshold(entry, eventId));
    const auto list = std::make_shared<EventMilestoneListResponseData>(std::move(thresholds));
    // Has to be set before EvaluateState, which sees no milestone list and no rewards without it.
    // The disk cache is written last, after the new list is in force.
    _milestoneList = list;
    EvaluateState();
    SetEventRewardsFromResponse(list);
    UpdateEventMilestoneListCache(*entries, eventId);
}

void EventService::OnEventMilestoneListError(const BackendError& error, const std::string& eventId) {
    Debug::LogWarning("EventService: the milestone list of \"" + eventId +
                      "\" was not received: " + error.errorDescription);
    // The cached list is used only if it has entries and was asked for under this same event id;
    // otherwise another event's milestones would be offered.
    if (_milestoneListCache && !_milestoneListCache->eventMilestones().empty() &&
        _milestoneListCache->eventId() == eventId)
        FallbackOnCachedMilestoneList(eventId);
    else
        FallbackOnFrontEndMilestoneList();
}

std::shared_ptr<EventMilestoneThreshold> EventService::GenerateMilestoneThreshold(
    const EventMilestoneResponseData& entry, const std::string& eventId) const {
    std::shared_ptr<Engine::Asset> scene;
    const std::optional<std::string> scheduled =
        _sources.scheduledEventId ? _sources.scheduledEventId() : std::nullopt;
    // The scene is looked up only for the scheduled event. For a list of an earlier event it stays
    // null, and the threshold is made without one.
    if (entry.plotpointId && scheduled && eventId == *scheduled && _sources.plotpointByName)
        scene = _sources.plotpointByName(*entry.plotpointId);
    const auto& itemOf = EventMilestoneSources::Installed().itemFromResponse;
    auto item = [&](const ItemResponseData& data) -> std::shared_ptr<CrateItemDataBase> {
        if (!itemOf)
            return nullptr;
        // A reward that cannot be made becomes null and is logged, so one bad entry does not cost
        // the player the rest of the list.
        try {
            return itemOf(data);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("EventService: a milestone reward does not make a crate item: ") +
                            e.what());
            return nullptr;
        }
    };
    std::shared_ptr<CrateItemDataBase> reward = item(entry.reward);
    std::shared_ptr<CrateItemDataBase> alternative = entry.hasFallback ? item(entry.fallback) : nullptr;
    return std::make_shared<EventMilestoneThreshold>(entry.threshold, entry.isFeatured, std::move(reward),
                                                     std::move(alternative), std::move(scene));
}

void EventService::SetEventRewardsFromResponse(const std::shared_ptr<IEventMilestoneList>& list) {
    if (list == nullptr)
        return;
    // The summary gets the same list object, not a copy. If the list is not of the summary's own
    // list type, the cast gives null and the summary's cached list is emptied.
    if (const std::shared_ptr<EventSummaryState> summary = Summary())
        summary->cachedBackendMilestoneList =
            std::dynamic_pointer_cast<const EventSummaryState::MilestoneList>(list);
    auto rewards = std::make_shared<EventRewards>(*list);
    rewards->GenerateRewards();
    _rewards = std::move(rewards);
}

EventMilestoneListCache EventService::CreateEventMilestoneListCache(
    const std::vector<EventMilestoneResponseData>& entries, const std::string& eventId) {
    EventMilestoneListCache cache;
    cache._eventMilestones._eventMilestoneList = entries;
    cache._eventId = eventId;
    return cache;
}

void EventService::UpdateEventMilestoneListCache(const std::vector<EventMilestoneResponseData>& entries,
                                                 const std::string& eventId) {
    // Labelled with the event the list was asked for, so it serves that event alone.
    _milestoneListCache = CreateEventMilestoneListCache(entries, eventId);
    // The copy in memory is replaced before this write, so a failed request later in the run finds
    // the new list without reading the file.
    _cacheManager.SaveCache(*_milestoneListCache);
}

void EventService::FallbackOnCachedMilestoneList(const std::string& eventId) {
    if (!_milestoneListCache)
        return;
    std::vector<std::shared_ptr<EventMilestoneThreshold>> thresholds;
    for (const EventMilestoneResponseData& entry : _milestoneListCache->eventMilestones())
        thresholds.push_back(GenerateMilestoneThreshold(entry, eventId));
    const auto list = std::make_shared<EventMilestoneListResponseData>(std::move(thresholds));
    _milestoneList = list;
    EvaluateState();
    SetEventRewardsFromResponse(list);
}

void EventService::FallbackOnFrontEndMilestoneList() {
    const std::shared_ptr<EventSummaryState> summary = Summary();
    std::shared_ptr<EventMilestoneList> list;
    // With no event in progress, or one whose rewards are collected, the built-in list for the
    // scheduled event applies. Otherwise the player still has an open summary, and its milestones
    // must come from the list that event was played with.
    if (summary == nullptr || summary->eventID().empty() || summary->hasCollectedRewards())
        list = _sources.frontEndMilestoneList ? _sources.frontEndMilestoneList() : nullptr;
    else if (!summary->milestoneListPath().empty())
        list = SummaryMilestoneList(summary->milestoneListPath());
    _milestoneList = list;
    EvaluateState();
    // When no list could be found, the backend is asked again later, for the summary's event if
    // there is one and for the scheduled event if not.
    if (_milestoneList != nullptr) {
        SetEventRewardsFromResponse(_milestoneList);
        return;
    }
    const std::string id = summary && !summary->eventID().empty()
                               ? summary->eventID()
                               : (_sources.scheduledEventId ? _sources.scheduledEventId().value_or("") : "");
    ScheduleRefetch(id);
}

void EventService::ScheduleRefetch(const std::string& eventId) {
    // A repeat already waiting is enough; returning here also keeps the delay from doubling
    // without a request having been made.
    if (_refetchRoutine)
        return;
    const double delay = _refetchDelaySeconds;
    // The delay doubles up to the longest allowed. If it stands at 10, this repeat waits 10
    // seconds and the next would wait 20, unless the limit is lower.
    _refetchDelaySeconds = std::min(_refetchDelaySeconds * 2, kRefetchLongestDelaySeconds);
    Debug::LogWarning("EventService: no milestone list; asking again in " + std::to_string(int(delay)) +
                      " s.");
    _refetchRoutine = StartRoutine(Refetch(eventId, delay));
}

// The id is taken by value because the routine runs on after its caller has returned, when a
// reference could point at a string that is gone.
Engine::Routine EventService::Refetch(std::string eventId, double delaySeconds) {
    co_yield Engine::WaitForSecondsRealtime{delaySeconds};
    // Cleared before the fetch, which can fail at once without a backend. ScheduleRefetch would
    // otherwise find the old handle and start no further repeat.
    _refetchRoutine = {};
    FetchEventMilestoneLists(eventId);
}

// --- the leaderboards ---

Engine::Routine EventService::PollForLeaderboardResults() {
    // Sends one request, waits for its answer, then pauses before the next, so requests do not
    // pile up behind a slow reply. Leaving the phase stops the routine even in the middle of a
    // wait.
    while (!_leaderboardResults.HasResults()) {
        // Shared with the callbacks because the routine may be stopped before the answer arrives;
        // the flag then still exists when the callback writes to it.
        auto answered = std::make_shared<bool>(false);
        std::weak_ptr<bool> alive = _alive;
        Leaderboards().RequestLatestBucketResults(
            [this, alive, answered](const LeaderboardResults& results) {
                *answered = true;
                if (!alive.expired())
                    _leaderboardResults = results;
            },
            [this, alive, answered](const BackendError& error) {
                *answered = true;
                if (alive.expired())
                    return;
                // This answer means the player had no previous leaderboard. Marking the summary as
                // not bucketed lets the next evaluation stop counting on results; other errors
                // change nothing and are simply asked again.
                if (error.errorType == BackendError::BackendErrorTypeKey::NO_LAST_LEADERBOARD) {
                    if (const std::shared_ptr<EventSummaryState> summary = Summary())
                        summary->SetHasBeenBucketed(false);
                    DelayedEvalulateState();
                }
            });
        while (!*answered)
            co_yield nullptr;
        DelayedEvalulateState();
        // At least one second between requests: a configured 0 becomes 1, while 30 stays 30.
        co_yield Engine::WaitForSecondsRealtime{
            double(std::max(1, Leaderboards().resultsPollFrequencySeconds()))};
    }
}

void EventService::ClearCache() {
    _leaderboardResults = LeaderboardResults{};
    Leaderboards().ClearCache();
}

// --- requests ---

void EventService::UnloadEvent(std::function<void()> onDone) {
    // Raised before the dialog opens, so listeners can react while the event is still loaded.
    // onDone is handed to the dialog; without one, a warning is logged and onDone does not run.
    _unloadRequested.Invoke();
    if (const auto& open = hooks().openLoadingDialog)
        open("loadingMainPark", std::move(onDone));
    else
        Debug::LogWarning("EventService.UnloadEvent: no event loading dialog is installed.");
}
