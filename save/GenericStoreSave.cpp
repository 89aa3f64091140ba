// The store's save: stamp, prepare and serialise the graph on the caller's
// thread, then hand the one text to the local services (a file per category)
// and the remote services, on a new thread unless the save is synchronous.

#include <thread>

#include "app/BaseGameController.h"
#include "app/UnixTimerService.h"
#include "core/Debug.h"
#include "core/tasks/ThreadUtility.h"
#include "player/StoreRecords.h"
#include "save/GenericStore.h"
#include "save/JSONParser.h"
#include "save/SaveJsonWriter.h"

namespace Moorfield::GenericStore {

namespace {

bool SavingBlocked() {
    BaseGameController* controller = BaseGameController::instance();
    return controller != nullptr && controller->settings() != nullptr && controller->settings()->blockSaving;
}

// Calls the service's Save and waits for its completion; the first error
// delivered is kept. A call that throws counts as a failed save.
GSErrorOpt SaveAndWait(IStoreService& service, Category category, const std::string& text) {
    auto finished = std::make_shared<ManualResetEvent>();
    auto delivered = std::make_shared<std::atomic<bool>>(false);
    auto result = std::make_shared<GSErrorOpt>();
    try {
        service.Save(category, text, [finished, delivered, result](GSErrorOpt error) {
            if (delivered->exchange(true))
                return;  // a service completes once
            *result = std::move(error);
            finished->Set();
        });
    } catch (const std::exception& e) {
        Core::Debug::LogException(e);
        if (!delivered->exchange(true)) {
            *result = GSError(GSErrorType::SaveFailed, e.what());
            finished->Set();
        }
    }
    finished->Wait();
    return *result;
}

}  // namespace

void GenericStore::SaveAsync(SaveCompletion completion, StoreServiceType type) {
    if (!_isInitialized) {
        Core::Debug::LogError(NOT_INITIALIZED_MESSAGE);
        if (completion)
            completion(GSError(GSErrorType::SaveFailed, NOT_INITIALIZED_MESSAGE));
        return;
    }
    Save(std::move(completion), type, false);
}

void GenericStore::SaveSync(StoreServiceType type) {
    if (!_isInitialized) {
        Core::Debug::LogError(NOT_INITIALIZED_MESSAGE);
        return;
    }
    Save(nullptr, type, true);
}

void GenericStore::Save(SaveCompletion completion, StoreServiceType type, bool synchronous) {
    if (!_isDirty || SavingBlocked()) {
        if (completion)
            completion(std::nullopt);
        return;
    }
    const GSObjectPtr current = data();
    if (!current) {
        const char* message = "Generic Store has no loaded data to save";
        Core::Debug::LogError(message);
        if (completion)
            completion(GSError(GSErrorType::SaveFailed, message));
        return;
    }

    std::string text;
    try {
        const Engine::DateTime now = UnixTimerService::SafeNow(true);
        for (Category category : kAllCategories)
            if (GSObjectPtr record = Get(current, category))
                record->data().Set(LAST_MODIFIED_KEY, PropertyValue(now));
        PlayerStoreRecords::StampActiveTime(now);
        PrepareSave();
        JSONParser parser;
        text = WriteSaveJson(parser.RootSerialize(*current));
    } catch (const std::exception& e) {
        // Nothing was handed over: the flag stays up so the next save tries again.
        Core::Debug::LogErrorFormat("[GenericStore] Save failed to serialise the data: {0}", e.what());
        if (completion)
            completion(GSError(GSErrorType::SaveFailed, e.what()));
        return;
    }
    _isDirty = false;

    const uint64_t sequence = _nextSaveSequence++;
    if (synchronous) {
        ThreadSafeSave(type, text, completion, sequence);
        return;
    }
    std::thread([this, type, text = std::move(text), completion = std::move(completion), sequence] {
        ThreadSafeSave(type, text, completion, sequence);
    }).detach();
}

void GenericStore::PrepareSave() {
    const GSObjectPtr current = data();
    if (!current)
        return;
    for (GSObject* record : current->GetAllGSObjects())
        record->BeforeSave();
}

void GenericStore::ThreadSafeSave(StoreServiceType type, const std::string& text,
                                  const SaveCompletion& completion, uint64_t sequence) {
    GSErrorOpt localError;
    GSErrorOpt remoteError;
    if (HasLocalBit(type))
        localError = SaveLocal(text, sequence);
    if (HasRemoteBit(type) && !_blockRemoteDataSave)
        remoteError = SaveRemote(text, sequence);
    if (!completion)
        return;
    const GSErrorOpt error = localError ? localError : remoteError;
    try {
        ThreadUtility::RunOnMainThread([&completion, &error] { completion(error); });
    } catch (const std::exception& e) {
        Core::Debug::LogException(e);
    }
}

GSErrorOpt GenericStore::SaveLocal(const std::string& text, uint64_t sequence) {
    GSErrorOpt kept;
    for (const auto& service : LocalServices()) {
        for (Category category : kAllCategories) {
            std::lock_guard lock(_localWriteLock);
            uint64_t& written = _writtenLocalSequence[{service.get(), category}];
            if (written > sequence)
                continue;  // a newer save already wrote this file
            GSErrorOpt error = SaveAndWait(*service, category, text);
            written = sequence;
            if (error && !kept)
                kept = std::move(error);
        }
    }
    if (kept)
        return kept;
    try {
        SetLocalDataLastSavedTime(std::to_string(Engine::DateTime::UtcNow().Ticks()));
    } catch (const std::exception& e) {
        Core::Debug::LogException(e);
    }
    return std::nullopt;
}

GSErrorOpt GenericStore::SaveRemote(const std::string& text, uint64_t sequence) {
    GSErrorOpt kept;
    for (const auto& service : RemoteServices()) {
        std::lock_guard lock(_remoteWriteLock);
        uint64_t& written = _writtenRemoteSequence[service.get()];
        if (written > sequence)
            continue;  // a newer save already sent its text
        GSErrorOpt error = SaveAndWait(*service, Category::User, text);
        written = sequence;
        if (error && !kept)
            kept = std::move(error);
    }
    return kept;
}

}  // namespace Moorfield::GenericStore
