#pragma once
// The device's clipboard and screenshots for tests: installs itself while it
// lives, keeps every text copied, and records the capture and share calls. A
// capture runs its before-callback at once and waits for the test: Deliver
// hands it a picture (after-callback, then OnScreenshotTaken), as the
// platform does two frame ends later; a capture never delivered stays under
// way.

#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Texture2D.h"
#include "platform/ports/NativeSharingUtils.h"

namespace Testing {

class FakeNativeSharing final : public Moorfield::Services::Sharing::NativeSharingUtils {
public:
    FakeNativeSharing() { SetInstance(this); }
    ~FakeNativeSharing() override { SetInstance(nullptr); }
    void CopyToClipboard(const std::string& text) override {
        if (!text.empty())
            copied.push_back(text);
    }
    void TakeScreenshot(Callback onBefore, Callback onAfter) override {
        if (capturing)
            return;
        ++captures;
        capturing = true;
        shot.reset();
        pendingAfter = std::move(onAfter);
        if (onBefore)
            onBefore();
    }
    bool isTakingScreenshot() const override { return capturing; }
    std::shared_ptr<const Engine::Texture2D> screenshot() const override { return shot; }
    void ClearSavedScreenshots() override { shot.reset(); }
    void SetScreenshotFileName(const std::string& name) override { fileName = name; }
    void OpenNativeShareDialog(const std::string& shareText) override {
        if (!shot)
            return;
        shared.push_back(shareText);
        shareComplete.Invoke(nullptr);
    }
    Engine::Subscribable<std::shared_ptr<const Engine::Texture2D>>& OnScreenshotTaken() override {
        return taken;
    }
    Engine::Subscribable<const std::string*>& OnShareComplete() override { return shareComplete; }

    // Ends the running capture with a picture of the given size.
    void Deliver(int width = 8, int height = 6) {
        if (!capturing)
            return;
        shot = std::make_shared<Engine::Texture2D>(width, height, Engine::TextureFormat::RGB24, false);
        if (auto after = std::move(pendingAfter))
            after();
        capturing = false;
        taken.Invoke(shot);
    }

    std::vector<std::string> copied;
    std::vector<std::string> shared;
    std::string fileName;
    int captures = 0;
    bool capturing = false;
    std::shared_ptr<const Engine::Texture2D> shot;
    Callback pendingAfter;
    Engine::Event<std::shared_ptr<const Engine::Texture2D>> taken;
    Engine::Event<const std::string*> shareComplete;
};

}  // namespace Testing
