#pragma once
// Engine::WebRequest: one HTTP request. It is configured on the main thread,
// sent with SendWebRequest, transferred by the engine's transfer thread
// (engine/WebTransfer.h, libcurl), and completed on the main thread at the
// start of a frame (before the frame's Update): only then do isDone, the status,
// the error and the response headers change, so game code never sees a request
// half-finished. downloadedBytes and the progress values move while it runs.
//
//   auto request = Engine::WebRequest::Get(url);
//   request->SetDownloadHandler(std::make_shared<Engine::DownloadHandlerBuffer>());
//   co_yield request->SendWebRequest();               // inside a routine
//   if (!request->isNetworkError() && !request->isHttpError()) Use(request->downloadHandler()->text());
//
// Outcomes: a transport failure (no connection, the request's own time-out,
// a connection closed mid-reply, a reply the handler refused, abort) is a
// network error whose error text names the cause (engine/WebTransfer.h) and
// whose body is empty: a reply cut short is never handed on as the reply. A
// response with a status of 400 or more is an HTTP error (its body is kept);
// the error text is set in both cases and absent otherwise. Before a
// response the status code reads -1; after a failure without response, 0.
//
// Requests are shared objects (make them through Create, Get, Head, Post, Put).
// Dropping the last reference to a running request cancels its transfer; so do
// Abort, Dispose and the application's quit (a request cancelled by the quit
// never completes). Settings are fixed once the request has been sent.
//
// Threading: main thread only. The handlers' receive calls run on the transfer
// thread (engine/WebHandlers.h).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Routine.h"
#include "engine/WebForm.h"
#include "engine/WebHandlers.h"
#include "engine/WebTransfer.h"

namespace Engine {

class WebRequest;
namespace Detail {
class WebRequestPump;
}  // namespace Detail

// The operation of a sent request: done when the request is. Routines yield it.
class WebRequestAsyncOperation final : public AsyncOperation {
public:
    explicit WebRequestAsyncOperation(std::shared_ptr<WebRequest> request) : request_(std::move(request)) {}
    bool isDone() const override;
    const std::shared_ptr<WebRequest>& webRequest() const { return request_; }

private:
    std::shared_ptr<WebRequest> request_;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    static constexpr int kDefaultRedirectLimit = 32;

    static std::shared_ptr<WebRequest> Create(std::string url = "", std::string method = "GET");
    // A GET whose body is kept in memory.
    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Head(std::string url);
    // A POST of the form's encoded body with its Content-Type; the reply is kept in memory.
    static std::shared_ptr<WebRequest> Post(std::string url, const WebForm& form);
    // A PUT of raw bytes; the reply is kept in memory.
    static std::shared_ptr<WebRequest> Put(std::string url, std::vector<uint8_t> body);

    WebRequest(std::string url, std::string method);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // ---- settings (std::logic_error once sent) -------------------------------
    const std::string& url() const { return url_; }
    void SetUrl(std::string url);
    const std::string& method() const { return method_; }
    void SetMethod(std::string method);
    void SetRequestHeader(const std::string& name, const std::string& value);
    std::optional<std::string> GetRequestHeader(const std::string& name) const;
    const std::shared_ptr<DownloadHandler>& downloadHandler() const { return download_; }
    void SetDownloadHandler(std::shared_ptr<DownloadHandler> handler);
    const std::shared_ptr<UploadHandler>& uploadHandler() const { return upload_; }
    void SetUploadHandler(std::shared_ptr<UploadHandler> handler);

    // Whole seconds the transfer may take; 0 means no limit.
    int timeout = 0;
    int redirectLimit = kDefaultRedirectLimit;
    // Kept so a copy of the request's basics carries it; bodies are always sent with a known length.
    bool chunkedTransfer = false;
    // False sends "Expect:" empty, skipping the 100-continue handshake.
    bool useHttpContinue = true;
    bool disposeDownloadHandlerOnDispose = true;
    bool disposeUploadHandlerOnDispose = true;

    // ---- sending ---------------------------------------------------------------
    // Starts the transfer. Throws std::logic_error when already sent, disposed, or
    // not owned by a shared_ptr, and when no runtime is running.
    std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();
    // Ends a running request now: done, network error "Request aborted", no
    // body (what arrived is dropped). Does nothing before the send or once done.
    void Abort();
    // The same with the caller's error text: a caller's own deadline ends the
    // request as timed out (kTimedOutError) rather than as aborted.
    void AbortWithError(std::string error);
    // Cancels a running transfer (it never completes), releases the handlers
    // that the dispose flags name. Idempotent.
    void Dispose();

    // ---- results -----------------------------------------------------------------
    bool isSent() const { return transfer_ != nullptr; }
    bool isDone() const { return done_; }
    bool isDisposed() const { return disposed_; }
    bool isNetworkError() const { return done_ && networkError_; }
    bool isHttpError() const { return done_ && !networkError_ && responseCode_ >= 400; }
    int64_t responseCode() const { return responseCode_; }
    const std::optional<std::string>& error() const { return error_; }
    uint64_t downloadedBytes() const;
    float downloadProgress() const;
    uint64_t uploadedBytes() const;
    float uploadProgress() const;
    const HeaderMap& GetResponseHeaders() const { return responseHeaders_; }
    std::optional<std::string> GetResponseHeader(const std::string& name) const;

private:
    friend class Detail::WebRequestPump;
    // The pump publishes a finished transfer; true when it did.
    bool PublishIfFinished();
    void RequireUnsent(const char* what) const;
    void CancelTransfer();

    std::string url_;
    std::string method_;
    std::vector<std::pair<std::string, std::string>> requestHeaders_;
    std::shared_ptr<DownloadHandler> download_;
    std::shared_ptr<UploadHandler> upload_;
    std::shared_ptr<WebTransfer> transfer_;
    std::shared_ptr<WebTransferThread> transferThread_;
    bool done_ = false;
    bool disposed_ = false;
    bool networkError_ = false;
    int64_t responseCode_ = -1;
    std::optional<std::string> error_;
    HeaderMap responseHeaders_;
};

}  // namespace Engine
