/*
 * Connects the leaderboards to the backend, the saves, the data and the events of the game.
 * Install keeps one program-wide Installed object and fills the shared tables with functions that
 * lead into it or into the parts handed in, so the leaderboard code needs no knowledge of where
 * these come from. When an event's rewards are loaded, the event hook makes a new
 * LeaderboardController, and the collecting and featured-reward hooks then work through that one.
 * AddServices creates the services on a node and links them to each other, and Clear empties the
 * tables again.
 */
#include "boot/LeaderboardsStartUp.h"

#include <memory>
#include <utility>

#include "analytics/ports/Telvar.h"
#include "analytics/telvar/GameTelvarEvents.h"
#include "app/SequenceService.h"
#include "app/TimerService.h"
#include "backend/BackendClient.h"
#include "boot/StorySetUp.h"
#include "core/PlatformUtility.h"
#include "core/files/PlayerID.h"
#include "core/web/ConnectionTester.h"
#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CrateContentType.h"
#include "data/records/DataReferences.h"
#include "data/records/ItemRarity.h"
#include "data/records/SocialConfigurationData.h"
#include "engine/Application.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "events/EventController.h"
#include "events/EventService.h"
#include "events/records/EventData.h"
#include "leaderboards/EventLeaderboardsBoard.h"
#include "leaderboards/FacebookLeaderboards.h"
#include "leaderboards/GlobalLeaderboardService.h"
#include "leaderboards/GlobalResultsLeaderboardService.h"
#include "leaderboards/LTERResponseDataCacheManager.h"
#include "leaderboards/LTERewardsService.h"
#include "leaderboards/LeaderboardController.h"
#include "leaderboards/LeaderboardServices.h"
#include "leaderboards/LeaderboardSources.h"
#include "leaderboards/UnifiedLeaderboardService.h"
#include "leaderboards/records/RewardsTiersData.h"
#include "player/GameUserService.h"
#include "player/UserDataService.h"
#include "player/records/EventSummaryState.h"
#include "player/records/UserData.h"
#include "rewards/crates/CrateItemFallbacks.h"
#include "rewards/loot/LootBurst.h"
#include "rewards/ports/LootExplosion.h"
#include "rewards/presenters/RewardEffects.h"
#include "seasonpass/ports/ChallengeGameEvents.h"

namespace {

using Features::Events::Leaderboard::LeaderboardController;
using Features::Events::Leaderboard::LeaderboardControllerHooks;

// The answer given when there is no client to ask. It has the same type as a backend failure, so
// callers handle it in the error action they already pass.
BackendError NoClient() {
    BackendError error;
    error.errorType = BackendError::BackendErrorTypeKey::WWW;
    error.errorDescription = "no backend client";
    return error;
}

// The leaderboards' routes over the signed backend client.
class ClientLeaderboardCalls final : public Leaderboards::LeaderboardBackendCalls, public LTERewardsBackend {
public:
    using ReplyAction = Leaderboards::LeaderboardBackendCalls::ReplyAction;
    using ErrorAction = Leaderboards::LeaderboardBackendCalls::ErrorAction;
    // Asked for at every call and not stored as a client, so one that is created or replaced later
    // is used without a new install.
    std::function<BackendClient*()> client;

