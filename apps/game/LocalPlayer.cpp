#include "apps/game/LocalPlayer.h"

#include <cstdio>

#include "app/BaseGameController.h"
#include "app/ResetQueue.h"
#include "app/ServiceManager.h"
#include "engine/Node.h"
#include "player/UserData.h"
#include "save/GenericStore.h"

namespace Game {

LocalUserDataService::~LocalUserDataService() {
    ResetQueue::Dequeue(this);
}

void LocalUserDataService::SetContentMode(UserDataContent mode) {
    if (mode == content_)
        return;
    const UserDataContent previous = content_;
    content_ = mode;
    onContentChanged.Invoke(mode, previous);
}

void LocalUserDataService::PostServicesInitialization() {
    initialized_ = true;
    // The queue forgets its steps once it has run them: every start queues again.
    IResettableExtensions::RegisterForReset(this);
}

bool LocalUserDataService::hasCurrentUser() const {
    return UserData::current() != nullptr;
}

void LocalUserDataService::Reset() {
    content_ = UserDataContent::None;
    initialized_ = false;
}

void LocalUserService::BeginSaveLoop() {
    ServiceManager* services = ServiceManager::instance();
    if (services && !services->node()->GetComponent<SaveLoop>())
        services->node()->AddComponent<SaveLoop>();
}

void SaveLoop::Start() {
    StartRoutine(Loop());
}

Engine::Routine SaveLoop::Loop() {
    while (true) {
        BaseGameController* controller = BaseGameController::instance();
        const float seconds =
            controller && controller->settings() ? controller->settings()->localSaveAttemptSeconds : 10;
        co_yield Engine::WaitForSeconds{double(seconds)};
        controller = BaseGameController::instance();
        if (!controller || !controller->isInitialized ||
            (controller->settings() && controller->settings()->blockSaving))
            continue;
        Moorfield::GenericStore::GenericStore::instance().SaveAsync(
            [this](Moorfield::GenericStore::GSErrorOpt error) {
                if (error) {
                    std::printf("[Save] local save failed: %s\n", error->message.c_str());
                    return;
                }
                ++saves;
                std::printf("[Save] saved\n");
                std::fflush(stdout);
            },
            Moorfield::GenericStore::StoreServiceType::Local);
    }
}

}  // namespace Game
