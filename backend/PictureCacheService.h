#pragma once
// PictureCacheService: pictures by address, handed out as sprites. Every
// downloaded picture stays in memory while the service lives; at most
// _maxRequests downloads run at once; requests for one address share one
// download; on request a copy is kept on disk, in "CachedImages/" of the
// persistent data folder, under the SHA-1 of the whole address (so no address
// chooses a file name, and two addresses never share a copy).
//
// A reply that is not a picture (an error status, a body that is no PNG or
// JPEG) fails like a broken download: every waiting request hears its error
// callback and a later request downloads again.
//
// Requests are answered from the frame step, never inside RequestPicture.
//
// Threading: main thread.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Bundles.h"
#include "engine/Host.h"
#include "engine/Lifetime.h"
#include "ui/ports/IPictureCacheService.h"

namespace Engine {
class WebRequest;
}
namespace Moorfield::Core {
class Task;
}

class PictureCacheService final : public IPictureCacheService {
public:
    using Picture = std::shared_ptr<const Engine::Sprite>;
    using SuccessCallback = Success;
    using ErrorCallback = std::function<void()>;

    static constexpr const char* CACHE_FOLDER = "CachedImages";

    PictureCacheService();
    ~PictureCacheService() override;
    PictureCacheService(const PictureCacheService&) = delete;
    PictureCacheService& operator=(const PictureCacheService&) = delete;

    static PictureCacheService* instance();

    void RequestPicture(const std::string& url, SuccessCallback onSuccess, ErrorCallback onError,
                        bool loadFromCache) override;

    // The disk copy's path of an address.
    static std::string CachePath(const std::string& url);
    // A sprite of the bytes when they are a PNG or JPEG picture; none otherwise.
    static Picture DecodePicture(const std::vector<uint8_t>& bytes, const std::string& url);

    int _maxRequests = 10;
    int currentRequests() const { return _currentRequests; }

private:
    struct PictureRequest {
        std::string url;
        SuccessCallback successCallback;
        ErrorCallback errorCallback;
        bool loadFromCache = false;
    };
    struct Download {
        PictureRequest starter;
        std::shared_ptr<Engine::WebRequest> request;
        // Keeps the virtual clock at real speed while the transfer runs.
        std::shared_ptr<Engine::BackgroundWork> work;
    };

    void Step();
    void Start(PictureRequest request);
    void Finish(const std::string& url, const Picture& picture);
    void Fail(const std::string& url);

    std::deque<PictureRequest> _pictureRequestQueue;
    int _currentRequests = 0;
    // A null picture: a download of that address is under way.
    std::map<std::string, Picture> _cachedPictures;
    std::map<std::string, std::vector<PictureRequest>> _pictureRequestCallbacks;
    std::vector<Download> _downloads;
    std::unique_ptr<Moorfield::Core::Task> _frameStep;
    Engine::Lifetime _lifetime;
};
