/*
 * Runs one transfer as a routine and leaves its outcome in a shared FetchResult. A file URL is
 * answered at once from disk; other URLs go through a web request, polled each time the routine
 * resumes until the request's callback sets a flag. The body gathers in a locked buffer that
 * refuses to grow past the caller's limit, and it is moved out before the request is disposed. Two
 * small helpers parse a length header and choose a limit.
 */
#include "assets/AssetFetch.h"

#include <filesystem>
#include <mutex>

#include "core/web/QelWebRequest.h"
#include "core/web/QelWebRequestException.h"
#include "engine/Files.h"
#include "engine/WebHandlers.h"

namespace Moorfield::Services::AssetManagement {

namespace {

// Keeps the body in one string, up to a bound. Past the bound (or on an
// announced length past it) it refuses, which fails the transfer at once.
class BoundedBody final : public Engine::DownloadHandler {
public:
    explicit BoundedBody(uint64_t limit) : limit_(limit) {}

    bool ReceiveData(const uint8_t* bytes, size_t size) override {
        std::lock_guard lock(mutex_);
        // body_ never exceeds limit_, so the subtraction cannot wrap, as adding size to the length
        // held might. With a limit of 100 and 90 held, 10 more bytes fit and 11 are refused;
        // refused_ then stays set.
        if (refused_ || size > limit_ - body_.size()) {
            refused_ = true;
            return false;
        }
        body_.append(reinterpret_cast<const char*>(bytes), size);
        return true;
    }
    void ReceiveContentLength(uint64_t length) override {
        std::lock_guard lock(mutex_);
        if (length > limit_)
            refused_ = true;
        else
            body_.reserve(size_t(length));
    }
    std::vector<uint8_t> data() const override {
        std::lock_guard lock(mutex_);
        return std::vector<uint8_t>(body_.begin(), body_.end());
    }
    void Dispose() override {
        std::lock_guard lock(mutex_);
        // The swap gives the memory back; clear() could keep the capacity.
        std::string().swap(body_);
    }

    bool refused() const {
        std::lock_guard lock(mutex_);
        return refused_;
    }
    std::string Take() {
        std::lock_guard lock(mutex_);
        return std::move(body_);
    }

private:
    mutable std::mutex mutex_;
    const uint64_t limit_;
    std::string body_;
    bool refused_ = false;
};

std::string TooLarge(uint64_t limit) {
    return "the reply is larger than the " + std::to_string(limit) + " bytes expected";
}

}  // namespace

std::optional<int64_t> ParseContentLength(std::string_view text) {
    // Nineteen digits reach at most 9999999999999999999, which fits in uint64_t, so the sum below
    // cannot wrap before the INT64_MAX test.
    if (text.empty() || text.size() > 19)
        return std::nullopt;
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + uint64_t(c - '0');
    }
    if (value > uint64_t(INT64_MAX))
        return std::nullopt;
    return int64_t(value);
}

uint64_t DownloadBound(int64_t knownSize, uint64_t cap) {
    // The sign is tested first, as a negative size cast to unsigned would be huge. Known 500 with
    // cap 1000 gives 500; 0, -1 or 2000 gives 1000.
    return knownSize > 0 && uint64_t(knownSize) < cap ? uint64_t(knownSize) : cap;
}

Engine::Routine Fetch(std::string url, std::shared_ptr<FetchResult> out, ProgressCallback onProgress,
                      FetchOptions options, std::function<void(uint64_t)> onBytes) {
    constexpr std::string_view kFile = "file://";
    const bool head = options.method == "HEAD";
    if (url.rfind(kFile, 0) == 0) {
        const std::string path = url.substr(kFile.size());
        std::error_code ec;
        const uintmax_t size = std::filesystem::file_size(path, ec);
        std::optional<std::string> bytes;
        // HEAD wants the size alone, so the limit does not apply and the body stays empty.
        if (!ec && (head || size <= options.maxBytes))
            bytes = head ? std::optional<std::string>(std::string()) : Engine::Files::ReadAll(path);
        out->ok = bytes.has_value();
        if (bytes) {
            out->contentLength = std::to_string(size);
            out->body = std::move(*bytes);
        } else if (!ec) {
            out->tooLarge = true;
            out->error = TooLarge(options.maxBytes) + " at " + url;
        } else {
            out->error = "Cannot read file " + url;
        }
        if (onProgress)
            onProgress(1.0f);
        co_return;
    }
    Core::QelWebRequest request(
        {url, options.method, options.retries, options.secondsBetweenRetries, options.timeoutSeconds});
    bool done = false;
    const uint64_t limit = options.maxBytes;
    request.Send([&done](Core::QelWebRequest&) { done = true; },
                 [limit, head]() -> std::shared_ptr<Engine::DownloadHandler> {
                     // A HEAD reply can announce the length of a body it does not send;
                     // BoundedBody could refuse on that number.
                     if (head)
                         return std::make_shared<Engine::DownloadHandlerBuffer>();
                     return std::make_shared<BoundedBody>(limit);
                 });
    while (!done) {
        if (onProgress)
            onProgress(request.downloadProgress());
        if (onBytes)
            onBytes(request.downloadedBytes());
        co_yield nullptr;
    }
    auto body = std::dynamic_pointer_cast<BoundedBody>(request.downloadHandler());
    // Tested before isError(): a refusal also fails the transfer, and the error branch would not
    // set tooLarge.
    if (body && body->refused()) {
        out->ok = false;
        out->tooLarge = true;
        out->error = TooLarge(limit) + " at " + url;
    } else if (request.isError() || request.didTimeOut()) {
        out->ok = false;
        out->error = Core::QelWebRequestException::TryGetMessage(&request);
    } else {
        out->ok = true;
        if (body)
            out->body = body->Take();
        out->contentLength = request.GetResponseHeader("Content-Length");
    }
    // The loop may end before the last bytes were reported, so the final count is given here.
    if (out->ok && onBytes)
        onBytes(out->body.size());
    request.Dispose();
}

}  // namespace Moorfield::Services::AssetManagement
