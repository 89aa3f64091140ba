/*
 * Sorts HTTP status codes into categories, wraps small operations on engine requests, and measures
 * a resource through a HEAD request. The size lookup checks its callback, then starts a task whose
 * coroutine sends the request, waits for it, parses one header and reports the result. The
 * functions share no state; the coroutine owns its request until it ends.
 */
#include "core/web/WebRequestExtensions.h"

#include <charconv>
#include <stdexcept>

#include "core/tasks/TaskManager.h"

using Moorfield::Core::WebRequestStatus;

WebRequestStatus WebRequestExtensions::GetResponseCategory(int64_t responseCode) {
    // The tests run in ascending order and each gives only an upper bound, so -1 and 0 must be
    // taken out before the "below 200" test. For example, 404 fails the test for 400, passes the
    // one for 500 and is a ClientError.
    if (responseCode == -1)
        return WebRequestStatus::Incomplete;
    if (responseCode == 0)
        return WebRequestStatus::SystemError;
    if (responseCode < 200)
        return WebRequestStatus::InformationalResponse;
    if (responseCode < 300)
        return WebRequestStatus::Success;
    if (responseCode < 400)
        return WebRequestStatus::Redirection;
    if (responseCode < 500)
        return WebRequestStatus::ClientError;
    if (responseCode < 600)
        return WebRequestStatus::ServerError;
    return WebRequestStatus::UnknownError;
}

WebRequestStatus WebRequestExtensions::GetResponseCategory(const Engine::WebRequest& request) {
    return GetResponseCategory(request.responseCode());
}

bool WebRequestExtensions::AnyError(const Engine::WebRequest& request) {
    return request.isHttpError() || request.isNetworkError();
}

std::shared_ptr<Engine::WebRequestAsyncOperation> WebRequestExtensions::SendWebRequest(
    Engine::WebRequest& request) {
    return request.SendWebRequest();
}

std::shared_ptr<Engine::WebRequest> WebRequestExtensions::CloneBasics(const Engine::WebRequest& request) {
    auto copy = Engine::WebRequest::Create(request.url(), request.method());
    copy->chunkedTransfer = request.chunkedTransfer;
    copy->disposeDownloadHandlerOnDispose = request.disposeDownloadHandlerOnDispose;
    copy->disposeUploadHandlerOnDispose = request.disposeUploadHandlerOnDispose;
    copy->redirectLimit = request.redirectLimit;
    copy->useHttpContinue = request.useHttpContinue;
    return copy;
}

Engine::RoutineHandle WebRequestExtensions::GetContentLength(const std::string& url,
                                                             ContentLengthCallback onComplete) {
    // Checked before the task exists, so the caller gets the exception directly and nothing is
    // sent.
    if (!onComplete)
        throw std::invalid_argument("WebRequestExtensions::GetContentLength: onComplete must be given");
    return Moorfield::Core::TaskManager::CreateTask(ContentLengthRoutine(url, std::move(onComplete)))
        ->Start();
}

Engine::RoutineHandle WebRequestExtensions::GetContentLength(const Engine::WebRequest& request,
                                                             ContentLengthCallback onComplete) {
    // Only the URL carries over; the request's headers and settings play no part in the HEAD
    // request.
    return GetContentLength(request.url(), std::move(onComplete));
}

// The parameters are taken by value because the coroutine outlives the call that created it; a
// reference to the caller's string could dangle after the first suspension.
Engine::Routine WebRequestExtensions::ContentLengthRoutine(std::string url,
                                                           ContentLengthCallback onComplete) {
    const auto request = Engine::WebRequest::Head(std::move(url));
    // Disposes the request however the routine ends, stopped early included.
    struct DisposeAtEnd {
        // A reference is enough here: the disposer is declared after the shared pointer, so it is
        // destroyed first.
        Engine::WebRequest& request;
        ~DisposeAtEnd() { request.Dispose(); }
    } disposer{*request};

    co_yield SendWebRequest(*request);
    int64_t length = -1;
    if (!AnyError(*request)) {
        const std::string header = request->GetResponseHeader("Content-Length").value_or("");
        int64_t parsed = 0;
        // The whole header must be a number that fits: "1024" gives 1024, while "12ab" stops after
        // two characters and leaves -1.
        const auto [end, failure] = std::from_chars(header.data(), header.data() + header.size(), parsed);
        if (!header.empty() && failure == std::errc() && end == header.data() + header.size())
            length = parsed;
    }
    onComplete(length);
}
