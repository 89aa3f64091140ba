#pragma once
// Moorfield::Core::QelWebRequest: one logical web request, sent as up to
// maxRetries + 1 attempts (engine web requests), each with its own deadline in
// real elapsed time (the frame loop's monotonic real-time clock, so setting the
// device clock back or forward neither stretches nor cuts an attempt), separated
// by a pause of scaled game time. While an attempt is watched it holds a
// virtual clock to real time (Engine::BackgroundWork), so its deadline is real
// seconds there too; the pause holds nothing. An attempt that passed its
// deadline is not abandoned: it keeps running beside the next attempt, and the
// first attempt to answer without error wins (the one still in flight is
// aborted). The last attempt's state is final, whatever it is; one that ran
// out of time is ended then as a network error whose text begins with
// Engine::kTimedOutError, with no body (a reply that stalled mid-body is not
// the reply). Transport failures, HTTP errors and time-outs are never thrown:
// the caller hears once, through the completion callback, and reads the
// outcome from the request.
//
//   QelWebRequest request({url, "GET", 2, 0.5f, 3});
//   co_yield request.Send([](QelWebRequest& r) { ... r.responseCode() ... },
//                         [] { return std::make_shared<Engine::DownloadHandlerBuffer>(); });
//
// The send runs as a frame-stepped task of the default group; a game reset
// stops it without a callback. The request owns its attempts and disposes them
// when a new send starts, on Abort and on Dispose; the caller owns the request.
// Destroying the request stops its send (no callback); the callbacks may
// destroy it.
//
// The response properties read the current attempt; without one (before the
// first attempt, in the pause after a failed one, after Abort) they read as a
// request without response: code -1, no error, no handler, no headers.
//
// Threading: main thread only; the callbacks run on the main thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/collections/OrderedDictionary.h"
#include "core/tasks/TaskManager.h"
#include "core/web/QelWebRequestParams.h"
#include "engine/Clock.h"
#include "engine/Host.h"
#include "engine/Lifetime.h"
#include "engine/Routine.h"
#include "engine/WebForm.h"
#include "engine/WebRequest.h"

namespace Moorfield::Core {

class QelWebRequest {
public:
    using Callback = std::function<void(QelWebRequest& request)>;
    using PendingTest = std::function<bool(const Engine::WebRequest& attempt)>;
    using DownloadHandlerFactory = std::function<std::shared_ptr<Engine::DownloadHandler>()>;
    using UploadHandlerFactory = std::function<std::shared_ptr<Engine::UploadHandler>()>;
    using Headers = OrderedDictionary<std::string, std::string>;

    static constexpr float MIN_WAIT_BETWEEN_REQUESTS = 0.5f;
    static constexpr float MIN_REQUEST_DURATION = 1.0f;

    explicit QelWebRequest(const QelWebRequestParams& params);
    QelWebRequest(const QelWebRequestParams& params, const Engine::WebForm& form);
    QelWebRequest(const QelWebRequestParams& params,
                  const std::vector<Engine::MultipartFormSection>& sections);
    virtual ~QelWebRequest();
    QelWebRequest(const QelWebRequest&) = delete;
    QelWebRequest& operator=(const QelWebRequest&) = delete;

    // ---- sending ---------------------------------------------------------------
    // Starts the send as a task (its first step runs inside this call) and returns
    // the task's routine handle. A send while one is running, or of a disposed
    // request, is refused: the returned routine fails at once with an
    // InvalidOperationException (logged by the scheduler) and nothing else changes.
    Engine::RoutineHandle Send(Callback onComplete, Callback onRetryRequestFired,
                               PendingTest isPreviousPending, DownloadHandlerFactory createDownloadHandler,
                               UploadHandlerFactory createUploadHandler);
    Engine::RoutineHandle Send();
    Engine::RoutineHandle Send(Callback onComplete);
    Engine::RoutineHandle Send(Callback onComplete, DownloadHandlerFactory createDownloadHandler);
    Engine::RoutineHandle Send(Callback onComplete, UploadHandlerFactory createUploadHandler);
    Engine::RoutineHandle Send(Callback onComplete, DownloadHandlerFactory createDownloadHandler,
                               UploadHandlerFactory createUploadHandler);
    Engine::RoutineHandle Send(Callback onComplete, Callback onRetryRequestFired);
    Engine::RoutineHandle Send(Callback onComplete, Callback onRetryRequestFired,
                               DownloadHandlerFactory createDownloadHandler);
    Engine::RoutineHandle Send(Callback onComplete, Callback onRetryRequestFired,
                               UploadHandlerFactory createUploadHandler);
    Engine::RoutineHandle Send(Callback onComplete, Callback onRetryRequestFired,
                               DownloadHandlerFactory createDownloadHandler,
                               UploadHandlerFactory createUploadHandler);
    Engine::RoutineHandle Send(Callback onComplete, Callback onRetryRequestFired,
                               PendingTest isPreviousPending);
    Engine::RoutineHandle Send(Callback onComplete, Callback onRetryRequestFired,
                               PendingTest isPreviousPending, DownloadHandlerFactory createDownloadHandler);
    Engine::RoutineHandle Send(Callback onComplete, Callback onRetryRequestFired,
                               PendingTest isPreviousPending, UploadHandlerFactory createUploadHandler);

