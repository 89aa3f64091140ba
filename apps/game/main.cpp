// moorfield: the game. Boots through the preloader to the "Main" scene on the
// real-time host (or, with --virtual-clock, on a virtual clock as fast as the
// machine runs), printing each boot step, then one status line a second until
// it quits ("q", Ctrl-C or --seconds); on quit it saves and ends.
//
//   moorfield [--seconds N] [--answers A,B,...] [--data-dir DIR] [--virtual-clock]
//
// --seconds N quits N seconds after the game last reached "Main" (boots, also
// after a reset, are not counted); a boot that has not reached "Main" after
// kBootLimitSeconds then ends the run with exit code 4 instead of waiting for ever.
//
// Dialogs print their buttons and take one line each (a number, a button's
// text, or an empty line for the first button): from --answers first, then
// from standard input. "r" on its own line resets the game once it runs.

#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analytics/BugSnagHelper.h"
#include "analytics/RemoteConfigService.h"
#include "app/CredentialsInfo.h"
#include "app/CredentialsStartUp.h"
#include "app/GameController.h"
#include "app/GameScenes.h"
#include "app/LoadingSceneController.h"
#include "app/Preloader.h"
#include "app/ServiceBase.h"
#include "app/ServiceManager.h"
#include "app/TimerService.h"
#include "app/UnixTimerService.h"
#include "apps/game/LocalPlayer.h"
#include "apps/game/Offline.h"
#include "apps/game/Terminal.h"
#include "assets/AssetManager.h"
#include "assets/AssetSources.h"
#include "backend/BackendServiceCallManager.h"
#include "core/web/ConnectionTester.h"
#include "data/DataManager.h"
#include "data/DataTypes.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "save/GenericStore.h"

namespace {

struct Options {
    double seconds = 0;
    std::vector<std::string> answers;
    std::string dataDir;
    bool virtualClock = false;
    // Quit after this many frames in Main once the boot has finished (-1: no).
    long long framesInMain = -1;
};

constexpr double kBootLimitSeconds = 120;
volatile std::sig_atomic_t interrupted = 0;
bool everReachedMain = false;

void OnSignal(int) {
    interrupted = 1;
}

[[noreturn]] void Usage(const std::string& error) {
    std::fprintf(stderr,
                 "moorfield: %s\nusage: moorfield [--seconds N] [--answers A,B,...] [--data-dir DIR] "
                 "[--virtual-clock]\n",
                 error.c_str());
    std::exit(2);
}

std::vector<std::string> SplitAnswers(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    for (char c : text) {
        if (c == ',') {
            out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    out.push_back(current);
    return out;
}

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                Usage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--seconds") {
            const std::string text = value();
            char* end = nullptr;
            options.seconds = std::strtod(text.c_str(), &end);
            if (end == text.c_str() || *end != '\0' || options.seconds < 0)
                Usage("--seconds takes a non-negative number, not \"" + text + "\"");
        } else if (arg == "--answers") {
            for (auto& a : SplitAnswers(value()))
                options.answers.push_back(a);
        } else if (arg == "--data-dir") {
            options.dataDir = value();
        } else if (arg == "--frames-in-main") {
            const std::string text = value();
            char* end = nullptr;
            options.framesInMain = std::strtoll(text.c_str(), &end, 10);
            if (end == text.c_str() || *end != '\0' || options.framesInMain < 0)
                Usage("--frames-in-main takes a non-negative whole number, not \"" + text + "\"");
        } else if (arg == "--virtual-clock" || arg == "--headless") {
            options.virtualClock = true;
        } else if (arg == "--help" || arg == "-h") {
            Usage("help");
        } else {
            Usage("unknown argument \"" + arg + "\"");
        }
    }
    return options;
}

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/moorfield";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/moorfield";
    return ".moorfield";
}

std::string ProgramFolder() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : path.parent_path().string();
}

