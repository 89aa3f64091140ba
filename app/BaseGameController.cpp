/*
 * Keeps the running game controller in one atomic pointer. CreationStep claims it and turns a
 * second controller away, while ResetGame and the destructor give it up, so the next controller
 * can claim it.
 */
#include "app/BaseGameController.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"

namespace {
std::atomic<BaseGameController*> installed{nullptr};
}  // namespace

std::string BaseGameController::assetVersion;
std::string BaseGameController::serverMetadata;

BaseGameController::~BaseGameController() {
    BaseGameController* self = this;
    // Clears the pointer only if it still names this controller: destroying a rejected duplicate
    // leaves the live one installed.
    installed.compare_exchange_strong(self, nullptr);
}

BaseGameController* BaseGameController::instance() {
    return installed.load();
}

void BaseGameController::SetInstance(BaseGameController* controller) {
    installed.store(controller);
}

bool BaseGameController::CreationStep() {
    if (node())
        node()->SetSurviveSceneLoads();
    BaseGameController* live = instance();
    // Running this step again on the installed controller is no conflict; it installs itself once
    // more and returns true.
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
    BaseGameController* self = this;
    installed.compare_exchange_strong(self, nullptr);
    _resettingRoutine = {};
}

void BaseGameController::ResetGameWithDelay(float seconds) {
    // While a reset is pending a further call changes nothing, so the earlier delay stands and is
    // not restarted.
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
