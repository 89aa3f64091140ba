/*
 * Saves the player's data on two timers and passes the results on to subscribers. Each SaveRoutine
 * waits, then calls SaveData, which asks SavingAllowed, announces the request and hands it to the
 * store; the completion returns through HandleSaveDataComplete. Errors given to ReportErrorOnce
 * wait in a list until a routine's next round logs them. Callbacks that run later carry a lifetime
 * watch and test it before touching the service.
 */
#include "player/GameUserService.h"

#include "core/Debug.h"
#include "core/tasks/TaskManager.h"
#include "core/tasks/ThreadUtility.h"
#include "data/DataManager.h"
#include "player/UserDataService.h"
#include "save/GenericStore.h"

using Moorfield::Core::TaskManager;
using Moorfield::GenericStore::GenericStore;
using Moorfield::GenericStore::GSErrorOpt;
using Moorfield::GenericStore::StoreServiceType;

namespace {

// Not owned: the service's creator keeps it alive, and its destructor empties the slot.
GameUserService* installed = nullptr;

}  // namespace

GameUserService::GameUserService(UserDataService& data) : data_(data) {}

// Only the installed service empties the slot, so destroying an old one after its replacement was
// installed leaves the new one in place.
GameUserService::~GameUserService() {
    if (installed == this)
        Install(nullptr);
}

// Both slots change together, so instance() and the port name the same service.
void GameUserService::Install(GameUserService* service) {
    installed = service;
    UserService::SetInstance(service);
}

GameUserService* GameUserService::instance() {
    return installed;
}

void GameUserService::Activate() {
    data_.Activate();
    // RECORD OPERATION: User::isNew becomes false.
}

void GameUserService::Deactivate() {
    data_.Deactivate();
    // The player record's economy registration and the screen manager's
    // cached upgrade animations go with their subsystems' records and screens.
}

void GameUserService::BeginSaveLoop() {
    // Queued, as the loop's start may come from inside another task's step.
    Engine::LifetimeWatch alive = lifetime_.Watch();
    ThreadUtility::QueueOnMainThread([this, alive] {
        if (alive)
            TaskManager::CreateTask(SaveRoutine(StoreServiceType::Local), LOCAL_GROUP)->Start();
    });
    ThreadUtility::QueueOnMainThread([this, alive] {
        if (alive)
            TaskManager::CreateTask(SaveRoutine(StoreServiceType::Remote), REMOTE_GROUP)->Start();
    });
}

// Settings are read anew each round, so a changed interval counts from the next wait. The first
// save comes after a full wait. Without settings the default intervals keep the loop turning:
// SaveData then does nothing, but pending errors are still logged.
Engine::Routine GameUserService::SaveRoutine(StoreServiceType type) {
    while (true) {
        const std::optional<Settings> settings = settings_ ? settings_() : std::nullopt;
        const Settings values = settings.value_or(Settings{});
        const float seconds = type == StoreServiceType::Local ? values.localSaveAttemptSeconds
                                                              : values.remoteSaveAttemptSeconds;
        co_yield Engine::WaitForSeconds{double(seconds)};
        SaveData(type);
        ProcessPendingErrors();
    }
}

// Missing settings block saving just as blockSaving does, and so does game data that is not yet
// initialized.
bool GameUserService::SavingAllowed() const {
    const std::optional<Settings> settings = settings_ ? settings_() : std::nullopt;
    if (!settings || settings->blockSaving)
        return false;
    const DataManager* data = DataManager::instance();
    return data != nullptr && data->isInitialized();
}

void GameUserService::SaveData(StoreServiceType type) {
    if (!SavingAllowed())
        return;
    ++savesRequested_;
    // Raised before the store is called, so subscribers hear of a request before its completion.
    saveDataRequested_.Invoke(type);
    GenericStore::instance().SaveAsync(
        [this, alive = lifetime_.Watch(), type](GSErrorOpt error) {
            if (alive)
                HandleSaveDataComplete(error, type);
        },
        type);
}

// Raises neither event and does not count in savesRequested.
void GameUserService::SaveDataLocalSync() {
    if (!SavingAllowed())
        return;
    GenericStore::instance().SaveSync(StoreServiceType::Local);
}

void GameUserService::HandleSaveDataComplete(const GSErrorOpt& error, StoreServiceType type) {
    saveDataComplete_.Invoke(error, type);
}

// Repeats are accepted here and dropped when the list is processed.
void GameUserService::ReportErrorOnce(const std::string& stack, const std::string& message) {
    pendingErrors_.emplace_back(stack, message);
}

void GameUserService::ProcessPendingErrors() {
    // Swapped out first: a log sink that reports again queues for the next tick.
    std::vector<std::pair<std::string, std::string>> pending;
    pending.swap(pendingErrors_);
    for (const auto& [stack, message] : pending) {
        std::string text = stack + ": " + message;
        // insert reports true only for a new text. The stack is part of it, so the same message
        // from another stack is logged too.
        if (reportedErrors_.insert(text).second)
            Moorfield::Core::Debug::LogError(text);
    }
}
