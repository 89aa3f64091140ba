#include "boot/ServicesStart.h"

#include <string>
#include <vector>

#include "app/ServiceManager.h"
#include "app/TimerService.h"
#include "boot/BootSteps.h"
#include "core/Debug.h"
#include "core/tasks/TaskManager.h"
#include "data/records/CoreConfigurationData.h"
#include "economy/EconomyServiceBehaviour.h"
#include "engine/Node.h"
#include "player/ports/ContentMode.h"
#include "player/ports/PlayerState.h"
#include "player/ports/UserService.h"

using Moorfield::Core::TaskManager;

namespace {

bool PlayerLoaded() {
    const PlayerState* state = PlayerState::instance();
    return state != nullptr && state->hasCurrentUser();
}

}  // namespace

DataLoadConditions ServicesStart::BootConditions(std::shared_ptr<const BootState> state) {
    DataLoadConditions conditions;
    // Each reads the boot's state when asked; without one nothing is held back.
    conditions.abTestsSettled = [state] { return state == nullptr || state->abTestsSettled; };
    conditions.generatorLoaded = [state](const std::string& generator) {
        return state == nullptr || BootBundlesOfGeneratorLoaded(*state, generator);
    };
    conditions.bundlesToLoad = [state] {
        return state != nullptr ? state->bundlesToLoad : std::vector<std::string>();
    };
    conditions.onBootStateReady = [] {
        ServiceManager* services = ServiceManager::instance();
        if (services != nullptr && services->node() != nullptr)
            if (auto* economy = services->node()->GetComponent<EconomyServiceBehaviour>())
                economy->SetEnabled(true);
    };
    return conditions;
}

Engine::Routine ServicesStart::Run(std::shared_ptr<DataManager> data) {
    while (!PlayerLoaded() || !data->allDataLoaded())
        co_yield nullptr;
    data->AttachToPlayer();
    Engine::RoutineHandle start = TaskManager::CreateTask(StartServices(data))->Start();
    co_yield start;
}

Engine::Routine ServicesStart::StartServices(std::shared_ptr<DataManager> data) {
    if (ServiceManager* services = ServiceManager::instance())
        if (const Engine::RoutineHandle walk = services->Initialize())
            co_yield walk;
    if (PlayerState* state = PlayerState::instance())
        state->PostServicesInitialization();
    if (ContentMode* content = ContentMode::instance())
        content->SetContentMode(UserDataContent::Permanent);
    if (UserService* user = UserService::instance()) {
        user->Activate();
        user->BeginSaveLoop();
    } else {
        LOG_ERROR_ONCE("ServicesStart: no player service: the player is not activated and nothing is saved");
    }
    if (TimerService* clock = TimerService::instance())
        if (const CoreConfigurationData* core = data->coreConfigurationData())
            clock->SetMaxPauseSeconds(double(core->maxGamePauseTime()));
    data->SetInitialized();
}
