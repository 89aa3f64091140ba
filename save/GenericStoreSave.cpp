// The store's save: stamp, prepare and serialise the graph on the caller's
// thread, then hand the one text to the local writer (a file per category) and
// the remote sender, each of which writes one save at a time in request order.

#include <future>
#include <thread>

#include "core/Debug.h"
#include "core/tasks/ThreadUtility.h"
#include "save/GenericStore.h"
#include "save/JSONParser.h"
#include "save/records/CategoryRecords.h"

namespace Moorfield::GenericStore {

// One save request: its text, where it goes, and what its writes gave.
struct GenericStore::SaveJob {
    std::shared_ptr<StoreGeneration> generation;
    std::shared_ptr<const std::string> text;
    // Where each category's subtree lies in the text.
    std::vector<IStoreService::CategoryText> categories;
    // The time the save stamped its records with: the save's own time.
    int64_t savedTicks = 0;
    EachCompletion completion;
    bool local = false;
    bool remote = false;
    // The cloud's copy is loaded again before the send (cloud saving was held back).
    bool reconnect = false;
    bool synchronous = false;
    // Under the generation's lock:
    int pending = 0;
    GSErrorOpt localError;
    GSErrorOpt remoteError;
    std::optional<int64_t> localSavedTicks;
    // Every local write went to the signed files, whose commit keeps the time.
    bool savedTimeInCommit = false;
};

namespace {

// Returns once the jobs posted to the worker so far have run (it runs them in order).
void Drain(SerialWorker& worker) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    worker.Post([done] { done->set_value(); });
    finished.wait();
}

// Calls the service's Save and waits for its completion; the first error
// delivered is kept. A call that throws counts as a failed save. Nullopt in
// the outer optional: the store was reset meanwhile and the caller ends.
std::optional<GSErrorOpt> SaveAndWait(IStoreService& service, Category category, const std::string& text,
                                      const std::shared_ptr<StoreGeneration>& generation) {
    struct Delivered {
        bool done = false;
        GSErrorOpt error;
    };
    auto delivered = std::make_shared<Delivered>();
    const auto complete = [generation, delivered](GSErrorOpt error) {
        generation->Signal([&] {
            if (delivered->done)
                return;  // a service completes once
            delivered->done = true;
            delivered->error = std::move(error);
        });
    };
    try {
        service.Save(category, text, complete);
    } catch (const std::exception& e) {
        Core::Debug::LogException(e);
        complete(GSError(GSErrorType::SaveFailed, e.what()));
    }
    if (!generation->Wait([&] { return delivered->done; }))
        return std::nullopt;
    GSErrorOpt error;
    generation->Signal([&] { error = delivered->error; });
    return error;
}

}  // namespace

void GenericStore::SaveAsync(SaveCompletion completion, StoreServiceType type) {
    SaveAsyncEach(Combined(std::move(completion)), type);
}

void GenericStore::SaveAsyncEach(EachCompletion completion, StoreServiceType type) {
    if (!_isInitialized) {
        Core::Debug::LogError(NOT_INITIALIZED_MESSAGE);
        if (completion) {
            const GSError failed(GSErrorType::SaveFailed, NOT_INITIALIZED_MESSAGE);
            completion(HasLocalBit(type) ? GSErrorOpt(failed) : std::nullopt,
                       HasRemoteBit(type) ? GSErrorOpt(failed) : std::nullopt);
        }
        return;
    }
    Save(std::move(completion), type, false);
}

void GenericStore::SaveSync(StoreServiceType type) {
    if (!_isInitialized) {
        Core::Debug::LogError(NOT_INITIALIZED_MESSAGE);
        return;
    }
    Save(EachCompletion(), type, true);
}

void GenericStore::Save(SaveCompletion completion, StoreServiceType type, bool synchronous) {
    Save(Combined(std::move(completion)), type, synchronous);
}

GenericStore::EachCompletion GenericStore::Combined(SaveCompletion completion) {
    if (!completion)
        return {};
    // A local failure hides a remote one.
    return [completion = std::move(completion)](GSErrorOpt local, GSErrorOpt remote) {
        completion(local ? local : remote);
    };
}

