#include "apps/game/GameProgram.h"

#include <fstream>
#include <iterator>

#include <algorithm>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/remoteconfig/RemoteConfigComponent.h"
#include "analytics/sdk/BugSnagReporter.h"
#include "analytics/sdk/SingularService.h"
#include "analytics/sdk/SwrveService.h"
#include "app/FeatureSettings.h"
#include "app/SequenceService.h"
#include "app/ServiceLocator.h"
#include "app/ServiceManager.h"
#include "app/TimerService.h"
#include "app/UnixTimerService.h"
#include "app/ports/BackendServiceCallManager.h"
#include "app/records/CredentialsInfo.h"
#include "apps/game/BusinessDesk.h"
#include "apps/game/DrawnLayout.h"
#include "apps/game/InputScript.h"
#include "apps/game/KeptFrame.h"
#include "apps/game/LocalPlayer.h"
#include "apps/game/MapPlay.h"
#include "apps/game/Offline.h"
#include "apps/game/Online.h"
#include "apps/game/StatusLine.h"
#include "apps/game/Terminal.h"
#include "assets/AssetManager.h"
#include "assets/AssetSources.h"
#include "backend/BackendClient.h"
#include "boot/AdFeaturesStartUp.h"
#include "boot/AdsStartUp.h"
#include "boot/BootHooks.h"
#include "boot/CredentialsStartUp.h"
#include "boot/DeveloperScreens.h"
#include "boot/EventScreensStartUp.h"
#include "boot/EventsStartUp.h"
#include "boot/FinaleSetUp.h"
#include "boot/FirstStartSetUp.h"
#include "boot/FloatingAdStartUp.h"
#include "boot/GameController.h"
#include "boot/GameReset.h"
#include "boot/GameScenes.h"
#include "boot/GoalDeveloperSetUp.h"
#include "boot/GoalSetUp.h"
#include "boot/LeaderboardsStartUp.h"
#include "boot/LeaderboardsUiStartUp.h"
#include "boot/LoadingSceneController.h"
#include "boot/ModuleSetUps.h"
#include "boot/NotificationsStartUp.h"
#include "boot/OfferwallStartUp.h"
#include "boot/PlatformStartUp.h"
#include "boot/Preloader.h"
#include "boot/PreloaderScreen.h"
#include "boot/PromoStartUp.h"
#include "boot/SeasonPassGameEvents.h"
#include "boot/SeasonPassRunStartUp.h"
#include "boot/SeasonPassStartUp.h"
#include "boot/SeasonPassUiStartUp.h"
#include "boot/SeasonSetUp.h"
#include "boot/SharingSetUp.h"
#include "boot/ShippedPictures.h"
#include "boot/SocialStartUp.h"
#include "boot/StoreScreenSetUp.h"
#include "boot/StoreStartUp.h"
#include "boot/StorySetUp.h"
#include "boot/SubscriptionStartUp.h"
#include "boot/TelvarStartUp.h"
#include "boot/WebShopStartUp.h"
#include "characters/CostumeSourcesInstall.h"
#include "characters/ShardUtilities.h"
#include "core/BugSnagHelper.h"
#include "core/ServiceBase.h"
#include "core/web/ConnectionTester.h"
#include "data/DataManager.h"
#include "data/ports/RemoteConfigService.h"
#include "economy/business/Business.h"
#include "economy/ports/PlayerBusinesses.h"
#include "economy/ports/Wallet.h"
#include "economy/trades/TradeService.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Host.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/ScreenCapture.h"
#include "engine/Time.h"
#include "engine/Wiring.h"
#include "engine/render/Letterbox.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/WindowHost.h"
#include "events/ports/TimeLimitedEvents.h"
#include "goals/GoalDeveloperTools.h"
#include "goals/GoalService.h"
#include "goals/finale/FinaleSequence.h"
#include "goals/ports/GoalProgress.h"
#include "goals/ports/SeasonService.h"
#include "goals/season/GameSeasonService.h"
#include "goals/season/SeasonTutorials.h"
#include "map/GameBadgeNotificationService.h"
#include "map/GameMapScreen.h"
#include "map/HudManager.h"
#include "map/LiquorAdCameraCrew.h"
#include "map/LiquorAdController.h"
#include "map/ports/AutomatedBusinessTraveller.h"
#include "platform/ports/DeeplinkReceiver.h"
#include "platform/ports/NotificationService.h"
#include "player/GameUserService.h"
#include "player/UserDataService.h"
#include "player/ports/ContentMode.h"
#include "rewards/ports/LootExplosion.h"
#include "rewards/welcomeback/GameWelcomeBackService.h"
#include "save/GenericStore.h"
#include "save/StoreTypes.h"
#include "sdk/analytics/AnalyticsClient.h"
#include "sdk/analytics/CrashReports.h"
#include "sdk/attribution/AttributionClient.h"
#include "sdk/crashreport/CrashReportClient.h"
#include "sdk/remoteconfig/RemoteConfigClient.h"
#include "seasonpass/SeasonPassService.h"
#include "seasonpass/goals/ChallengeGoalFactory.h"
#include "store/StoreService.h"
#include "story/ports/PlotPointScenes.h"
#include "ui/FBConnectionChecker.h"
#include "ui/GameAudioController.h"
#include "ui/GameScreenManager.h"
#include "ui/ports/AudioController.h"
#include "ui/ports/BasicDialog.h"
#include "ui/ports/IPictureCacheService.h"

namespace {

// Hands the links later programs send to the deep-link service, once a frame.
// Between a reset's teardown and the next service, a link waits (the newest one).
class LinkHandOverPump final : public Engine::Component {
public:
    LinkHandOverPump() { SetUpdateEnabled(true); }
    Game::LinkHandOver* handOver = nullptr;

    void Update() override {
        if (handOver == nullptr)
            return;
        DeeplinkReceiver* receiver = PlatformStartUp::Receiver();
        if (receiver && !waiting.empty()) {
            receiver->ManualTrigger(waiting);
            waiting.clear();
        }
        for (std::string& link : handOver->Poll()) {
            Engine::Log(Engine::LogType::Log, "[LinkHandOver] a link arrived from another program");
            if (receiver)
                receiver->ManualTrigger(link);
            else
                waiting = std::move(link);
        }
    }

private:
    std::string waiting;
};

// The remote settings of a file: a JSON object (at most 1 MiB) whose members are
// the settings by key. Empty when they were read; else what is wrong.
std::string LoadRemoteSettings(const std::string& path, Sdk::RemoteConfig::LocalRemoteConfig& config) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "the file does not open";
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.size() > (1u << 20))
        return "the file is larger than 1 MiB";
    std::string error;
    const auto json = Engine::TryParseJson(text, &error);
    if (!json || !json->is_object())
        return json ? "the file holds no JSON object" : "the file is no JSON: " + error;
    for (const auto& [key, value] : json->items())
        config.SetServerValue(key, value.is_string() ? value.get<std::string>() : value.dump());
    config.SetReachable(true);
    return {};
}

// The developer console's "liquor-ad": whether Pemble is due and where he is
// drawn (the 720 x 1280 logical screen, y down), for a scripted session to tap.
std::string LiquorAdConsole() {
    const GameMapScreen* map = GameMapScreen::instance();
    LiquorAdController* controller = map != nullptr ? map->liquorAdController.Get() : nullptr;
    if (controller == nullptr)
        return "no camera crew on this screen";
    std::string text = controller->AllRequirementsMet() ? "due" : "not due";
    const LiquorAdCameraCrew* pemble = controller->pembleInstance();
    if (pemble == nullptr)
        return text + ", Pemble burrowed";
    for (const Game::DrawnButton& button : Game::DrawnButtons())
        for (const Engine::Node* node = button.node; node != nullptr; node = node->parent())
            if (node == pemble->node())
                return text + ", Pemble shown at " + std::to_string(static_cast<int>(button.x)) + " " +
                       std::to_string(static_cast<int>(button.y));
    return text + ", Pemble out, not to be tapped now";
}

}  // namespace

