#pragma once
// EventService: in which phase the time-limited event is for this player
// right now. It derives the phase (EventGameState, by the pure rule of
// EventState) from the event window the backend announced (or the debug
// overrides), the teaser of the next event, the player's season, the saved
// summary of the last event the player entered and the milestone list in
// force, keeps it in its state machine and raises onChangeState, so the event
// controller and the event's UI react. After an event ends it polls the
// leaderboards until final results arrive. It also fetches the milestone list
// (falling back on the cached backend list, then on the design data), turns it
// into the event's rewards, and answers time-to-start and time-remaining.
//
// Re-evaluations are coalesced: DelayedEvalulateState evaluates two frames
// after the first request; the pending request is cleared before the
// evaluation runs, so a request made by a state-change handler gets its own
// evaluation. The per-second watch is paced by the engine's real time, not the
// device clock, and reads the game clock's UTC now like the rule.
//
// A service component on the "ServiceManager" node; it fills the
// TimeLimitedEvents slot and EventService::main() while it runs. What it reads
// of the game, the backend's routes and the leaderboards come from the table
// the boot fills (EventServiceHooks), read when the service is made; tests
// give their own.
//
// Threading: main thread only; backend replies arrive there.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/records/BackendError.h"
#include "core/IResettable.h"
#include "core/StateMachineService.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Json.h"
#include "engine/Routine.h"
#include "engine/TimeSpan.h"
#include "events/EventMilestoneListCacheManager.h"
#include "events/ports/TimeLimitedEvents.h"
#include "events/records/EventMilestoneLists.h"
#include "events/records/EventReplies.h"
#include "events/records/EventRewards.h"
#include "events/records/EventState.h"

class EconomyVariable;
class EventSummaryState;
class UserData;

class DataManager;
class EventBackend;
class EventLeaderboards;

// What the event service reads of the game. Unset parts read as "nothing".
struct EventServiceSources {
    // The game clock's UTC now; none without a game clock.
    std::function<std::optional<Engine::DateTime>()> utcNow;
    // The server-safe UTC now (the trusted server clock, UTC forced).
    std::function<Engine::DateTime()> safeUtcNow;
    // The loaded player's root record; null before a player is loaded.
    std::function<std::shared_ptr<UserData>()> userData;
    // The scheduled event's id; none without a scheduled event.
    std::function<std::optional<std::string>()> scheduledEventId;
    // The lowest permanent season (index) that may play an event.
    std::function<int32_t()> minimumRequiredSeason;
    // The scheduled event's design-data milestone list.
    std::function<std::shared_ptr<EventMilestoneList>()> frontEndMilestoneList;
    // A milestone list asset by its path (an earlier event's); null when it cannot be loaded.
    std::function<std::shared_ptr<EventMilestoneList>(const std::string& path)> loadMilestoneList;
    // The scheduled event's story scene of that name; null without one.
    std::function<std::shared_ptr<Engine::Asset>(const std::string& name)> plotpointByName;
    // Whether the summary's event has leaderboard rewards; throws count as no.
    std::function<bool(EventSummaryState& summary)> summaryHasLeaderboardRewards;
    std::function<std::string()> playerId;
    // The handler runs after each switch of the player's world while the subscription lives.
    std::function<Engine::Subscription(std::function<void()> handler)> subscribeContentChanged;
    // Whether this is a production build (debug event times are ignored there).
    bool isProduction = false;
};

// What the boot hands the event service: what it reads of the game, the
// backend's event routes and the leaderboards (the stand-in without them),
// where its cache file lives, the loading dialog that takes the player out of
// the event (nothing until the event's dialogs install it; `onDone` is then
// never called), and the game controller's end of start-up and the season's
// ascension reset (each handler runs while the subscription lives; at once when
// the start-up is already over). A service reads the table when it is made.
struct EventServiceHooks {
    using Subscribe = std::function<Engine::Subscription(std::function<void()> handler)>;
    EventServiceSources sources;
    EventBackend* backend = nullptr;
    EventLeaderboards* leaderboards = nullptr;
    EventMilestoneListCacheManager::LocationSource cacheLocation;
    std::function<void(const std::string& messageKey, std::function<void()> onDone)> openLoadingDialog;
    Subscribe subscribeGameInitialized;
    Subscribe subscribeResetAfterAscension;
};

