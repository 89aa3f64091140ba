/*
 * Queues stamped event maps, mirrors them to disk and posts them in batches, driven by
 * frame-stepped routines on the main thread. Attach starts a file load, the send loop and the save
 * loop, while LogEvent stamps a map and appends it to _cachedEvents. The send loop moves one batch
 * at a time into _pendingEvents and starts a request, whose callback drops the batch or puts it
 * back. CheckSaveStatus takes in what the load worker read, then hands copies to a save worker.
 * _saveLocked passes the two class-wide lists between the main thread and the workers.
 */
#include "analytics/telvar/TelvarLogger.h"

#include <algorithm>
#include <filesystem>
#include <thread>

#include "analytics/telvar/EventCacheFile.h"
#include "analytics/telvar/TelvarConfig.h"
#include "analytics/telvar/TelvarSigning.h"
#include "core/time/TimeUtils.h"
#include "core/web/ConnectionTester.h"
#include "engine/Files.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/Wiring.h"

namespace Moorfield::Services::Telvar {

std::function<bool()> TelvarLogger::isConnectedProbe;
std::function<bool()> TelvarLogger::isGameInitialized;
std::function<bool()> TelvarLogger::shouldViewTos;
std::string TelvarLogger::urlOverride;
// The tag struct in the template arguments keeps this list apart from the other one, which has the
// same element type.
std::vector<Engine::Json>& TelvarLogger::_eventsCurrentlySaving() {
    return Engine::Wired<std::vector<Engine::Json>, struct EventsCurrentlySavingTable>("analytics");
}
std::vector<Engine::Json>& TelvarLogger::_newlyLoadedEvents() {
    return Engine::Wired<std::vector<Engine::Json>, struct NewlyLoadedEventsTable>("analytics");
}
// Set on the main thread before a worker starts and cleared by the worker as its last step. The
// release store paired with acquire loads makes the worker's list changes visible to whoever sees
// the flag free.
std::atomic<bool> TelvarLogger::_saveLocked{false};

namespace {

void LogError(const std::string& text) {
    Engine::Log(Engine::LogType::Error, "[Telvar] " + text);
}

// Whole seconds and the last three digits of a millisecond Unix time, as texts.
std::pair<std::string, std::string> SplitMilliseconds(int64_t milliseconds) {
    std::string text = std::to_string(milliseconds);
    // Padding to four digits leaves at least one digit for the seconds: 7 becomes "0007" and
    // splits into "0" and "007", while 1700000000123 splits into "1700000000" and "123".
    if (text.size() < 4)
        text.insert(0, 4 - text.size(), '0');
    return {text.substr(0, text.size() - 3), text.substr(text.size() - 3)};
}

// The load worker: the file's list, or nothing (logged) when it cannot be read.
std::vector<Engine::Json> LoadProcess(const std::string& path) {
    // Runs on a detached thread, where an escaping exception would end the process, so failures
    // are turned into a log line and an empty list. A file that does not exist is the normal first
    // run and is not logged.
    try {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec))
            return {};
        const auto size = std::filesystem::file_size(path, ec);
        if (ec || size > EventCacheFile::kMaxFileBytes)
            throw EventCacheFormatError("event cache: file too large or unreadable");
        const std::optional<std::string> bytes = Engine::Files::ReadAll(path);
        if (!bytes)
            throw std::runtime_error("event cache: could not read the file");
        return EventCacheFile::Read(*bytes);
    } catch (const std::exception& e) {
        LogError(std::string("Failed to load cached events: ") + e.what());
        return {};
    }
}

// A failed write is only logged: nothing is reported back, so CheckSaveStatus counts the save as
// finished either way.
void SaveProcess(const std::string& path, const std::vector<Engine::Json>& events) {
    try {
        Engine::Files::WriteAtomic(path, EventCacheFile::Write(events));
    } catch (const std::exception& e) {
        LogError(std::string("Failed to save cached events: ") + e.what());
    }
}

}  // namespace

// The placeholder request is never sent. Its isDone starts out true, which lets the send loop
// start the first batch without a null check.
TelvarLogger::TelvarLogger()
    : _cachedEventsRequest(std::make_shared<TelvarRequest>("INVALID", Engine::Json())) {}

// The routines and the response callback both use this logger, so the tasks are stopped and the
// callback is cleared before the members go. A file worker may outlive the logger, because it
// holds only a path and the class-wide lists.
TelvarLogger::~TelvarLogger() {
    for (const auto& task : _tasks) {
        try {
            if (task->Running())
                task->Stop();
        } catch (const std::exception&) {
            // A task the reset already ended.
        }
    }
    if (_cachedEventsRequest)
        _cachedEventsRequest->onResponseCallback = nullptr;
}