void GenericStore::Save(EachCompletion completion, StoreServiceType type, bool synchronous) {
    const bool blocked = SavingBlocked();
    const bool local = HasLocalBit(type) && _isLocalDirty;
    // A cloud save held back since a load that could not read the cloud's copy
    // (no connection at the start, say) loads that copy again first: a device
    // started while the server was down saves to the cloud once it is back.
    // While such a load is queued, a cloud save waits for its answer behind it
    // (the sender runs them in order) instead of being held back at once.
    const bool reconnecting = _cloudReconnecting;
    const bool reconnect = HasRemoteBit(type) && !blocked && _isRemoteDirty && _blockRemoteDataSave &&
                           _cloudLoadMissed && !reconnecting && CloudReachable() && CloudRetryDue();
    const bool remote =
        HasRemoteBit(type) && _isRemoteDirty && (!_blockRemoteDataSave || reconnect || reconnecting);
    // A cloud save asked for while cloud saving is held back (no connection, or
    // the cloud copy could not be loaded) sends nothing: that is said, not
    // reported as a success.
    const bool remoteHeldBack = HasRemoteBit(type) && _blockRemoteDataSave && !reconnect && !reconnecting;
    if (blocked || (!local && !remote)) {
        // Nothing new to write, but a synchronous save still returns only once
        // the local writes asked for earlier are on disk: the quit relies on it.
        if (synchronous && HasLocalBit(type))
            Drain(_localWriter);
        if (!completion)
            return;
        // Nothing goes to the cloud while saving is blocked: a cloud save says so.
        if (blocked)
            completion(std::nullopt, HasRemoteBit(type) ? GSErrorOpt(GSError(GSErrorType::SaveFailed,
                                                                             REMOTE_BLOCKED_MESSAGE))
                                                        : std::nullopt);
        else if (remoteHeldBack)
            completion(std::nullopt, GSError(GSErrorType::SaveFailed, REMOTE_HELD_BACK_MESSAGE));
        else if (synchronous)
            completion(std::nullopt, std::nullopt);
        else
            CompleteAfterQueuedWrites(std::move(completion), HasLocalBit(type), HasRemoteBit(type));
        return;
    }
    const GSObjectPtr current = data();
    if (!current) {
        const char* message = "Generic Store has no loaded data to save";
        Core::Debug::LogError(message);
        if (completion) {
            const GSError failed(GSErrorType::SaveFailed, message);
            completion(HasLocalBit(type) ? GSErrorOpt(failed) : std::nullopt,
                       HasRemoteBit(type) ? GSErrorOpt(failed) : std::nullopt);
        }
        return;
    }

    auto job = std::make_shared<SaveJob>();
    job->generation = generation();
    job->completion = std::move(completion);
    job->local = local;
    job->remote = remote;
    job->reconnect = reconnect;
    job->synchronous = synchronous;
    if (remoteHeldBack)
        job->remoteError = GSError(GSErrorType::SaveFailed, REMOTE_HELD_BACK_MESSAGE);
    try {
        const Engine::DateTime now = SaveTime();
        for (Category category : kAllCategories)
            if (GSObjectPtr record = Get(current, category))
                record->data().Set(LAST_MODIFIED_KEY, PropertyValue(now));
        if (const auto& stamp = CategoryRecordReaders::Get().stampActiveTime)
            stamp(now);
        PrepareSave();
        std::vector<JSONParser::MemberSpan> members;
        job->text = std::make_shared<const std::string>(JSONParser().RootSerializeToText(*current, members));
        job->savedTicks = now.Ticks();
        for (Category category : kAllCategories) {
            const std::string node = *RootNodeName(category);
            for (const JSONParser::MemberSpan& member : members)
                if (member.key == node)
                    job->categories.push_back(
                        {category,
                         std::string_view(*job->text).substr(member.begin, member.end - member.begin)});
        }
    } catch (const std::exception& e) {
        // Nothing was handed over: the flags stay up so the next save tries again.
        Core::Debug::LogErrorFormat("[GenericStore] Save failed to serialise the data: {0}", e.what());
        if (job->completion) {
            const GSError failed(GSErrorType::SaveFailed, e.what());
            job->completion(local ? GSErrorOpt(failed) : std::nullopt,
                            HasRemoteBit(type) ? GSErrorOpt(failed) : std::nullopt);
        }
        return;
    }
    // The text holds every change so far; a later change raises the flags again.
    if (local)
        _isLocalDirty = false;
    if (remote)
        _isRemoteDirty = false;

    // A good moment to free what dropped graphs left behind: the main thread
    // has just walked the whole graph anyway.
    GSObject::CollectHeldBack();

    job->pending = (local ? 1 : 0) + (remote ? 1 : 0);
    if (local)
        _localWriter.Post([this, job] { RunSaveJob(job, false); });
    if (remote) {
        if (reconnect)
            _cloudReconnecting = true;  // cleared by the job, whatever it finds
        _remoteSender.Post([this, job] { RunSaveJob(job, true); });
    }
    if (!synchronous)
        return;

    // Waits for this save's own writes (and so for those queued before them).
    if (!job->generation->Wait([&] { return job->pending == 0; }))
        return;
    FinishSaveJob(job);
}