// One line a second: frame, scene, services running, clock state; once per boot,
// what the design data load brought.
class StatusLine final : public Engine::Component {
public:
    bool reachedMain = false;
    bool dataReported = false;
    double bootStartedAt = 0;
    double runSeconds = 0;
    long long framesInMain = -1;

protected:
    void Update() override {
        Game::Console::instance().Pump();
        if (interrupted) {
            interrupted = 0;
            std::printf("[Console] interrupted\n");
            Engine::Application::Quit();
        }
        GameController* controller = GameController::instance();
        if (controller && controller->isInitialized && !reachedMain &&
            Engine::SceneManager::activeSceneName() == "Main") {
            reachedMain = true;
            quitAt_ = Engine::Time::realtimeSinceStartup() + runSeconds;
            everReachedMain = true;
            std::printf("[Game] reached Main: isInitialized\n");
            std::fflush(stdout);
        }
        if (!dataReported) {
            const DataManager* data = DataManager::instance();
            if (data->allDataLoaded()) {
                dataReported = true;
                auto count = [](size_t n, const char* one, const char* many) {
                    return std::to_string(n) + " " + (n == 1 ? one : many);
                };
                std::printf(
                    "[Game] design data loaded: %s, %s, %s, %s, %s\n",
                    count(data->allPermanentBusinessesData().size(), "business", "businesses").c_str(),
                    count(data->allPermanentCharactersData().size(), "character", "characters").c_str(),
                    count(data->allPermanentCostumesData().size(), "costume", "costumes").c_str(),
                    count(data->allShardDatas().size(), "shard", "shards").c_str(),
                    count(data->allPermanentSeasonsData.size(), "season", "seasons").c_str());
                std::fflush(stdout);
            }
        }
        if (framesInMain >= 0 && everReachedMain && !Preloader::instance() && !quitting_) {
            if (framesInMain-- == 0) {
                quitting_ = true;
                Engine::Application::Quit();
            }
        }
        if (runSeconds > 0) {
            const double now = Engine::Time::realtimeSinceStartup();
            if (reachedMain && now >= quitAt_ && !quitting_) {
                quitting_ = true;
                std::printf("[Game] %g seconds in Main: quitting\n", runSeconds);
                Engine::Application::Quit();
            } else if (!reachedMain && now - bootStartedAt >= kBootLimitSeconds && !quitting_) {
                quitting_ = true;
                Game::Console::instance().exitCode = 4;
                std::fprintf(stderr, "moorfield: the boot did not reach Main within %g seconds\n",
                             kBootLimitSeconds);
                Engine::Application::Quit();
            }
        }
        if (Engine::Time::realtimeSinceStartup() < nextLine_)
            return;
        nextLine_ = Engine::Time::realtimeSinceStartup() + 1.0;
        int running = 0, total = 0;
        if (ServiceManager* services = ServiceManager::instance())
            for (ServiceBase* service : services->node()->GetComponents<ServiceBase>()) {
                ++total;
                running += service->isInitialized();
            }
        std::string clock = "none";
        if (TimerService* timer = TimerService::instance())
            clock =
                std::string(timer->mode == TimerService::TimerServiceMode::RealTime ? "real-time"
                                                                                    : "simulated") +
                (UnixTimerService::instance()->isUsingUtc() ? ", server time" : ", device time (offline)");
        std::printf("[Status] frame %lld | scene %s | services %d/%d running | clock %s | %s\n",
                    (long long)Engine::Time::frameCount(), Engine::SceneManager::activeSceneName().c_str(),
                    running, total, clock.c_str(),
                    controller && controller->isInitialized ? "initialized" : "starting");
        std::fflush(stdout);
    }

private:
    double nextLine_ = 0;
    double quitAt_ = 0;
    bool quitting_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    const std::string programFolder = ProgramFolder();
    const std::string resources = programFolder + "/resources";
    const std::string streaming = programFolder + "/StreamingAssets";
    if (!std::filesystem::exists(resources + "/BuildConfig.json") || !std::filesystem::exists(streaming)) {
        std::fprintf(stderr,
                     "moorfield: the shipped content is missing next to the program (%s); build the target "
                     "moorfield again\n",
                     programFolder.c_str());
        return 1;
    }
    const std::string dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error || access(dataDir.c_str(), W_OK) != 0) {
        std::fprintf(stderr, "moorfield: cannot use the data folder %s\n", dataDir.c_str());
        return 1;
    }
    std::printf("[Game] data folder %s%s\n", dataDir.c_str(), options.virtualClock ? " (virtual clock)" : "");

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    Engine::Logger::instance().SetSink([](const Engine::LogEntry& entry) {
        std::printf("%s%s\n",
                    entry.type == Engine::LogType::Log       ? ""
                    : entry.type == Engine::LogType::Warning ? "warning: "
                                                             : "error: ",
                    entry.message.c_str());
        std::fflush(stdout);
    });

    // The device: no connection, nothing fetched remotely.
    Engine::Device::facts().internetReachability = Engine::NetworkReachability::NotReachable;
    // Its connection probes go nowhere: a loopback port nobody listens on.
    Moorfield::Core::ConnectionTester::SetEndpoints(
        {"http://127.0.0.1:9/", "http://127.0.0.1:9/", "http://127.0.0.1:9/"});
    Game::OfflineBackend backend;
    BackendServiceCallManager::SetInstance(&backend);
    Game::FetchedEmptyRemoteConfig remoteConfig;
    Services::RemoteConfig::RemoteConfigService::instance = &remoteConfig;
    Game::PrintingReporter reporter;
    Utilities::BugSnag::BugSnagHelper::SetReporter(&reporter);
    // Before any bundle is loaded: the bundles build the design data by type name.
    RegisterGameDataTypes();
    Game::LocalUserDataService player;
    UserDataService::SetInstance(&player);
    Game::LocalUserService playerService;
    UserService::SetInstance(&playerService);
    Moorfield::Services::AssetManagement::AssetSourceBase::streamingAssetsPath = streaming;
    GameController::remoteStoreService = [] { return std::make_shared<Game::OfflineRemoteStore>(); };
    Preloader::clientVersion = [] { return std::string("1.0.0"); };

    Game::Console& console = Game::Console::instance();
    console.SetAnswers(options.answers);
    console.StartReader();
    console.canReset = [] {
        GameController* controller = GameController::instance();
        return controller && controller->isInitialized && !controller->introSequenceActive();
    };
    console.reset = [] {
        if (GameController* controller = GameController::instance())
            controller->ResetGame();
    };

    StatusLine* status = nullptr;
    GameSceneParts parts;
    parts.addDialog = [](Engine::Node* node) -> BasicDialog* {
        return node->AddComponent<Game::TerminalDialog>();
    };
    parts.addLoadingBar = [](Engine::Node* node) -> LoadingBar* {
        return node->AddComponent<Game::TerminalLoadingBar>();
    };
    parts.onLoading = [&](GameController& controller, Preloader&) {
        if (!status) {
            Engine::Node* node = Engine::Node::Create("Console");
            node->SetSurviveSceneLoads();
            status = node->AddComponent<StatusLine>();
            status->runSeconds = options.seconds;
            status->framesInMain = options.framesInMain;
        }
        status->reachedMain = false;
        status->dataReported = false;
        status->bootStartedAt = Engine::Time::realtimeSinceStartup();
        HandFileSigningKeyToStore();
        controller.loadIntroClips = [&controller] {
            std::vector<std::shared_ptr<IntroSequenceData>> clips;
            controller.introButtonDelays.clear();
            auto asset = Moorfield::Services::AssetManagement::AssetManager::Instance()
                             .GetAssetFromBundle<Engine::TextAsset>("intro", "IntroSequence.asset");
            const auto json = asset ? Engine::Json::parse(asset->text, nullptr, false) : Engine::Json();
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
            // The next button is a one-button dialog of the terminal.
            Engine::Node* node = Engine::Node::Create("IntroNext", intro.node());
            auto* dialog = node->AddComponent<Game::TerminalDialog>();
            node->SetActive(false);
            Engine::Ref<IntroSequence> ref(&intro);
            (void)intro.onNextButtonShown
                .Subscribe([ref, node, dialog] {
                    IntroSequence* seq = ref.Get();
                    if (!seq)
                        return;
                    const auto& clip = seq->currentClip();
                    node->SetActive(true);
                    dialog->Initialize(
                        "INTRO " + std::to_string(seq->sequenceIndex()) + "/" +
                            std::to_string(seq->_sequenceClips.size()),
                        clip ? clip->caption : "", "NEXT", {},
                        [ref, node] {
                            node->SetActive(false);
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

    Engine::HostConfig config;
    config.runtime.persistentDataPath = dataDir;
    config.runtime.temporaryCachePath = dataDir + "/cache";
    config.runtime.resourcesPath = resources;
    config.firstScene = LoadingSceneController::SPLASH_SCENE_NAME;
    config.virtualClock = options.virtualClock;
    Engine::RealtimeHost::Run(config);
    Moorfield::GenericStore::GenericStore::instance().WaitForPendingSaves();

    BackendServiceCallManager::SetInstance(nullptr);
    UserService::SetInstance(nullptr);
    UserDataService::SetInstance(nullptr);
    Services::RemoteConfig::RemoteConfigService::instance = nullptr;
    Utilities::BugSnag::BugSnagHelper::SetReporter(nullptr);
    if (console.exitCode != 0)
        return console.exitCode;
    if (!everReachedMain) {
        std::fprintf(stderr, "moorfield: the game ended before it reached Main\n");
        return 4;
    }
    std::printf("[Game] ended cleanly\n");
    std::fflush(stdout);
    return 0;
}