// Finished tasks are pruned here, or the list would grow by one with each batch. The send loop
// calls this while it is itself a task in the list; holding tasks by pointer keeps them in place
// when the vector reallocates.
void TelvarLogger::StartTask(Engine::Routine routine) {
    std::erase_if(_tasks, [](const auto& task) { return !task->Running(); });
    _tasks.push_back(std::make_unique<Moorfield::Core::Task>(std::move(routine)));
}

void TelvarLogger::Attach(ILoggerDelegate& owner) {
    Logger::Attach(owner);
    const TelvarConfig& config = owner.config();
    if (config.appId.empty() || config.appSecret.empty() || config.clientVersion.empty() ||
        config.platform.empty())
        return;
    _active = true;
    _telvarUrl = !urlOverride.empty() ? urlOverride : config.isDevGame ? TELVAR_DEV_URL : TELVAR_PROD_URL;
    // The URL is never empty here, so back() is valid. The slash lets BATCH_PATH be appended
    // directly: an override ending in "/api" gives "/api/logBatchEvent/".
    if (_telvarUrl.back() != '/')
        _telvarUrl.push_back('/');
    // The flag can already be taken by a worker of an earlier logger; loading then would let two
    // workers touch the file and the lists at once.
    if (!_saveLocked.load(std::memory_order_acquire))
        QueueLoad();
    else
        StartTask(LoadWhenFileFree());
    StartTask(SendCachedEventsLoop());
    StartTask(EndOfFrameLoop());
    // Without a probe IsConnected asks the connection tester, so its polling has to be started.
    if (!isConnectedProbe)
        Moorfield::Core::ConnectionTester::StartConnectionPolling();
}

// There is no yield between seeing the flag free and QueueLoad taking it, so no other logger on
// the main thread can take it in between.
Engine::Routine TelvarLogger::LoadWhenFileFree() {
    while (_saveLocked.load(std::memory_order_acquire))
        co_yield nullptr;
    QueueLoad();
}

// The caller must have seen _saveLocked free. Until _loadQueued is set, CheckSaveStatus does
// nothing, so a save cannot overwrite the file before its events have been read.
void TelvarLogger::QueueLoad() {
    _saveLocked.store(true, std::memory_order_release);
    _loadQueued = true;
    const std::string path = client()->config().cachedEventsFilePath;
    // The worker gets copies and not the logger, which may be destroyed while the thread runs. The
    // list is filled before the flag is released; the other order would let the main thread read
    // it half written.
    std::thread([path, work = Engine::BackgroundWork()] {
        std::vector<Engine::Json> loaded = LoadProcess(path);
        _newlyLoadedEvents() = std::move(loaded);
        _saveLocked.store(false, std::memory_order_release);
    }).detach();
}

// Stamps the event's own map in place, replacing earlier values under the same keys, and the cache
// then shares that map instead of copying it.
void TelvarLogger::LogEvent(LoggedEvent& event) {
    if (dynamic_cast<const ITelvarUnsupportedEvent*>(&event.event()) != nullptr)
        return;
    const std::shared_ptr<Engine::Json>& data = event.GetEventData();
    const TelvarConfig& config = client()->config();
    (*data)["appId"] = config.appId;
    (*data)["platform"] = config.platform;
    (*data)["appVersion"] = config.clientVersion;
    const auto [seconds, milliseconds] =
        SplitMilliseconds(Moorfield::Core::TimeUtils::GetUnixTimeStampInMilliseconds());
    (*data)["timestamp"] = seconds;
    (*data)["milliseconds"] = milliseconds;
    CacheEvent(data);
}

void TelvarLogger::LogBatchEvents(std::vector<LoggedEvent>& events) {
    for (LoggedEvent& event : events)
        LogEvent(event);
}

void TelvarLogger::CacheEvent(std::shared_ptr<Engine::Json> map) {
    _cachedEvents.push_back(std::move(map));
    TrimCache();
    _pendingSave = true;
}

// The limit is at least 1, so the newest event survives even a setting of 0. The clamp comes
// before the cast because a negative value would turn into a huge size_t.
void TelvarLogger::TrimCache() {
    const size_t limit = size_t(std::max(client() ? client()->config().maxSavedCachedEvents() : 100000, 1));
    while (_cachedEvents.size() > limit)
        _cachedEvents.pop_front();
}

// Doubles with each failure in a row: exponent 0 gives 5 s, 1 gives 10 s and 3 gives 5 * 8 = 40 s.
int32_t TelvarLogger::RetryTime() const {
    if (_retryExponent < 1)
        return 5;
    return 5 * (int32_t(1) << std::min(_retryExponent, 30));
}

bool TelvarLogger::IsConnected() const {
    return isConnectedProbe ? isConnectedProbe() : Moorfield::Core::ConnectionTester::isConnected();
}

