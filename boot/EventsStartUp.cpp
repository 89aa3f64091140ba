/*
 * Connects the event service, the milestone lists, the event controller and the player's event
 * lookups to the rest of the game by filling their shared hook tables. Install copies the getters
 * from Parts into closures that ask for the game data, clock, screens or backend when called, so
 * those may appear later or be replaced. The player and season services are held as plain pointers
 * and must outlive the hooks. Event requests travel through one static adapter that finds the
 * backend client anew for each request. Clear empties the tables and the adapter's client.
 */
#include "boot/EventsStartUp.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/ports/Telvar.h"
#include "app/SequenceService.h"
#include "app/TimerService.h"
#include "app/UnixTimerService.h"
#include "backend/BackendClient.h"
#include "boot/BaseGameController.h"
#include "core/PlatformUtility.h"
#include "core/files/PlayerID.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/ScreenID.h"
#include "economy/records/EventBalanceData.h"
#include "engine/Application.h"
#include "engine/Wiring.h"
#include "events/EventController.h"
#include "events/EventService.h"
#include "events/ports/EventBackend.h"
#include "events/records/EventData.h"
#include "events/records/EventMilestoneSettings.h"
#include "events/records/EventRewardChoice.h"
#include "events/ui/EventButtonContainer.h"
#include "events/ui/EventControllerScreens.h"
#include "goals/ports/GoalProgress.h"
#include "goals/season/GameSeasonService.h"
#include "leaderboards/LeaderboardSources.h"
#include "map/GameMapScreen.h"
#include "map/GoalDisplay.h"
#include "map/RewardTrackerDisplay.h"
#include "platform/ports/NotificationService.h"
#include "player/GameUserService.h"
#include "player/UserDataService.h"
#include "player/ports/ContentMode.h"
#include "player/ports/CurrencyOffsets.h"
#include "player/ports/EventLookups.h"
#include "player/ports/PlayerCollection.h"
#include "player/ports/PlayerCrates.h"
#include "player/records/EventSummaryState.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/UserData.h"
#include "rewards/RewardParserUtility.h"
#include "rewards/crates/CrateItemFallbacks.h"
#include "rewards/loot/LootBurst.h"
#include "rewards/ports/LootExplosion.h"
#include "rewards/presenters/RewardEffects.h"
#include "rewards/records/CrateItemGenerator.h"
#include "story/records/PlotPointData.h"
#include "ui/GameScreenManager.h"

namespace {

// The event routes of the running backend client; a request without one fails at once.
class BackendEventRoutes final : public EventBackend {
public:
    // Asked again for every request, so a replaced client is picked up without a new Install.
    // Empty before Install and after Clear.
    std::function<BackendClient*()> client;

