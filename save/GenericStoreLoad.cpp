// The store's load: every service's copy read on the main thread while the load
// thread waits, the choice between the local and the remote copy, the
// after-load hooks and the completion; and the other reads and the deletion of
// the local files.

#include <cmath>
#include <limits>
#include <thread>

#include "core/Debug.h"
#include "core/tasks/ThreadUtility.h"
#include "core/web/ConnectionTester.h"
#include "engine/Cancellation.h"
#include "engine/Files.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "save/GenericStore.h"
#include "save/LocalStoreService.h"
#include "save/records/CategoryRecords.h"

namespace Moorfield::GenericStore {

struct GenericStore::LoadState {
    std::shared_ptr<StoreGeneration> generation;
    GSObjectPtr localData;
    GSObjectPtr remoteData;
    GSErrorOpt localLoadingError;
    GSErrorOpt remoteLoadingError;
    GSErrorOpt reportedError;
    GSSelectionType selectionType = GSSelectionType::UNKNOWN;
    LoadMethod loadMethod = LoadMethod::GAME_SERVICE;
    GSObjectPtr selectedData = std::make_shared<GSObject>();
    GSObjectPtr dataTaken;
    LoadCompletion completion;
};

namespace {

int32_t TruncateToInt32(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(std::trunc(value));
}

Engine::DateTime StoredTime(const PropertyValue& value) {
    return Engine::DateTime::Parse(ConvertProperty<std::string>(value));
}

// What one service's load delivered; filled by its completion, under the
// generation's lock, from whatever thread the completion comes.
struct DeliveredLoad {
    bool done = false;
    GSSelectionType selection = GSSelectionType::UNKNOWN;
    LoadMethod method = LoadMethod::GAME_SERVICE;
    GSObjectPtr root;
    GSErrorOpt error;
};

// Calls the service's Load on the main thread and waits until it has completed
// (a call that throws completes with its error). False when the store was
// reset meanwhile: the caller then ends without touching the store.
bool LoadAndWait(IStoreService& service, const std::shared_ptr<StoreGeneration>& generation,
                 DeliveredLoad& out) {
    auto delivered = std::make_shared<DeliveredLoad>();
    const auto complete = [generation, delivered](GSSelectionType selection, LoadMethod method,
                                                  GSObjectPtr root, GSErrorOpt error) {
        generation->Signal([&] {
            if (delivered->done)
                return;  // a service completes once
            *delivered = {true, selection, method, std::move(root), std::move(error)};
        });
    };
    try {
        ThreadUtility::RunOnMainThread([&] {
            if (!generation->cancelled())
                service.Load(complete);
        });
    } catch (const std::exception& e) {
        Core::Debug::LogException(e);
        complete(GSSelectionType::UNKNOWN, LoadMethod::GAME_SERVICE, nullptr,
                 GSError(GSErrorType::LoadFailed, e.what()));
    }
    if (!generation->Wait([&] { return delivered->done; }))
        return false;
    generation->Signal([&] { out = std::move(*delivered); });
    return !generation->cancelled();
}

}  // namespace

void GenericStore::LoadAsync(LoadCompletion completion, StoreServiceType type) {
    if (!_isInitialized) {
        Core::Debug::LogError(NOT_INITIALIZED_MESSAGE);
        if (completion)
            completion(LoadMethod::GAME_SERVICE, GSError(GSErrorType::LoadFailed, NOT_INITIALIZED_MESSAGE));
        return;
    }
    {
        std::lock_guard lock(_loadThreadsLock);
        ++_loadThreads;
    }
    // The boot waits for this thread: the virtual clock must not run ahead of it.
    std::thread([this, completion = std::move(completion), type, work = Engine::BackgroundWork()] {
        try {
            Load(completion, type);
        } catch (const Engine::OperationCanceledException&) {
            // The game quit while the load was still running: nobody waits for it any more.
        }
        // Notified under the lock: a waiter that sees the count reach 0 may
        // destroy the store, so nothing of it is touched after the unlock.
        std::lock_guard lock(_loadThreadsLock);
        --_loadThreads;
        _loadThreadsEnded.notify_all();
    }).detach();
}

void GenericStore::LoadSync(LoadCompletion completion, StoreServiceType type) {
    if (!_isInitialized) {
        Core::Debug::LogError(NOT_INITIALIZED_MESSAGE);
        if (completion)
            completion(LoadMethod::GAME_SERVICE, GSError(GSErrorType::LoadFailed, NOT_INITIALIZED_MESSAGE));
        return;
    }
    Load(std::move(completion), type);
}

void GenericStore::Load(LoadCompletion completion, StoreServiceType type) {
    auto state = std::make_shared<LoadState>();
    state->generation = generation();
    state->completion = std::move(completion);
    const StoreGeneration& current = *state->generation;
    try {
        if (HasLocalBit(type) && !RunLoadPhase(*state, false))
            return;
        if (state->localData)
            _currentSeasonLocalData = GetSeason(state->localData);

        _blockRemoteDataSave = false;
        const bool connected = ThreadUtility::RunOnMainThread([this] {
            return _connectivityCheck ? _connectivityCheck() : Core::ConnectionTester::isConnected();
        });
        if (current.cancelled())
            return;
        _cloudLoadMissed = false;
        if (!connected) {
            _blockRemoteDataSave = true;
            _cloudLoadMissed = HasRemoteBit(type);
        } else if (HasRemoteBit(type) && !RunLoadPhase(*state, true)) {
            return;
        }

        if (state->selectionType == GSSelectionType::UNDECIDED &&
            ThreadUtility::RunOnMainThread([this] { return _sessionKeyWasBlank; }))
            state->selectionType = GSSelectionType::LOCAL;

        if (!SelectData(*state))
            return;
        if (state->selectedData)
            RemoveBackendOverrideKeys(state->selectedData);
        if (!SetRootIfCurrent(current, state->selectedData))
            return;

        if (state->selectedData) {
            ThreadUtility::RunOnMainThread([&state] {
                if (state->generation->cancelled())
                    return;
                for (GSObject* record : state->selectedData->GetAllGSObjects())
                    record->AfterLoad();
            });
        } else if (!state->reportedError) {
            state->reportedError = GSError(GSErrorType::LoadFailed, "Could not load or select data.");
        }
    } catch (const std::exception& e) {
        Core::Debug::LogErrorFormat("[GenericStore] Load failed: {0}", e.what());
        if (!state->reportedError)
            state->reportedError = GSError(GSErrorType::LoadFailed, e.what());
    }
    if (!state->completion || current.cancelled())
        return;
    // The load's copies are let go before the completion runs: once the caller
    // hears of the load, this thread holds none of the player's records.
    const std::shared_ptr<StoreGeneration> generation = state->generation;
    LoadCompletion done = std::move(state->completion);
    const LoadMethod method = state->loadMethod;
    const GSErrorOpt error = state->reportedError;
    state.reset();
    // What the game does with the loaded save may throw: on the load's own
    // thread that must not end the process. Run through the main-thread queue,
    // the queue has reported it already; run in line, it is reported here.
    const bool inLine = ThreadUtility::onMainThread();
    try {
        ThreadUtility::RunOnMainThread([&] {
            if (!generation->cancelled())
                done(method, error);
        });
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        if (inLine)
            Core::Debug::LogException(e);
    } catch (...) {
        if (inLine)
            Core::Debug::LogError("[GenericStore] the load's completion failed with an unknown exception");
    }
}

bool GenericStore::RunLoadPhase(LoadState& state, bool remote) {
    for (const auto& service : remote ? RemoteServices() : LocalServices()) {
        DeliveredLoad delivered;
        if (!LoadAndWait(*service, state.generation, delivered))
            return false;
        if (remote) {
            state.remoteData = std::move(delivered.root);
            state.selectionType = delivered.selection;
            state.remoteLoadingError = delivered.error;
            if (delivered.error) {
                _blockRemoteDataSave = true;
                if (delivered.error->type == GSErrorType::UserBanned)
                    SetUserbanned(UserBanInfo::Banned);
                else
                    _cloudLoadMissed = true;  // a later cloud save asks again
            }
            state.loadMethod = delivered.method;
            if (!state.reportedError)
                state.reportedError = delivered.error;
        } else {
            // A save whose preference was not written before the game stopped.
            if (const std::optional<int64_t> saved = service->TakeFinishedSaveTime())
                SetLocalDataLastSavedTime(std::to_string(*saved));
            state.localLoadingError = delivered.error;
            if (delivered.error && delivered.error->type == GSErrorType::SaveTampered) {
                state.reportedError = delivered.error;
                SetAsideTamperedLocalFiles();
            } else {
                state.localData = std::move(delivered.root);
                if (!state.reportedError)
                    state.reportedError = delivered.error;
            }
        }
        if (state.generation->cancelled())
            return false;
    }
    return true;
}

bool GenericStore::SelectData(LoadState& state) {
    const bool localFailed = state.localLoadingError.has_value();
    const bool remoteFailed = state.remoteLoadingError.has_value();
    bool localRule = false;
    bool remoteTaken = false;
    if (!localFailed && !remoteFailed) {
        if (state.selectionType == GSSelectionType::UNDECIDED) {
            if (state.localData && state.remoteData) {
                const std::optional<GSSelectionType> settled = SettledWithoutAsking(state);
                if (!settled)
                    return ShowSelectionDialog(state);
                state.dataTaken = *settled == GSSelectionType::LOCAL ? state.localData : state.remoteData;
            } else if (state.remoteData)
                state.dataTaken = state.remoteData;
            else if (state.localData)
                state.dataTaken = state.localData;
            else {
                Core::Debug::LogError(
                    "GenericStore.Load: backend sent 'undecided', but no data is available.");
                state.selectedData = nullptr;
                return true;
            }
        } else if (state.selectionType == GSSelectionType::REMOTE) {
            remoteTaken = true;
        } else {
            localRule = true;
        }
    } else if (localFailed && !remoteFailed) {
        state.selectionType = GSSelectionType::REMOTE;
        remoteTaken = true;
    } else {
        state.selectionType = localFailed ? GSSelectionType::UNKNOWN : GSSelectionType::LOCAL;
        localRule = true;
    }
    if (remoteTaken) {
        // Without a remote copy (offline, say) the categories that did load
        // locally are kept: an empty root would be saved over the player's files.
        state.dataTaken = state.remoteData ? state.remoteData : state.localData;
    }
    if (localRule) {
        if (_blockRemoteDataSave && userbanned() == UserBanInfo::Banned)
            state.reportedError = GSError(GSErrorType::UserBanned, "user_banned");
        state.dataTaken = state.localData;
    }
    OnDataLoadedFromStorageHandler(state.dataTaken, state.selectedData);
    return !state.generation->cancelled();
}

// The two copies are one save when they carry the same stamp; and when the
// cloud still holds this device's last save it confirmed, the device's later
// copy is that save played on (nothing else has saved there since). Neither
// needs the player: only two different saves do.
std::optional<GSSelectionType> GenericStore::SettledWithoutAsking(const LoadState& state) {
    // A copy the backend says must win goes the designed way.
    if (state.remoteData->data().ContainsKey(BACKEND_OVERRIDE_KEY))
        return std::nullopt;
    const std::optional<int64_t> local = SavedTicks(state.localData);
    const std::optional<int64_t> remote = SavedTicks(state.remoteData);
    if (!local || !remote)
        return std::nullopt;
    // One save: the same stamp, and (as a stamp alone could meet another by
    // chance) the same figures.
    if (*local == *remote && CompareProgress(state.localData, state.remoteData) == 0 &&
        GetZoltCoins(state.localData) == GetZoltCoins(state.remoteData) &&
        GetLiquor(state.localData) == GetLiquor(state.remoteData)) {
        Engine::Log(Engine::LogType::Log, "[GenericStore] the device and the cloud hold the same save");
        return GSSelectionType::LOCAL;
    }
    if (*local > *remote && cloudSaveTime() == std::to_string(*remote)) {
        Engine::Log(
            Engine::LogType::Log,
            "[GenericStore] the cloud holds this device's last confirmed save: the device's later one "
            "is kept");
        return GSSelectionType::LOCAL;
    }
    // The cloud's later copy is this device's own last confirmed save: a save
    // that reached the cloud while the device's files had nothing new to write
    // (they keep the stamp of their last write). It is this device's latest.
    if (*remote > *local && cloudSaveTime() == std::to_string(*remote)) {
        Engine::Log(Engine::LogType::Log,
                    "[GenericStore] the cloud's later copy is this device's own last save: it is kept");
        return GSSelectionType::REMOTE;
    }
    return std::nullopt;
}

bool GenericStore::ShowSelectionDialog(LoadState& state) {
    SelectionLabels remote{GetSeasonLabel(state.remoteData), GetLastSaveLabel(state.remoteData),
                           GetZoltCoins(state.remoteData), GetLiquor(state.remoteData),
                           GetCashEarned(state.remoteData)};
    SelectionLabels local{GetSeasonLabel(state.localData), GetLastSaveLabel(state.localData),
                          GetZoltCoins(state.localData), GetLiquor(state.localData),
                          GetCashEarned(state.localData)};
    // The copy offered first is the one that has come further; a tie goes to the device's.
    const int compared = CompareProgress(state.remoteData, state.localData);
    remote.moreProgress = compared > 0;
    local.moreProgress = !remote.moreProgress;

    const std::shared_ptr<StoreGeneration> generation = state.generation;
    auto choice = std::make_shared<std::optional<GSSelectionType>>();
    ThreadUtility::RunOnMainThread([&] {
        if (generation->cancelled())
            return;
        const SelectionPrompt prompt = selectionPrompt();
        const bool asked = prompt && prompt(remote, local, [generation, choice](GSSelectionType picked) {
                               generation->Signal([&] {
                                   if (!choice->has_value())
                                       *choice = picked;  // the first pick decides
                               });
                           });
        if (asked)
            return;
        // Nobody can ask the player: keep the device's copy, the cloud copy stays as it is.
        Core::Debug::LogError(
            "GenericStore.Load: nobody can be asked which save to keep; the local data is kept.");
        generation->Signal([&] {
            if (!choice->has_value())
                *choice = GSSelectionType::LOCAL;
        });
    });
    if (!generation->Wait([&] { return choice->has_value(); }))
        return false;
    std::optional<GSSelectionType> picked;
    generation->Signal([&] { picked = *choice; });
    if (!picked)
        return false;
    OnDataLoadedFromStorageHandler(*picked == GSSelectionType::LOCAL ? state.localData : state.remoteData,
                                   state.selectedData);
    return !generation->cancelled();
}

// The load's own check, or the device's connection probes: the load's check
// may only learn of the server from a request that reached it, and a store
// whose cloud could not be read sends none.
bool GenericStore::CloudReachable() {
    return (_connectivityCheck && _connectivityCheck()) || Core::ConnectionTester::isConnected();
}

bool GenericStore::CloudRetryDue() {
    const Engine::DateTime now = SaveTime();
    std::lock_guard lock(_lock);
    if (_lastCloudRetry && now >= *_lastCloudRetry &&
        (now - *_lastCloudRetry).TotalSeconds() < kCloudRetrySeconds)
        return false;
    _lastCloudRetry = now;
    return true;
}

// The cloud's copy, read now, may be written over only while it is this
// device's last confirmed save (or there is none): a save another device made
// meanwhile is kept, and the next start lets the player choose between them.
std::optional<GSErrorOpt> GenericStore::ReconnectCloud(const std::shared_ptr<StoreGeneration>& generation) {
    for (const auto& service : RemoteServices()) {
        DeliveredLoad delivered;
        if (!LoadAndWait(*service, generation, delivered))
            return std::nullopt;
        if (delivered.error) {
            if (delivered.error->type == GSErrorType::UserBanned) {
                SetUserbanned(UserBanInfo::Banned);
                _cloudLoadMissed = false;
            }
            return GSErrorOpt(
                GSError(GSErrorType::SaveFailed,
                        std::string(REMOTE_HELD_BACK_MESSAGE) +
                            " (the cloud's copy could not be loaded: " + delivered.error->message + ")"));
        }
        const std::optional<int64_t> cloud = SavedTicks(delivered.root);
        if (cloud && std::to_string(*cloud) != cloudSaveTime()) {
            _cloudLoadMissed = false;  // asked again at the next start, not before
            Core::Debug::LogError(
                "[GenericStore] the cloud holds a save this device has not seen: it is kept, cloud saving "
                "stays held back, and the next start lets the player choose");
            return GSErrorOpt(GSError(GSErrorType::SaveFailed,
                                      "The cloud holds a save of another device: nothing was sent"));
        }
    }
    if (generation->cancelled())
        return std::nullopt;
    _cloudLoadMissed = false;
    _blockRemoteDataSave = false;
    Engine::Log(Engine::LogType::Log, "[GenericStore] the cloud can be reached again: cloud saving starts");
    return GSErrorOpt();
}

void GenericStore::OnDataLoadedFromStorageHandler(const GSObjectPtr& newRoot,
                                                  const GSObjectPtr& currentRoot) {
    if (!newRoot || !currentRoot)
        return;
    for (Category category : kAllCategories) {
        GSObjectPtr record = Get(newRoot, category);
        if (!record)
            continue;
        const std::string node = *RootNodeName(category);
        if (!currentRoot->data().ContainsKey(node)) {
            if (const PropertyValue* marker = newRoot->data().TryGetValue(BACKEND_OVERRIDE_KEY))
                record->data().Set(BACKEND_OVERRIDE_KEY, *marker);
            currentRoot->data().Set(node, PropertyValue(record));
        } else if (GSObjectPtr winner = CompareData(record, Get(currentRoot, category))) {
            currentRoot->data().Set(node, PropertyValue(winner));
        }
    }
}

GSObjectPtr GenericStore::CompareData(const GSObjectPtr& first, const GSObjectPtr& second) {
    if (DataContainsOverrideKey(first)) {
        first->data().Remove(BACKEND_OVERRIDE_KEY);
        return first;
    }
    if (DataContainsOverrideKey(second)) {
        second->data().Remove(BACKEND_OVERRIDE_KEY);
        return second;
    }
    if (first && first->data().ContainsKey(LAST_MODIFIED_KEY)) {
        if (!second || !second->data().ContainsKey(LAST_MODIFIED_KEY))
            return first;
        const Engine::DateTime firstTime = StoredTime(*first->data().TryGetValue(LAST_MODIFIED_KEY));
        const Engine::DateTime secondTime = StoredTime(*second->data().TryGetValue(LAST_MODIFIED_KEY));
        return firstTime > secondTime ? first : second;
    }
    return second;
}

bool GenericStore::DataContainsOverrideKey(const GSObjectPtr& record) {
    if (!record)
        return false;
    const PropertyValue* marker = record->data().TryGetValue(BACKEND_OVERRIDE_KEY);
    if (marker == nullptr)
        return false;
    const auto* text = std::get_if<std::string>(marker);
    return text != nullptr && *text == BACKEND_OVERRIDE_VALUE;
}

void GenericStore::RemoveBackendOverrideKeys(const GSObjectPtr& root) {
    if (!root)
        return;
    for (const auto& [key, value] : root->data()) {
        if (value.IsRecord())
            if (const GSObjectPtr& record = std::get<GSObjectPtr>(value))
                record->data().Remove(BACKEND_OVERRIDE_KEY);
    }
}

int32_t GenericStore::GetSeason(const GSObjectPtr& root) {
    const auto& seasonIndex = CategoryRecordReaders::Get().seasonIndex;
    return seasonIndex ? seasonIndex(Get(root, Category::PermanentProgression)).value_or(-1) : -1;
}

std::string GenericStore::GetSeasonLabel(const GSObjectPtr& root) {
    const CategoryRecordReaders& read = CategoryRecordReaders::Get();
    const GSObjectPtr progress =
        read.progressOrAbsent ? read.progressOrAbsent(root, PERMANENT_PROGRESSION_ENTRY_NODE_NAME) : nullptr;
    if (!progress)
        return "";
    return "Season " + std::to_string(int64_t(*read.seasonIndex(progress)) + 1);
}

std::string GenericStore::GetLastSaveLabel(const GSObjectPtr& root) {
    const GSObjectPtr user = Get(root, Category::User);
    if (!user)
        return "";
    const PropertyValue* stored = user->data().TryGetValue(LAST_MODIFIED_KEY);
    if (stored == nullptr)
        return "";
    const Engine::DateTime utc =
        Engine::DateTime::SpecifyKind(StoredTime(*stored), Engine::DateTimeKind::Utc);
    return GetLastSaveLabel(utc.ToLocalTime());
}

// To the second: two saves a few seconds apart must not read the same.
std::string GenericStore::GetLastSaveLabel(Engine::DateTime time) {
    return time.ToString("G");
}

int32_t GenericStore::GetZoltCoins(const GSObjectPtr& root) {
    const CategoryRecordReaders& read = CategoryRecordReaders::Get();
    const auto user = read.userOrAbsent ? read.userOrAbsent(root, USER_ENTRY_NODE_NAME) : nullptr;
    if (!user)
        return -1;
    const std::optional<double> zoltCoins = read.zoltCoins(user);
    if (!zoltCoins)
        return -1;
    return TruncateToInt32(*zoltCoins);
}

int32_t GenericStore::GetLiquor(const GSObjectPtr& root) {
    const CategoryRecordReaders& read = CategoryRecordReaders::Get();
    const GSObjectPtr progress =
        read.progressOrAbsent ? read.progressOrAbsent(root, PERMANENT_PROGRESSION_ENTRY_NODE_NAME) : nullptr;
    if (!progress)
        return -1;
    return TruncateToInt32(read.liquors(progress));
}

double GenericStore::GetCashEarned(const GSObjectPtr& root) {
    const CategoryRecordReaders& read = CategoryRecordReaders::Get();
    const GSObjectPtr progress =
        read.progressOrAbsent ? read.progressOrAbsent(root, PERMANENT_PROGRESSION_ENTRY_NODE_NAME) : nullptr;
    if (!progress || !read.lifeTimeCashEarned)
        return -1;
    const double earned = read.lifeTimeCashEarned(progress);
    return std::isnan(earned) || earned < 0 ? 0 : earned;
}

std::optional<int64_t> GenericStore::SavedTicks(const GSObjectPtr& root) {
    const GSObjectPtr user = Get(root, Category::User);
    if (!user)
        return std::nullopt;
    const PropertyValue* stored = user->data().TryGetValue(LAST_MODIFIED_KEY);
    if (stored == nullptr)
        return std::nullopt;
    try {
        return ConvertProperty<Engine::DateTime>(*stored).Ticks();
    } catch (const std::exception& e) {
        Core::Debug::LogErrorFormat("[GenericStore] a copy's time of saving does not read: {0}", e.what());
        return std::nullopt;
    }
}

int GenericStore::CompareProgress(const GSObjectPtr& first, const GSObjectPtr& second) {
    const auto order = [](auto a, auto b) { return a > b ? 1 : a < b ? -1 : 0; };
    if (const int season = order(GetSeason(first), GetSeason(second)); season != 0)
        return season;
    if (const int earned = order(GetCashEarned(first), GetCashEarned(second)); earned != 0)
        return earned;
    return order(SavedTicks(first).value_or(INT64_MIN), SavedTicks(second).value_or(INT64_MIN));
}

GSSelectionType GenericStore::SelectDataSourceBasedOnErrors(GSSelectionType selection,
                                                            const GSErrorOpt& localError,
                                                            const GSErrorOpt& remoteError) {
    if (localError && !remoteError)
        return GSSelectionType::REMOTE;
    if (!localError && remoteError)
        return GSSelectionType::LOCAL;
    if (localError && remoteError)
        return GSSelectionType::UNKNOWN;
    return selection;
}

std::shared_ptr<User> GenericStore::GetLocalUserData() {
    if (!_isInitialized || !AreLocalFilesAvailable())
        return nullptr;
    for (const auto& service : LocalServices()) {
        std::shared_ptr<User> found;
        service->Load([this, &found](GSSelectionType, LoadMethod, GSObjectPtr root, GSErrorOpt error) {
            if (error && error->type == GSErrorType::SaveTampered) {
                SetAsideTamperedLocalFiles();
                return;
            }
            if (!root)
                return;
            try {
                if (const auto& readUser = CategoryRecordReaders::Get().readUser)
                    found = readUser(root, USER_ENTRY_NODE_NAME);
            } catch (const std::exception& e) {
                Core::Debug::LogException(e);
            }
        });
        if (found)
            return found;
    }
    return nullptr;
}

std::shared_ptr<LocalStoreService> GenericStore::LocalFileService() const {
    std::lock_guard lock(_lock);
    return _localFiles;
}

bool GenericStore::AreLocalFilesAvailable() {
    const std::shared_ptr<LocalStoreService> local = LocalFileService();
    if (!local)
        return false;
    return ThreadUtility::RunOnMainThread([&local] {
        for (Category category : kAllCategories)
            if (local->isLocalFileAvailable(category))
                return true;
        return false;
    });
}

// The player starts again as if the files were gone, but their bytes are kept
// beside them ("<file>.tampered") for support to look at; a file that cannot be
// moved stays and is never written over.
void GenericStore::SetAsideTamperedLocalFiles() {
    const std::shared_ptr<LocalStoreService> local = LocalFileService();
    if (!local)
        return;
    ThreadUtility::RunOnMainThread([&local] {
        for (Category category : kAllCategories)
            local->SetAside(category, ".tampered", "belongs to a save that failed its signature");
    });
    SetSessionKey("");
    SetLocalDataLastSavedTime("");
}

void GenericStore::ClearLocalStoreFiles() {
    const std::shared_ptr<LocalStoreService> local = LocalFileService();
    if (!local)
        return;
    ThreadUtility::RunOnMainThread([&local] {
        local->FinishPendingSave();  // a committed save would come back after the deletion
        for (Category category : kAllCategories) {
            const auto path = local->GetLocalFileFullPath(category);
            if (path && !path->empty() && Engine::Files::Exists(*path))
                Engine::Files::Remove(*path);
        }
    });
    SetSessionKey("");
    SetLocalDataLastSavedTime("");
}

}  // namespace Moorfield::GenericStore
