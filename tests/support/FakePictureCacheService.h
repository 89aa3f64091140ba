#pragma once
// The picture cache for tests: installs itself while it lives and keeps every
// request pending until the test answers it by address.

#include <memory>
#include <string>
#include <vector>

#include "ui/ports/IPictureCacheService.h"

namespace Testing {

class FakePictureCacheService final : public IPictureCacheService {
public:
    struct Request {
        std::string url;
        Success onSuccess;
        std::function<void()> onError;
    };

    FakePictureCacheService() { SetInstance(this); }
    ~FakePictureCacheService() override { SetInstance(nullptr); }

    void RequestPicture(const std::string& url, Success onSuccess, std::function<void()> onError,
                        bool) override {
        requests.push_back({url, std::move(onSuccess), std::move(onError)});
    }
    // Answers the first pending request for the address with a sprite of that name.
    std::shared_ptr<Engine::Sprite> Deliver(const std::string& url) {
        for (auto it = requests.begin(); it != requests.end(); ++it)
            if (it->url == url) {
                Request request = std::move(*it);
                requests.erase(it);
                auto sprite = std::make_shared<Engine::Sprite>();
                sprite->name = url;
                request.onSuccess(sprite, url);
                return sprite;
            }
        return nullptr;
    }
    void Fail(const std::string& url) {
        for (auto it = requests.begin(); it != requests.end(); ++it)
            if (it->url == url) {
                Request request = std::move(*it);
                requests.erase(it);
                request.onError();
                return;
            }
    }

    std::vector<Request> requests;
};

}  // namespace Testing