    // The pattern of all the routes here: the actions are moved to the client if there is one, and
    // otherwise onError runs at once, before the call returns. A caller must therefore be ready
    // for its error action during the call.
    void GetGlobalLeaderboard(ReplyAction onReply, ErrorAction onError) override {
        if (BackendClient* c = Client())
            c->GetGlobalLeaderboard(std::move(onReply), std::move(onError));
        else
            onError(NoClient());
    }
    void GetEndOfEventLeaderboard(const std::string& eventId, ReplyAction onReply,
                                  ErrorAction onError) override {
        if (BackendClient* c = Client())
            c->GetEndOfEventLeaderboard(eventId, std::move(onReply), std::move(onError));
        else
            onError(NoClient());
    }
    void GetUsername(ReplyAction onReply, ErrorAction onError) override {
        if (BackendClient* c = Client())
            c->GetUsername(std::move(onReply), std::move(onError));
        else
            onError(NoClient());
    }
    void GetFriendsList(const std::string& playerId, const std::vector<std::string>& friendIds,
                        ReplyAction onReply, ErrorAction onError) override {
        if (BackendClient* c = Client())
            c->GetFriendsList(playerId, friendIds, std::move(onReply), std::move(onError));
        else
            onError(NoClient());
    }
    void GetLTERewards(const std::string& eventId, ReplyAction onReply, ErrorAction onError) override {
        if (BackendClient* c = Client())
            c->GetLTERewards(eventId, std::move(onReply), std::move(onError));
        else
            onError(NoClient());
    }

private:
    BackendClient* Client() const { return client ? client() : nullptr; }
};

// What lives for the program: the routes, the reward reply's cache file, the
// event service's port, and the controller of the running event controller.
struct Installed {
    // The sources and the controller hooks keep a plain pointer to this object, so it has to stay
    // at one address while they are in use.
    ClientLeaderboardCalls calls;
    // hooks.rewards.cache points to this without owning it; replacing the cache means setting that
    // pointer again, as FillControllerHooks does.
    std::unique_ptr<LTERResponseDataCacheManager> rewardsCache;
    Leaderboards::EventLeaderboardsBoard board;
    // Empty until an event's rewards are first loaded, and again after Clear; the hooks that use
    // it check for that.
    std::unique_ptr<LeaderboardController> controller;
    LeaderboardsStartUp::Parts parts;
};

Installed& Program() {
    return Engine::Wired<Installed>("boot");
}

std::shared_ptr<EventSummaryState> Summary() {
    const auto user = UserData::current();
    return user ? user->eventSummaryState() : nullptr;
}

std::shared_ptr<RewardsTiersData> SummaryTiers() {
    const auto summary = Summary();
    if (!summary || summary->leaderboardRewardsPath().empty())
        return nullptr;
    // A path that cannot be turned into an asset counts as no tiers, so a std::exception from the
    // load does not reach the leaderboard controller that asks through hooks.summaryTiers.
    try {
        Moorfield::Services::AssetManagement::AssetReferenceRewardsTiersData reference(
            summary->leaderboardRewardsPath());
        return reference.asset();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The summary's view of a tiers asset.
class TiersOfSummary final : public EventSummaryState::RewardTiers {
public:
    explicit TiersOfSummary(std::shared_ptr<RewardsTiersData> tiers) : _tiers(std::move(tiers)) {}
    // No tiers asset reads as no rewards, so a reference that gave null can be wrapped without a
    // check.
    bool HasRewards() const override { return _tiers && _tiers->HasRewards(); }

private:
    std::shared_ptr<RewardsTiersData> _tiers;
};

std::vector<Moorfield::Services::Telvar::RewardedItem> Rewarded(
    const Features::Events::Leaderboard::CrateItems& items) {
    std::vector<Moorfield::Services::Telvar::RewardedItem> rewarded;
    for (const auto& item : items)
        if (item)
            rewarded.push_back({item->GetRewardName(), item->GetRewardItemQuantity()});
    return rewarded;
}

void FillSources(const LeaderboardsStartUp::Parts& parts) {
    Installed& program = Program();
    Leaderboards::LeaderboardSources& sources = Leaderboards::LeaderboardSources::Get();
    // Starts from an empty table, so a source that an earlier install set and this one leaves out
    // does not linger.
    sources = {};
    sources.backend = &program.calls;
    // Copied out of parts because the lambdas outlive this call, and parts is only a reference.
    // The same is done below for saves.
    const std::function<TimerService*()> clock = parts.clock;
    // The timer service's time is preferred, and the device's clock fills in while there is no
    // timer. deviceUtcNow below reads the device's clock in either case.
    sources.utcNow = [clock] {
        const TimerService* timer = clock ? clock() : nullptr;
        return timer ? timer->utcNow() : Engine::DateTime::UtcNow();
    };
    sources.deviceUtcNow = [] { return Engine::DateTime::UtcNow(); };
    sources.userData = [] { return UserData::current(); };
    sources.getFeature = parts.getFeature;
    sources.setFeature = parts.setFeature;
    sources.remoteSave = parts.remoteSave;
    const std::function<GameUserService*()> saves = parts.saves;
    sources.subscribeSaveCompleted =
        [saves](std::function<void(const std::string&, bool)> handler) -> Engine::Subscription {
        // With no save service an empty subscription is returned and the handler is never called.
        GameUserService* store = saves ? saves() : nullptr;
        if (store == nullptr)
            return {};
        return store->OnSaveDataComplete().Subscribe(
            [handler](const Moorfield::GenericStore::GSErrorOpt& error,
                      Moorfield::GenericStore::StoreServiceType type) {
                // Success is told as an empty message. The flag says whether the remote store took
                // part, so a save to the device alone can be told apart.
                handler(error ? error->message : std::string(), Moorfield::GenericStore::HasRemoteBit(type));
            });
    };
    // Captured as a plain pointer, so the service must outlive the sources; null simply reads as
    // not being in event content.
    UserDataService* player = parts.player;
    sources.inEventContent = [player] {
        return player != nullptr && player->contentMode() == UserDataContent::TimeLimitedEvent;
    };
    sources.accountUid = parts.accountUid;
    sources.playerId = [] { return Moorfield::Services::PlayerID::PlayerID::GetPlayerID(); };
    sources.fileSecret = parts.fileSecret;
    sources.dataFolder = [] { return Engine::Application::persistentDataPath(); };
    sources.isProduction = PlatformUtility::isProd;
}

void FillControllerHooks(const LeaderboardsStartUp::Parts& parts) {
    Installed& program = Program();
    LeaderboardControllerHooks& hooks = LeaderboardControllerHooks::Get();
    // The dialogs are the leaderboards' screens' (installed beside): kept across a new install.
    LeaderboardControllerHooks kept = hooks;
    // All hooks are cleared and only the dialogs are put back. A dialog hook added later needs its
    // own line here, or a second install loses it.
    hooks = {};
    hooks.openEventLeaderboardDialog = kept.openEventLeaderboardDialog;
    hooks.openFacebookFriendsDialog = kept.openFacebookFriendsDialog;
    hooks.openRewardsDialog = kept.openRewardsDialog;
    hooks.openResultsDialog = kept.openResultsDialog;
    hooks.openServerTierDialog = kept.openServerTierDialog;
    hooks.openAssetTierDialog = kept.openAssetTierDialog;
    hooks.openErrorDialog = kept.openErrorDialog;

    const std::function<std::string()> secret = parts.fileSecret;
    // Made after the hooks were cleared, so no hook still points to the old cache that this
    // assignment destroys, and before the new pointer is taken below. Location holds functions, so
    // folder, player and secret are read when the cache asks.
    program.rewardsCache = std::make_unique<LTERResponseDataCacheManager>(
        LTERResponseDataCacheManager::Location{
            [] { return Engine::Application::persistentDataPath(); },
            [] { return Moorfield::Services::PlayerID::PlayerID::GetPlayerID(); },
            [secret] { return secret ? secret() : std::string(); }},
        GameRewardCrateParser());
    hooks.rewards.backend = &program.calls;
    hooks.rewards.cache = program.rewardsCache.get();
    hooks.rewards.isConnected = [] { return Moorfield::Core::ConnectionTester::isConnected(); };
    hooks.isConnected = [] { return Moorfield::Core::ConnectionTester::isConnected(); };
    hooks.subscribeConnection = [](std::function<void(bool)> handler) {
        return Moorfield::Core::ConnectionTester::OnConnectionStatusUpdate.Subscribe(std::move(handler));
    };
    const std::function<const DataManager*()> data = parts.data;
    // An empty id stands for no scheduled event or no game data yet.
    hooks.scheduledEventId = [data] {
        const DataManager* game = data ? data() : nullptr;
        const auto event = game ? game->scheduledEventData : nullptr;
        return event ? event->eventID() : std::string();
    };
    // 20 seconds apply until the core configuration is there.
    hooks.refreshSeconds = [data] {
        const DataManager* game = data ? data() : nullptr;
        const CoreConfigurationData* core = game ? game->coreConfigurationData() : nullptr;
        return core ? core->leaderboardRefreshTime() : 20.0f;
    };
    hooks.userData = [] { return UserData::current(); };
    hooks.summaryTiers = [] { return SummaryTiers(); };
    hooks.evaluateEventState = [] {
        if (EventService* events = EventService::main())
            events->DelayedEvalulateState();
    };
    hooks.clearRuntimeMilestoneCache = [] {
        if (EventService* events = EventService::main())
            events->ClearRuntimeMilestoneCache();
    };
    const std::function<GameUserService*()> saves = parts.saves;
    hooks.save = [saves] {
        if (GameUserService* store = saves ? saves() : nullptr)
            store->SaveData(Moorfield::GenericStore::StoreServiceType::Both);
    };
    const std::function<SequenceService*()> sequences = parts.sequences;
    hooks.queueSequence = [sequences](std::function<void(std::function<void()>)> start, float timeout,
                                      std::function<void()> timedOut) {
        // Without a queue the sequence is never started, and timedOut is called in its place so
        // the waiting side can go on. With a queue only the time-out itself is passed along.
        SequenceService* queue = sequences ? sequences() : nullptr;
        if (queue == nullptr) {
            if (timedOut)
                timedOut();
            return;
        }
        // A sequence that outlives its time-out is ended by the queue; its dialog stays and its close
        // still tells the collector.
        queue->QueueSequence(std::move(start), timeout);
    };
    // onComplete is handed to the introduction, and called here only when there is no
    // configuration or PlayLeaderboardIntroduction returns false. The || keeps the configuration
    // from being read while it is null.
    hooks.playRewardedLeaderboardIntroduction = [data](std::function<void()> onComplete) {
        const DataManager* game = data ? data() : nullptr;
        const LeaderboardConfigurationData* configuration =
            game && game->leaderboardConfigurationData ? game->leaderboardConfigurationData.get() : nullptr;
        // Without an introduction to play there is nothing to wait for.
        if (configuration == nullptr ||
            !BootStory::PlayLeaderboardIntroduction(configuration->rewardedLeaderboardFTUEData(), onComplete))
            onComplete();
    };
    hooks.isProduction = PlatformUtility::isProd;
    hooks.fallback =
        [data](const std::shared_ptr<CrateItemDataBase>& item) -> std::shared_ptr<CrateItemDataBase> {
        const DataManager* game = data ? data() : nullptr;
        const CoreConfigurationData* core = game ? game->coreConfigurationData() : nullptr;
        if (core == nullptr)
            return item;
        return CrateItemFallbacks::GenerateFallback(core->leaderboardCrateItemFallbackGenerator(), item);
    };
    hooks.drawQuantity = [](CrateItemDataBase& item) { return item.GetRewardItemQuantity(); };
    // The quantity is passed in, not drawn again: drawQuantity and grant are separate hooks, so
    // one drawn number can be granted, shown and reported.
    hooks.grant = [](CrateItemDataBase& item, double quantity, const std::string& source,
                     const std::string& subsource) {
        item.RewardPlayer(quantity, source, subsource, "", "", 0, UserDataContent::None);
    };
    const std::function<LootExplosion*()> loot = parts.lootExplosion;
    UserDataService* player = parts.player;
    hooks.showRewardEffect = [loot, player](CrateItemDataBase& item, double quantity, Engine::Vector2 point) {
        RewardEffects::Services services;
        // dynamic_cast gives null both for no loot explosion and for one that is not a
        // GameLootExplosion; the effect is then created without an explosion service.
        services.explosion = dynamic_cast<GameLootExplosion*>(loot ? loot() : nullptr);
        services.offsets = player;
        RewardEffects::CreateRewardEffect(item, quantity, Engine::Vector3{point.x, point.y, 0}, services);
    };
    hooks.sendLeaderboardReward = [](const std::string& eventId, int32_t placement,
                                     const Features::Events::Leaderboard::CrateItems& given, int32_t rank) {
        Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
            Moorfield::Services::Telvar::LeaderboardRewardEvent(eventId, placement, Rewarded(given), rank));
    };
    hooks.sendContentSummary = [](const std::string& eventId, int32_t placement, const std::string& summaryId,
                                  int32_t rank) {
        Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
            Moorfield::Services::Telvar::ContentSummaryEvent("leaderboardRewards", eventId, placement,
                                                             summaryId, std::to_string(rank)));
    };
    hooks.sendContentSummaryItem = [](const CrateItemDataBase& item, double quantity,
                                      const std::string& eventId, int32_t rank,
                                      const std::string& summaryId) {
        // The quantity loses its fraction here, so 2.9 is sent as 2. A null from ItemRarityName is
        // replaced by "None" before it becomes text.
        Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
            Moorfield::Services::Telvar::ContentSummaryItemsEvent(
                item.GetRewardName(), CrateContentTypeName(item.GetCrateContentType()),
                static_cast<int32_t>(quantity), 0,
                ItemRarityName(item.GetRarity()) ? ItemRarityName(item.GetRarity()) : "None", eventId,
                "leaderboard_reward", rank, summaryId));
    };
}

