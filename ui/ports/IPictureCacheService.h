#pragma once
// Pictures by address as sprites, as the screens ask for them. Requests are
// answered later from the service's frame step, never inside the call. The
// backend's PictureCacheService installs itself while it lives; with none installed every
// request fails at once.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "engine/Bundles.h"

class IPictureCacheService {
public:
    using Success = std::function<void(std::shared_ptr<const Engine::Sprite> sprite, const std::string& url)>;

    virtual ~IPictureCacheService() = default;

    static IPictureCacheService* instance();
    // Installs the service (null removes it); the caller keeps ownership.
    static void SetInstance(IPictureCacheService* service);

    virtual void RequestPicture(const std::string& url, Success onSuccess, std::function<void()> onError,
                                bool loadFromCache) = 0;
};
