#include "engine/WebTransfer.h"

#include <curl/curl.h>

#include <pthread.h>
#include <strings.h>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <thread>
#include <unordered_map>

namespace Engine {

bool HeaderNameLess::operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

struct WebTransferThread::Shared {
    std::mutex mutex;
    std::vector<std::shared_ptr<WebTransfer>> toStart;
    std::vector<std::shared_ptr<WebTransfer>> toCancel;
    bool stopping = false;
    CURLM* multi = nullptr;
    // Transfer thread only.
    std::unordered_map<WebTransfer*, std::shared_ptr<WebTransfer>> active;
    // Finished handles kept for the next transfers: a handle made anew costs
    // its buffers' allocation every request, and a reset keeps them.
    std::vector<CURL*> idleEasy;
    std::thread thread;
};

namespace {

constexpr long kConnectBackstopMs = 30'000;
constexpr long kStallBackstopSeconds = 60;

std::string Trim(std::string text) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<WebTransfer*>(user);
    const size_t bytes = size * count;
    std::lock_guard lock(transfer->bodyMutex);
    if (transfer->bodyDiscarded)
        return 0;  // ended by the main thread: nothing more is kept
    transfer->downloadedBytes += bytes;
    if (transfer->download &&
        !transfer->download->ReceiveData(reinterpret_cast<const uint8_t*>(data), bytes)) {
        transfer->refusedByHandler = true;
        return 0;  // fails the transfer with a write error
    }
    return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    const size_t bytes = size * count;
    ReadHeaderLine(*static_cast<WebTransfer*>(user), std::string_view(data, bytes));
    return bytes;
}

int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t /*downloaded*/, curl_off_t uploadTotal,
               curl_off_t uploaded) {
    auto* transfer = static_cast<WebTransfer*>(user);
    if (downloadTotal > 0)
        transfer->downloadTotal = downloadTotal;
    if (uploadTotal > 0)
        transfer->uploadTotal = uploadTotal;
    transfer->uploadedBytes = static_cast<uint64_t>(uploaded);
    return 0;
}

// Handles kept idle at most: as many as the game has transfers at once, mostly.
constexpr std::size_t kIdleEasyHandles = 8;

void ReleaseEasy(CURLM* multi, std::vector<CURL*>& idle, WebTransfer& transfer) {
    auto* easy = static_cast<CURL*>(transfer.easy);
    curl_multi_remove_handle(multi, easy);
    // The reset drops every option, so nothing points at this transfer's
    // buffers or callbacks any more; the connection stays in the multi
    // handle's cache either way.
    if (idle.size() < kIdleEasyHandles) {
        curl_easy_reset(easy);
        idle.push_back(easy);
    } else {
        curl_easy_cleanup(easy);
    }
    curl_slist_free_all(static_cast<curl_slist*>(transfer.headerList));
    transfer.easy = nullptr;
    transfer.headerList = nullptr;
}

}  // namespace

std::string DescribeFailure(const char* cause, uint64_t received, int64_t announced, bool anyReply) {
    std::string text = cause;
    if (!anyReply && received == 0)
        return text + " (no reply received)";
    text += " (" + std::to_string(received);
    if (announced >= 0)
        text += " of " + std::to_string(announced);
    return text + " bytes of the reply received)";
}

void WebTransfer::DiscardBody() {
    std::lock_guard lock(bodyMutex);
    if (bodyDiscarded)
        return;
    bodyDiscarded = true;
    if (download)
        download->DiscardContent();
}

void ReadHeaderLine(WebTransfer& transfer, std::string_view text) {
    const std::string line = Trim(std::string(text));
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response begins (after a redirect or an interim reply): forget the last one's headers.
        transfer.statusLine = line;
        transfer.receivedHeaders.clear();
    } else if (const size_t colon = line.find(':'); colon != std::string::npos) {
        const std::string name = Trim(line.substr(0, colon));
        const std::string value = Trim(line.substr(colon + 1));
        transfer.receivedHeaders[name] = value;
        if (transfer.download && strcasecmp(name.c_str(), "Content-Length") == 0) {
            // Digits only: strtoull would take "-1" as 2^64 - 1 and saturate
            // an overlong number.
            uint64_t length = 0;
            const char* const last = value.data() + value.size();
            const auto [end, error] = std::from_chars(value.data(), last, length);
            if (!value.empty() && error == std::errc() && end == last)
                transfer.download->ReceiveContentLength(length);
        }
    }
}

// Shared ownership keeps the thread (and its mutex) alive until the last sent
// request lets go of it, even when that request is a static destroyed after
// this function's own static at exit.
std::shared_ptr<WebTransferThread> WebTransferThread::Owned() {
    static const std::shared_ptr<WebTransferThread> instance(new WebTransferThread());
    return instance;
}

WebTransferThread& WebTransferThread::Instance() {
    return *Owned();
}

WebTransferThread::WebTransferThread() : shared_(std::make_unique<Shared>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    shared_->multi = curl_multi_init();
    shared_->thread = std::thread([this] { Run(); });
}

WebTransferThread::~WebTransferThread() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
    }
    curl_multi_wakeup(shared_->multi);
    shared_->thread.join();
    curl_multi_cleanup(shared_->multi);
    curl_global_cleanup();
}

void WebTransferThread::Start(std::shared_ptr<WebTransfer> transfer) {
    ++unfinished_;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->toStart.push_back(std::move(transfer));
    }
    curl_multi_wakeup(shared_->multi);
}

void WebTransferThread::Cancel(const std::shared_ptr<WebTransfer>& transfer) {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->toCancel.push_back(transfer);
    }
    curl_multi_wakeup(shared_->multi);
}

