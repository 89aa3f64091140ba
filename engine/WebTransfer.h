#pragma once
// The engine's transfer thread: one worker thread that runs every web transfer
// of the process through libcurl's multi interface, so any number of requests
// proceed side by side without a thread each. Engine::WebRequest is its only
// client; game code never sees it.
//
// A WebTransfer is filled in on the main thread and handed over with Start; from
// then on its settings are read only by libcurl's side, and the main thread
// reads `finished` and, once it is set, the result. Cancel asks the thread to
// drop a transfer; a dropped transfer is never marked finished.
//
// libcurl is run by one thread at a time, under a lock: the transfer thread,
// or the caller of Start when libcurl is free at that moment, which then adds
// the transfer and sends what can be sent at once (on a kept connection, the
// whole request) instead of waking the transfer thread for it. The reply to
// such a request is read by the caller's next frames (ServeCaller, from the
// web pump) for up to 50 ms; a later reply, and everything else (time-outs, a
// connection still being made, transfers handed over) is the transfer
// thread's, which sleeps until one of libcurl's sockets or its timer calls.
//
// A transfer that fails keeps no part of its body: a reply that never arrived
// in full is not the reply. Its download handler's content is discarded
// (DownloadHandler::DiscardContent), by the transfer thread on a failure and by
// DiscardBody for one the main thread ends (an abort, a caller's deadline);
// from then on no byte reaches the handler. The error text names the cause:
// kTimedOutError, kConnectionClosedError, kReplyTooLargeError, or libcurl's
// own text for the rest (no connection, a bad address); it is never empty.
//
// Threading: Start, Cancel and UnfinishedCount may be called from any thread.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/WebHandlers.h"

namespace Engine {

// Header names compare without regard to case.
struct HeaderNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};
using HeaderMap = std::map<std::string, std::string, HeaderNameLess>;

// What a failed transfer's error text begins with, by cause.
inline constexpr const char* kTimedOutError = "Request timed out";
inline constexpr const char* kConnectionClosedError = "Connection closed before the reply was complete";
inline constexpr const char* kReplyTooLargeError = "Reply too large";

// "<cause> (<received> of <announced> bytes of the reply received)", or
// "(no reply received)" when nothing came; the announced length is left out
// when the server announced none (a negative `announced`).
std::string DescribeFailure(const char* cause, uint64_t received, int64_t announced, bool anyReply);

struct WebTransferResult {
    int64_t responseCode = 0;
    HeaderMap headers;
    std::optional<std::string> error;
    bool networkError = false;
};

struct WebTransfer {
    // Set before Start; read by libcurl's side afterwards.
    std::string url;
    std::string method;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<uint8_t> body;
    bool hasBody = false;
    int timeoutSeconds = 0;  // 0: none
    int redirectLimit = 32;
    bool useHttpContinue = true;
    std::shared_ptr<DownloadHandler> download;

    // Progress, written by the transfer thread while it runs.
    std::atomic<uint64_t> downloadedBytes{0};
    std::atomic<uint64_t> uploadedBytes{0};
    std::atomic<int64_t> downloadTotal{-1};
    std::atomic<int64_t> uploadTotal{-1};

    // Set once by the transfer thread; the result may be read after `finished`.
    std::atomic<bool> finished{false};
    WebTransferResult result;

    // Drops the body received so far and every later byte (main thread: a
    // request ended before its transfer). Any thread.
    void DiscardBody();

    // Guards the download handler against a discard racing a write.
    std::mutex bodyMutex;
    bool bodyDiscarded = false;  // under bodyMutex
    // Set by the transfer thread when the handler refused a piece of the body.
    bool refusedByHandler = false;

    // libcurl's side of the transfer: under the transfer thread's lock on libcurl.
    void* easy = nullptr;
    void* headerList = nullptr;
    std::string statusLine;
    HeaderMap receivedHeaders;
    char errorBuffer[256] = {};
};

// One header line of a reply as libcurl hands it over (line end included): a
// status line ("HTTP/...") starts a new response and forgets the last one's
// headers; "Name: value" is kept (trimmed; a later line of the same name wins);
// a numeric Content-Length goes to the download handler. Other lines are
// ignored. Run under the transfer thread's lock on libcurl.
void ReadHeaderLine(WebTransfer& transfer, std::string_view line);

class WebTransferThread {
public:
    static WebTransferThread& Instance();
    // The thread, shared: a sent request keeps it, so it outlives every request.
    static std::shared_ptr<WebTransferThread> Owned();
    ~WebTransferThread();

    void Start(std::shared_ptr<WebTransfer> transfer);
    void Cancel(const std::shared_ptr<WebTransfer>& transfer);
    // Reads the replies left to the callers' frames (a kept connection's reply
    // to a request the caller's Start sent): the frames' web pump calls it, so
    // a reply costs no wake of the transfer thread. Nothing to do costs one
    // atomic load. Any thread but libcurl's callbacks.
    void ServeCaller();
    // Transfers started and neither finished nor dropped yet.
    size_t UnfinishedCount() const { return unfinished_.load(); }

    // The thread's state (engine/WebTransfer.cpp), which libcurl's callbacks are handed.
    struct Shared;

private:
    class CurlLock;
    WebTransferThread();
    void Run();
    void Begin(const std::shared_ptr<WebTransfer>& transfer);
    void Finish(WebTransfer& transfer, int curlCode);
    void Drop(const std::shared_ptr<WebTransfer>& transfer);
    void CollectFinished();
    void Wake();

    std::unique_ptr<Shared> shared_;
    std::atomic<size_t> unfinished_{0};
};

}  // namespace Engine
