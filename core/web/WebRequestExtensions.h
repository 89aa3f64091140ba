#pragma once
// WebRequestExtensions: what the game adds to the engine's web request — the
// category of an HTTP status code, the error test, the send, a copy of a
// request's basic settings, and a resource's size from a HEAD request.
//
// Threading: main thread only (GetContentLength runs as a frame-stepped task);
// the functions keep no state.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Routine.h"
#include "engine/WebRequest.h"

namespace Moorfield::Core {

enum class WebRequestStatus : int32_t {
    Incomplete = 0,             // -1: no response yet
    SystemError = 1,            // 0
    InformationalResponse = 2,  // any other code below 200
    Success = 3,                // 200 to 299
    Redirection = 4,            // 300 to 399
    ClientError = 5,            // 400 to 499
    ServerError = 6,            // 500 to 599
    UnknownError = 7,           // 600 and above
};

}  // namespace Moorfield::Core

class WebRequestExtensions {
public:
    using ContentLengthCallback = std::function<void(int64_t length)>;

    static Moorfield::Core::WebRequestStatus GetResponseCategory(int64_t responseCode);
    static Moorfield::Core::WebRequestStatus GetResponseCategory(const Engine::WebRequest& request);

    // True when the request ended with an HTTP error or a network error.
    static bool AnyError(const Engine::WebRequest& request);
    static std::shared_ptr<Engine::WebRequestAsyncOperation> SendWebRequest(Engine::WebRequest& request);

    // A new request for the same URL and method with the same chunked-transfer,
    // handler-disposal, redirect-limit and continue-handshake settings; no body,
    // handlers or headers.
    static std::shared_ptr<Engine::WebRequest> CloneBasics(const Engine::WebRequest& request);

    // Sends a HEAD request (no time-out, no retry) and reports the reply's
    // "Content-Length", or -1 on a transport or HTTP error and when the header is
    // missing or not a number. Throws std::invalid_argument without a callback.
    static Engine::RoutineHandle GetContentLength(const std::string& url, ContentLengthCallback onComplete);
    static Engine::RoutineHandle GetContentLength(const Engine::WebRequest& request,
                                                  ContentLengthCallback onComplete);

private:
    static Engine::Routine ContentLengthRoutine(std::string url, ContentLengthCallback onComplete);
};