// Gives the event controller and the event service their way into the leaderboards. The
// controller's hooks fetch the leaderboard controller from Program() on each call, so they go on
// working when a new event replaces it.
void FillEventHooks() {
    EventController::Hooks& controller = EventController::hooks();
    // Each event controller's start makes its leaderboard controller.
    controller.loadCurrentEventRewards = [](const std::string& eventId) {
        Installed& program = Program();
        // The assignment destroys the controller of the previous event, so a reference to it must
        // not be kept across events. The new one is in place before its load starts, where a hook
        // called during the load finds it.
        program.controller = std::make_unique<LeaderboardController>();
        program.controller->LoadCurrentEventRewards(eventId);
    };
    controller.collectLeaderboardRewards = [] {
        if (LeaderboardController* running = Program().controller.get())
            running->collector().CollectLeaderBoardRewards();
    };
    controller.leaderboardFeaturedRewards = []() -> EventController::CrateItems {
        if (LeaderboardController* running = Program().controller.get())
            return running->currentEventRewards().FeaturedRewardCrate();
        return {};
    };
    EventServiceHooks& events = EventService::hooks();
    events.leaderboards = &Program().board;
    events.sources.summaryHasLeaderboardRewards = [](EventSummaryState& summary) {
        // The summary knows only a path; this loader turns it into an asset and wraps it, so the
        // player's records need not know RewardsTiersData.
        return summary.HasLeaderboardRewards(
            [](const std::string& path) -> std::shared_ptr<const EventSummaryState::RewardTiers> {
                Moorfield::Services::AssetManagement::AssetReferenceRewardsTiersData reference(path);
                return std::make_shared<TiersOfSummary>(reference.asset());
            });
    };
}

}  // namespace

