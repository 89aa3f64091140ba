#include "boot/GameScenes.h"

#include "app/SequenceService.h"
#include "app/ServiceManager.h"
#include "app/TimerService.h"
#include "boot/BootSteps.h"
#include "boot/GameController.h"
#include "boot/GameReset.h"
#include "boot/LoadingSceneController.h"
#include "boot/MainScreens.h"
#include "boot/PlatformStartUp.h"
#include "boot/Preloader.h"
#include "boot/PreloaderScreen.h"
#include "economy/EconomyServiceBehaviour.h"
#include "economy/repeaters/MultiBuyService.h"
#include "engine/SceneManager.h"
#include "events/EventController.h"
#include "events/EventService.h"
#include "map/GameBadgeNotificationService.h"
#include "rewards/welcomeback/GameWelcomeBackService.h"
#include "ui/ports/BasicDialog.h"

namespace {

BasicDialog* DialogChild(const GameSceneParts& parts, Engine::Node* parent, const std::string& name) {
    Engine::Node* node = Engine::Node::Create(name, parent);
    node->SetActive(false);
    return parts.addDialog ? parts.addDialog(node) : nullptr;
}

}  // namespace

void RegisterGameScenes(GameSceneParts parts) {
    Engine::SceneManager::Register(LoadingSceneController::SPLASH_SCENE_NAME, [] {
        auto* splash = Engine::Node::Create("Splash")->AddComponent<LoadingSceneController>();
        splash->loadingTime = 1;
        splash->fadeDuration = 0.25f;
    });
    Engine::SceneManager::Register("Loading", [parts] {
        Engine::Node* services = Engine::Node::Create("ServiceManager");
        services->SetSurviveSceneLoads();
        services->AddComponent<TimerService>();
        auto* sequences = services->AddComponent<SequenceService>();
        // The map panels' level-up prices, x1 or as many as the cash buys.
        services->AddComponent<MultiBuyService>();
        // The badge flags the HUD's screen buttons and the character screens read.
        services->AddComponent<GameBadgeNotificationService>();
        // The welcome back on every return; the game controller's readiness gates its resume.
        auto* welcomeBack = services->AddComponent<Services::GameWelcomeBackService>();
        // The time-limited event's phase for this player, its window and milestones.
        services->AddComponent<EventService>();
        // The economy service binds the active economy's variables to what they read of the player (the
        // event's milestones count the event's lifetime cash through it); on once the boot state is ready.
        services->AddComponent<EconomyServiceBehaviour>()->SetEnabled(false);
        // The deep links and the news, which wait for the game.
        PlatformStartUp::AddServices(services);
        if (parts.addServices)
            parts.addServices(services);
        services->AddComponent<ServiceManager>();

        Engine::Node* controllerNode = Engine::Node::Create("GameController");
        GameController* controller = controllerNode->AddComponent<GameController>();
        controller->welcomeBack = welcomeBack;
        controller->creditSequences = sequences;
        // The event service reads the window and the backend's announcement once the controller's start-up is
        // over.
        EventService::hooks().subscribeGameInitialized =
            [owner = Engine::Ref<GameController>(controller)](
                std::function<void()> handler) -> Engine::Subscription {
            GameController* running = owner.Get();
            if (running == nullptr)
                return {};
            if (running->isInitialized) {
                handler();
                return {};
            }
            return running->onInitialized.Subscribe(std::move(handler));
        };
        Services::GameWelcomeBackService::hooks().gameControllerReady =
            [owner = Engine::Ref<GameController>(controller)] {
                const GameController* running = owner.Get();
                return running != nullptr && running->isInitialized;
            };

        Engine::Node* preloaderNode = Engine::Node::Create("Preloader");
        preloaderNode->SetSurviveSceneLoads();
        Preloader* preloader = preloaderNode->AddComponent<Preloader>();
        BasicDialog* ban = nullptr;
        BasicDialog* maintenance = nullptr;
        if (parts.addDialog) {
            // The host's own widgets (tests' doubles).
            preloader->_backgroundContainer = Engine::Node::Create("Background", preloaderNode);
            preloader->_assetLoadingContainer = Engine::Node::Create("AssetLoading", preloaderNode);
            preloader->_tipsContainer = Engine::Node::Create("Tips", preloaderNode);
            preloader->_spinner = Engine::Node::Create("Spinner", preloaderNode);
            preloader->_errorDialog = DialogChild(parts, preloaderNode, "ErrorDialog");
            preloader->_wifiDialog = DialogChild(parts, preloaderNode, "WifiDialog");
            preloader->_tosDialogContainer = DialogChild(parts, preloaderNode, "TOSDialog")
                                                 ? preloaderNode->FindChild("TOSDialog")
                                                 : nullptr;
            ban = DialogChild(parts, preloaderNode, "BanDialog");
            maintenance = DialogChild(parts, preloaderNode, "MaintenanceDialog");
        } else {
            // The boot's screen from its blueprints.
            BuildPreloaderScreen(*preloader);
            preloader->_banDialogContainer = PreloaderBanDialog(*preloader);
            maintenance = PreloaderMessageBox(*preloader, "MaintenanceDialog");
        }
        if (ban) {
            preloader->_banDialogContainer = ban->node();
            ban->Initialize(
                "BANNED", "This account has been banned.", "QUIT", {}, [] { BaseGameController::QuitGame(); },
                true, false, true);
        }
        if (maintenance) {
            preloader->_maintenanceDialogContainer = maintenance->node();
            Engine::Ref<Engine::Node> container(maintenance->node());
            maintenance->Initialize(
                "MAINTENANCE", Preloader::MAINTENANCE_TEXT, "CONTINUE", {},
                [container] {
                    if (Engine::Node* n = container.Get())
                        n->SetActive(false);
                },
                true, false, true);
        }
        if (parts.addLoadingBar)
            if (LoadingBar* bar = parts.addLoadingBar(Engine::Node::Create("LoadingBar", preloaderNode)))
                preloader->_loadingBars.push_back(bar);
        // One boot for both: the controller starts it, in its Start.
        std::shared_ptr<BootSequence> boot = BootSequence::Make();
        controller->JoinBoot(boot);
        preloader->JoinBoot(boot);
        AddBootSteps(*boot, controller, preloader);
        Engine::Ref<GameController> finished(controller);
        preloader->onBootFinished = [finished] {
            if (GameController* c = finished.Get())
                c->SetupGameReloadController();
        };
        if (parts.onLoading)
            parts.onLoading(*controller, *preloader);
    });
    Engine::SceneManager::Register("Main", [parts] {
        Engine::Node::Create("Main");
        if (!parts.addDialog) {  // the tests' doubles run without screens
            BuildMainScreens();
            // The event's button, dialogs, world switch and rewards.
            Engine::Node::Create("EventController")->AddComponent<EventController>();
        }
        if (parts.buildMain)
            parts.buildMain();
    });
    Engine::SceneManager::Register(
        "Reset", [] { Engine::Node::Create("GameResetter")->AddComponent<GameResetter>(); });
    Engine::SceneManager::Register("Quit", [] {
        Engine::Node* node = Engine::Node::Create("GameQuit");
        node->AddComponent<GameTerminator>();
        node->AddComponent<GameQuitComponent>();
    });
}

void UnregisterGameScenes() {
    for (const char* name : {LoadingSceneController::SPLASH_SCENE_NAME, "Loading", "Main", "Reset", "Quit"})
        Engine::SceneManager::Unregister(name);
}
