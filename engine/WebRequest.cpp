/*
 * Takes a request from its settings to a published result. SendWebRequest copies the settings into
 * a WebTransfer, has the pump track the request and starts the transfer; in a later frame the pump
 * calls PublishIfFinished, which moves the outcome into the request. transfer_ doubles as the mark
 * of a sent request and is never cleared, while done_ and disposed_ make the pump let go of it.
 */
#include "engine/WebRequest.h"

#include <strings.h>
#include <algorithm>
#include <stdexcept>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/WebTransfer.h"
#include "engine/host/HostAccess.h"

namespace Engine {

namespace Detail {

// Publishes finished transfers at the start of every frame. One per runtime, on a
// hidden node that survives scene loads; its destruction (the quit) cancels what
// is still in flight.
class WebRequestPump final : public Component {
public:
    static WebRequestPump& Ensure();
    void Track(const std::shared_ptr<WebRequest>& request) { inFlight_.push_back(request); }

    void Awake() override {
        subscription_ =
            HostAccess::Current().OnPhase(FramePhase::WebCompletion).Subscribe([this] { Publish(); });
    }
    void OnDestroy() override {
        // Goes first because the subscribed lambda holds a bare this.
        subscription_.Reset();
        for (const auto& weak : inFlight_)
            if (const auto request = weak.lock())
                request->Dispose();
        inFlight_.clear();
    }

private:
    // ServeCaller may run libcurl on this thread, so a reply that has just arrived can finish
    // there and be published in the same pass.
    void Publish() {
        // The replies left to this thread's frames first.
        if (!inFlight_.empty())
            WebTransferThread::Instance().ServeCaller();
        // Completion callbacks may send new requests: walk a snapshot.
        std::vector<std::weak_ptr<WebRequest>> snapshot;
        // The swap leaves inFlight_ empty, so a request tracked during the walk lands in the fresh
        // list and neither disturbs the loop nor gets lost. Unfinished ones are put back below.
        snapshot.swap(inFlight_);
        for (const auto& weak : snapshot) {
            const auto request = weak.lock();
            if (!request || request->isDone() || request->isDisposed())
                continue;
            if (!request->PublishIfFinished())
                inFlight_.push_back(weak);
        }
    }