    void GetEventData(const std::string& playerId, ReplyAction onReply, ErrorAction onError) override {
        // Client borrows onError for its check first; only inside the branch is the callback moved
        // on to the backend. Without a client the error has already been delivered and nothing
        // more is sent.
        if (BackendClient* backend = Client(onError))
            backend->GetEventData(playerId, std::move(onReply), std::move(onError));
    }
    void GetEventTeaserData(const std::string& playerId, ReplyAction onReply, ErrorAction onError) override {
        if (BackendClient* backend = Client(onError))
            backend->GetEventTeaserData(playerId, std::move(onReply), std::move(onError));
    }
    void GetEventMilestoneList(const std::string& eventId, MilestoneAction onReply,
                               ErrorAction onError) override {
        if (BackendClient* backend = Client(onError))
            backend->GetEventMilestoneList(eventId, std::move(onReply), std::move(onError));
    }

private:
    // Returns the client, or reports a WWW error through onError and returns null. The error is
    // delivered before the request method returns, so callers must be ready for their error
    // callback to run within their own call.
    BackendClient* Client(const ErrorAction& onError) const {
        BackendClient* backend = client ? client() : nullptr;
        if (backend == nullptr && onError)
            onError(BackendError(BackendError::BackendErrorTypeKey::WWW, "no backend client"));
        return backend;
    }
};

// Static because the event service's hooks keep a pointer to it. Clear takes away its client and
// the pointer, but the object itself stays.
BackendEventRoutes backendEventRoutes;

// Returns shared ownership, so the event stays alive for the caller even if the game data drops it
// meanwhile. Null with no getter, no game data or no scheduled event.
std::shared_ptr<ScheduledEventData> ScheduledEvent(const std::function<const DataManager*()>& data) {
    const DataManager* game = data ? data() : nullptr;
    return game ? game->scheduledEventData : nullptr;
}

// The list the event service currently works with, as opposed to the one in the game data's event
// settings. Null while no service is running.
std::shared_ptr<IEventMilestoneList> MilestonesInForce() {
    const EventService* events = EventService::main();
    return events ? events->milestoneList() : nullptr;
}

// Builds the table by value; the caller puts it in place. The closures copy the data getter and
// the player pointer, never a reference to parts, which is gone after Install returns.
EventServiceSources GameSources(const EventsStartUp::Parts& parts) {
    EventServiceSources s;
    // Goes by the game clock converted to universal time. An empty optional says there is no game
    // time yet, so a caller cannot mistake a default date for the present.
    s.utcNow = []() -> std::optional<Engine::DateTime> {
        if (const std::optional<Engine::DateTime> now = PlayerRecordSources::GameClockNow())
            return now->ToUniversalTime();
        return std::nullopt;
    };
    s.safeUtcNow = [] { return UnixTimerService::SafeNow(true); };
    s.userData = [] { return UserData::current(); };
    const std::function<const DataManager*()> data = parts.data;
    // The missing event is an empty optional here, whereas the controller's hook of the same name
    // gives an empty string; each follows the type its table asks for.
    s.scheduledEventId = [data]() -> std::optional<std::string> {
        if (const std::shared_ptr<ScheduledEventData> event = ScheduledEvent(data))
            return event->eventID();
        return std::nullopt;
    };
    // Needs the common event data; without it the minimum is 0.
    s.minimumRequiredSeason = [data] {
        const DataManager* game = data ? data() : nullptr;
        return game && game->eventCommonData ? game->eventCommonData->minimumRequiredSeason() : 0;
    };
    // Walks from the scheduled event to its reward settings to their milestones; a gap at any step
    // gives null.
    s.frontEndMilestoneList = [data]() -> std::shared_ptr<EventMilestoneList> {
        if (const std::shared_ptr<ScheduledEventData> event = ScheduledEvent(data))
            if (const std::shared_ptr<EventMilestoneSettings> settings = event->rewards())
                return settings->milestones();
        return nullptr;
    };
    // The reference exists just for this call; the returned shared pointer is what keeps the list
    // alive for the caller.
    s.loadMilestoneList = [](const std::string& path) -> std::shared_ptr<EventMilestoneList> {
        AssetReferenceEventMilestoneList reference(path);
        return reference.asset();
    };
    // The name is looked up among the scheduled event's milestone plot points; an unknown name
    // gives null, as does having no event.
    s.plotpointByName = [data](const std::string& name) -> std::shared_ptr<Engine::Asset> {
        if (const std::shared_ptr<ScheduledEventData> event = ScheduledEvent(data))
            if (auto reference = event->GetMilestonePlotpointReferenceByName(name))
                return reference->asset();
        return nullptr;
    };
    // The leaderboards' reward tiers are not read yet: no summary has leaderboard rewards.
    s.summaryHasLeaderboardRewards = [](EventSummaryState& summary) {
        // The tier lookup answers null for each path it is asked about.
        return summary.HasLeaderboardRewards([](const std::string&) { return nullptr; });
    };
    s.playerId = [] { return Moorfield::Services::PlayerID::PlayerID::GetPlayerID(); };
    UserDataService* player = parts.player;
    // The event service needs to know only that the content changed, so the old and new content
    // are dropped here. The returned Subscription is what ties the handler to the player's event;
    // without a player it is empty and the handler is never attached.
    s.subscribeContentChanged = [player](std::function<void()> handler) -> Engine::Subscription {
        if (player == nullptr)
            return {};
        return player->onContentChanged().Subscribe(
            [handler = std::move(handler)](UserDataContent, UserDataContent) { handler(); });
    };
    s.isProduction = PlatformUtility::isProd;
    return s;
}

// What the event controller reads of the game.
void InstallController(const EventsStartUp::Parts& parts) {
    EventController::Hooks& hooks = EventController::hooks();
    const std::function<const DataManager*()> data = parts.data;
    // An empty string stands for no scheduled event.
    hooks.scheduledEventId = [data]() -> std::string {
        const std::shared_ptr<ScheduledEventData> event = ScheduledEvent(data);
        return event != nullptr ? event->eventID() : "";
    };
    // The milestone and leaderboard paths come from the same reward settings, and either is empty
    // when the event or its settings are missing.
    hooks.milestonesPath = [data]() -> std::string {
        const std::shared_ptr<ScheduledEventData> event = ScheduledEvent(data);
        const auto settings = event != nullptr ? event->rewards() : nullptr;
        return settings != nullptr ? settings->milestonesPath() : "";
    };
    hooks.leaderboardRewardsPath = [data]() -> std::string {
        const std::shared_ptr<ScheduledEventData> event = ScheduledEvent(data);
        const auto settings = event != nullptr ? event->rewards() : nullptr;
        return settings != nullptr ? settings->leaderboardRewardsPath() : "";
    };
    // Without an event balance the liquor converts to 0.0, so no amount in event units passes for
    // a permanent one.
    hooks.convertEventLiquor = [data](double liquor) {
        const DataManager* game = data ? data() : nullptr;
        return game != nullptr && game->eventBalance != nullptr
                   ? game->eventBalance->ConvertEventLiquorToPermanentLiquor(liquor)
                   : 0.0;
    };
    UserDataService* player = parts.player;
    // One player service fills three roles; the conversion to each interface keeps a null pointer
    // null, so the controller can test any of them.
    hooks.content = [player]() -> ContentMode* { return player; };
    hooks.crates = [player]() -> PlayerCrates* { return player; };
    hooks.collection = [player]() -> PlayerCollection* { return player; };
    hooks.goals = parts.goals;
    hooks.screens = parts.screens;
    const std::function<SequenceService*()> sequences = parts.sequences;
    // No queue counts as no active sequence, so its absence does not hold the controller back.
    hooks.sequenceActive = [sequences] {
        const SequenceService* queue = sequences ? sequences() : nullptr;
        return queue != nullptr && queue->isSequenceActive();
    };
    const std::function<TimerService*()> clock = parts.clock;
    // The controller's time comes from the timer service in Parts, not from the record sources'
    // clock that the event service uses. With no timer it is an empty optional.
    hooks.utcNow = [clock]() -> std::optional<Engine::DateTime> {
        const TimerService* timer = clock ? clock() : nullptr;
        return timer ? std::optional<Engine::DateTime>(timer->utcNow()) : std::nullopt;
    };
    hooks.serverOffset = [clock] {
        const TimerService* timer = clock ? clock() : nullptr;
        return timer ? timer->serverOffset() : Engine::TimeSpan();
    };
    const std::function<GameScreenManager*()> screens = parts.screens;
    // Finds the map by its screen ID, so it need not be the screen on show. Null without a manager
    // or when that screen is of another type. Shared by the two button hooks below.
    const auto mapScreen = [screens]() -> GameMapScreen* {
        GameScreenManager* shown = screens ? screens() : nullptr;
        return shown ? dynamic_cast<GameMapScreen*>(shown->GetScreenFromScreenID(ScreenID::Map)) : nullptr;
    };
    // The slot is looked up at the moment of subscribing. When the map or its slot is not there
    // the handler is not attached and the empty Subscription is returned.
    hooks.subscribeEventButton = [mapScreen](std::function<void()> handler) -> Engine::Subscription {
        GameMapScreen* map = mapScreen();
        EventButtonContainer* slot = map ? map->eventButtonContainer.Get() : nullptr;
        return slot ? slot->onEventButtonPressed.Subscribe(std::move(handler)) : Engine::Subscription();
    };
    hooks.subscribeInfoButton = [mapScreen](std::function<void()> handler) -> Engine::Subscription {
        GameMapScreen* map = mapScreen();
        RewardTrackerDisplay* tracker = map ? map->rewardTrackerDisplay() : nullptr;
        return tracker ? tracker->OnInfoButtonPressed.Subscribe(std::move(handler)) : Engine::Subscription();
    };
    hooks.showMapScreen = [screens] {
        if (GameScreenManager* shown = screens ? screens() : nullptr)
            shown->ShowScreen(ScreenID::Map);
    };
    // With no settings yet the upload bounds fall back to 5 and 60 seconds, which keeps the
    // minimum below the maximum.
    hooks.minUploadSeconds = [] {
        const auto settings = BaseGameController::currentSettings();
        return settings ? settings->minRemoteUpdateLeaderboardDataAttemptSeconds : 5.0f;
    };
    hooks.maxUploadSeconds = [] {
        const auto settings = BaseGameController::currentSettings();
        return settings ? settings->maxRemoteUpdateLeaderboardDataAttemptSeconds : 60.0f;
    };
    // The flag is read atomically through load. Without settings, saving is not blocked.
    hooks.savingBlocked = [] {
        const auto settings = BaseGameController::currentSettings();
        return settings && settings->blockSaving.load();
    };
    const std::function<BackendClient*()> backendClient = parts.backendClient;
    // Copies the figures first and posts them later, because the summary is passed by reference
    // and may have changed or gone before a cloud save finishes. With no client at the start
    // nothing is saved or sent.
    hooks.uploadLeaderboardData = [backendClient](EventSummaryState& summary) {
        BackendClient* client = backendClient ? backendClient() : nullptr;
        if (client == nullptr)
            return;
        BackendClient::EventSummary sent;
        sent.eventId = summary.eventID();
        sent.cashPerSecond = summary.cashPerSecond();
        sent.lifeTimeCashEarned = summary.progress();
        sent.adBonusValue = summary.adBonusValue();
        // Both times travel as raw tick counts, not as formatted dates.
        sent.adBonusEndTimeTicks = summary.adBonusEndTime().Ticks();
        sent.updatedAtTicks = summary.updatedAt().Ticks();
        // Our server holds a post to the progress of the account's cloud save: the figures taken now go
        // out once a cloud save taken at the same moment has landed (without a cloud save, at once).
        // The reply and any error are not read: the next trigger sends again.
        const auto post = [backendClient, sent] {
            // The client is looked up a second time because the post may run well after the check
            // above; if it has gone by then, the post is dropped.
            if (BackendClient* now = backendClient ? backendClient() : nullptr)
                now->UpdateLeaderboardData(
                    sent, [](const Engine::Json&) {}, [](const BackendError&) {});
        };
        // An empty error text means the save succeeded. After a failed save nothing is posted, so
        // the server does not receive figures ahead of the saved progress.
        if (const auto& save = Leaderboards::LeaderboardSources::Get().remoteSave)
            save([post](const std::string& error) {
                if (error.empty())
                    post();
            });
        else
            post();
    };
    const std::function<LootExplosion*()> loot = parts.lootExplosion;
    hooks.showRewardEffect = [loot, player](const CrateItemDataBase& item, double quantity,
                                            const Engine::Vector3& at) {
        RewardEffects::Services services;
        // The cast gives null when there is no explosion or it is of another kind; the effect is
        // still asked for, with that service missing.
        services.explosion = dynamic_cast<GameLootExplosion*>(loot ? loot() : nullptr);
        services.offsets = player;
        RewardEffects::CreateRewardEffect(item, quantity, at, services);
    };
    // Saved at once, locally and to the cloud: the rewards and the summary's "collected" go together.
    const std::function<GameUserService*()> saves = parts.saves;
    hooks.saveRemote = [saves] {
        // Does nothing until the user service exists, so a save asked for before that is not kept
        // for later.
        if (GameUserService* store = saves ? saves() : nullptr)
            store->SaveData(Moorfield::GenericStore::StoreServiceType::Both);
    };
    // Its dialogs, through the screen manager.
    InstallEventControllerScreens(parts.screens, parts.data);
    const std::function<NotificationService*()> notifications = parts.notifications;
    // Cancelling goes by name and must use the name the notification was scheduled under through
    // the event lookups.
    hooks.cancelNotification = [notifications](const std::string& name) {
        if (NotificationService* service = notifications ? notifications() : nullptr)
            service->CancelNotification(name);
    };
}

}  // namespace