// A save with nothing new still holds the state of the writes queued before
// it: it completes once they have run, with the error of the last of them, so
// a success it reports means the state it was asked for is stored.
void GenericStore::CompleteAfterQueuedWrites(EachCompletion completion, bool local, bool remote) {
    struct Waiting {
        EachCompletion completion;
        int pending = 0;
        GSErrorOpt localError, remoteError;
    };
    auto waiting = std::make_shared<Waiting>();
    waiting->completion = std::move(completion);
    waiting->pending = (local ? 1 : 0) + (remote ? 1 : 0);
    const std::shared_ptr<StoreGeneration> current = generation();
    const auto arrived = [waiting, current](bool remoteWrites, std::optional<std::string> lastError) {
        bool last = false;
        current->Signal([&] {
            if (lastError)
                (remoteWrites ? waiting->remoteError : waiting->localError) =
                    GSError(GSErrorType::SaveFailed, *lastError);
            last = --waiting->pending == 0;
        });
        if (!last)
            return;
        ThreadUtility::QueueOnMainThread([waiting, current] {
            if (current->cancelled())
                return;
            GSErrorOpt localError, remoteError;
            current->Signal([&] {
                localError = waiting->localError;
                remoteError = waiting->remoteError;
            });
            waiting->completion(localError, remoteError);
        });
    };
    if (local)
        _localWriter.Post([this, arrived] {
            std::optional<std::string> lastError;
            {
                std::lock_guard lock(_reportLock);
                if (_localSaveReport.lastFailed)
                    lastError = _localSaveReport.lastError;
            }
            arrived(false, std::move(lastError));
        });
    if (remote)
        _remoteSender.Post([this, arrived] {
            std::optional<std::string> lastError;
            {
                std::lock_guard lock(_reportLock);
                lastError = _lastRemoteError;
            }
            arrived(true, std::move(lastError));
        });
}

void GenericStore::PrepareSave() {
    const GSObjectPtr current = data();
    if (!current)
        return;
    for (GSObject* record : current->GetAllGSObjects())
        record->BeforeSave();
}

void GenericStore::RunSaveJob(const std::shared_ptr<SaveJob>& job, bool remote) {
    if (job->generation->cancelled())
        return;  // the store was reset after the request
    GSErrorOpt error;
    // A job that throws must not end the worker's thread (and with it the
    // process): its error is the write's.
    try {
        error = remote ? SaveRemote(*job) : SaveLocal(*job);
    } catch (const std::exception& e) {
        Core::Debug::LogException(e);
        error = GSError(GSErrorType::SaveFailed, e.what());
    } catch (...) {
        Core::Debug::LogError("[GenericStore] a save failed with an unknown exception");
        error = GSError(GSErrorType::SaveFailed, "The save failed with an unknown exception");
    }
    if (job->generation->cancelled())
        return;
    if (!remote) {
        std::lock_guard lock(_reportLock);
        ++(error ? _localSaveReport.failed : _localSaveReport.written);
        _localSaveReport.lastFailed = error.has_value();
        if (error)
            _localSaveReport.lastError = error->message;
        _localSavesReported.fetch_add(1, std::memory_order_release);
    } else {
        std::lock_guard lock(_reportLock);
        _lastRemoteError = error ? std::optional(error->message) : std::nullopt;
    }
    // The cloud holds this save now: at the next start a later device copy is
    // known to be this one played on. Written on the main thread, without waiting.
    if (remote && !error)
        ThreadUtility::QueueOnMainThread([this, generation = job->generation, ticks = job->savedTicks] {
            if (!generation->cancelled())
                SetCloudSaveTime(std::to_string(ticks));
        });
    // A failed write leaves its change to be written by the next save.
    if (error)
        (remote ? _isRemoteDirty : _isLocalDirty) = true;
    bool last = false;
    job->generation->Signal([&] {
        (remote ? job->remoteError : job->localError) = error;
        last = --job->pending == 0;
    });
    if (!last || job->synchronous)
        return;  // a synchronous save finishes on its caller's thread
    // Handed to the main thread without waiting, so the writers never wait for
    // a main thread that may itself be waiting for them.
    ThreadUtility::QueueOnMainThread([this, job] {
        if (!job->generation->cancelled())
            FinishSaveJob(job);
    });
}