    // Weak, so that tracking does not keep a request alive: dropping its last owner must still
    // reach the destructor, which cancels the transfer.
    std::vector<std::weak_ptr<WebRequest>> inFlight_;
    Subscription subscription_;
};

Ref<WebRequestPump>& CurrentPump() {
    static Ref<WebRequestPump> pump;
    return pump;
}

WebRequestPump& WebRequestPump::Ensure() {
    Ref<WebRequestPump>& pump = CurrentPump();
    // A pump already marked for destruction is replaced, since its OnDestroy would dispose
    // whatever was tracked on it.
    if (!pump || pump->IsDestroyRequested()) {
        Node* node = Node::Create("WebRequestPump");
        node->SetSurviveSceneLoads();
        pump = node->AddComponent<WebRequestPump>();
    }
    return *pump.Get();
}

}  // namespace Detail

// The operation owns a share of the request, so a routine waiting on it keeps the request from
// being cancelled even if the caller kept no pointer.
bool WebRequestAsyncOperation::isDone() const {
    return request_->isDone();
}

std::shared_ptr<WebRequest> WebRequest::Create(std::string url, std::string method) {
    return std::make_shared<WebRequest>(std::move(url), std::move(method));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    auto request = Create(std::move(url), "GET");
    request->SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
    return Create(std::move(url), "HEAD");
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
    auto request = Create(std::move(url), "POST");
    auto upload = std::make_shared<UploadHandlerRaw>(form.data());
    // Must come from the same form as the body: a multipart type names the boundary that separates
    // the body's parts.
    upload->contentType = form.contentType();
    request->SetUploadHandler(std::move(upload));
    request->SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::vector<uint8_t> body) {
    auto request = Create(std::move(url), "PUT");
    auto upload = std::make_shared<UploadHandlerRaw>(std::move(body));
    upload->contentType = "application/octet-stream";
    request->SetUploadHandler(std::move(upload));
    request->SetDownloadHandler(std::make_shared<DownloadHandlerBuffer>());
    return request;
}

WebRequest::WebRequest(std::string url, std::string method)
    : url_(std::move(url)), method_(std::move(method)) {}

WebRequest::~WebRequest() {
    CancelTransfer();
}

void WebRequest::RequireUnsent(const char* what) const {
    if (transfer_ || disposed_)
        throw std::logic_error(std::string("WebRequest: ") + what + " can't change once the request is sent");
}

void WebRequest::SetUrl(std::string url) {
    RequireUnsent("the URL");
    url_ = std::move(url);
}

void WebRequest::SetMethod(std::string method) {
    RequireUnsent("the method");
    method_ = std::move(method);
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    RequireUnsent("a header");
    if (name.empty())
        throw std::invalid_argument("WebRequest: a header needs a name");
    // A line break would end the header and start another of the caller's text.
    const auto breaksLine = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
    // A value of "a\r\nX: b" is refused, as is a name of "X:"; a colon in the value is fine.
    if (std::any_of(value.begin(), value.end(), breaksLine) ||
        std::any_of(name.begin(), name.end(), [&](char c) { return breaksLine(c) || c == ':'; }))
        throw std::invalid_argument("WebRequest: the header \"" + name.substr(0, name.find_first_of("\r\n")) +
                                    "\" holds a line break or a colon in its name");
    // Names match without regard to case: setting "content-type" after "Content-Type" replaces the
    // value in place and keeps the first spelling, so no header is sent twice.
    for (auto& [key, existing] : requestHeaders_) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0) {
            existing = value;
            return;
        }
    }
    requestHeaders_.emplace_back(name, value);
}

std::optional<std::string> WebRequest::GetRequestHeader(const std::string& name) const {
    for (const auto& [key, value] : requestHeaders_)
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    return std::nullopt;
}

void WebRequest::SetDownloadHandler(std::shared_ptr<DownloadHandler> handler) {
    RequireUnsent("the download handler");
    download_ = std::move(handler);
}

void WebRequest::SetUploadHandler(std::shared_ptr<UploadHandler> handler) {
    RequireUnsent("the upload handler");
    upload_ = std::move(handler);
}

std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
    if (disposed_)
        throw std::logic_error("WebRequest: a disposed request can't be sent");
    if (transfer_)
        throw std::logic_error("WebRequest: the request has been sent already");
    // Empty when no shared_ptr owns the request; the pump's weak reference and the returned
    // operation both need one.
    std::shared_ptr<WebRequest> self = weak_from_this().lock();
    if (!self)
        throw std::logic_error("WebRequest: make requests through WebRequest::Create");
    if (!Runtime::current())
        throw std::logic_error("WebRequest: no running game to complete the request");

    // The transfer gets copies of the settings, so changing a public field such as timeout after
    // this has no effect on it. Only the download handler is shared with the transfer.
    auto transfer = std::make_shared<WebTransfer>();
    transfer->url = url_;
    transfer->method = method_;
    transfer->headers = requestHeaders_;
    if (upload_) {
        transfer->body = upload_->data();
        // Kept apart from the bytes: an upload handler with an empty body still counts as a body
        // when the transfer picks its HTTP options.
        transfer->hasBody = true;
        if (!GetRequestHeader("Content-Type") && !upload_->contentType.empty())
            transfer->headers.emplace_back("Content-Type", upload_->contentType);
    }
    // A negative time-out becomes 0, which means no limit.
    transfer->timeoutSeconds = std::max(0, timeout);
    transfer->redirectLimit = redirectLimit;
    transfer->useHttpContinue = useHttpContinue;
    transfer->download = download_;
    transfer_ = transfer;

    Detail::WebRequestPump::Ensure().Track(self);
    transferThread_ = WebTransferThread::Owned();
    transferThread_->Start(std::move(transfer));
    return std::make_shared<WebRequestAsyncOperation>(std::move(self));
}

