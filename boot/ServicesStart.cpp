/*
 * Waits for the player and the design data, links the two, then starts the services in a fixed
 * order. Run does the waiting and the linking, and StartServices performs the ordered steps. A
 * missing service is skipped, so the start can still reach its end and mark the data initialised.
 * BootConditions is separate: it hands the data load callbacks that read the shared boot state.
 */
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
#include "events/records/EventData.h"
#include "goals/records/SeasonData.h"
#include "player/ports/ContentMode.h"
#include "player/ports/EventProgress.h"
#include "player/ports/PlayerState.h"
#include "player/ports/SeasonProgress.h"
#include "player/ports/UserService.h"

using Moorfield::Core::Debug;
using Moorfield::Core::TaskManager;

namespace {

bool PlayerLoaded() {
    const PlayerState* state = PlayerState::instance();
    return state != nullptr && state->hasCurrentUser();
}

// The saved event progress follows the loaded event: a progress of another
// event starts afresh (its next times cleared unless debug times are forced);
// no event clears it.
void UpdateEventProgressFromData(const DataManager& data) {
    EventProgress* progress = EventProgress::instance();
    if (progress == nullptr || !PlayerLoaded())
        return;
    const std::string id =
        data.scheduledEventData != nullptr ? data.scheduledEventData->eventID() : std::string();
    // An empty id stands for both no event and an event lacking one. Both end in cleared progress,
    // but only the second is logged.
    if (!id.empty()) {
        if (progress->eventProgressContentName() == id)
            return;
        progress->ResetEventProgress(id);
        if (!progress->forceDebugEventTimes())
            progress->ClearNextEventTimes();
        return;
    }
    if (data.scheduledEventData != nullptr)
        Debug::LogError("Loaded event data has no event id!");
    progress->ResetEventProgress("");
    progress->ClearNextEventTimes();
}

// The running repository's current season preloads its goal targets and active businesses.
void LoadCurrentSeasonData() {
    DataManager* data = DataManager::instance();
    const SeasonProgress* progress = SeasonProgress::instance();
    if (data == nullptr || progress == nullptr || !PlayerLoaded())
        return;
    const std::vector<std::shared_ptr<SeasonData>>* seasons = data->allSeasonDatas();
    if (seasons == nullptr)
        return;
    // The index comes from player progress and the list from design data, so they can disagree.
    // With three seasons, 0 to 2 are valid; 3 or -1 is logged and nothing is preloaded.
    const int32_t index = progress->currentSeasonIndex();
    if (index < 0 || size_t(index) >= seasons->size()) {
        Debug::LogError("DataManager: the season index " + std::to_string(index) +
                        " is beyond the current season list.");
        return;
    }
    if (const std::shared_ptr<SeasonData>& season = (*seasons)[size_t(index)]) {
        season->PreloadGoalTargetData();
        season->PreloadActiveBusinessData();
    }
}

// Once the player and all design data are in: the event progress follows the
// loaded event, and from then on every switch of content preloads the current season.
void AttachToPlayer(DataManager& data) {
    UpdateEventProgressFromData(data);
    if (ContentMode* content = ContentMode::instance())
        data.HoldContentWatch(content->onContentChanged().Subscribe(
            [](UserDataContent, UserDataContent) { LoadCurrentSeasonData(); }));
}

}  // namespace

// Each callback that reads the state shares ownership of it, so it lives as long as they do.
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
    // The economy behaviour is looked up when the callback runs, so it need not exist when the
    // conditions are built.
    conditions.onBootStateReady = [] {
        ServiceManager* services = ServiceManager::instance();
        if (services != nullptr && services->node() != nullptr)
            if (auto* economy = services->node()->GetComponent<EconomyServiceBehaviour>())
                economy->SetEnabled(true);
    };
    return conditions;
}

// Checks once per step until both are ready, in whichever order they arrive. The data pointer is
// taken by value so that it survives the waits.
Engine::Routine ServicesStart::Run(std::shared_ptr<DataManager> data) {
    while (!PlayerLoaded() || !data->allDataLoaded())
        co_yield nullptr;
    AttachToPlayer(*data);
    Engine::RoutineHandle start = TaskManager::CreateTask(StartServices(data))->Start();
    co_yield start;
}

Engine::Routine ServicesStart::StartServices(std::shared_ptr<DataManager> data) {
    // Initialize may return an empty handle; there is then nothing to wait for and the next step
    // follows directly.
    if (ServiceManager* services = ServiceManager::instance())
        if (const Engine::RoutineHandle walk = services->Initialize())
            co_yield walk;
    if (PlayerState* state = PlayerState::instance())
        state->PostServicesInitialization();
    if (ContentMode* content = ContentMode::instance())
        content->SetContentMode(UserDataContent::Permanent);
    // Activation comes before the save loop, so saving begins only for an activated player.
    if (UserService* user = UserService::instance()) {
        user->Activate();
        user->BeginSaveLoop();
    } else {
        LOG_ERROR_ONCE("ServicesStart: no player service: the player is not activated and nothing is saved");
    }
    // Both the clock and the core configuration are needed; otherwise the clock keeps the limit it
    // has.
    if (TimerService* clock = TimerService::instance())
        if (const CoreConfigurationData* core = data->coreConfigurationData())
            clock->SetMaxPauseSeconds(double(core->maxGamePauseTime()));
    // Stays last, because whoever waits for the data to be initialised may rely on the steps above
    // having run.
    data->SetInitialized();
}