void GenericStore::FinishSaveJob(const std::shared_ptr<SaveJob>& job) {
    GSErrorOpt localError, remoteError;
    std::optional<int64_t> savedTicks;
    bool inCommit = false;
    job->generation->Signal([&] {
        localError = job->localError;
        remoteError = job->remoteError;
        savedTicks = job->localSavedTicks;
        inCommit = job->savedTimeInCommit;
    });
    try {
        // The signed files' commit keeps the time on disk, and the next load
        // hands it back to the preferences (LocalStoreService::TakeFinishedSaveTime):
        // the preferences' file need not be written for every save.
        if (savedTicks && inCommit)
            NotePref(KEY_LAST_SAVED_TIME, std::to_string(*savedTicks));
        else if (savedTicks)
            SetLocalDataLastSavedTime(std::to_string(*savedTicks));
    } catch (const std::exception& e) {
        Core::Debug::LogException(e);
    }
    if (job->completion)
        job->completion(localError, remoteError);
}

GSErrorOpt GenericStore::SaveLocal(SaveJob& job) {
    GSErrorOpt kept;
    bool inCommit = true;
    for (const auto& service : LocalServices()) {
        // The files are written as one save: all categories or none.
        if (service->savesCategoriesTogether()) {
            const GSErrorOpt error = service->SaveTogether(job.categories, job.savedTicks);
            if (job.generation->cancelled())
                return std::nullopt;
            if (error && !kept)
                kept = error;
            continue;
        }
        inCommit = false;
        for (Category category : kAllCategories) {
            const std::optional<GSErrorOpt> error =
                SaveAndWait(*service, category, *job.text, job.generation);
            if (!error)
                return std::nullopt;
            if (*error && !kept)
                kept = **error;
        }
    }
    if (!kept)
        job.generation->Signal([&] {
            job.localSavedTicks = job.savedTicks;
            job.savedTimeInCommit = inCommit;
        });
    return kept;
}

GSErrorOpt GenericStore::SaveRemote(SaveJob& job) {
    if (job.reconnect) {
        std::optional<GSErrorOpt> held;
        try {
            held = ReconnectCloud(job.generation);
        } catch (...) {
            _cloudReconnecting = false;
            throw;
        }
        _cloudReconnecting = false;
        if (!held)
            return std::nullopt;  // the store was reset meanwhile
        if (*held)
            return *held;
    } else if (_blockRemoteDataSave) {
        // Queued behind a load of the cloud's copy that left cloud saving held back.
        return GSError(GSErrorType::SaveFailed, REMOTE_HELD_BACK_MESSAGE);
    }
    GSErrorOpt kept;
    for (const auto& service : RemoteServices()) {
        const std::optional<GSErrorOpt> error =
            SaveAndWait(*service, Category::User, *job.text, job.generation);
        if (!error)
            return std::nullopt;
        if (*error && !kept)
            kept = **error;
    }
    return kept;
}

void GenericStore::WaitForPendingSaves() {
    for (SerialWorker* worker : {&_localWriter, &_remoteSender})
        Drain(*worker);
}

void GenericStore::WaitForPendingLocalSaves() {
    Drain(_localWriter);
}

GenericStore::LocalSaveReport GenericStore::localSaveReport() const {
    std::lock_guard lock(_reportLock);
    return _localSaveReport;
}

void GenericStore::FinishWork() {
    WaitForPendingSaves();
    {
        // A load still waiting for a service is let go, as by a reset.
        std::lock_guard lock(_lock);
        _generation->Cancel();
        _generation = std::make_shared<StoreGeneration>();
    }
    std::unique_lock lock(_loadThreadsLock);
    _loadThreadsEnded.wait(lock, [this] { return _loadThreads == 0; });
}

}  // namespace Moorfield::GenericStore
