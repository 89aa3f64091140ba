/*
 * Hands out pictures by address from memory, disk or the network. RequestPicture only queues;
 * Step, run by a repeating task, first settles the finished downloads and then takes queued
 * requests while a slot is free. Two maps keyed by address carry the state between them: a null
 * entry in _cachedPictures marks an address being fetched, and _pictureRequestCallbacks holds the
 * requests waiting for it. Finish and Fail settle both maps before they call anyone back, because
 * a callback may queue new requests or destroy the service.
 */
#include "backend/PictureCacheService.h"

#include <openssl/evp.h>

#include <cstring>

#include "core/BugSnagHelper.h"
#include "core/Debug.h"
#include "core/crypto/Crypto.h"
#include "core/tasks/TaskManager.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Routine.h"
#include "engine/WebHandlers.h"
#include "engine/WebRequest.h"

namespace {

PictureCacheService* installedPictureCacheService = nullptr;

// The caller makes sure that at + 3 is inside the bytes. Each byte is widened before its shift, so
// a high first byte cannot overflow a signed int. Bytes 00 00 01 2C give 256 + 44 = 300.
uint32_t BigEndian32(const std::vector<uint8_t>& bytes, size_t at) {
    return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) | (uint32_t(bytes[at + 2]) << 8) |
           uint32_t(bytes[at + 3]);
}

}  // namespace

PictureCacheService::PictureCacheService() {
    installedPictureCacheService = this;
    IPictureCacheService::SetInstance(this);
}

PictureCacheService::~PictureCacheService() {
    // Ending the lifetime first makes every watch taken from it read as dead, which is how the
    // frame task and the callback loops learn that they must not touch the members again.
    _lifetime.End();
    for (auto& download : _downloads)
        if (download.request)
            download.request->Abort();
    // Cleared only when it still points here: if a newer service has registered itself meanwhile,
    // destroying the older one leaves the newer in place.
    if (installedPictureCacheService == this)
        installedPictureCacheService = nullptr;
    if (IPictureCacheService::instance() == this)
        IPictureCacheService::SetInstance(nullptr);
}

PictureCacheService* PictureCacheService::instance() {
    return installedPictureCacheService;
}

std::string PictureCacheService::CachePath(const std::string& url) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // SHA-1 yields 20 bytes, so the file name is 40 hex digits plus the extension, whatever the
    // length or characters of the address.
    EVP_Digest(url.data(), url.size(), digest, &length, EVP_sha1(), nullptr);
    return Engine::Application::persistentDataPath() + "/" + CACHE_FOLDER + "/" +
           Moorfield::Core::Crypto::ToHex(std::span<const uint8_t>(digest, length)) + ".png";
}

PictureCacheService::Picture PictureCacheService::DecodePicture(const std::vector<uint8_t>& bytes,
                                                                const std::string& url) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    int64_t width = 0, height = 0;
    // 24 bytes is the least that holds both sizes: 8 of signature, 4 of chunk length, 4 of chunk
    // type, then width at 16 and height at 20. Shorter input falls through to the JPEG test and is
    // refused there.
    if (bytes.size() >= 24 && std::memcmp(bytes.data(), kPng, 8) == 0 &&
        std::memcmp(&bytes[12], "IHDR", 4) == 0) {
        width = BigEndian32(bytes, 16);
        height = BigEndian32(bytes, 20);
        // PNG allows sizes from 1 to 2^31 - 1. The 64-bit variables keep a larger unsigned value
        // positive, so the comparison catches it.
        if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
            return nullptr;
    } else if (!(bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)) {
        return nullptr;
    }
    // The sprite gets only a name and metadata here; the picture bytes are not put into it. For a
    // JPEG no size is read, so its rect has width and height 0.
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->name = url;
    // The whole picture, pivot at the corner.
    sprite->metadata["rect"] = {{"x", 0}, {"y", 0}, {"width", width}, {"height", height}};
    sprite->metadata["pivot"] = {{"x", 0}, {"y", 0}};
    return sprite;
}

void PictureCacheService::RequestPicture(const std::string& url, SuccessCallback onSuccess,
                                         ErrorCallback onError, bool loadFromCache) {
    // The frame task is created by the first request and kept for the later ones.
    if (!_frameStep) {
        Utilities::BugSnag::BugSnagHelper::LogBreadCrumb("PictureCacheService");
        _currentRequests = 0;
        auto alive = _lifetime.Watch();
        // The lambda captures nothing and takes its values as parameters: a coroutine copies its
        // parameters into its own frame, while captures would die with this temporary lambda.
        _frameStep = std::make_unique<Moorfield::Core::Task>(
            [](PictureCacheService* self, Engine::LifetimeWatch alive) -> Engine::Routine {
                for (;;) {
                    // Yielding before the first Step keeps callbacks out of RequestPicture, even
                    // if the task begins running at once. The watch is then tested before self is
                    // used.
                    co_yield nullptr;
                    if (!alive)
                        co_return;
                    self->Step();
                }
            }(this, alive));
    }
    _pictureRequestQueue.push_back(
        PictureRequest{url, std::move(onSuccess), std::move(onError), loadFromCache});
}