Engine::Routine TelvarLogger::SendCachedEventsLoop() {
    if (client()->config().showInternalLogs)
        StartTask(StatusCheckLoop());
    // An unset isGameInitialized keeps the loop waiting, whereas an unset shouldViewTos below lets
    // it pass. Both gates are passed once, before the first batch, and are not asked again.
    while (!(isGameInitialized && isGameInitialized()))
        co_yield nullptr;
    while (shouldViewTos && shouldViewTos())
        co_yield nullptr;
    for (;;) {
        // Waiting for isDone keeps a single batch in flight, so _pendingEvents belongs to one
        // request.
        if (_cachedEvents.empty() || !_cachedEventsRequest->isDone) {
            co_yield nullptr;
            continue;
        }
        LogInternal("Sending Loop - Events found, waiting " + std::to_string(RetryTime()) +
                    " seconds before sending request");
        co_yield Engine::WaitForSeconds{float(RetryTime())};
        // Checked after the wait, since the state may have changed meanwhile. When a check fails
        // the events stay cached and a full new wait comes before the next try.
        if (!IsConnected() || deferSendingEvents() || _cachedEvents.empty()) {
            co_yield nullptr;
            continue;
        }
        const size_t count = std::min(_cachedEvents.size(), size_t(TelvarConfig::MAX_EVENTS_PER_BATCH));
        // The group shares the cached maps, so hook changes and signatures stay on them if the
        // batch is put back. With 250 events cached and a batch limit of 100, the batches hold
        // 100, 100 and 50.
        std::vector<std::shared_ptr<Engine::Json>> group(_cachedEvents.begin(),
                                                         _cachedEvents.begin() + count);
        for (const auto& map : group) {
            if (map->contains("signature")) {
                // A signed map that the hook changes would go out with a stale
                // signature and the service would drop its whole batch.
                const Engine::Json before = *map;
                BeforeSendEventData(*map);
                if (*map != before)
                    map->erase("signature");
            } else {
                BeforeSendEventData(*map);
            }
        }
        // The batch is in _pendingEvents before the request starts, because the response callback
        // puts back whatever it finds there.
        _pendingEvents.insert(_pendingEvents.end(), group.begin(), group.end());
        _cachedEvents.erase(_cachedEvents.begin(), _cachedEvents.begin() + count);
        TrimCache();
        StartBatch(std::move(group));
        co_yield nullptr;
        // Building the batch has signed the maps, so they are saved again with their signatures.
        _pendingSave = true;
        co_yield nullptr;
    }
}

Engine::Json TelvarLogger::CreateBatchDataFromEvents(
    const std::vector<std::shared_ptr<Engine::Json>>& group) {
    const TelvarConfig& config = client()->config();
    Engine::Json events = Engine::Json::array();
    for (const auto& map : group) {
        // Signs the shared map itself, so a resend reuses the signature. Signing before the
        // conversion to text gives the same result, because the signature is computed from the
        // same text forms (true counts as "1").
        if (!map->contains("signature"))
            HMACAuthenticator::SignData(*map, config.appSecret);
        Engine::Json text = Engine::Json::object();
        for (const auto& [key, value] : map->items())
            text[key] = TelvarValueText(value);
        events.push_back(std::move(text));
    }
    // The batch carries its own stamp, taken at sending time, besides the one in each event. Its
    // own signature is added later by TelvarRequest::Send.
    Engine::Json batch = Engine::Json::object();
    batch["events"] = std::move(events);
    batch["appId"] = config.appId;
    batch["platform"] = config.platform;
    batch["appVersion"] = config.clientVersion;
    const auto [seconds, milliseconds] =
        SplitMilliseconds(Moorfield::Core::TimeUtils::GetUnixTimeStampInMilliseconds());
    batch["timestamp"] = seconds;
    batch["milliseconds"] = milliseconds;
    return batch;
}

void TelvarLogger::StartBatch(std::vector<std::shared_ptr<Engine::Json>> group) {
    const TelvarConfig& config = client()->config();
    auto request = std::make_shared<TelvarRequest>(_telvarUrl + BATCH_PATH, CreateBatchDataFromEvents(group));
    request->onResponseCallback = [this](const std::string& reply, Moorfield::Core::WebRequestStatus status,
                                         const Engine::Json&, const std::optional<std::string>& error) {
        OnRequestResponse(reply, status, error);
    };
    if (_cachedEventsRequest)
        _cachedEventsRequest->onResponseCallback = nullptr;
    _cachedEventsRequest = request;
    LogInternal("Sending Loop - Sending to endpoint: " + request->url());
    // The routine keeps the request alive however it ends.
    auto send = [](std::shared_ptr<TelvarRequest> self, std::string secret, int timeOut,
                   bool showResponse) -> Engine::Routine {
        co_yield self->Send(std::move(secret), timeOut, showResponse);
    };
    // The secret and settings go in as arguments, which the coroutine frame keeps. Lambda captures
    // would live in the local closure, which is gone before the routine ends.
    StartTask(send(request, config.appSecret, config.requestTimeOut, config.showEventResponse));
}