bool WebRequest::PublishIfFinished() {
    // Finish stores `finished` after it has written the result, so seeing true here makes the
    // plain result fields readable without a lock. The done_ test keeps a late result from
    // overwriting an abort.
    if (!transfer_ || done_ || !transfer_->finished.load())
        return false;
    // Read once, here: the result is the main thread's from `finished` on.
    WebTransferResult& result = transfer_->result;
    responseCode_ = result.responseCode;
    responseHeaders_ = std::move(result.headers);
    error_ = std::move(result.error);
    networkError_ = result.networkError;
    done_ = true;
    return true;
}

void WebRequest::CancelTransfer() {
    // Cancel only queues the transfer. If it finishes before the queue is taken, Drop no longer
    // finds it among the active ones and does nothing.
    if (transfer_ && !transfer_->finished.load())
        transferThread_->Cancel(transfer_);
}

void WebRequest::Abort() {
    AbortWithError("Request aborted");
}

void WebRequest::AbortWithError(std::string error) {
    if (!transfer_ || done_ || disposed_)
        return;
    // The body goes first: from here on the transfer thread writes nothing more.
    // A transfer that finished unpublished has let go of the handler: drop its
    // body here.
    transfer_->DiscardBody();
    // While the transfer still holds the handler, DiscardBody has already called this, so one
    // abort can reach the handler twice and DiscardContent must bear repeats.
    if (download_)
        download_->DiscardContent();
    CancelTransfer();
    // Also takes the request off the pump's list at its next pass.
    done_ = true;
    networkError_ = true;
    error_ = std::move(error);
}

void WebRequest::Dispose() {
    if (disposed_)
        return;
    disposed_ = true;
    if (!done_)
        CancelTransfer();
    // A DownloadHandlerBuffer loses its body here, so read it before disposing or clear the flag.
    if (download_ && disposeDownloadHandlerOnDispose)
        download_->Dispose();
    if (upload_ && disposeUploadHandlerOnDispose)
        upload_->Dispose();
}

uint64_t WebRequest::downloadedBytes() const {
    return transfer_ ? transfer_->downloadedBytes.load() : 0;
}

float WebRequest::downloadProgress() const {
    if (done_)
        return 1.0f;
    if (!transfer_)
        return 0.0f;
    const int64_t total = transfer_->downloadTotal.load();
    // Without a known length the progress stays 0 until done_ makes it 1. With one, 300 of 1200
    // bytes reads 0.25.
    if (total <= 0)
        return 0.0f;
    return std::min(1.0f, static_cast<float>(transfer_->downloadedBytes.load()) / static_cast<float>(total));
}

uint64_t WebRequest::uploadedBytes() const {
    return transfer_ ? transfer_->uploadedBytes.load() : 0;
}

float WebRequest::uploadProgress() const {
    if (done_)
        return 1.0f;
    if (!transfer_)
        return 0.0f;
    const int64_t total = transfer_->uploadTotal.load();
    if (total <= 0)
        return 0.0f;
    // The cap holds the value within 1 even if the two counters, loaded one after the other, do
    // not match.
    return std::min(1.0f, static_cast<float>(transfer_->uploadedBytes.load()) / static_cast<float>(total));
}

std::optional<std::string> WebRequest::GetResponseHeader(const std::string& name) const {
    // Filled only by PublishIfFinished, so an aborted request has none. After a redirect it holds
    // the last response's headers alone, because ReadHeaderLine clears the map at every status
    // line.
    const auto found = responseHeaders_.find(name);
    if (found == responseHeaders_.end())
        return std::nullopt;
    return found->second;
}

}  // namespace Engine
