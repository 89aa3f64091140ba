/*
 * Sends one HTTP request as a series of attempts and settles on a single reply. An accepted Send
 * runs one routine, which builds an attempt, watches it frame by frame, and then finishes or
 * starts another until the retries are used up. Attempts that ran out of time stay in
 * _prevRequests, where Scan can still choose them, and the response accessors read whatever
 * _currRequest points to. Caller callbacks may dispose or destroy the object in mid-send, so the
 * routine checks its lifetime watch before it touches members again. Abort reports to the
 * completion callback, while Dispose and the destructor drop the send silently.
 */
#include "core/web/QelWebRequest.h"

#include <algorithm>
#include <cmath>

#include "core/SystemExceptions.h"
#include "core/web/WebRequestExtensions.h"
#include "engine/Time.h"

namespace Moorfield::Core {

namespace {

constexpr const char* kAlreadySending =
    "[QelWebRequest] Cannot send an alreading sending request. Wait until 'isActive' is false";
constexpr const char* kDisposed = "[QelWebRequest] Cannot send a disposed request";

// The co_return is never reached, but it makes this function a coroutine, so the exception is
// raised inside a routine's body. The message is taken by value so that it lives in the
// coroutine's own frame.
Engine::Routine Refused(std::string message) {
    throw InvalidOperationException(message);
    co_return;
}

// Cuts toward zero: 3.9 s becomes 3 s, and a positive value below one second becomes 0 s.
std::chrono::seconds WholeSeconds(float seconds) {
    return std::chrono::seconds(static_cast<int64_t>(std::trunc(seconds)));
}

}  // namespace

QelWebRequest::QelWebRequest(const QelWebRequestParams& params)
    : _requestUrl(params.url),
      _requestMethod(params.method),
      _maxRetries(params.maxRetries),
      _timeoutSeconds(params.timeoutSeconds),
      _waitBetweenRequests{std::max(MIN_WAIT_BETWEEN_REQUESTS, params.secondsBetweenRetries)} {
    // One slot per attempt, the first try included: two retries give three slots. A negative retry
    // count of -1 or less gives no slots, and the send loop then ends before it indexes any.
    _prevRequests.resize(static_cast<size_t>(std::max(0, params.maxRetries + 1)));
    // Computed in single precision, then cut to whole seconds, as the budget always was.
    const float total =
        std::max(MIN_REQUEST_DURATION, params.timeoutSeconds) * static_cast<float>(params.maxRetries + 1) +
        std::max(MIN_WAIT_BETWEEN_REQUESTS, params.secondsBetweenRetries) *
            static_cast<float>(params.maxRetries);
    // With two retries, a 3 s time-out and a 0.5 s wait, none below its minimum, this is 3 * 3 +
    // 0.5 * 2 = 10 s.
    _totalTime = WholeSeconds(total);
}

QelWebRequest::QelWebRequest(const QelWebRequestParams& params, const Engine::WebForm& form)
    : QelWebRequest(params) {
    _formData = form;
}

QelWebRequest::QelWebRequest(const QelWebRequestParams& params,
                             const std::vector<Engine::MultipartFormSection>& sections)
    : QelWebRequest(params) {
    Engine::WebForm form;
    for (const auto& section : sections)
        form.AddBinaryData(section.name, section.data, section.fileName, section.contentType);
    // The sections are flattened into one form, so from here on both form constructors lead to the
    // same sending path.
    _formData = std::move(form);
}

QelWebRequest::~QelWebRequest() {
    // Ended first, so every watch taken from it already reads false if stopping the task or
    // disposing the attempts leads back into code that holds one.
    _lifetime.End();
    if (IsSending())
        _task->Stop();
    DisposeAttempts();
}

// ---- sending -------------------------------------------------------------------

bool QelWebRequest::IsSending() const {
    // _isDone turns true before the completion callback runs, although the task is still running
    // then. A Send made from inside that callback is therefore not refused.
    return _task && _task->Running() && !_isDone;
}

Engine::RoutineHandle QelWebRequest::StartTask(Engine::Routine routine) {
    return TaskManager::CreateTask(std::move(routine))->Start();
}

Engine::RoutineHandle QelWebRequest::Send(Callback onComplete, Callback onRetryRequestFired,
                                          PendingTest isPreviousPending,
                                          DownloadHandlerFactory createDownloadHandler,
                                          UploadHandlerFactory createUploadHandler) {
    // A refused send leaves the running one, its task and its callback alone.
    if (_disposed)
        return StartTask(Refused(kDisposed));
    if (IsSending())
        return StartTask(Refused(kAlreadySending));
    _task = std::make_unique<Task>(
        SendRoutine(std::move(onComplete), std::move(onRetryRequestFired), std::move(isPreviousPending),
                    std::move(createDownloadHandler), std::move(createUploadHandler)),
        false);
    // Started only after _task has been assigned, so IsSending and Abort can find this task while
    // the routine's code runs.
    _task->Start();
    return _task->routine;
}

// This and the following overloads fill the arguments they lack with nullptr, which the routine
// takes as no callback, no pending test or no handler factory.
Engine::RoutineHandle QelWebRequest::Send() {
    return Send(nullptr, nullptr, nullptr, nullptr, nullptr);
}
Engine::RoutineHandle QelWebRequest::Send(Callback onComplete) {
    return Send(std::move(onComplete), nullptr, nullptr, nullptr, nullptr);
}
// The signature of a passed lambda picks the overload: one without parameters that returns a
// download handler lands here, not in the overload that takes a retry callback.
Engine::RoutineHandle QelWebRequest::Send(Callback onComplete, DownloadHandlerFactory createDownloadHandler) {
    return Send(std::move(onComplete), nullptr, nullptr, std::move(createDownloadHandler), nullptr);
}
Engine::RoutineHandle QelWebRequest::Send(Callback onComplete, UploadHandlerFactory createUploadHandler) {
    return Send(std::move(onComplete), nullptr, nullptr, nullptr, std::move(createUploadHandler));
}
Engine::RoutineHandle QelWebRequest::Send(Callback onComplete, DownloadHandlerFactory createDownloadHandler,
                                          UploadHandlerFactory createUploadHandler) {
    return Send(std::move(onComplete), nullptr, nullptr, std::move(createDownloadHandler),
                std::move(createUploadHandler));
}
Engine::RoutineHandle QelWebRequest::Send(Callback onComplete, Callback onRetryRequestFired) {
    return Send(std::move(onComplete), std::move(onRetryRequestFired), nullptr, nullptr, nullptr);
}
Engine::RoutineHandle QelWebRequest::Send(Callback onComplete, Callback onRetryRequestFired,
                                          DownloadHandlerFactory createDownloadHandler) {
    return Send(std::move(onComplete), std::move(onRetryRequestFired), nullptr,
                std::move(createDownloadHandler), nullptr);
}
Engine::RoutineHandle QelWebRequest::Send(Callback onComplete, Callback onRetryRequestFired,
                                          UploadHandlerFactory createUploadHandler) {
    return Send(std::move(onComplete), std::move(onRetryRequestFired), nullptr, nullptr,
                std::move(createUploadHandler));
}
Engine::RoutineHandle QelWebRequest::Send(Callback onComplete, Callback onRetryRequestFired,
                                          DownloadHandlerFactory createDownloadHandler,
                                          UploadHandlerFactory createUploadHandler) {
    return Send(std::move(onComplete), std::move(onRetryRequestFired), nullptr,
                std::move(createDownloadHandler), std::move(createUploadHandler));
}
Engine::RoutineHandle QelWebRequest::Send(Callback onComplete, Callback onRetryRequestFired,
                                          PendingTest isPreviousPending) {
    return Send(std::move(onComplete), std::move(onRetryRequestFired), std::move(isPreviousPending), nullptr,
                nullptr);
}
Engine::RoutineHandle QelWebRequest::Send(Callback onComplete, Callback onRetryRequestFired,
                                          PendingTest isPreviousPending,
                                          DownloadHandlerFactory createDownloadHandler) {
    return Send(std::move(onComplete), std::move(onRetryRequestFired), std::move(isPreviousPending),
                std::move(createDownloadHandler), nullptr);
}
Engine::RoutineHandle QelWebRequest::Send(Callback onComplete, Callback onRetryRequestFired,
                                          PendingTest isPreviousPending,
                                          UploadHandlerFactory createUploadHandler) {
    return Send(std::move(onComplete), std::move(onRetryRequestFired), std::move(isPreviousPending), nullptr,
                std::move(createUploadHandler));
}

Engine::Routine QelWebRequest::SendRoutine(Callback onComplete, Callback onRetryRequestFired,
                                           PendingTest isPreviousPending,
                                           DownloadHandlerFactory createDownloadHandler,
                                           UploadHandlerFactory createUploadHandler) {
    // Kept in the routine's own frame, so it can still be asked after the request itself has been
    // destroyed.
    const Engine::LifetimeWatch alive = _lifetime.Watch();
    _onComplete = std::move(onComplete);
    _isDone = false;
    _isPending = false;
    _aborted = false;
    _numAttempts = 0;
    _finalTimeout = Engine::Time::realtimeSinceStartup() + static_cast<double>(_totalTime.count());
    // Clears what an earlier send left behind; otherwise the scan could pick an old reply as the
    // answer to this one.
    DisposeAttempts();

    for (;;) {
        if (_numAttempts > _maxRetries)
            break;

        // The attempt is both current and stored in its slot: a later attempt replaces it as
        // current, but the slot keeps it within reach of the scan.
        const auto attempt = BuildAttempt(createDownloadHandler, createUploadHandler);
        _currRequest = attempt;
        _prevRequests[static_cast<size_t>(_numAttempts)] = attempt;
        _timedOut = false;
        ++_numAttempts;
        // The limit is cut to whole seconds for each attempt: a time-out of 3.7 s gives 3 s,
        // unless the minimum duration is higher.
        _currRequestEndTime =
            Engine::Time::realtimeSinceStartup() +
            static_cast<double>(WholeSeconds(std::max(MIN_REQUEST_DURATION, _timeoutSeconds)).count());
        // Held only while an attempt is being watched, not during the waits between attempts.
        // Abort and DisposeAttempts also reset it, since the routine can end before it reaches its
        // own reset.
        _inFlight.emplace();
        WebRequestExtensions::SendWebRequest(*attempt);

        // Watch: a response that is complete counts even past its deadline, since the scan comes first.
        for (;;) {
            const bool currentDone = Scan(isPreviousPending);
            // The scan may have run the caller's pending test. The watch is asked first because
            // _disposed is a member and cannot be read once the object is gone.
            if (!alive || _disposed)
                co_return;
            if (currentDone)
                break;
            // After a reply was found pending, later attempts are held to the deadline of the
            // whole send instead of their own.
            const double deadline = _isPending ? _finalTimeout : _currRequestEndTime;
            if (Engine::Time::realtimeSinceStartup() >= deadline) {
                _timedOut = true;
                break;
            }
            co_yield nullptr;
            if (_aborted)
                co_return;
        }
        _inFlight.reset();

        // The last attempt gets neither a retry callback nor a wait. With two retries the third
        // attempt makes _numAttempts 3, and the check at the top of the loop then ends the send.
        if (_isPending || _numAttempts > _maxRetries)
            continue;

        if (WebRequestExtensions::AnyError(*_currRequest)) {
            // Runs before the failed attempt is disposed, so the callback can still read its
            // response code and error.
            if (onRetryRequestFired) {
                onRetryRequestFired(*this);
                if (!alive || _aborted || _disposed)
                    co_return;
            }
            _currRequest->Dispose();
            for (auto& slot : _prevRequests)
                if (slot == _currRequest)
                    slot.reset();
            // No attempt is current during the wait that follows, so responseCode() answers -1
            // until the next one is built.
            _currRequest.reset();
            co_yield _waitBetweenRequests;
            if (_aborted)
                co_return;
            continue;
        }
        if (_timedOut) {
            // The late attempt keeps running in its slot; the scan may still pick it.
            if (onRetryRequestFired) {
                onRetryRequestFired(*this);
                if (!alive || _aborted || _disposed)
                    co_return;
            }
            co_yield _waitBetweenRequests;
            if (_aborted)
                co_return;
            continue;
        }
        if (isPreviousPending) {
            // The scan may already have put this reply to the test, so the test can be called
            // several times for the same attempt.
            _isPending = isPreviousPending(*_currRequest);
            if (!alive || _disposed)
                co_return;
            // A pending reply leads to the next attempt at once, without a retry callback or a
            // wait. Its slot stays filled, so the scan can ask about it again.
            if (_isPending)
                continue;
        } else {
            _isPending = false;
        }
        break;
    }

    // The last attempt ran out of time: what it received so far is not the
    // reply. It ends as a time-out (no body, the error says so), so no caller
    // takes a reply cut short for the whole one.
    if (_timedOut && _currRequest && !_currRequest->isDone())
        _currRequest->AbortWithError(
            std::string(Engine::kTimedOutError) + " after " +
            std::to_string(WholeSeconds(std::max(MIN_REQUEST_DURATION, _timeoutSeconds)).count()) + " s (" +
            std::to_string(_currRequest->downloadedBytes()) + " bytes of the reply received)");
    _isDone = true;
    // The callback may destroy the request: nothing of it is touched afterwards.
    // Taken, not copied (a copy copies every action it holds): a done send
    // never calls it again, and a new send brings its own.
    if (_onComplete) {
        const Callback callback = std::move(_onComplete);
        // A moved-from std::function is left in an unspecified state, so it is cleared explicitly.
        _onComplete = nullptr;
        callback(*this);
    }
}

// Makes a fresh attempt from the stored settings. The form is used for POST and PUT only; other
// methods, and requests without a form, get a plain request for the URL and method.
std::shared_ptr<Engine::WebRequest> QelWebRequest::BuildAttempt(
    const DownloadHandlerFactory& createDownloadHandler,
    const UploadHandlerFactory& createUploadHandler) const {
    std::shared_ptr<Engine::WebRequest> attempt;
    if (_requestMethod == "POST" && _formData)
        attempt = Engine::WebRequest::Post(_requestUrl, *_formData);
    else if (_requestMethod == "PUT" && _formData)
        attempt = Engine::WebRequest::Put(_requestUrl, _formData->data());
    if (!attempt)
        attempt = Engine::WebRequest::Create(_requestUrl, _requestMethod);
    // Read anew for each attempt, so a header changed during a send reaches the later attempts but
    // not those already built.
    for (const auto& [name, value] : _requestHeaders)
        attempt->SetRequestHeader(name, value);
    // Factories are taken instead of ready handlers because a late attempt may still be running
    // beside the new one, and each needs a handler of its own.
    if (createDownloadHandler)
        attempt->SetDownloadHandler(createDownloadHandler());
    if (createUploadHandler)
        attempt->SetUploadHandler(createUploadHandler());
    return attempt;
}

// Makes the earliest attempt that succeeded the current one, then tells whether the current
// attempt is done. Done includes failed: with no success to choose, a failed current attempt also
// gives true, and the routine sorts out the error.
bool QelWebRequest::Scan(const PendingTest& isPreviousPending) {
    if (!isPreviousPending) {
        // No caller's code runs in this walk: the attempts stay as they are.
        for (const auto& slot : _prevRequests) {
            if (!slot || !slot->isDone() || slot->isNetworkError() || slot->isHttpError())
                continue;
            // Suppose attempt 1 timed out and attempt 2 is under way when attempt 1 completes.
            // Attempt 2 is aborted, attempt 1 becomes current, and the send ends with its reply.
            if (slot != _currRequest) {
                const std::shared_ptr<Engine::WebRequest> attempt = slot;
                if (_currRequest)
                    _currRequest->Abort();
                _currRequest = attempt;
            }
            break;
        }
        return _currRequest && _currRequest->isDone();
    }
    // A copy: the pending test is the caller's code and may dispose the request.
    const std::vector<std::shared_ptr<Engine::WebRequest>> attempts = _prevRequests;
    for (const auto& attempt : attempts) {
        if (!attempt || !attempt->isDone() || attempt->isNetworkError() || attempt->isHttpError())
            continue;
        if (isPreviousPending) {
            const Engine::LifetimeWatch alive = _lifetime.Watch();
            const bool pending = isPreviousPending(*attempt);
            // The false is not used as an answer: the routine checks the same two conditions right
            // after the scan and ends.
            if (!alive || _disposed)
                return false;
            // A reply still pending is passed over, so a later attempt with a final reply can win.
            if (pending)
                continue;
        }
        if (attempt != _currRequest) {
            if (_currRequest)
                _currRequest->Abort();
            _currRequest = attempt;
        }
        break;
    }
    return _currRequest && _currRequest->isDone();
}

// Empties the slots but keeps their number, because the next send writes to them by index.
void QelWebRequest::DisposeAttempts() {
    _inFlight.reset();
    for (auto& attempt : _prevRequests) {
        if (attempt)
            attempt->Dispose();
        attempt.reset();
    }
    // The current attempt usually sits in a slot as well, so its Dispose is then called a second
    // time here.
    if (_currRequest)
        _currRequest->Dispose();
    _currRequest.reset();
}

// Ends the send and reports it through the completion callback. Returns false, with no callback,
// when the request is already done.
bool QelWebRequest::Abort() {
    if (_isDone)
        return false;
    const Engine::LifetimeWatch alive = _lifetime.Watch();
    _numAttempts = 0;
    _aborted = true;
    _timedOut = false;
    // Set before the callback, so an Abort called from inside it returns false instead of calling
    // it again.
    _isDone = true;
    _inFlight.reset();
    // Asks the task directly, because IsSending() is already false now that _isDone is set.
    if (_task && _task->Running())
        _task->Stop();
    if (_onComplete) {
        // A copy, so the function being run survives if the callback destroys the request. The
        // attempts are disposed only afterwards, which lets the callback still read the current
        // one.
        const Callback callback = _onComplete;
        callback(*this);
        if (!alive)
            return true;
    }
    DisposeAttempts();
    return true;
}

// Ends the request for good, without calling the completion callback. The response accessors fall
// back to their empty answers, so a caller reads the response code first, as ConnectionTester
// does.
void QelWebRequest::Dispose() {
    if (IsSending())
        _task->Stop();
    DisposeAttempts();
    // Giving up the slots rules out another send; _disposed makes Send refuse before any slot is
    // indexed.
    _prevRequests.clear();
    _prevRequests.shrink_to_fit();
    _disposed = true;
}

Engine::RoutineHandle QelWebRequest::GetContentLength(std::function<void(int64_t length)> onComplete) {
    // Only the URL is passed on: the request's own headers, attempts and sending state play no
    // part.
    return WebRequestExtensions::GetContentLength(_requestUrl, std::move(onComplete));
}

// ---- headers -----------------------------------------------------------------------

void QelWebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    if (name.empty())
        throw ArgumentException("[QelWebRequest] A request header needs a name");
    _requestHeaders.Set(name, value);
}