class EventService : public StateMachineService<EventGameState>,
                     public TimeLimitedEvents,
                     public IResettable {
public:
    enum class EventDateSource : int32_t { None = 0, ServerCache = 1, DebugOverrides = 2 };

    struct EventTeaserManifest {
        Engine::DateTime utcStartTime;
        Engine::DateTime utcEndTime;
        std::string message;
        int32_t seasonIndex = 0;
    };

    using Sources = EventServiceSources;

    static constexpr const char* LIFE_TIME_IDLE_CURRENCY_EARNED_GOAL_TYPE = "lifeTimeCashEarned";
    // The first wait before a milestone list is asked for again, and the longest.
    static constexpr double kRefetchFirstDelaySeconds = 10;
    static constexpr double kRefetchLongestDelaySeconds = 300;

    EventService();
    ~EventService() override;

    // The running instance; null when none runs.
    static EventService* main();
    static EventServiceHooks& hooks();

    // Replaces what the service reads (tests); before Initialize.
    void SetSources(Sources sources) { _sources = std::move(sources); }
    void SetBackend(EventBackend* backend) { _backend = backend; }
    void SetLeaderboards(EventLeaderboards* leaderboards) { _leaderboards = leaderboards; }
    // Replaces the cache file's object (tests); before Initialize.
    void SetCacheManager(EventMilestoneListCacheManager manager) { _cacheManager = std::move(manager); }

    void Initialize() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reset() override;

    // --- the phase ---
    EventGameState currentState() const override { return StateMachineService::currentState(); }
    EventState EvaluateState() override;
    void DelayedEvalulateState() override;
    bool WaitingForEvaluation() const override { return static_cast<bool>(_evaluateStateRoutine); }

    void EnterState(EventGameState state) override;
    void LeaveState(EventGameState state) override;
    void ChangeState(EventGameState from, EventGameState to) override;

    // --- start-up hooks the boot connects ---
    // The game controller finished its start-up: the window, the backend's announcement, an evaluation.
    void OnGameInitialized();
    // A season ascension reset: the window again.
    void OnResetAfterAscension() { RefreshActiveManifestWithOverrides(); }

    // --- the window ---
    void RefreshActiveManifestWithOverrides();
    void RefreshManifestAndButton() { RefreshActiveManifestWithOverrides(); }
    void OnEventDataReceivedHandler(const Engine::Json& reply);
    void OnEventDataErrorHandler(const BackendError& error);
    const EventManifest* activeEventManifest() const override {
        return _activeEvent ? &*_activeEvent : nullptr;
    }
    const EventManifest* serverEventManifest() const {
        return _serverEventManifest ? &*_serverEventManifest : nullptr;
    }
    EventDateSource activeEventDateSource() const { return _activeEventDateSource; }
    Engine::TimeSpan GetTimeToStart(bool shouldUseNewTimerService = false) const override;
    Engine::TimeSpan GetTimeRemaining(bool shouldUseNewTimerService = false) const override;
    void ResetEventDatesCache();
    // Debug time travel: with the saved debug event times on, moves them back by the span.
    void SimulateTime(Engine::TimeSpan span);

    // --- the teaser ---
    void UpdateTeaserData();
    void SetEventTeaserData(const std::string& message, Engine::DateTime utcStart, Engine::DateTime utcEnd,
                            int32_t minimumSeason);
    void ClearActiveTeaser() { _activeTeaser.reset(); }
    const EventTeaserManifest* activeTeaser() const { return _activeTeaser ? &*_activeTeaser : nullptr; }
    std::string activeTeaserMessage() const override { return _activeTeaser ? _activeTeaser->message : ""; }
    int32_t GetDebugTeaserSeasonRequirement() const;

    // --- rewards ---
    // The rewards the summary's event yields at its end; none without a list in force.
    std::optional<IEventMilestoneList::RewardList> GetCollectedRewardsAtEventEnd();
    bool hasRewardsToCollect() override;
    // The summary's cash projected to its event's end; 0 without a summary.
    double CalculateFinalEventCash();
    std::shared_ptr<EventRewards> rewards() const override { return _rewards; }
    std::shared_ptr<IEventMilestoneList> milestoneList() const override { return _milestoneList; }
    void ClearRuntimeMilestoneCache() override;
    // The event economy's "lifeTimeCashEarned" in that game data; null without an event economy.
    static std::shared_ptr<EconomyVariable> GetEventGoalVariable(const DataManager* data);

    // --- milestone lists ---
    void FetchEventMilestoneLists(const std::string& eventId);
    void OnEventMilestoneListReceived(const Engine::Json& reply, const std::string& eventId);
    void OnEventMilestoneListError(const BackendError& error, const std::string& eventId);
    std::shared_ptr<EventMilestoneThreshold> GenerateMilestoneThreshold(
        const EventMilestoneResponseData& entry, const std::string& eventId) const;
    void SetEventRewardsFromResponse(const std::shared_ptr<IEventMilestoneList>& list);
    void UpdateEventMilestoneListCache(const std::vector<EventMilestoneResponseData>& entries,
                                       const std::string& eventId);
    static EventMilestoneListCache CreateEventMilestoneListCache(
        const std::vector<EventMilestoneResponseData>& entries, const std::string& eventId);
    void FallbackOnFrontEndMilestoneList();
    void FallbackOnCachedMilestoneList(const std::string& eventId);
    const std::optional<EventMilestoneListCache>& milestoneListCache() const { return _milestoneListCache; }
    // The wait before the next re-fetch of a list.
    double refetchDelaySeconds() const { return _refetchDelaySeconds; }

    // --- requests of other modules ---
    void RequestEventStartDialog() override { _requestEventStartDialog.Invoke(); }
    void UnloadEvent(std::function<void()> onDone) override;
    LeaderboardResults GetLeaderboardResults() const override { return _leaderboardResults; }
    void SetLeaderboardResults(LeaderboardResults results) override {
        _leaderboardResults = std::move(results);
    }
    void ClearCache();

    // --- events ---
    Engine::Subscribable<EventGameState, EventGameState>& onChangeState() override { return _changeState; }
    Engine::Subscribable<const EventManifest&>& onEventManifestChange() override { return _manifestChange; }
    Engine::Subscribable<>& onEventLoadRequested() override { return _loadRequested; }
    Engine::Subscribable<>& onEventUnloadRequested() override { return _unloadRequested; }
    Engine::Subscribable<>& onRequestEventStartDialog() override { return _requestEventStartDialog; }

private:
    std::shared_ptr<EventSummaryState> Summary() const;
    Engine::DateTime Now() const;
    void SetEmptyTeaser();
    std::shared_ptr<EventMilestoneList> SummaryMilestoneList(const std::string& path);
    void ScheduleRefetch(const std::string& eventId);
    void StopLeaderboardPoll();
    Engine::Routine DelayedEvaluation();
    Engine::Routine WaitForController();
    Engine::Routine PollForLeaderboardResults();
    Engine::Routine Refetch(std::string eventId, double delaySeconds);

    EventLeaderboards& Leaderboards() const;

    Sources _sources;
    EventBackend* _backend = nullptr;
    EventLeaderboards* _leaderboards = nullptr;
    EventMilestoneListCacheManager _cacheManager;

    Engine::Event<> _loadRequested;
    Engine::Event<> _unloadRequested;
    Engine::Event<const EventManifest&> _manifestChange;
    Engine::Event<> _requestEventStartDialog;
    Engine::Event<EventGameState, EventGameState> _changeState;

    std::string _serverEventId;
    EventDateSource _activeEventDateSource = EventDateSource::None;
    std::optional<EventManifest> _serverEventManifest;
    std::optional<EventManifest> _activeEvent;
    std::optional<EventTeaserManifest> _activeTeaser;
    Engine::RoutineHandle _pollForLeaderboardResultsRoutine;
    LeaderboardResults _leaderboardResults;
    Engine::RoutineHandle _evaluateStateRoutine;
    Engine::RoutineHandle _refetchRoutine;
    // Real seconds since start of the next per-second check.
    double _updateTime = 0;
    bool _updateTimeSet = false;
    std::shared_ptr<EventRewards> _rewards;
    std::shared_ptr<IEventMilestoneList> _milestoneList;
    std::optional<EventMilestoneListCache> _milestoneListCache;
    bool _isUpdatingTeaserData = false;
    double _refetchDelaySeconds = kRefetchFirstDelaySeconds;
    // The summary's own list, by the path it was loaded from.
    std::string _summaryListPath;
    std::shared_ptr<EventMilestoneList> _summaryList;
    Engine::Subscription _contentSubscription;
    Engine::Subscription _gameInitializedSubscription;
    Engine::Subscription _ascensionSubscription;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