namespace LeaderboardsStartUp {

void Install(Parts parts) {
    Engine::Wiring::Installer installing("boot: LeaderboardsStartUp::Install (LeaderboardsStartUp)");
    Installed& program = Program();
    program.parts = parts;
    program.calls.client = parts.backendClient;
    FillSources(parts);
    FillControllerHooks(parts);
    FillEventHooks();
}

// services must not be null. Each service is created before another is linked to it, and the links
// are plain pointers, so the linked services have to live as long as those that use them.
void AddServices(Engine::Node* services) {
    Leaderboards::LeaderboardServices& table = Leaderboards::LeaderboardServices::Get();
    table = {};
    table.global = services->AddComponent<Leaderboards::GlobalLeaderboardService>();
    table.results = services->AddComponent<Leaderboards::GlobalResultsLeaderboardService>();
    table.friends = services->AddComponent<Leaderboards::FacebookLeaderboardService>();
    table.friendsEvent = services->AddComponent<Leaderboards::FacebookEventLeaderboardService>();
    table.friendsEvent->friends = table.friends;
    table.friendsResults = services->AddComponent<Leaderboards::FacebookResultsLeaderboardService>();
    table.friendsResults->friends = table.friends;
    table.friendsResults->results = table.results;
    table.unified = services->AddComponent<Leaderboards::UnifiedLeaderboardService>();
    table.unified->global = table.global;
    table.unified->friends = table.friends;
    table.unified->friendsEvent = table.friendsEvent;
    // The season pass's leaderboard goal: the player's place on the event's final board.
    Leaderboards::GlobalResultsLeaderboardService* results = table.results;
    using Moorfield::SeasonPass::Scripts::Challenges::ChallengeGameEvents;
    using Moorfield::SeasonPass::Scripts::Challenges::ChallengeLeaderboardStanding;
    ChallengeGameEvents::Get().requestLeaderboard =
        [results](std::function<void(ChallengeLeaderboardStanding)> done) {
            results->RequestLeaderboardEntries(
                [done](const std::shared_ptr<Leaderboards::LatestGlobalLeaderboardPlayerProvider>&,
                       const Leaderboards::LeaderboardResults& answered) {
                    ChallengeLeaderboardStanding standing;
                    if (answered.entries) {
                        standing.entryCount = static_cast<int32_t>(answered.entries->size());
                        // The index counts from 0 and stays at its default when the player is not
                        // on the board. A player in third place of 50 entries gives playerIndex 2
                        // and entryCount 50.
                        for (std::size_t i = 0; i < answered.entries->size(); ++i)
                            if ((*answered.entries)[i] == answered.activeEntry)
                                standing.playerIndex = static_cast<int32_t>(i);
                    }
                    done(standing);
                },
                [](const Leaderboards::LeaderboardServiceError&) {},
                Leaderboards::LeaderboardDateTargets::EventEndTime);
        };
}

void Clear() {
    Engine::Wiring::Installer installing("boot: LeaderboardsStartUp::Clear (LeaderboardsStartUp)");
    Installed& program = Program();
    // The controller goes first, while the sources and hooks it may use are still filled.
    // Program() keeps the routes and the cache, so the tables are emptied before anything they
    // point to could go.
    program.controller.reset();
    Leaderboards::LeaderboardSources::Get() = {};
    Leaderboards::LeaderboardServices::Get() = {};
    LeaderboardControllerHooks::Get() = {};
    // Only the board is withdrawn from the event service's hooks. The collecting and
    // featured-reward hooks stay, and find no controller until an event loads its rewards again.
    EventService::hooks().leaderboards = nullptr;
}

}  // namespace LeaderboardsStartUp