// Returns a copy of the value, so later header changes do not affect it; an unset header gives
// nullopt.
std::optional<std::string> QelWebRequest::GetRequestHeader(const std::string& name) const {
    if (const std::string* value = _requestHeaders.TryGetValue(name))
        return *value;
    return std::nullopt;
}

void QelWebRequest::RemoveRequestHeader(const std::string& name) {
    _requestHeaders.Remove(name);
}

void QelWebRequest::ClearRequestHeaders() {
    _requestHeaders.Clear();
}

// ---- the current attempt ---------------------------------------------------------

int64_t QelWebRequest::responseCode() const {
    // -1 means there is no current attempt: before a send, during the wait after a failed attempt,
    // or after disposal.
    return _currRequest ? _currRequest->responseCode() : -1;
}
std::optional<std::string> QelWebRequest::error() const {
    return _currRequest ? _currRequest->error() : std::nullopt;
}
// False without a current attempt too, so false alone does not mean that a reply arrived.
bool QelWebRequest::isNetworkError() const {
    return _currRequest && _currRequest->isNetworkError();
}
bool QelWebRequest::isHttpError() const {
    return _currRequest && _currRequest->isHttpError();
}
// Ownership is shared, so a caller that keeps the pointer keeps the handler object alive after the
// attempt is released.
std::shared_ptr<Engine::DownloadHandler> QelWebRequest::downloadHandler() const {
    return _currRequest ? _currRequest->downloadHandler() : nullptr;
}
uint64_t QelWebRequest::downloadedBytes() const {
    return _currRequest ? _currRequest->downloadedBytes() : 0;
}
float QelWebRequest::downloadProgress() const {
    return _currRequest ? _currRequest->downloadProgress() : 0.0f;
}
std::shared_ptr<Engine::UploadHandler> QelWebRequest::uploadHandler() const {
    return _currRequest ? _currRequest->uploadHandler() : nullptr;
}
uint64_t QelWebRequest::uploadedBytes() const {
    return _currRequest ? _currRequest->uploadedBytes() : 0;
}
float QelWebRequest::uploadProgress() const {
    return _currRequest ? _currRequest->uploadProgress() : 0.0f;
}
Engine::HeaderMap QelWebRequest::GetResponseHeaders() const {
    return _currRequest ? _currRequest->GetResponseHeaders() : Engine::HeaderMap{};
}
std::optional<std::string> QelWebRequest::GetResponseHeader(const std::string& name) const {
    return _currRequest ? _currRequest->GetResponseHeader(name) : std::nullopt;
}

}  // namespace Moorfield::Core
