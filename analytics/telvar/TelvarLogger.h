#pragma once
// TelvarLogger: delivers events to the analytics service. Each event becomes a
// flat map stamped with the application id, platform, version and time; the
// maps wait in an in-memory cache (oldest first, at most maxSavedCachedEvents,
// the oldest dropped beyond) that is mirrored to the cache file, and a routine
// sends them in signed batches of at most 100: 5 s before each batch, doubled
// after every failed batch up to 5 * 2^maxRetryTimeExponent (320 s). A failed
// batch goes back to the front of the cache; one the service rejects
// ("authentication" or "success" false) is dropped.
//
// Nothing is sent before the game is initialised and the player has seen the
// current terms (the boot installs both checks; until then the logger waits),
// while the device is offline, or while the client defers sending. A logger
// whose configuration lacks the app id, secret, version or platform only keeps
// events in memory: it never loads, saves or sends.
//
// Each map is signed once when it is first sent; when the before-send hook
// changes a map that already carries a signature (the player's account id
// arrived), the map is signed again.
//
// The file: read by one load worker when the logger starts, written by a save
// worker at the end of any frame in which the cache changed (the batch in
// flight included until its reply, so a kill mid-send loses none of it; the
// next run may send it again), one worker at a
// time (a class-wide busy flag; a logger made while an earlier one's save runs
// waits for it before loading). The save writes a deep copy made on the main
// thread, so later changes to the cached maps never reach a running write.
//
// Threading: main thread, except the two file workers, which touch only the
// class-wide lists while the busy flag is theirs.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics/telvar/Logger.h"
#include "analytics/telvar/TelvarRequest.h"
#include "core/tasks/TaskManager.h"
#include "engine/Json.h"

namespace Moorfield::Services::Telvar {

class TelvarLogger : public Logger {
public:
    static constexpr const char* TELVAR_DEV_URL = "https://events-dev.telvar.moorfield.invalid/api/events/";
    static constexpr const char* TELVAR_PROD_URL = "https://events.telvar.moorfield.invalid/api/events/";
    static constexpr const char* BATCH_PATH = "logBatchEvent/";

    TelvarLogger();
    ~TelvarLogger() override;
    TelvarLogger(const TelvarLogger&) = delete;
    TelvarLogger& operator=(const TelvarLogger&) = delete;

    void Attach(ILoggerDelegate& client) override;
    void LogEvent(LoggedEvent& event) override;
    void LogBatchEvents(std::vector<LoggedEvent>& events) override;
    void SaveCachedEventsToDisk() { _pendingSave = true; }

    // Seconds before the next batch: 5, then 10, 20 … after failures in a row.
    int32_t RetryTime() const;

    // ---- hooks (installed by the boot or a test) ---------------------------------
    // Whether the device is online; the connection tester when unset.
    static std::function<bool()> isConnectedProbe;
    // Whether the game controller is initialised; sending waits while unset or false.
    static std::function<bool()> isGameInitialized;
    // Whether the player still has to view the current terms; sending waits while true.
    static std::function<bool()> shouldViewTos;
    // The service's base URL instead of the build's (a local collector); empty: none.
    static std::string urlOverride;

    // ---- state, for the boot and tests ------------------------------------------
    const std::deque<std::shared_ptr<Engine::Json>>& cachedEvents() const { return _cachedEvents; }
    const std::vector<std::shared_ptr<Engine::Json>>& pendingEvents() const { return _pendingEvents; }
    int32_t retryExponent() const { return _retryExponent; }
    const std::string& telvarUrl() const { return _telvarUrl; }
    bool isActive() const { return _active; }
    // Whether the file's events (if any) have been taken into the cache.
    bool hasLoaded() const { return _loadTaken; }
    // Whether a save is wanted or running for this logger.
    bool isSaving() const { return _pendingSave || _saveInFlight; }
    bool isRequestDone() const { return !_cachedEventsRequest || _cachedEventsRequest->isDone; }
    // Saves this logger queued, and the newest one of them that has finished.
    uint64_t savesQueued() const { return _savesQueued; }
    uint64_t savesFinished() const { return _savesFinished; }

    // Whether a load or save worker owns the file now (any logger's).
    static bool isFileWorkRunning() { return _saveLocked.load(std::memory_order_acquire); }
    // Blocks until no worker owns the file (tests, and the end of the process).
    static void WaitForFileWork();

private:
    void CacheEvent(std::shared_ptr<Engine::Json> map);
    void TrimCache();
    void CheckSaveStatus();
    void QueueLoad();
    Engine::Routine SendCachedEventsLoop();
    Engine::Routine EndOfFrameLoop();
    Engine::Routine StatusCheckLoop();
    Engine::Routine LoadWhenFileFree();
    void StartBatch(std::vector<std::shared_ptr<Engine::Json>> group);
    Engine::Json CreateBatchDataFromEvents(const std::vector<std::shared_ptr<Engine::Json>>& group);
    void OnRequestResponse(const std::string& reply, Moorfield::Core::WebRequestStatus status,
                           const std::optional<std::string>& error);
    bool IsConnected() const;
    void StartTask(Engine::Routine routine);

    std::shared_ptr<TelvarRequest> _cachedEventsRequest;
    std::deque<std::shared_ptr<Engine::Json>> _cachedEvents;
    std::vector<std::shared_ptr<Engine::Json>> _pendingEvents;
    int32_t _retryExponent = 0;
    bool _pendingSave = false;
    std::string _telvarUrl;
    bool _active = false;
    bool _loadQueued = false;
    bool _saveInFlight = false;
    bool _loadTaken = false;
    uint64_t _savesQueued = 0;
    uint64_t _savesFinished = 0;
    std::vector<std::unique_ptr<Moorfield::Core::Task>> _tasks;

    // Shared with the file workers; owned by whoever set _saveLocked. Never
    // destroyed, so a worker still running at the process's end touches no freed list.
    static std::vector<Engine::Json>& _eventsCurrentlySaving();
    static std::vector<Engine::Json>& _newlyLoadedEvents();
    static std::atomic<bool> _saveLocked;
};

}  // namespace Moorfield::Services::Telvar
