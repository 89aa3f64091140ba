#include "apps/game/StatusLine.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/ServiceManager.h"
#include "app/TimerService.h"
#include "app/UnixTimerService.h"
#include "apps/game/BusinessDesk.h"
#include "apps/game/Terminal.h"
#include "boot/GameController.h"
#include "boot/Preloader.h"
#include "core/ServiceBase.h"
#include "data/DataManager.h"
#include "economy/business/Business.h"
#include "economy/ports/PlayerBusinesses.h"
#include "economy/ports/Wallet.h"
#include "engine/Application.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "player/UserDataService.h"
#include "save/GenericStore.h"

namespace Game {

namespace {

volatile std::sig_atomic_t interrupted = 0;
volatile std::sig_atomic_t interruptingSignal = 0;
bool everReachedMain = false;
bool online = false;

void OnSignal(int signal) {
    interruptingSignal = signal;
    interrupted = 1;
}

}  // namespace

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // A closed terminal (HUP) or closed output (PIPE) ends the game like Ctrl-C:
    // it saves before it goes. After a PIPE, what is printed is lost, not fatal.
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
        sigaction(signal, &action, nullptr);
    // Past a file-size limit a write fails with its error instead of killing the game.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

namespace {

// Online, the cloud gets the progress before the game ends: the quit waits for
// the remote save, at most kCloudSaveLimitSeconds.
constexpr double kCloudSaveLimitSeconds = 20;
bool quitRequested = false;
// Real seconds (steady clock): the virtual clock runs far ahead of the transfer.
std::optional<std::chrono::steady_clock::time_point> quitDeadline;

}  // namespace

void TellCloudSave(const Moorfield::GenericStore::GSErrorOpt& error) {
    if (error)
        std::printf("[Save] cloud save failed: %s\n", Game::Printable(error->message).c_str());
    else
        std::printf("[Save] saved to the cloud\n");
    std::fflush(stdout);
}

void QuitGame() {
    if (quitRequested) {
        // Asked again while the cloud save runs: the player does not want to wait.
        if (quitDeadline) {
            quitDeadline.reset();
            std::printf("[Save] quitting without waiting for the cloud\n");
            std::fflush(stdout);
            Engine::Application::Quit();
        }
        return;
    }
    quitRequested = true;
    GameController* controller = GameController::instance();
    if (!online || !controller || !controller->isInitialized) {
        Engine::Application::Quit();
        return;
    }
    quitDeadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(kCloudSaveLimitSeconds));
    std::printf("[Save] saving to the cloud before quitting\n");
    std::fflush(stdout);
    // The device's files are written at once; the game ends when the cloud has answered.
    const bool saving = controller->SaveForQuit([](const Moorfield::GenericStore::GSErrorOpt& error) {
        TellCloudSave(error);
        quitDeadline.reset();
        Engine::Application::Quit();
    });
    if (!saving) {
        quitDeadline.reset();
        Engine::Application::Quit();
    }
}

void SetQuitSavesToTheCloud(bool on) {
    online = on;
}

bool EverReachedMain() {
    return everReachedMain;
}