void TelvarLogger::OnRequestResponse(const std::string& reply, Moorfield::Core::WebRequestStatus status,
                                     const std::optional<std::string>& error) {
    // The reply is judged before the status, so a rejection is dropped even when the transfer
    // itself succeeded. It also resets the delay, as sending again would not help the next batch.
    if (TelvarRequest::AuthOrSuccessFailed(reply)) {
        LogInternal("Auth/Success failed on data");
        _retryExponent = 0;
    } else if (status == Moorfield::Core::WebRequestStatus::Success && (!error || error->empty())) {
        _retryExponent = 0;
    } else {
        // A first failure raises the exponent from 0 to 1, so the next wait is 10 s. The batch
        // goes in front of events logged meanwhile, which keeps the cache oldest first.
        _retryExponent = std::min(_retryExponent + 1, client()->config().maxRetryTimeExponent);
        _cachedEvents.insert(_cachedEvents.begin(), _pendingEvents.begin(), _pendingEvents.end());
    }
    _pendingEvents.clear();
    // The file held the batch while it was in flight: now it goes (delivered,
    // refused) or stays where it was put back.
    _pendingSave = true;
}

Engine::Routine TelvarLogger::EndOfFrameLoop() {
    for (;;) {
        CheckSaveStatus();
        co_yield nullptr;
    }
}

void TelvarLogger::CheckSaveStatus() {
    // Past this line no worker owns the lists, so the main thread may change them.
    if (!_loadQueued || _saveLocked.load(std::memory_order_acquire))
        return;
    // The flag is free, so this logger's save has ended. Only one can run at a time, which makes
    // the newest one queued also the newest one finished.
    if (_saveInFlight) {
        _saveInFlight = false;
        _savesFinished = _savesQueued;
    }
    _eventsCurrentlySaving().clear();
    _loadTaken = true;
    if (!_newlyLoadedEvents().empty()) {
        std::vector<std::shared_ptr<Engine::Json>> loaded;
        loaded.reserve(_newlyLoadedEvents().size());
        for (Engine::Json& map : _newlyLoadedEvents())
            loaded.push_back(std::make_shared<Engine::Json>(std::move(map)));
        _newlyLoadedEvents().clear();
        // Loaded events come from before those logged since the start, so they go in front; if the
        // cache is then too long, they are the first to be trimmed.
        _cachedEvents.insert(_cachedEvents.begin(), loaded.begin(), loaded.end());
        TrimCache();
    }
    // Changes made during a running save leave _pendingSave set, because the early return above
    // skips this part. They are all covered by one later save.
    if (!_pendingSave)
        return;
    _pendingSave = false;
    // A batch in flight stays in the file, ahead of the cache as it would be put
    // back: a game killed before the reply loses none of it (the service may
    // then get it twice; it tells repeats by their signature).
    _eventsCurrentlySaving().reserve(_pendingEvents.size() + _cachedEvents.size());
    for (const auto& map : _pendingEvents)
        _eventsCurrentlySaving().push_back(*map);
    for (const auto& map : _cachedEvents)
        _eventsCurrentlySaving().push_back(*map);
    // Taken only after the list is complete and before the thread exists; from here until the
    // worker clears it, the main thread must leave the list alone.
    _saveLocked.store(true, std::memory_order_release);
    _saveInFlight = true;
    ++_savesQueued;
    const std::string path = client()->config().cachedEventsFilePath;
    std::thread([path, work = Engine::BackgroundWork()] {
        SaveProcess(path, _eventsCurrentlySaving());
        _saveLocked.store(false, std::memory_order_release);
    }).detach();
}

Engine::Routine TelvarLogger::StatusCheckLoop() {
    for (;;) {
        LogInternal(std::string("Connected: ") + (IsConnected() ? "True" : "False") +
                    "\nHas cached events: " + (_cachedEvents.empty() ? "False" : "True") +
                    "\nRequest Available: " + (isRequestDone() ? "True" : "False"));
        co_yield Engine::WaitForSeconds{2};
    }
}

// Waits only for a worker already running. A change that is still marked in _pendingSave is not
// written by this call.
void TelvarLogger::WaitForFileWork() {
    while (_saveLocked.load(std::memory_order_acquire))
        std::this_thread::yield();
}

}  // namespace Moorfield::Services::Telvar