    // Ends a send now: false (and nothing changes) once done. Otherwise marks the
    // request done and aborted, stops the task, calls the stored completion, then
    // disposes the attempts; true.
    bool Abort();
    // Stops a running send (no callback), disposes every attempt and drops them;
    // a disposed request is not sent again.
    virtual void Dispose();

    // The size of the resource at url(), from a HEAD request without retries.
    Engine::RoutineHandle GetContentLength(std::function<void(int64_t length)> onComplete);

    // ---- headers applied to every attempt when it is built ---------------------
    void SetRequestHeader(const std::string& name, const std::string& value);
    std::optional<std::string> GetRequestHeader(const std::string& name) const;
    Headers& GetRequestHeaders() { return _requestHeaders; }
    void RemoveRequestHeader(const std::string& name);
    void ClearRequestHeaders();

    // ---- the request ---------------------------------------------------------
    const std::string& url() const { return _requestUrl; }
    void SetUrl(std::string url) { _requestUrl = std::move(url); }
    const std::string& method() const { return _requestMethod; }
    void SetMethod(std::string method) { _requestMethod = std::move(method); }
    bool aborted() const { return _aborted; }
    bool didTimeOut() const { return _timedOut; }
    bool isDone() const { return _isDone; }
    bool isActive() const { return !_isDone; }
    bool isPending() const { return _isPending; }
    int32_t numAttempts() const { return _numAttempts; }
    // The time budget of a whole send (used as the deadline once a response is pending).
    std::chrono::seconds totalTime() const { return _totalTime; }

    // ---- the current attempt -------------------------------------------------
    int64_t responseCode() const;
    std::optional<std::string> error() const;
    bool isNetworkError() const;
    bool isHttpError() const;
    bool isError() const { return isNetworkError() || isHttpError(); }
    std::shared_ptr<Engine::DownloadHandler> downloadHandler() const;
    uint64_t downloadedBytes() const;
    float downloadProgress() const;
    std::shared_ptr<Engine::UploadHandler> uploadHandler() const;
    uint64_t uploadedBytes() const;
    float uploadProgress() const;
    Engine::HeaderMap GetResponseHeaders() const;
    std::optional<std::string> GetResponseHeader(const std::string& name) const;

    // The attempt the response properties read; null when there is none.
    const std::shared_ptr<Engine::WebRequest>& currentAttempt() const { return _currRequest; }

private:
    Engine::Routine SendRoutine(Callback onComplete, Callback onRetryRequestFired,
                                PendingTest isPreviousPending, DownloadHandlerFactory createDownloadHandler,
                                UploadHandlerFactory createUploadHandler);
    Engine::RoutineHandle StartTask(Engine::Routine routine);
    std::shared_ptr<Engine::WebRequest> BuildAttempt(const DownloadHandlerFactory& createDownloadHandler,
                                                     const UploadHandlerFactory& createUploadHandler) const;
    // Picks the first attempt that answered without error (and is not pending);
    // true when the current attempt is done.
    bool Scan(const PendingTest& isPreviousPending);
    void DisposeAttempts();
    bool IsSending() const;

    bool _aborted = false;
    bool _timedOut = false;
    bool _isDone = false;
    bool _isPending = false;
    int32_t _numAttempts = 0;
    // Deadlines in seconds of Engine::Time::realtimeSinceStartup.
    double _currRequestEndTime = 0;
    double _finalTimeout = 0;
    std::string _requestUrl;
    std::string _requestMethod = "GET";
    std::optional<Engine::WebForm> _formData;
    std::shared_ptr<Engine::WebRequest> _currRequest;
    std::vector<std::shared_ptr<Engine::WebRequest>> _prevRequests;
    Callback _onComplete;
    int32_t _maxRetries = 0;
    float _timeoutSeconds = 0;
    Engine::WaitForSeconds _waitBetweenRequests;
    std::chrono::seconds _totalTime{0};
    Headers _requestHeaders;
    std::unique_ptr<Task> _task;
    // Held while an attempt is watched: its answer comes from the transfer's
    // thread in real time, so a virtual clock must not run its deadline out
    // first. The pause between attempts is game time, and holds nothing.
    std::optional<Engine::BackgroundWork> _inFlight;

    bool _disposed = false;
    // Lets code that called out to a callback tell whether the request still exists.
    Engine::Lifetime _lifetime;
};

}  // namespace Moorfield::Core