namespace Game {

GameProgram::GameProgram(Options given)
    : options(std::move(given)),
      console(Console::instance()),
      gameClock([] { return TimerService::instance(); }) {}

GameProgram::~GameProgram() {
    AdFeaturesStartUp::Clear();
    EventScreensStartUp::Clear();
    SocialStartUp::Clear();
    LeaderboardsStartUp::Clear();
    AdsStartUp::Clear();
    EventsStartUp::Clear();
    BootStoreScreen::Clear();
    WebShopStartUp::Clear();
    PromoStartUp::Clear();
    OfferwallStartUp::Clear();
    FloatingAdStartUp::Clear();
    SeasonPassUiStartUp::Clear();
    LeaderboardsUiStartUp::Clear();
    ShippedPictures::Clear();
    SeasonPassRunStartUp::Clear();
    SeasonPassStartUp::Clear();
    SeasonPassGameEvents::ClearChallengeGameEvents();
    SubscriptionStartUp::Clear();
    StoreStartUp::Clear();
    BootGoals::RemovePanelRules();
    BootFinale::RemovePanelRules();
    GameController::resumeBossFight = nullptr;
    GameController::seasonTutorial = nullptr;
    GameController::playFirstStartTutorial = nullptr;
    GameController::startUpHooks() = {};
    BootStory::SetSeasonIntrosEnabled(true);
}

int GameProgram::Prepare() {
    if (const int problem = CheckFolders())
        return problem;
    if (const int problem = HandOverOrListen())
        return problem;
    if (handedOver)
        return 0;
    InstallStandIns();
    return LoadScript();
}

int GameProgram::CheckFolders() {
    TelvarStartUp::SetAnalyticsUrl(options.analyticsUrl);
    programFolder = contentFolder.empty() ? ProgramFolder() : contentFolder;
    resources = programFolder + "/resources";
    streaming = programFolder + "/StreamingAssets";
    if (!std::filesystem::exists(resources + "/BuildConfig.json") || !std::filesystem::exists(streaming)) {
        std::fprintf(stderr,
                     "moorfield: the shipped content is missing next to the program (%s); build the target "
                     "moorfield again\n",
                     programFolder.c_str());
        return 1;
    }
    dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    if (const std::string problem = DataFolderProblem(dataDir); !problem.empty()) {
        std::fprintf(stderr, "moorfield: cannot use the data folder %s: %s\n", Printable(dataDir).c_str(),
                     Printable(problem).c_str());
        return 1;
    }
    std::printf("[Game] data folder %s%s\n", Printable(dataDir).c_str(),
                options.virtualClock ? " (virtual clock)" : "");
    return 0;
}

int GameProgram::HandOverOrListen() {
    if (!options.deepLink.empty()) {
        std::string why;
        switch (LinkHandOver::Send(dataDir, options.deepLink, &why)) {
            case LinkHandOver::Sent::Delivered:
                std::printf("[Game] handed the link to the game running on %s\n", Printable(dataDir).c_str());
                std::fflush(stdout);
                handedOver = true;
                return 0;
            case LinkHandOver::Sent::Failed:
                std::fprintf(stderr, "moorfield: the link could not be handed to the running game: %s\n",
                             Printable(why).c_str());
                return 1;
            case LinkHandOver::Sent::NoGame:
                break;
        }
    }
    std::string why;
    if (!handOver.Listen(dataDir, &why)) {
        // The game runs without the hand-over; a second program on the same
        // folder finds no listener and starts a game of its own.
        std::fprintf(stderr, "moorfield: links cannot be handed to this game: %s\n", Printable(why).c_str());
    }
    return 0;
}

void GameProgram::InstallStandIns() {
    Engine::Wiring::Installer installing("the game program's stand-ins");
    InstallQuitSignals();
    Engine::Logger::instance().SetSink([](const Engine::LogEntry& entry) {
        // This device has no connection by design: a call that failed for that
        // reason is how an offline start goes, not an error.
        if (entry.type != Engine::LogType::Log && entry.type != Engine::LogType::Warning) {
            if (const auto at = entry.message.find(kNoConnection); at != std::string::npos) {
                const size_t begin = entry.message.rfind('\n', at);
                std::string line = entry.message.substr(begin == std::string::npos ? 0 : begin + 1);
                line = line.substr(0, line.find('\n'));
                if (line.rfind("Error: ", 0) == 0)
                    line.erase(0, 7);
                std::printf("[Offline] %s\n", Printable(line).c_str());
                std::fflush(stdout);
                return;
            }
        }
        std::printf("%s%s\n",
                    entry.type == Engine::LogType::Log       ? ""
                    : entry.type == Engine::LogType::Warning ? "warning: "
                                                             : "error: ",
                    Printable(entry.message).c_str());
        std::fflush(stdout);
    });

    // The device: no connection, nothing fetched remotely; its connection
    // probes ask the servers it was given (the backend, the analytics
    // collector), or a loopback port nobody listens on when it has none.
    const auto probes = ProbeEndpoints(options.backend, options.analyticsUrl);
    Engine::Device::facts().internetReachability =
        probes ? Engine::NetworkReachability::ReachableViaLocalAreaNetwork
               : Engine::NetworkReachability::NotReachable;
    Moorfield::Core::ConnectionTester::SetEndpoints(probes.value_or(kNoServerProbes));
    offlineBackend = std::make_unique<OfflineBackend>();
    if (options.backend.empty()) {
        BackendServiceCallManager::SetInstance(offlineBackend.get());
    } else {
        onlineBackend = std::make_unique<OnlineBackend>(options.backend);
        SetQuitSavesToTheCloud(true);
        // The exit dialog's quit saves in the boot's teardown: what the cloud got is told the same way.
        GameTerminator::onCloudSaved() = TellCloudSave;
        std::printf("[Game] online: backend %s\n", Printable(options.backend).c_str());
    }
    // The outside SDKs' stand-ins: the remote configuration cannot be reached
    // and has no settings (so crash reporting stays off), unless --remote-config
    // gives it settings to serve.
    remoteConfigSdk = std::make_unique<Sdk::RemoteConfig::LocalRemoteConfig>();
    remoteConfigSdk->SetReachable(false);
    if (!options.remoteConfig.empty()) {
        const std::string problem = LoadRemoteSettings(options.remoteConfig, *remoteConfigSdk);
        if (!problem.empty()) {
            std::fprintf(stderr, "moorfield: --remote-config %s: %s\n", options.remoteConfig.c_str(),
                         problem.c_str());
            std::exit(2);
        }
    }
    Sdk::RemoteConfig::RemoteConfigClient::SetDefaultInstance(remoteConfigSdk.get());
    crashReportSdk = std::make_unique<Sdk::CrashReport::LocalCrashReporter>();
    Sdk::CrashReport::CrashReportClient::SetDefaultInstance(crashReportSdk.get());
    analyticsSdk = std::make_unique<Sdk::Analytics::LocalAnalytics>();
    Sdk::Analytics::AnalyticsClient::SetDefaultInstance(analyticsSdk.get());
    crashReportsSdk = std::make_unique<Sdk::Analytics::LocalCrashReports>();
    Sdk::Analytics::CrashReports::SetDefaultInstance(crashReportsSdk.get());
    attributionSdk = std::make_unique<Sdk::Attribution::LocalAttribution>();
    Sdk::Attribution::AttributionClient::SetDefaultInstance(attributionSdk.get());
    // Before any bundle is loaded: the bundles build the design data by type name.
    SetUpModules();
    player = std::make_unique<UserDataService>();
    UserDataService::Install(player.get());
    // What the costume data asks of the game data and the player.
    InstallCostumeSources();
    playerService = std::make_unique<GameUserService>(*player);
    GameUserService::Install(playerService.get());
    BootHooks::InstallPlayerHooks(*player, *playerService);
    connectionChecker = std::make_unique<FBConnectionChecker>(*playerService);
    // The notice waits for the screen to be free: it never covers a dialog, a
    // reveal or a story line.
    connectionChecker->mayCover = [] {
        const GameScreenManager* screens = GameScreenManager::instance();
        const SequenceService* sequences = SequenceService::instance();
        return (screens == nullptr || screens->IsSafeForInterruption()) &&
               (sequences == nullptr || !sequences->isSequenceActive());
    };
    // The season the player is in: its businesses, milestones, trades and goals.
    season = BootSeason::MakeSeasonService(player.get(), playerService.get());
    // The time-limited event: what its service reads of the game, and what the player asks of it.
    EventsStartUp::Install(
        {.player = player.get(),
         .season = season.get(),
         .data = [] { return DataManager::instance(); },
         .backendClient = [] { return dynamic_cast<BackendClient*>(BackendServiceCallManager::instance()); },
         .notifications = [] { return NotificationService::instance(); },
         .fileSecret =
             [] {
                 const CredentialsInfo* credentials = CredentialsInfo::instance();
                 return credentials ? credentials->encryptedFileSecretKey : std::string();
             },
         .screens = [] { return GameScreenManager::instance(); },
         .sequences = [] { return SequenceService::instance(); },
         .clock = gameClock,
         .goals = [this]() -> GoalProgress* { return goals.get(); },
         .saves = [this] { return playerService.get(); },
         .lootExplosion = [] { return LootExplosion::instance(); }});
    // The event's leaderboards: the boards over our server, the final results, the reward reply and the
    // controller that pays the tier.
    LeaderboardsStartUp::Install(
        {.player = player.get(),
         .data = [] { return DataManager::instance(); },
         .backendClient = [] { return dynamic_cast<BackendClient*>(BackendServiceCallManager::instance()); },
         .fileSecret =
             [] {
                 const CredentialsInfo* credentials = CredentialsInfo::instance();
                 return credentials ? credentials->encryptedFileSecretKey : std::string();
             },
         .clock = gameClock,
         .saves = [this] { return playerService.get(); },
         .sequences = [] { return SequenceService::instance(); },
         .lootExplosion = [] { return LootExplosion::instance(); },
         .getFeature =
             [](FeatureSettings::Feature feature) { return FeatureSettings::instance().GetFeature(feature); },
         .setFeature = [](FeatureSettings::Feature feature,
                          bool value) { FeatureSettings::instance().SetFeature(feature, value); },
         .remoteSave =
             [](std::function<void(const std::string&)> done) {
                 Moorfield::GenericStore::GenericStore::instance().SaveAsync(
                     [done = std::move(done)](const Moorfield::GenericStore::GSErrorOpt& error) {
                         if (done)
                             done(error ? error->message : std::string());
                     },
                     Moorfield::GenericStore::StoreServiceType::Remote);
             },
         .accountUid = [] { return Moorfield::GenericStore::GenericStore::instance().uid(); }});
    // The social network over our server (none offline), the friends' boards' port filled from it.
    SocialStartUp::Install({.sdk = onlineBackend ? &onlineBackend->social() : nullptr});
    // The store: the device's app store (our stand-in), its sheet, the receipt check on our server.
    StoreStartUp::Install(
        {.data = [] { return DataManager::instance(); },
         .backendClient = [] { return dynamic_cast<BackendClient*>(BackendServiceCallManager::instance()); },
         .backend = [] { return BackendServiceCallManager::instance(); },
         .screens = [] { return GameScreenManager::instance(); },
         .player = [] { return UserDataService::instance(); },
         .saveAll =
             [](std::function<void(bool)> done) {
                 Moorfield::GenericStore::GenericStore::instance().SaveAsyncEach(
                     [done = std::move(done)](const Moorfield::GenericStore::GSErrorOpt& local,
                                              const Moorfield::GenericStore::GSErrorOpt&) {
                         if (done)
                             done(!local.has_value());
                     },
                     Moorfield::GenericStore::StoreServiceType::Both);
             },
         .resourcesFolder = resources,
         .dataFolder = dataDir,
         .storeFolder = options.storeDir,
         .terminalSheet = true});
    // The store subscription: its repeater on the map, the backend's cooldown and reward.
    SubscriptionStartUp::Install(
        {.data = [] { return DataManager::instance(); },
         .backendClient = [] { return dynamic_cast<BackendClient*>(BackendServiceCallManager::instance()); },
         .screens = [] { return GameScreenManager::instance(); },
         .player = [] { return UserDataService::instance(); },
         .map = [] { return GameMapScreen::instance(); },
         .sequences = [] { return SequenceService::instance(); },
         .featureEnabled =
             [] {
                 return FeatureSettings::instance().GetFeature(FeatureSettings::Feature::SubscriptionEnabled);
             }});
    // The offer wall: its SDK of our own, the service, the store's port and the map entrance's way in.
    OfferwallStartUp::Install(
        {.backendRoot = options.backend,
         .data = [] { return DataManager::instance(); },
         .backendClient = [] { return dynamic_cast<BackendClient*>(BackendServiceCallManager::instance()); },
         .screens = [] { return GameScreenManager::instance(); },
         .player = [] { return UserDataService::instance(); },
         .clock = [] { return TimerService::instance(); },
         .uid = [] { return Moorfield::GenericStore::GenericStore::instance().uid(); },
         .loot = [] { return LootExplosion::instance(); },
         .save =
             [](std::function<void(bool)> done) {
                 Moorfield::GenericStore::GenericStore::instance().SaveAsyncEach(
                     [done = std::move(done)](const Moorfield::GenericStore::GSErrorOpt& local,
                                              const Moorfield::GenericStore::GSErrorOpt&) {
                         if (done)
                             done(!local);
                     },
                     Moorfield::GenericStore::StoreServiceType::Both);
             }});
    // The floating ads: the flying object over the map, its reward and its video offer.
    FloatingAdStartUp::Install(
        {.player = [] { return UserDataService::instance(); },
         .screens = [] { return GameScreenManager::instance(); },
         .clock = [] { return TimerService::instance(); },
         .data = [] { return DataManager::instance(); },
         .loot = [] { return LootExplosion::instance(); },
         .mapSparkleActive =
             [] {
                 const GameMapScreen* map = GameMapScreen::instance();
                 return map != nullptr && map->businessSparkleSequenceActive();
             },
         .mediation = [] { return AdsStartUp::Mediation(); },
         .remoteSetting =
             [](const std::string& key) {
                 const auto* remote = Services::RemoteConfig::RemoteConfigComponent::Instance();
                 const std::optional<Engine::Json> json = remote ? remote->FindSettings(key) : std::nullopt;
                 return json && json->is_object() ? json->dump() : std::string();
             },
         .subscribeRemoteSettings =
             [](std::function<void()> changed) {
                 auto* remote = Services::RemoteConfig::RemoteConfigComponent::Instance();
                 return remote ? remote->RemoteConfigFetched().Subscribe(std::move(changed))
                               : Engine::Subscription();
             }});
    // The promotions: the global and season offers our server announces, sold through the store.
    PromoStartUp::Install(
        {.data = [] { return DataManager::instance(); },
         .backendClient = [] { return dynamic_cast<BackendClient*>(BackendServiceCallManager::instance()); },
         .screens = [] { return GameScreenManager::instance(); },
         .player = [] { return UserDataService::instance(); },
         .store = [] { return StoreStartUp::Service(); },
         .map = [] { return GameMapScreen::instance(); },
         .clock = [] { return TimerService::instance(); },
         .save =
             [] {
                 Moorfield::GenericStore::GenericStore::instance().SaveAsyncEach(
                     [](const Moorfield::GenericStore::GSErrorOpt&,
                        const Moorfield::GenericStore::GSErrorOpt&) {},
                     Moorfield::GenericStore::StoreServiceType::Both);
             }});
    // A save loaded from the device that belongs to the game-services account.
    GameController::startUpHooks().gameServicesDisconnected = [this] {
        if (!onlineBackend)
            return;
        onlineBackend->platformSync().SetConnectionStatus(false);
        onlineBackend->gameServices().SignOut();
    };
    // The deep links (the one given at start among them) and our server's news.
    PlatformStartUp::Install(
        {.backendClient = [] { return dynamic_cast<BackendClient*>(BackendServiceCallManager::instance()); },
         .player = [] { return UserDataService::instance(); },
         .data = [] { return DataManager::instance(); },
         .controller = [] { return GameController::instance(); },
         .sequences = [] { return SequenceService::instance(); },
         .screens = [] { return GameScreenManager::instance(); },
         .preloader = [] { return Preloader::instance(); },
         .hud = [] { return HudManager::instance(); },
         .launchUrl = options.deepLink});
    // The season pass's service: the pass our server announces, checked and run from season index 6 on.
    SeasonPassStartUp::Install(
        {.data = [] { return DataManager::instance(); },
         .backendClient = [] { return dynamic_cast<BackendClient*>(BackendServiceCallManager::instance()); },
         .player = [] { return UserDataService::instance(); },
         .screens = [] { return GameScreenManager::instance(); },
         .controller = [] { return BaseGameController::instance(); },
         .features = [] { return &FeatureSettings::instance(); },
         .fileSecret =
             [] {
                 const CredentialsInfo* credentials = CredentialsInfo::instance();
                 return credentials ? credentials->encryptedFileSecretKey : std::string();
             }});
    // The running season pass: its controller, the premium purchase and the rewards it gives.
    SeasonPassRunStartUp::Install(
        {.data = [] { return DataManager::instance(); },
         .store = [] { return StoreStartUp::Service(); },
         .player = [] { return UserDataService::instance(); },
         .save =
             [] {
                 Moorfield::GenericStore::GenericStore::instance().SaveAsyncEach(
                     [](const Moorfield::GenericStore::GSErrorOpt&,
                        const Moorfield::GenericStore::GSErrorOpt&) {},
                     Moorfield::GenericStore::StoreServiceType::Both);
             },
         .settings = []() -> std::shared_ptr<const SeasonPassRunStartUp::Settings> {
             const auto* service = SeasonPassStartUp::Service();
             return service ? service->GetSettings() : nullptr;
         },
         .isSeasonPassActive =
             [] {
                 const auto* service = SeasonPassStartUp::Service();
                 return service != nullptr && service->IsSeasonPassActive();
             },
         .timeLeftInSeason = []() -> std::optional<Engine::TimeSpan> {
             const auto* service = SeasonPassStartUp::Service();
             return service ? std::optional<Engine::TimeSpan>(service->GetTimeLeftInSeason()) : std::nullopt;
         },
         .lootExplosion = [] { return LootExplosion::instance(); },
         .makeGoal =
             [](const Moorfield::SeasonPass::Scripts::Challenges::GoalDataPtr& data) {
                 return Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::ChallengeGoalFactory::
                     CreateChallengeGoal(data);
             },
         .introduction = SeasonPassUiStartUp::FillIntroduction});
    // The pictures the server names by key (the season pass's backgrounds and featured rewards).
    ShippedPictures::Install();
    // The local notifications over the desktop's kit, the push token and messages over our server.
    NotificationsStartUp::Install(
        {.player = player.get(),
         .data = [] { return DataManager::instance(); },
         .backendClient = [] { return dynamic_cast<BackendClient*>(BackendServiceCallManager::instance()); },
         // A push message's link goes to the deep-link service (dropped, logged, while none runs).
         .deeplinks = [] { return PlatformStartUp::Receiver(); },
         .clock = [] { return TimerService::instance(); },
         .content = []() -> const ContentMode* { return ContentMode::instance(); },
         .store = [] { return &Moorfield::GenericStore::GenericStore::instance(); },
         .folder = {}});
    // The video features over the ad mediation: the HUD's video button, the
    // liquor ad, the ad bonus's dialogs and its re-arming on a content switch.
    AdFeaturesStartUp::Install(
        {.player = player.get(),
         .data = [] { return DataManager::instance(); },
         .screens = [] { return GameScreenManager::instance(); },
         .clock = [] { return TimerService::instance(); },
         .notifications = [] { return NotificationService::instance(); },
         .audio = [] { return dynamic_cast<GameAudioController*>(AudioController::instance()); },
         .features = []() -> const FeatureSettings* { return &FeatureSettings::instance(); }});
    // The leaderboards' screens and the HUD's leaderboard button.
    LeaderboardsUiStartUp::Install({.data = [] { return DataManager::instance(); },
                                    .screens = [] { return GameScreenManager::instance(); },
                                    .player = player.get(),
                                    .pictures = [] { return IPictureCacheService::instance(); }});
    // The season pass's screen and dialogs over the screen manager, the HUD and the design data.
    SeasonPassUiStartUp::Install(
        {.data = [] { return DataManager::instance(); },
         .screens = [] { return GameScreenManager::instance(); },
         .hud = [] { return HudManager::instance(); },
         .service = [] { return SeasonPassStartUp::Service(); },
         .save =
             [] {
                 Moorfield::GenericStore::GenericStore::instance().SaveAsyncEach(
                     [](const Moorfield::GenericStore::GSErrorOpt&,
                        const Moorfield::GenericStore::GSErrorOpt&) {},
                     Moorfield::GenericStore::StoreServiceType::Both);
             },
         .sequences = [] { return SequenceService::instance(); },
         // Booted, on the permanent map, no season end coming, no scene playing.
         .readyForIntroductions =
             [] {
                 const BaseGameController* game = BaseGameController::instance();
                 const UserDataService* player = UserDataService::instance();
                 const SeasonService* seasons = SeasonService::instance();
                 const PlotPointScenes* scenes = PlotPointScenes::instance();
                 return Preloader::instance() == nullptr && game != nullptr && game->isInitialized &&
                        player != nullptr && player->contentMode() == UserDataContent::Permanent &&
                        (seasons == nullptr ||
                         (!seasons->bossFightPending() && !seasons->endSeasonSequencePending())) &&
                        (scenes == nullptr || scenes->activeSceneCount() == 0);
             },
         .goals = [this]() -> GoalProgress* { return goals.get(); },
         .player = [] { return UserDataService::instance(); },
         .serverClock = [] { return UnixTimerService::instance(); },
         .connected = [] { return Moorfield::Core::ConnectionTester::isConnected(); }});
    // The web shop beside the app store: its buy buttons, its pay page in the browser, its free rewards.
    WebShopStartUp::Install(
        {.data = [] { return DataManager::instance(); },
         .screens = [] { return GameScreenManager::instance(); },
         .player = [] { return UserDataService::instance(); },
         .assets = [] { return &Moorfield::Services::AssetManagement::AssetManager::Instance(); },
         .backendClient = [] { return dynamic_cast<BackendClient*>(BackendServiceCallManager::instance()); },
         .remoteConfig = [] { return Services::RemoteConfig::RemoteConfigService::instance; },
         .features = [] { return &FeatureSettings::instance(); },
         .store = [] { return StoreStartUp::Service(); },
         .loot = [] { return LootExplosion::instance(); },
         .trackingAnswered =
             [] {
                 GameController* controller = GameController::instance();
                 return controller != nullptr && controller->HasUserTrackingPermission();
             },
         .gameReady =
             [] {
                 GameController* controller = GameController::instance();
                 return controller != nullptr && controller->isInitialized;
             },
         .userId = [] { return Moorfield::GenericStore::GenericStore::instance().uid(); },
         .saveBoth =
             [](std::function<void(std::optional<std::string>)> done) {
                 Moorfield::GenericStore::GenericStore::instance().SaveAsyncEach(
                     [done = std::move(done)](const Moorfield::GenericStore::GSErrorOpt& local,
                                              const Moorfield::GenericStore::GSErrorOpt&) {
                         if (!done)
                             return;
                         if (!local) {
                             done(std::nullopt);
                             return;
                         }
                         using Type = Moorfield::GenericStore::GSErrorType;
                         const char* names[] = {"LoadFailed",       "SaveFailed", "SaveTampered",
                                                "UnexpectedFormat", "UserBanned", "MaintenanceMode"};
                         const auto index = static_cast<int32_t>(local->type);
                         const std::string type =
                             index >= 0 && index <= static_cast<int32_t>(Type::MaintenanceMode)
                                 ? names[index]
                                 : std::to_string(index);
                         done("[" + type + "] " + local->message);
                     },
                     Moorfield::GenericStore::StoreServiceType::Both);
             }});
    // The ad mediation over our own ad network: the busy dialog, the saves, the pause reason, the
    // video and prompts drawn in a window the player sees.
    AdsStartUp::Install(
        {.data = [] { return DataManager::instance(); },
         .screens = [] { return GameScreenManager::instance(); },
         .player = [] { return UserDataService::instance(); },
         .saveBoth =
             [] {
                 Moorfield::GenericStore::GenericStore::instance().SaveAsyncEach(
                     [](const Moorfield::GenericStore::GSErrorOpt&,
                        const Moorfield::GenericStore::GSErrorOpt&) {},
                     Moorfield::GenericStore::StoreServiceType::Both);
             },
         .accountUid = [] { return Moorfield::GenericStore::GenericStore::instance().uid(); },
         .pauseAudio =
             [] {
                 if (auto* audio = dynamic_cast<GameAudioController*>(AudioController::instance()))
                     audio->PauseAudio();
             },
         .unpauseAudio =
             [] {
                 if (auto* audio = dynamic_cast<GameAudioController*>(AudioController::instance()))
                     audio->UnPauseAudio();
             },
         .setPauseReasonToAds =
             [] {
                 GameController* controller = GameController::instance();
                 if (controller != nullptr && controller->gameReloaderController() != nullptr)
                     controller->gameReloaderController()->SetPauseReasonToAds();
             },
         .userLoaded =
             [] {
                 GameController* controller = GameController::instance();
                 return controller != nullptr && controller->user != nullptr;
             },
         .drawScreens = [this] { return window != nullptr && !window->headless(); }});
    // The store screen: the HUD it shows, its sections' badges, the store cards' re-rolls.
    BootStoreScreen::Install({.store = [] { return StoreStartUp::Service(); },
                              .clock = gameClock,
                              .player = player.get(),
                              .data = [] { return DataManager::instance(); },
                              .seasons = [] { return SeasonService::instance(); },
                              .screens = [] { return GameScreenManager::instance(); },
                              .badges = [] { return GameBadgeNotificationService::instance(); },
                              .loot = [] { return LootExplosion::instance(); },
                              .saveRemote =
                                  [] {
                                      Moorfield::GenericStore::GenericStore::instance().SaveAsync(
                                          nullptr, Moorfield::GenericStore::StoreServiceType::Remote);
                                  }});
    // The event's screens: the map's event slot, the event dialogs, cards and timers.
    EventScreensStartUp::Install(
        {.player = player.get(),
         .data = [] { return DataManager::instance(); },
         .events = [] { return TimeLimitedEvents::running(); },
         .screens = [] { return GameScreenManager::instance(); },
         .welcomeBack = [] { return Services::GameWelcomeBackService::instance(); }});
    // The season's goals: the map's goal panel reads them.
    // The cash-goal notification goes through the notification service's forwarder.
    goals = BootGoals::MakeGoalService(*season, *player, *player, *playerService, *player,
                                       NotificationsStartUp::Notifications());
    BootGoals::InstallPanelRules(*goals);
#if defined(MOORFIELD_DEV)
    goalTools = BootGoals::MakeDeveloperTools(*goals, *season, *player);
#endif
    // The season's finale: the goal panel's boss-fight button ends the season.
    finale = BootFinale::MakeFinale(*season, *goals, *playerService, gameClock);
    BootFinale::InstallPanelRules(*finale);
    GameController::resumeBossFight = [this] { return finale != nullptr && finale->ResumeIfFightWasLeft(); };
    // The first start's tutorial: the season's intro scene, in the permanent game.
    BootStory::SetSeasonIntrosEnabled(options.tutorial);
    // The first start: the season's announcement, the game's intro scene,
    // then the map with its HUD for the season's intro scene.
    BootFirstStart::Install({.seasons = [this]() -> SeasonService* { return season.get(); },
                             .hud = [] { return HudManager::instance(); },
                             .trades = [] { return TradeService::instance(); },
                             .controller = [] { return GameController::instance(); },
                             .announce = options.tutorial});
    GameController::playFirstStartTutorial = [this](GameController::FirstStartTutorial tutorial) {
        if (season == nullptr || ShardUtilities::services().ContentMode() != UserDataContent::Permanent)
            return false;
        PlotPointDialog::RunOptions from;
        from.firstStep = tutorial.fromStep;
        from.onResumePoint = std::move(tutorial.onResumePoint);
        return BootStory::PlaySeasonIntro(season->currentSeasonData(), std::move(tutorial.onComplete),
                                          std::move(from));
    };
    // The start-up's feature tutorials.
    tutorials = BootSeason::MakeSeasonTutorials();
    GameController::seasonTutorial = [this](SeasonTutorials::Kind kind, std::function<void()> done) {
        if (tutorials)
            tutorials->TryRun(kind, std::move(done));
        else if (done)
            done();
    };
    // The local saves are the player's business: each is told on the console;
    // a finished cloud save too, so a test knows what the server must hold.
    // A local save is told as it is asked for, when its state is taken: its
    // "saved" comes later, after the writes, in the order of the requests.
    saveRequests =
        playerService->OnSaveDataRequested().Subscribe([](Moorfield::GenericStore::StoreServiceType type) {
            if (type != Moorfield::GenericStore::StoreServiceType::Local)
                return;
            std::printf("[Save] saving\n");
            std::fflush(stdout);
        });
    saveReports = playerService->OnSaveDataComplete().Subscribe(
        [](const Moorfield::GenericStore::GSErrorOpt& error, Moorfield::GenericStore::StoreServiceType type) {
            if (type == Moorfield::GenericStore::StoreServiceType::Remote) {
                if (!error)
                    std::printf("[Save] cloud save done\n");
                std::fflush(stdout);
                return;
            }
            if (type != Moorfield::GenericStore::StoreServiceType::Local)
                return;
            if (error)
                std::printf("[Save] local save failed: %s\n", Printable(error->message).c_str());
            else
                std::printf("[Save] saved\n");
            std::fflush(stdout);
        });
    Moorfield::Services::AssetManagement::AssetSourceBase::streamingAssetsPath = streaming;
    if (onlineBackend)
        GameController::remoteStoreService = [this] { return onlineBackend->MakeRemoteStore(); };
    else
        GameController::remoteStoreService = [] { return std::make_shared<OfflineRemoteStore>(); };
    Preloader::clientVersion = [] { return std::string("1.0.0"); };
}

int GameProgram::LoadScript() {
    if (options.followInput) {
        // A pipe opens once its writer has opened it too.
        followedInput = std::make_shared<std::ifstream>(options.input, std::ios::binary);
        if (!*followedInput) {
            std::fprintf(stderr, "moorfield: %s: cannot be read\n", Printable(options.input).c_str());
            return 2;
        }
        return 0;
    }
    if (!options.input.empty()) {
        std::string error;
        if (!LoadInputScript(options.input, script, &error)) {
            std::fprintf(stderr, "moorfield: %s\n", Printable(error).c_str());
            return 2;
        }
    }
    return 0;
}

int GameProgram::ChooseDisplay() {
    // The window when there is a display (or the off-screen frame when asked
    // for); else the terminal.
    if (!options.headless && (options.offscreen || DisplayNamed())) {
        window = std::make_unique<Engine::WindowHost>();
        Engine::WindowOptions shape;
        shape.headless = options.offscreen;
        // A window opens as large as the display leaves room for, at the screen's shape; off
        // screen the frame keeps the logical screen's size. --window-size sets either.
        shape.fitDisplay = !options.windowSize;
        if (options.windowSize) {
            shape.width = shape.offscreenWidth = options.windowSize->first;
            shape.height = shape.offscreenHeight = options.windowSize->second;
        }
        if (!window->Open(shape)) {
            window.reset();
            if (options.offscreen) {
                std::fprintf(stderr, "moorfield: the off-screen frame cannot be made\n");
                return 1;
            }
        } else if (!options.offscreen && window->headless()) {
            window->Close();  // no display after all: the terminal
            window.reset();
        }
    }
    if (!window && !options.screenshot.empty()) {
        std::fprintf(stderr, "moorfield: --screenshot needs a window or --offscreen\n");
        return 2;
    }
    if (!window)
        for (const InputCommand& command : script)
            if (command.kind == InputCommand::Kind::Screenshot) {
                std::fprintf(stderr, "moorfield: %s:%d: a screenshot needs a window or --offscreen\n",
                             Printable(options.input).c_str(), command.line);
                return 2;
            }
    if (!window) {
        // The terminal plays the phone's screen too, so a script's points land where they do drawn.
        Engine::DeviceFacts& device = Engine::Device::facts();
        device.screenWidth = Engine::Letterbox::kLogicalWidth;
        device.screenHeight = Engine::Letterbox::kLogicalHeight;
        device.safeArea = {0, 0, float(device.screenWidth), float(device.screenHeight)};
    }
    if (window && options.wholeFrames && window->renderer())
        window->renderer()->partialFrames = false;
    // Screenshots to share read the drawn frame; the terminal has none to read.
    if (window)
        Engine::ScreenCapture::SetReader([this] {
            Engine::UiRenderer* renderer = window ? window->renderer() : nullptr;
            return renderer != nullptr ? renderer->ReadScreen() : nullptr;
        });
    // This device has no share sheet or clipboard: what would go there is told.
    Moorfield::Services::Sharing::DeviceSharing::Device device;
    device.openShareSheet = [](const Moorfield::Services::Sharing::DeviceSharing::ShareRequest& request) {
        std::printf("[Share] \"%s\" %s %s %s\n", Printable(request.chooserTitle).c_str(),
                    request.action.c_str(), request.mimeType.c_str(), Printable(request.streamUri).c_str());
        std::fflush(stdout);
    };
    device.copyToClipboard = [](const std::string& text) {
        std::printf("[Clipboard] %s\n", Printable(text).c_str());
        std::fflush(stdout);
    };
    BootSharing::SetDevice(std::move(device));
    std::printf("[Game] shown %s\n", !window              ? "in the terminal"
                                     : window->headless() ? "off screen"
                                                          : "in a window");
    std::fflush(stdout);
    return 0;
}

void GameProgram::SetUpConsole() {
    // Addresses the game opens (terms, support, the web shop's pages) are told,
    // and web pages go to the browser program of --browser when one is given.
    browser = std::make_unique<Browser>(options.browser);
    Engine::Application::SetUrlOpener([this](const std::string& url) {
        std::printf("[Game] open %s\n", Printable(url).c_str());
        std::fflush(stdout);
        browser->Open(url);
    });

    console.quit = QuitGame;
    console.SetAnswers(options.answers);
    console.StartReader();
    // In a window the player answers dialogs on screen: the console only quits
    // and resets. Off screen nobody can tap but the input script, so the
    // answers and standard input answer the dialogs there as in the terminal.
    if (window && !window->headless())
        console.dialogs = [] { return std::vector<DialogView>(); };
    // The game runs once its boot has ended: the bootstrap is done, the intro is
    // over and the preloader has gone.
    console.canReset = [] {
        GameController* controller = GameController::instance();
        return controller && controller->isInitialized && controller->bootstrapDone &&
               !controller->introSequenceActive() && !controller->isGameGoingToReset &&
               !Preloader::instance();
    };
    // The season's businesses by number, through the calls their panels make.
    console.gameCommand = [this](const std::string& line) -> std::optional<std::string> {
#if defined(MOORFIELD_DEV)
        // The developer's shortcuts: the season completed (its awards given,
        // then the ascension), a tracked goal made claimable, marked complete
        // or its reward given.
        if (line == "complete-season")
            return "[Season] " +
                   (goalTools ? goalTools->ForceCompleteCurrentSeason() : std::string("no season service"));
        if (std::optional<std::string> done = RunGoalDeveloperCommand(line))
            return done;
        // The game clock's triggers, listed in the developer's dialog.
        if (line == "timers")
            return "[Timers] " + BootDeveloper::OpenTimerList(gameClock);
        // A real-money purchase through the store, as a store card starts one.
        if (line.rfind("store-buy ", 0) == 0)
            return "[Store] " + StoreStartUp::BuyFromConsole(line.substr(10));
        // The store subscription's state: its repeater, cycle, saved progress and report.
        if (line == "subscription")
            return "[Subscription] " + SubscriptionStartUp::Describe();
        // The promotions the two controllers hold; "promos-fetch" fetches both at once.
        if (line == "promos")
            return "[Promos] " + PromoStartUp::Describe();
        if (line == "promos-fetch")
            return "[Promos] " + PromoStartUp::FetchNow();
        // The ad bonus: whether it runs and its time left; "ad-bonus video" pays
        // the HUD button's step as a watched video does.
        // Pemble and his camera crew: due or not, and where he is drawn.
        if (line == "liquor-ad")
            return "[LiquorAd] " + LiquorAdConsole();
        if (line == "ad-bonus" || line == "ad-bonus video")
            return "[AdBonus] " + AdFeaturesStartUp::Console(line.size() > 9 ? line.substr(9) : "");
        // The offer wall: "offerwall" describes it; "offerwall show|close|claim|complete ID".
        if (line == "offerwall" || line.rfind("offerwall ", 0) == 0)
            return "[Offerwall] " + OfferwallStartUp::Console(line.size() > 10 ? line.substr(10) : "");
        // The floating ad: "floating-ad" tells its state and where it flies; "floating-ad spawn" launches
        // one.
        if (line == "floating-ad" || line.rfind("floating-ad ", 0) == 0)
            return "[FloatingAd] " + FloatingAdStartUp::Console(line.size() > 12 ? line.substr(12) : "");
        // The season pass: the machine's state, the settings' id and dates, the record's points;
        // "season-pass-fetch" starts the machine again, which fetches the settings at once.
        if (line == "season-pass")
            return "[SeasonPass] " + SeasonPassStartUp::Describe() + "\n  " +
                   SeasonPassRunStartUp::Describe();
        if (line == "season-pass-fetch")
            return "[SeasonPass] " + SeasonPassStartUp::FetchNow();
        // The web shop's state: up or not, its pending records.
        if (line == "webshop")
            return "[WebShop] " + WebShopStartUp::Describe();
        // The web shop's free-rewards page, opened in the browser as the game's claim button opens it.
        if (line == "webshop-free-rewards")
            return "[WebShop] free rewards: " + WebShopStartUp::OpenFreeRewards();
        // The app store's own settings: a subscription's auto-renew off or on.
        if (line.rfind("store-subscription ", 0) == 0)
            return "[Store] " + StoreStartUp::SubscriptionFromConsole(line.substr(19));
        // The ad mediation and our ad network: its state, the next outcomes scripted.
        if (std::optional<std::string> ads = AdsStartUp::ConsoleCommand(line))
            return ads;
        // The pending local notifications, the permission's next answer, the push token.
        if (std::optional<std::string> notifications = NotificationsStartUp::ConsoleCommand(line))
            return notifications;
        if (line == "debug-options")
            return "[Debug] " + BootDeveloper::OpenDebugOptions(ServiceLocator::instance());
        // The art preview of a business's building, in a scene of its own.
        if (line == "business-viewer" || line.rfind("business-viewer ", 0) == 0) {
            const size_t from = line.find_first_not_of(' ', std::string("business-viewer").size());
            return "[Viewer] " + BootDeveloper::OpenBusinessViewer(
                                     from == std::string::npos ? std::string() : line.substr(from),
                                     [] { return AutomatedBusinessTraveller::instance(); });
        }
#else
        (void)this;  // the developer's commands are not built
#endif
        if (std::optional<std::string> claimed = ClaimGoal(line))
            return claimed;
        return RunBusinessCommand(line, RunningServices());
    };
    console.commandHelp = BusinessCommands();
    console.commandHelp.push_back(
        {"claim [N]", "claims goal N of the goal panel (1 to 3) as its CLAIM does; alone, the first met"});
    console.tutorialHint = TutorialHint;
#if defined(MOORFIELD_DEV)
    console.commandHelp.push_back(
        {"complete-season",
         "development builds: gives the season's open awards and its finale crate, ascends"});
    console.commandHelp.push_back(
        {"complete-goal easy|medium|hard", "development builds: makes the tracked goal claimable"});
    console.commandHelp.push_back(
        {"buy PRODUCT",
         "development builds: buys the store product (its reference name) through the app store"});
    console.commandHelp.push_back({"increment-goal easy|medium|hard",
                                   "development builds: marks the tracked goal complete, no reward"});
    console.commandHelp.push_back(
        {"goal-awards easy|medium|hard", "development builds: gives the tracked goal's reward"});
    console.commandHelp.push_back(
        {"store-subscription cancel|resume ID",
         "development builds: the app store's subscription of that store id stops or resumes renewing"});
    console.commandHelp.push_back({"timers", "development builds: lists the game clock's triggers"});
    console.commandHelp.push_back(
        {"floating-ad [spawn]",
         "development builds: the floating ad's state and where it flies; spawn launches one"});
    console.commandHelp.push_back(
        {"subscription", "development builds: the store subscription's repeater, cycle and report"});
    console.commandHelp.push_back({"debug-options", "development builds: the debug options screen"});
    console.commandHelp.push_back(
        {"business-viewer [business]",
         "development builds: the building preview (a business's data name; reset returns to the game)"});
#endif
    console.dialogComing = [] {
        const GameScreenManager* screens = GameScreenManager::instance();
        return screens != nullptr &&
               (screens->isLoadingAsyncDialog() || screens->inNewBusinessPresentationSequence);
    };
    console.tap = [] {
        const std::string done = PressFirstBusiness();
        if (!done.empty()) {
            std::printf("[Map] first business: %s pressed\n", done.c_str());
            std::fflush(stdout);
        }
    };
    console.reset = [] {
        if (GameController* controller = GameController::instance())
            RestartGame(Moorfield::GenericStore::GenericStore::instance(), *controller);
    };
}

#if defined(MOORFIELD_DEV)
std::optional<std::string> GameProgram::RunGoalDeveloperCommand(const std::string& line) {
    static const char* const kVerbs[] = {"complete-goal", "increment-goal", "goal-awards"};
    std::string verb, track;
    if (const size_t space = line.find(' '); space != std::string::npos) {
        verb = line.substr(0, space);
        track = line.substr(line.find_first_not_of(' ', space) == std::string::npos
                                ? line.size()
                                : line.find_first_not_of(' ', space));
    } else {
        verb = line;
    }
    if (std::find(std::begin(kVerbs), std::end(kVerbs), verb) == std::end(kVerbs))
        return std::nullopt;
    if (!goalTools || !goals)
        return "[Goals] no goal service";
    std::shared_ptr<GoalTargetData> goal;
    if (track == "easy")
        goal = goals->easyGoal();
    else if (track == "medium")
        goal = goals->mediumGoal();
    else if (track == "hard")
        goal = goals->hardGoal();
    else
        return "[Goals] " + verb + " takes a track: easy, medium or hard";
    if (goal == nullptr)
        return "[Goals] the " + track + " track holds no goal";
    if (verb == "complete-goal")
        return "[Goals] " + goalTools->ForceCompleteCurrentGoal(goal);
    if (verb == "increment-goal") {
        goalTools->DebugIncrementGoal(goal);
        return "[Goals] " + goal->name + " marked complete (no reward)";
    }
    goalTools->GiveAwardsForGoal(goal);
    return "[Goals] the reward of " + goal->name + " given";
}
#endif

void GameProgram::RegisterScenes() {
    GameSceneParts parts;
    parts.addLoadingBar = [](Engine::Node* node) -> LoadingBar* {
        return node->AddComponent<TerminalLoadingBar>();
    };
    parts.addServices = [this](Engine::Node* services) {
        // The season's trade, offered over the map's repeater.
        TradeService* trades = services->AddComponent<TradeService>();
        // What the season pass's goals watch, over this loading's services.
        SeasonPassGameEvents::FillChallengeGameEvents({.player = player.get(),
                                                       .data = [] { return DataManager::instance(); },
                                                       .trades = [trades] { return trades; },
                                                       .goals = [this] { return goals.get(); },
                                                       .seasons = [] { return SeasonService::instance(); }});
        services->AddComponent<Services::RemoteConfig::RemoteConfigComponent>();
        services->AddComponent<Utilities::BugSnag::BugSnagService>();
        services->AddComponent<Services::Analytics::SingularService>();
        services->AddComponent<SwrveService>();
        // Real-money purchases through the app store.
        StoreStartUp::AddService(services);
        // The store subscription's services, which wait for the store.
        SubscriptionStartUp::AddServices(services);
        // The promo fetch services, which wait for the game and the store.
        PromoStartUp::AddServices(services);
        // The offer wall's service, which waits for the design data.
        OfferwallStartUp::AddServices(services);
        // The season-pass service, which waits for the player's data and the feature flag.
        SeasonPassStartUp::AddServices(services);
        // The event's boards: the bucket, the final results, the friends' and the unified board.
        LeaderboardsStartUp::AddServices(services);
        // The ad mediation, its watched-video counter and the memory watcher its gates read.
        AdsStartUp::AddServices(services);
        // The platform SDK's start-up, the local notifications, the push token and messages.
        NotificationsStartUp::AddServices(services);
    };
    parts.onLoading = [&](GameController& controller, Preloader& preloader) {
        // A fresh web shop for this boot: it starts once the player has answered the tracking question.
        WebShopStartUp::Start();
        // The boot's own dialogs (terms, messages, the save choice) are no screen manager's.
        WatchDialogsUnder(preloader.node());
        if (onlineBackend)
            onlineBackend->OnLoading();
        // A boot begins at the start or after the game had reached Main; a reset
        // before Main is part of the same boot, so its limit goes on counting.
        const bool newBoot = !status || status->reachedMain;
        if (!status) {
            Engine::Node* node = Engine::Node::Create("Console");
            node->SetSurviveSceneLoads();
            status = node->AddComponent<StatusLine>();
            status->runSeconds = options.seconds;
            status->framesInMain = options.framesInMain;
            if (handOver.listening())
                node->AddComponent<LinkHandOverPump>()->handOver = &handOver;
            if (onConsoleNode)
                onConsoleNode(node);
            if (!script.empty() || followedInput) {
                auto* player = node->AddComponent<InputPlayer>();
                player->Play(std::move(script));
                if (followedInput)
                    player->Follow([input = followedInput]() -> std::optional<std::string> {
                        // Bounded: past the longest line a script may hold the
                        // rest is dropped, and the line is refused.
                        std::string line;
                        int c = 0;
                        while ((c = input->get()) != std::char_traits<char>::eof() && c != '\n')
                            if (line.size() <= kMaxInputLineBytes)
                                line.push_back(char(c));
                        if (c == std::char_traits<char>::eof() && line.empty())
                            return std::nullopt;
                        return line;
                    });
                Engine::Ref<InputPlayer> playing(player);
                console.scriptPlaying = [playing] {
                    const InputPlayer* p = playing.Get();
                    return p != nullptr && !p->finished();
                };
                if (window)
                    player->screenshot = [this](const std::string& path) { pendingShots.push_back(path); };
                player->findBusinessPart = FindBusinessPart;
                player->quit = QuitGame;
                player->findTutorialTarget = FindTutorialTarget;
                player->printLayout = [] {
                    std::fputs(LayoutText().c_str(), stdout);
                    std::fflush(stdout);
                };
                player->printHud = [] {
                    std::printf("[Hud] %s\n", Printable(HudLine()).c_str());
                    std::fflush(stdout);
                };
                player->printPanel = [](int index) {
                    std::printf("[Panel] %d %s\n", index, Printable(PanelLine(index)).c_str());
                    std::fflush(stdout);
                };
                // A console line, answered as the terminal answers it.
                player->runConsole = [this](const std::string& line) {
                    const std::optional<std::string> answer =
                        console.gameCommand ? console.gameCommand(line) : std::nullopt;
                    std::printf("%s\n",
                                Printable(answer ? *answer : "\"" + line + "\" is no command").c_str());
                    std::fflush(stdout);
                };
                player->onFailed = [this](const std::string& why) {
                    std::fprintf(stderr, "moorfield: the input script stopped at %s\n",
                                 Printable(why).c_str());
                    console.exitCode = 6;
                    Engine::Application::Quit();
                };
            }
        }
        status->reachedMain = false;
        status->dataReported = false;
        status->bootDialogsForgotten = false;
        if (newBoot)
            status->bootStartedAt = Engine::Time::realtimeSinceStartup();
        HandFileSigningKeyToStore();
        // Online, the cloud save is within reach when the backend answers (the
        // device's own probes look for public web sites).
        if (onlineBackend)
            Moorfield::GenericStore::GenericStore::instance().SetConnectivityCheck(
                [this] { return onlineBackend->client().lastRequestReachedServer(); });
        controller.loadIntroClips = [&controller] {
            std::vector<std::shared_ptr<IntroSequenceData>> clips;
            controller.introButtonDelays.clear();
            auto asset = Moorfield::Services::AssetManagement::AssetManager::Instance()
                             .GetAssetFromBundle<Engine::TextAsset>("intro", "IntroSequence.asset");
            // Depth-limited: the intro comes from a bundle, which may have been downloaded.
            const std::optional<Engine::Json> parsed =
                asset ? Engine::TryParseJson(asset->text) : std::nullopt;
            const Engine::Json json = parsed ? *parsed : Engine::Json();
            if (!json.is_object() || !json.contains("clips") || !json["clips"].is_array()) {
                Engine::Log(Engine::LogType::Error, "[GameController] the intro holds no readable clips");
                return clips;
            }
            for (const auto& entry : json["clips"]) {
                auto clip = std::make_shared<IntroSequenceData>();
                if (entry.contains("caption") && entry["caption"].is_string())
                    clip->caption = entry["caption"].get<std::string>();
                controller.introButtonDelays.push_back(entry.contains("showNextButtonTime") &&
                                                               entry["showNextButtonTime"].is_number()
                                                           ? entry["showNextButtonTime"].get<float>()
                                                           : 0.0f);
                clips.push_back(clip);
            }
            return clips;
        };
        controller.introPresenter = [](IntroSequence& intro) {
            // The next button is a message box of the boot's over the clip.
            BasicDialog* dialog = BuildBootMessageBox(intro.node(), "IntroNext", 60);
            if (dialog == nullptr)
                return;
            WatchDialogsUnder(dialog->node());
            Engine::Ref<IntroSequence> ref(&intro);
            Engine::Ref<BasicDialog> box(dialog);
            (void)intro.onNextButtonShown
                .Subscribe([ref, box] {
                    IntroSequence* seq = ref.Get();
                    BasicDialog* next = box.Get();
                    if (!seq || !next)
                        return;
                    const auto& clip = seq->currentClip();
                    next->node()->SetActive(true);
                    next->Initialize(
                        "INTRO " + std::to_string(seq->sequenceIndex()) + "/" +
                            std::to_string(seq->_sequenceClips.size()),
                        clip ? clip->caption : "", "NEXT", {},
                        [ref] {
                            if (IntroSequence* s = ref.Get())
                                s->OnNextButtonClicked();
                        },
                        true, false, true);
                })
                .Release();  // lives as long as the intro
        };
    };
    RegisterGameScenes(parts);
    CredentialsInfo::UseResources();
}

int GameProgram::Run() {
    Engine::HostConfig config;
    config.runtime.persistentDataPath = dataDir;
    config.runtime.temporaryCachePath = dataDir + "/cache";
    config.runtime.resourcesPath = resources;
    config.firstScene = LoadingSceneController::SPLASH_SCENE_NAME;
    config.virtualClock = options.virtualClock;
    if (options.clockStart) {
        // The host's virtual clock starts from the wall clock's reading when it runs.
        struct StartClock final : Engine::UtcClock {
            Engine::SystemTime at;
            Engine::SystemTime Now() const override { return at; }
        };
        auto start = std::make_shared<StartClock>();
        start->at = Engine::SystemTime(std::chrono::duration_cast<Engine::SystemTime::duration>(
            std::chrono::duration<double>(*options.clockStart)));
        Engine::Clock::Set(start);
    }
    if (options.seed)
        Engine::Random::InitState(*options.seed);
    bool shotFailed = false;
    KeptFrame lastFrame;
    struct FrameClock {
        std::chrono::steady_clock::time_point logicFrom;
        double logicSeconds = 0, drawSeconds = 0;
        long long frames = 0;
        void Add(std::chrono::steady_clock::time_point drawFrom,
                 std::chrono::steady_clock::time_point drawTo) {
            logicSeconds += std::chrono::duration<double>(drawFrom - logicFrom).count();
            drawSeconds += std::chrono::duration<double>(drawTo - drawFrom).count();
            ++frames;
        }
        // Every frame of the run, the boot's too: a frame is drawn only when
        // the screen changed, so a frame may cost only the look for a change.
        bool held = false;
        // Of Main's drawn frames, those drawn only where they changed (off
        // screen), and the time of the others, drawn whole.
        long long shownFrames = 0, drawnFrames = 0, drawnInMain = 0, drawnInPartInMain = 0;
        double drawingSeconds = 0, drawnInMainSeconds = 0, drawnWholeInMainSeconds = 0;
        void Shown(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to,
                   bool drawn, bool inMain, bool inPart) {
            const double seconds = std::chrono::duration<double>(to - from).count();
            ++shownFrames;
            drawingSeconds += seconds;
            drawnFrames += drawn;
            if (drawn && inMain) {
                ++drawnInMain;
                drawnInMainSeconds += seconds;
                if (inPart)
                    ++drawnInPartInMain;
                else
                    drawnWholeInMainSeconds += seconds;
            }
        }
    } frameClock;
    if (window) {
        bool closeHeard = false;
        config.beforeFrame = [&] {
            // A closed window quits as "q" does: the game saves (online, to the
            // cloud too) and the runtime ends when that is done.
            if (!window->PumpEvents() && !closeHeard) {
                closeHeard = true;
                std::printf("[Game] the window was closed: quitting\n");
                std::fflush(stdout);
                QuitGame();
            }
            const bool open = true;
            // A frame the virtual clock holds back for background work waits
            // for real time after this hook: its logic is not timed.
            frameClock.held = options.virtualClock && Engine::BackgroundWork::pending();
            frameClock.logicFrom = std::chrono::steady_clock::now();
            return open;
        };
        config.afterFrame = [&](bool quitting) {
            const auto shoot = [&](const std::string& path, bool written) {
                if (written) {
                    std::printf("[Game] screenshot %s\n", Printable(path).c_str());
                } else {
                    std::fprintf(stderr, "moorfield: the screenshot %s cannot be written\n",
                                 Printable(path).c_str());
                    shotFailed = true;
                }
            };
            if (quitting) {
                // The runtime has ended with this frame and its scene is gone:
                // the last frame is the one drawn before.
                if (!options.screenshot.empty())
                    shoot(options.screenshot, window->headless() ? window->Screenshot(options.screenshot)
                                                                 : lastFrame.Write(options.screenshot));
                return;
            }
            // Timed once the game runs on its own: the boot's frames are not the map's.
            const bool timed = options.frameTimes && EverReachedMain() && !Preloader::instance();
            // Drawn only when the screen changed; an unchanged frame stays as it is.
            const uint64_t inPartBefore =
                window->renderer() ? window->renderer()->stats().framesDrawnInPart : 0;
            const auto drawFrom = std::chrono::steady_clock::now();
            const bool drawn = window->Draw();
            const auto drawTo = std::chrono::steady_clock::now();
            const bool inPart =
                window->renderer() && window->renderer()->stats().framesDrawnInPart != inPartBefore;
            frameClock.Shown(drawFrom, drawTo, drawn, timed && !frameClock.held, inPart);
            if (timed && !frameClock.held)
                frameClock.Add(drawFrom, drawTo);
            // A window's frame is gone once shown: a screenshot draws it again.
            for (const std::string& path : pendingShots)
                shoot(path, window->Screenshot(path));
            pendingShots.clear();
            // The one for the end is kept whenever a new one was drawn.
            if (!options.screenshot.empty() && !window->headless() && window->renderer()->drawnSincePresent())
                lastFrame.Keep(*window->renderer());
            window->Present();
        };
    } else if (options.frameTimes) {
        // In the terminal a frame is its logic alone: the host's frame from end
        // to end, leaving out a frame the virtual clock held back for background work.
        auto held = std::make_shared<bool>(false);
        config.beforeFrame = [&frameClock, held] {
            *held = Engine::BackgroundWork::pending();
            frameClock.logicFrom = std::chrono::steady_clock::now();
            return true;
        };
        config.afterFrame = [&frameClock, held](bool quitting) {
            if (quitting || *held || !EverReachedMain() || Preloader::instance())
                return;
            const auto now = std::chrono::steady_clock::now();
            frameClock.Add(now, now);
        };
    }
    const int hostResult = Engine::RealtimeHost::Run(config);
    Engine::ScreenCapture::SetReader(nullptr);
    if (window)
        window->Close();
    Engine::Application::SetUrlOpener(nullptr);
    if (hostResult != 0) {
        std::fprintf(stderr, "moorfield: cannot use the data folder %s\n", Printable(dataDir).c_str());
        return 1;
    }
    // The runtime has stopped: a request still under way never completes, so the
    // save waiting for it is told so before the store finishes its work.
    if (onlineBackend)
        onlineBackend->client().AbandonRequests();
    auto& store = Moorfield::GenericStore::GenericStore::instance();
    store.FinishWork();
    const auto saves = store.localSaveReport();

    BackendServiceCallManager::SetInstance(nullptr);
    GameTerminator::onCloudSaved() = nullptr;
    SocialStartUp::Clear();
    onlineBackend.reset();
    GameUserService::Install(nullptr);
    UninstallCostumeSources();
    UserDataService::Install(nullptr);
    Services::RemoteConfig::RemoteConfigService::instance = nullptr;
    Utilities::BugSnag::BugSnagHelper::SetReporter(nullptr);
    Sdk::Attribution::AttributionClient::SetDefaultInstance(nullptr);
    Sdk::Analytics::CrashReports::SetDefaultInstance(nullptr);
    Sdk::Analytics::AnalyticsClient::SetDefaultInstance(nullptr);
    Sdk::CrashReport::CrashReportClient::SetDefaultInstance(nullptr);
    Sdk::RemoteConfig::RemoteConfigClient::SetDefaultInstance(nullptr);
    // The progress since the last good save is lost when the last save failed.
    if (saves.lastFailed) {
        if (saves.written == 0)
            std::fprintf(stderr,
                         "moorfield: the game could not be saved at all in this run (%lld attempts; %s)\n",
                         (long long)saves.failed, Printable(saves.lastError).c_str());
        else
            std::fprintf(stderr,
                         "moorfield: the game's last save failed (%s); what was played since the last good "
                         "save is lost\n",
                         Printable(saves.lastError).c_str());
    }
    if (console.exitCode != 0)
        return console.exitCode;
    if (shotFailed)
        return 1;
    if (!EverReachedMain()) {
        std::fprintf(stderr, "moorfield: the game ended before it reached Main\n");
        return 4;
    }
    if (saves.lastFailed)
        return 5;
    if (options.frameTimes && frameClock.frames > 0)
        std::printf("[Frames] %lld frames in Main: logic %.6f ms, drawing %.6f ms a frame\n",
                    frameClock.frames, frameClock.logicSeconds * 1000 / double(frameClock.frames),
                    frameClock.drawSeconds * 1000 / double(frameClock.frames));
    if (options.frameTimes && frameClock.shownFrames > 0) {
        const long long inMain = frameClock.drawnInMain;
        const long long whole = inMain - frameClock.drawnInPartInMain;
        std::printf(
            "[Drawing] %lld of %lld frames drawn, %.3f ms in all; in Main %lld drawn, %.4f ms each; "
            "%lld of them only where they changed; the %lld drawn whole %.4f ms each\n",
            frameClock.drawnFrames, frameClock.shownFrames, frameClock.drawingSeconds * 1000, inMain,
            inMain > 0 ? frameClock.drawnInMainSeconds * 1000 / double(inMain) : 0.0,
            frameClock.drawnInPartInMain, whole,
            whole > 0 ? frameClock.drawnWholeInMainSeconds * 1000 / double(whole) : 0.0);
    }
    std::printf("[Game] ended cleanly\n");
    std::fflush(stdout);
    return 0;
}

}  // namespace Game