namespace EventsStartUp {

// Fills the tables in turn and ends with the controller. Parts is taken by value and ends with
// this call, so whatever a closure needs is copied into it. The player and season pointers are the
// exception to watch: the closures do not own what they point to, so both must live until Clear.
void Install(Parts parts) {
    Engine::Wiring::Installer installing("boot: EventsStartUp::Install (EventsStartUp)");
    // Given before the adapter is published in the hooks below, so the first request through it
    // already finds a client getter.
    backendEventRoutes.client = parts.backendClient;

    EventServiceHooks& hooks = EventService::hooks();
    hooks.sources = GameSources(parts);
    hooks.backend = &backendEventRoutes;
    const std::function<std::string()> secret = parts.fileSecret;
    // Worked out at each call, not at installation, so the player ID and the secret are those in
    // force when the cache is used. The trailing slash makes the folder a prefix for a file name.
    hooks.cacheLocation = [secret] {
        return EventMilestoneListCacheManager::Location{
            Engine::Application::persistentDataPath() + "/",
            Moorfield::Services::PlayerID::PlayerID::GetPlayerID(), secret ? secret() : std::string()};
    };
    GameSeasonService* season = parts.season;
    // Ties the handler to the season's reset signal; without a season service the empty
    // Subscription means it was not attached.
    hooks.subscribeResetAfterAscension = [season](std::function<void()> handler) -> Engine::Subscription {
        return season ? season->OnResetAfterAscension.Subscribe(std::move(handler)) : Engine::Subscription();
    };

    const std::function<const DataManager*()> data = parts.data;
    EventMilestoneSources& milestones = EventMilestoneSources::Installed();
    // The goal value is computed afresh from the current game data at each reading; null data is
    // passed on to the service.
    milestones.goalVariable = [data] { return EventService::GetEventGoalVariable(data ? data() : nullptr); };
    // A reward in a server reply takes two steps: the entry is parsed into a reward description,
    // then a generator made for this one call turns that into an item.
    milestones.itemFromResponse = [](const ItemResponseData& entry) {
        return CrateItemGenerator::Create()->GenerateItem(RewardParserUtility::ParseReward(entry));
    };
    // Builds the replacement for a primary reward by the rules in the core configuration. Without
    // that configuration there is no fallback and the result is null.
    milestones.fallback =
        [data](const std::shared_ptr<CrateItemDataBase>& primary) -> std::shared_ptr<CrateItemDataBase> {
        const DataManager* game = data ? data() : nullptr;
        const CoreConfigurationData* core = game ? game->coreConfigurationData() : nullptr;
        if (core == nullptr)
            return nullptr;
        return CrateItemFallbacks::GenerateFallback(core->eventRewardsCrateItemFallbackGenerator(), primary);
    };
    // The design data names no backup item yet: a reward neither form of which can be given gives nothing.
    milestones.backup = nullptr;
    UserDataService* player = parts.player;
    // Goes to the same player method as the map tracker's refresh rule, so both paths bring the
    // same progress up to date.
    milestones.refreshMilestoneProgress = [player] {
        if (player != nullptr)
            player->RefreshMilestoneProgress();
    };

    // Asks for the list at each reading, so the goal display follows the service when it changes
    // lists.
    GoalDisplay::rules().milestoneList = []() -> IEventMilestoneList* { return MilestonesInForce().get(); };

    EventLookups& lookups = EventLookups::Installed();
    lookups.delayedEvaluateState = [] {
        if (EventService* events = EventService::main())
            events->DelayedEvalulateState();
    };
    // An empty optional means no event service or no active event. The manifest is tested first so
    // that the time is asked for only when an event is there to measure.
    lookups.timeRemaining = []() -> std::optional<Engine::TimeSpan> {
        const EventService* events = EventService::main();
        if (events == nullptr || events->activeEventManifest() == nullptr)
            return std::nullopt;
        return events->GetTimeRemaining(false);
    };
    // No service means nothing to collect.
    lookups.hasRewardsToCollect = [] {
        EventService* events = EventService::main();
        return events != nullptr && events->hasRewardsToCollect();
    };
    lookups.scheduledEventId = [data]() -> std::optional<std::string> {
        if (const std::shared_ptr<ScheduledEventData> event = ScheduledEvent(data))
            return event->eventID();
        return std::nullopt;
    };
    // The count of reached thresholds is also the index of the next milestone, which holds because
    // the amounts are in ascending order. With 100, 250 and 600, a value of 300 gives 2, the index
    // of 600; exactly 250 also gives 2, because an equal amount counts as reached. Below 100 it is
    // 0, and from 600 on it is 3, one past the last milestone, so callers must check the range
    // before using it. An empty optional means there is no list at all.
    lookups.currentMilestoneIndex = []() -> std::optional<int32_t> {
        const std::shared_ptr<IEventMilestoneList> list = MilestonesInForce();
        if (list == nullptr)
            return std::nullopt;
        // The sorted thresholds the goal value has reached.
        const double value = list->goalVariable();
        const std::vector<double> amounts = list->requiredAmounts();
        return int32_t(
            std::count_if(amounts.begin(), amounts.end(), [value](double a) { return a <= value; }));
    };
    const std::function<NotificationService*()> notifications = parts.notifications;
    // The delay is relative, in seconds from now. While there is no notification service the
    // request is dropped, not queued.
    lookups.scheduleNotification = [notifications](const std::string& name, int64_t secondsAhead) {
        if (NotificationService* service = notifications ? notifications() : nullptr)
            service->ScheduleNotification(name, secondsAhead);
    };
    lookups.setUserProperty = [](const std::string& name, const std::string& value) {
        Moorfield::Services::Telvar::Telvar::Instance().SetUserProperty(name, value);
    };
    // Run last, with Parts still whole: the getters above were copied, not moved, so the
    // controller can take its own copies.
    InstallController(parts);
}

// Undoes Install and should run before the player and season services go, since the closures hold
// plain pointers to them. Afterwards the hooks are empty, so users of these tables must test a
// hook before calling it or wait for the next Install.
void Clear() {
    Engine::Wiring::Installer installing("boot: EventsStartUp::Clear (EventsStartUp)");
    EventServiceHooks& hooks = EventService::hooks();
    hooks.sources = {};
    hooks.backend = nullptr;
    hooks.cacheLocation = nullptr;
    hooks.subscribeResetAfterAscension = nullptr;
    EventMilestoneSources::Installed() = {};
    // Only this one rule of the goal display was set here, so only this one is taken back; its
    // other rules are left as they are.
    GoalDisplay::rules().milestoneList = nullptr;
    EventLookups::Installed() = {};
    EventController::hooks() = {};
    // The static adapter outlives the tables, so its getter is emptied by hand. A request that
    // still reaches it then ends in the "no backend client" error.
    backendEventRoutes.client = nullptr;
}

}  // namespace EventsStartUp