void PictureCacheService::Step() {
    // Downloads that finished.
    for (size_t i = 0; i < _downloads.size();) {
        auto& download = _downloads[i];
        if (!download.request->isDone()) {
            ++i;
            continue;
        }
        // Moved out before the erase, which would leave the reference dangling. The index stays as
        // it is, since the next download slides into this position.
        Download done = std::move(download);
        _downloads.erase(_downloads.begin() + static_cast<std::ptrdiff_t>(i));
        --_currentRequests;
        Picture picture;
        const int64_t status = done.request->responseCode();
        if (!done.request->isNetworkError() && !done.request->isHttpError() && status >= 200 &&
            status < 300) {
            if (const auto handler = done.request->downloadHandler()) {
                const auto bytes = handler->data();
                picture = DecodePicture(bytes, done.starter.url);
                // The flag of the request that began the download decides about the disk copy;
                // requests that joined it are not asked. A failed write is only logged, and the
                // picture is still delivered.
                if (picture && done.starter.loadFromCache) {
                    DEBUG_LOG("#PictureCacheService# Saving image to disk: " + CachePath(done.starter.url));
                    try {
                        Engine::Files::CreateDirectories(Engine::Application::persistentDataPath() + "/" +
                                                         CACHE_FOLDER);
                        Engine::Files::WriteAtomic(
                            CachePath(done.starter.url),
                            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
                    } catch (const std::exception& e) {
                        Moorfield::Core::Debug::LogError(
                            std::string("#PictureCacheService# The picture could not be kept on disk: ") +
                            e.what());
                    }
                }
            }
        }
        // Taken before the callbacks run: afterwards the service may be gone, and the watch is a
        // local that can still be read.
        const auto alive = _lifetime.Watch();
        if (picture)
            Finish(done.starter.url, picture);
        else
            Fail(done.starter.url);
        if (!alive)
            return;
    }
    // New requests, while a download slot is free.
    while (!_pictureRequestQueue.empty() && _currentRequests < _maxRequests) {
        // Requests are taken strictly in order, so one whose picture is already in memory also
        // waits while all slots are taken.
        PictureRequest request = std::move(_pictureRequestQueue.front());
        _pictureRequestQueue.pop_front();
        const auto cached = _cachedPictures.find(request.url);
        if (cached != _cachedPictures.end() && cached->second) {
            const auto alive = _lifetime.Watch();
            request.successCallback(cached->second, request.url);
            if (!alive)
                return;
        } else if (cached != _cachedPictures.end()) {
            // A null entry means the address is being fetched, so the request joins the waiting
            // list and takes no slot.
            _pictureRequestCallbacks[request.url].push_back(std::move(request));
        } else {
            Start(std::move(request));
        }
    }
}

void PictureCacheService::Start(PictureRequest request) {
    ++_currentRequests;
    // The null entry is set before any work, so later requests for this address join instead of
    // starting a second download.
    _cachedPictures[request.url] = nullptr;
    _pictureRequestCallbacks[request.url].push_back(request);
    if (request.loadFromCache) {
        const std::string path = CachePath(request.url);
        if (Engine::Files::Exists(path)) {
            if (const auto text = Engine::Files::ReadAll(path)) {
                // A disk copy needs no transfer, so its slot is given back before the callbacks.
                // If the file does not decode, the slot is taken again and the address is
                // downloaded.
                --_currentRequests;
                const std::vector<uint8_t> bytes(text->begin(), text->end());
                if (Picture picture = DecodePicture(bytes, request.url)) {
                    Finish(request.url, picture);
                    return;
                }
                ++_currentRequests;
            }
        }
    }
    auto web = Engine::WebRequest::Get(request.url);
    web->SetDownloadHandler(std::make_shared<Engine::DownloadHandlerBuffer>());
    web->SendWebRequest();
    _downloads.push_back(
        Download{std::move(request), std::move(web), std::make_shared<Engine::BackgroundWork>()});
}

void PictureCacheService::Finish(const std::string& url, const Picture& picture) {
    _cachedPictures[url] = picture;
    // The list leaves the map before any callback runs, so the loop works on a local that survives
    // the service. A callback asking for the same address again is queued and later served from
    // memory.
    auto waiting = std::move(_pictureRequestCallbacks[url]);
    _pictureRequestCallbacks.erase(url);
    const auto alive = _lifetime.Watch();
    for (auto& request : waiting) {
        if (!alive)
            return;
        if (request.successCallback)
            request.successCallback(picture, url);
    }
}

void PictureCacheService::Fail(const std::string& url) {
    auto waiting = std::move(_pictureRequestCallbacks[url]);
    _pictureRequestCallbacks.erase(url);
    // Without this the null entry would stay, and later requests would join a download that no
    // longer exists.
    _cachedPictures.erase(url);
    const auto alive = _lifetime.Watch();
    for (auto& request : waiting) {
        if (!alive)
            return;
        if (request.errorCallback)
            request.errorCallback();
    }
}