void WebTransferThread::Run() {
    // Named, so a profiler (or a benchmark reading the process's threads)
    // tells the transfers' work apart.
    pthread_setname_np(pthread_self(), "web-transfer");
    for (;;) {
        std::vector<std::shared_ptr<WebTransfer>> starts;
        std::vector<std::shared_ptr<WebTransfer>> cancels;
        bool stopping = false;
        {
            std::lock_guard lock(shared_->mutex);
            starts.swap(shared_->toStart);
            cancels.swap(shared_->toCancel);
            stopping = shared_->stopping;
        }
        for (const auto& transfer : starts)
            Begin(transfer);
        for (const auto& transfer : cancels)
            Drop(transfer);
        if (stopping)
            break;

        int running = 0;
        curl_multi_perform(shared_->multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(shared_->multi, &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            WebTransfer* raw = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
            const CURLcode code = message->data.result;
            const auto found = shared_->active.find(raw);
            if (found == shared_->active.end())
                continue;
            const std::shared_ptr<WebTransfer> transfer = found->second;
            shared_->active.erase(found);
            Finish(*transfer, code);
        }
        curl_multi_poll(shared_->multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [raw, transfer] : shared_->active)
        ReleaseEasy(shared_->multi, shared_->idleEasy, *transfer);
    shared_->active.clear();
    for (CURL* easy : shared_->idleEasy)
        curl_easy_cleanup(easy);
    shared_->idleEasy.clear();
}

void WebTransferThread::Begin(const std::shared_ptr<WebTransfer>& transfer) {
    CURL* easy = nullptr;
    if (shared_->idleEasy.empty()) {
        easy = curl_easy_init();
    } else {
        easy = shared_->idleEasy.back();
        shared_->idleEasy.pop_back();
    }
    WebTransfer& t = *transfer;
    t.easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
    // The device's own loopback never goes through a proxy.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");

    static const char kEmpty[] = "";
    const char* body = t.body.empty() ? kEmpty : reinterpret_cast<const char*>(t.body.data());
    if (t.method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (t.method == "GET" && !t.hasBody) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (t.hasBody || t.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body);
        if (t.method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, t.method.c_str());
    } else {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, t.method.c_str());
    }

    curl_slist* headers = nullptr;
    for (const auto& [name, value] : t.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    if (!t.useHttpContinue)
        headers = curl_slist_append(headers, "Expect:");
    t.headerList = headers;
    if (headers)
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, t.redirectLimit > 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, t.redirectLimit)));
    if (t.timeoutSeconds > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(t.timeoutSeconds) * 1000L);
    // The backstop for a request without a time-out of its own (and for one
    // whose caller's clock went wrong): a connection that cannot be made, or
    // that moves no byte for a minute, fails as timed out. Long downloads that
    // keep moving are not cut.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectBackstopMs);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kStallBackstopSeconds);
    // The game talks to its servers over http and https only; a URL of any
    // other scheme (file:, ftp:, ...) or a redirect to one fails.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");

    shared_->active.emplace(&t, transfer);
    curl_multi_add_handle(shared_->multi, easy);
}

void WebTransferThread::Finish(WebTransfer& transfer, int curlCode) {
    long status = 0;
    curl_easy_getinfo(static_cast<CURL*>(transfer.easy), CURLINFO_RESPONSE_CODE, &status);
    WebTransferResult& result = transfer.result;
    result.responseCode = status;
    result.headers = std::move(transfer.receivedHeaders);
    if (curlCode != CURLE_OK) {
        result.networkError = true;
        curl_off_t announced = -1;
        curl_easy_getinfo(static_cast<CURL*>(transfer.easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        const uint64_t received = transfer.downloadedBytes.load();
        const bool anyReply = !transfer.statusLine.empty();
        switch (curlCode) {
            case CURLE_OPERATION_TIMEDOUT:
                result.error = DescribeFailure(kTimedOutError, received, announced, anyReply);
                break;
            case CURLE_PARTIAL_FILE:
            case CURLE_GOT_NOTHING:
            case CURLE_RECV_ERROR:
                result.error = DescribeFailure(kConnectionClosedError, received, announced, anyReply);
                break;
            case CURLE_WRITE_ERROR:
                if (transfer.refusedByHandler) {
                    result.error = std::string(kReplyTooLargeError) + " (refused after " +
                                   std::to_string(received) + " bytes)";
                    break;
                }
                [[fallthrough]];
            default: {
                // libcurl's own words, with its code's name when the buffer is empty,
                // and never an empty text.
                std::string text = transfer.errorBuffer;
                if (text.empty())
                    text = curl_easy_strerror(static_cast<CURLcode>(curlCode));
                if (text.empty())
                    text = "transfer failed (code " + std::to_string(curlCode) + ")";
                result.error = text;
            }
        }
        transfer.DiscardBody();
    } else {
        if (status >= 400)
            result.error =
                transfer.statusLine.empty() ? "HTTP/1.1 " + std::to_string(status) : transfer.statusLine;
        if (transfer.download)
            transfer.download->CompleteContent();
    }
    ReleaseEasy(shared_->multi, shared_->idleEasy, transfer);
    {
        std::lock_guard lock(transfer.bodyMutex);
        transfer.download.reset();
    }
    // Finished before it stops counting as unfinished: whoever waits for the
    // count to drop then sees the result.
    transfer.finished.store(true);
    --unfinished_;
}

void WebTransferThread::Drop(const std::shared_ptr<WebTransfer>& transfer) {
    const auto found = shared_->active.find(transfer.get());
    if (found == shared_->active.end())
        return;  // already finished
    ReleaseEasy(shared_->multi, shared_->idleEasy, *transfer);
    {
        std::lock_guard lock(transfer->bodyMutex);
        transfer->download.reset();
    }
    shared_->active.erase(found);
    --unfinished_;
}

}  // namespace Engine
