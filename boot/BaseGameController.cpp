#include "boot/BaseGameController.h"

#include "boot/BootHooks.h"
#include "economy/records/EconomyEquation.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "player/ports/UserService.h"

#include <atomic>
#include <mutex>

namespace {
// The installed controller; the lock also guards its settings handle, so a
// worker copies the handle while the controller still stands. Written under
// the lock; read without it by instance(), which the map's timers reach many
// times a frame through the player's record hooks.
std::mutex installedLock;
std::atomic<BaseGameController*> installed{nullptr};

void Uninstall(BaseGameController* controller) {
    {
        std::lock_guard lock(installedLock);
        if (installed.load() != controller)
            return;
        installed.store(nullptr);
    }
    BootHooks::ClearControllerHooks();
}
}  // namespace

namespace {

// Formula errors are reported to the player service only while a player
// record is loaded.
void ReportFormulaErrorWhileAPlayerIsLoaded(const std::string& stack, const std::string& text) {
    const BaseGameController* controller = BaseGameController::instance();
    if (controller == nullptr || controller->user == nullptr)
        return;
    if (UserService* service = UserService::instance())
        service->ReportErrorOnce(stack, text);
}
}  // namespace

BaseGameController::BaseGameController() {
    // The reporter asks for the installed controller each time, so one made
    // and never installed reports nothing.
    EconomyEquation::SetErrorReporter(ReportFormulaErrorWhileAPlayerIsLoaded);
    _boot->state().controller = this;
}

void BaseGameController::UseBootSequence(std::shared_ptr<BootSequence> boot) {
    _boot = std::move(boot);
    _boot->state().controller = this;
}

BaseGameController::~BaseGameController() {
    Uninstall(this);
}

BaseGameController* BaseGameController::instance() {
    return installed.load(std::memory_order_acquire);
}

void BaseGameController::SetInstance(BaseGameController* controller) {
    {
        std::lock_guard lock(installedLock);
        installed.store(controller);
    }
    // The services below the boot hear the controller's pause and read its
    // user through hooks; they are in place exactly while a controller is.
    if (controller)
        BootHooks::InstallControllerHooks();
    else
        BootHooks::ClearControllerHooks();
}

void BaseGameController::SetSettings(std::shared_ptr<GameSettings> settings) {
    std::lock_guard lock(installedLock);
    _settings = std::move(settings);
}

std::shared_ptr<BaseGameController::GameSettings> BaseGameController::currentSettings() {
    std::lock_guard lock(installedLock);
    BaseGameController* controller = installed.load();
    return controller ? controller->_settings : nullptr;
}

bool BaseGameController::CreationStep() {
    if (node())
        node()->SetSurviveSceneLoads();
    BaseGameController* live = instance();
    if (live && live != this) {
        Engine::Log(Engine::LogType::Error,
                    "Instance of GameController already exists. This game object will be destroyed now.",
                    this);
        if (node())
            Engine::Node::Destroy(node());
        return false;
    }
    SetInstance(this);
    return true;
}

void BaseGameController::ResetGame() {
    isGameGoingToReset = true;
    Uninstall(this);
    _resettingRoutine = {};
}

void BaseGameController::ResetGameWithDelay(float seconds) {
    if (isResetPending())
        return;
    _resettingRoutine = StartRoutine(ResetGameWithDelayRoutine(seconds));
}

Engine::Routine BaseGameController::ResetGameWithDelayRoutine(float seconds) {
    co_yield Engine::WaitForSeconds{double(seconds)};
    ResetGame();
}

void BaseGameController::QuitGame() {
    Engine::SceneManager::LoadScene("Quit");
}

void BaseGameController::InvokeOnApplicationPause(bool paused) {
    onApplicationPause.Invoke(paused);
}