void StatusLine::Update() {
    Game::Console::instance().Pump();
    if (interrupted) {
        interrupted = 0;
        std::printf("[Console] %s: quitting\n", strsignal(interruptingSignal));
        std::fflush(stdout);
        QuitGame();
    }
    if (quitDeadline && std::chrono::steady_clock::now() >= *quitDeadline) {
        quitDeadline.reset();
        std::printf("[Save] the cloud save did not finish in time: quitting\n");
        Engine::Application::Quit();
    }
    // Looked up only when it is needed: its look-up is a cast.
    GameController* controller = nullptr;
    if (!reachedMain && (controller = GameController::instance()) != nullptr && controller->isInitialized &&
        Engine::SceneManager::activeSceneName() == "Main") {
        reachedMain = true;
        quitAt_ = Engine::Time::realtimeSinceStartup() + runSeconds;
        everReachedMain = true;
        std::printf("[Game] reached Main: isInitialized\n");
        // What the automated businesses earned while the game was closed, paid at the start.
        if (const UserDataService* player = UserDataService::instance())
            if (const double away = player->cashWhileAway(); away > 0)
                std::printf("[Game] earned while away: %.2f cash\n", away);
        std::fflush(stdout);
    }
    if (!dataReported) {
        const DataManager* data = DataManager::instance();
        if (data->allDataLoaded()) {
            dataReported = true;
            auto count = [](size_t n, const char* one, const char* many) {
                return std::to_string(n) + " " + (n == 1 ? one : many);
            };
            std::printf("[Game] design data loaded: %s, %s, %s, %s, %s\n",
                        count(data->allPermanentBusinessesData().size(), "business", "businesses").c_str(),
                        count(data->allPermanentCharactersData().size(), "character", "characters").c_str(),
                        count(data->allPermanentCostumesData().size(), "costume", "costumes").c_str(),
                        count(data->allShardDatas().size(), "shard", "shards").c_str(),
                        count(data->allPermanentSeasonsData.size(), "season", "seasons").c_str());
            std::fflush(stdout);
        }
    }
    if (reachedMain && !bootDialogsForgotten && !Preloader::instance()) {
        bootDialogsForgotten = true;
        Game::EndDialogWatches();
    }
    if (framesInMain >= 0 && everReachedMain && !Preloader::instance() && !quitting_) {
        if (framesInMain-- == 0) {
            quitting_ = true;
            QuitGame();
        }
    }
    if (runSeconds > 0) {
        const double now = Engine::Time::realtimeSinceStartup();
        if (reachedMain && now >= quitAt_ && !quitting_) {
            quitting_ = true;
            std::printf("[Game] %g seconds in Main: quitting\n", runSeconds);
            QuitGame();
        } else if (!reachedMain && now - bootStartedAt >= kBootLimitSeconds && !quitting_) {
            quitting_ = true;
            Game::Console::instance().exitCode = 4;
            std::fprintf(stderr, "moorfield: the boot did not reach Main within %g seconds\n",
                         kBootLimitSeconds);
            QuitGame();
        }
    }
    TellSaveTrouble();
    TellFirstPurchase();
    // What the line shows is looked at a few times a second, and printed only when it changed.
    const double now = Engine::Time::realtimeSinceStartup();
    if (now < nextCheck_)
        return;
    nextCheck_ = now + kCheckSeconds;
    if (controller == nullptr)
        controller = GameController::instance();
    // The line is made only when what it is made of differs from what the
    // printed one was made of: the same reading gives the same text, which
    // the gate would not print again.
    Reading& reading = reading_;
    reading.scene = Engine::SceneManager::activeSceneName();
    reading.running = 0;
    reading.total = 0;
    if (ServiceManager* services = ServiceManager::instance())
        for (ServiceBase* service : services->node()->GetComponents<ServiceBase>()) {
            ++reading.total;
            reading.running += service->isInitialized();
        }
    TimerService* timer = TimerService::instance();
    reading.clock = timer == nullptr                                          ? Reading::Clock::None
                    : timer->mode == TimerService::TimerServiceMode::RealTime ? Reading::Clock::RealTime
                                                                              : Reading::Clock::Simulated;
    reading.serverTime = timer != nullptr && UnixTimerService::instance()->isUsingUtc();
    reading.initialized = controller && controller->isInitialized;
    std::optional<DeskServices> desk;
    if (reading.initialized) {
        desk = RunningServices();
        ReadPlayerStatus(*desk, reading.player, &statusRecords_);
    } else {
        reading.player = {};
    }
    if (printedReading_ && reading == *printedReading_)
        return;
    std::string clock = "none";
    if (reading.clock != Reading::Clock::None)
        clock = std::string(reading.clock == Reading::Clock::RealTime ? "real-time" : "simulated") +
                (reading.serverTime ? ", server time" : ", device time (offline)");
    const bool initialized = reading.initialized;
    const std::string shown = "scene " + reading.scene + " | services " + std::to_string(reading.running) +
                              "/" + std::to_string(reading.total) + " running | clock " + clock + " | " +
                              (initialized ? "initialized" : "starting") +
                              (initialized ? PlayerStatus(*desk) : std::string());
    if (!changes_.ShouldPrint(shown, now))
        return;
    printedReading_ = reading;
    std::printf("[Status] frame %lld | %s\n", (long long)Engine::Time::frameCount(),
                Printable(shown).c_str());
    std::fflush(stdout);
}

void StatusLine::TellFirstPurchase() {
    // The business is looked up again only once the one held has gone (a
    // reset, a new record): the look-up and its cast every frame cost more
    // than the rest of this line's work. While the game boots (also after a
    // reset) it is looked up every frame.
    if (!reachedMain) {
        firstBusiness_.reset();
        statusRecords_.held.clear();
    }
    std::shared_ptr<Business> business = firstBusiness_.lock();
    if (business == nullptr) {
        const DataManager* data = DataManager::instance();
        const PlayerBusinesses* owned = PlayerBusinesses::instance();
        if (data == nullptr || owned == nullptr || data->allPermanentBusinessesData().empty() ||
            data->allPermanentBusinessesData().front() == nullptr)
            return;
        business = std::dynamic_pointer_cast<Business>(
            owned->GetBusinessFromData(*data->allPermanentBusinessesData().front()));
        firstBusiness_ = business;
    }
    const bool bought = business != nullptr && business->purchased();
    if (bought && !firstBought) {
        std::printf("[Map] first business bought\n");
        std::fflush(stdout);
    }
    firstBought = bought;
}

void StatusLine::TellSaveTrouble() {
    // Every frame: the count is read without the report's lock or a copy of its text.
    auto& store = Moorfield::GenericStore::GenericStore::instance();
    const int64_t reported = store.localSavesReported();
    if (reported == seenReports_)
        return;
    seenReports_ = reported;
    const auto report = store.localSaveReport();
    if (report.lastFailed && !saveTroubleTold_) {
        saveTroubleTold_ = true;
        std::fprintf(stderr, "moorfield: your progress could not be saved (%s); the game keeps trying\n",
                     Game::Printable(report.lastError).c_str());
    } else if (!report.lastFailed && saveTroubleTold_) {
        saveTroubleTold_ = false;
        std::fprintf(stderr, "moorfield: your progress is saved again\n");
    }
}

}  // namespace Game
