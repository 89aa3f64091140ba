#pragma once
// DeviceSharing: the platform's clipboard, screenshots and share sheet (the
// NativeSharingUtils port), installed while it lives.
//
// The capture reads the real rendered screen at the end of a frame
// (engine/ScreenCapture.h) as a frame-stepped task; the share writes the last
// screenshot as a PNG into the persistent data folder and hands its path to
// the device's share sheet. What only the device has (its share sheet, its
// clipboard) comes in as the Device hooks, which the program installs; with
// none the share is logged and still reported complete.
//
// Saved screenshots are deleted only among the regular files directly in the
// persistent data folder (never a link, never below it), and the file name
// must be a plain name: one that holds a path separator, is "." or "..", is
// empty or too long is refused with a logged error and the old name stays.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/Event.h"
#include "engine/Routine.h"
#include "platform/ports/NativeSharingUtils.h"

namespace Moorfield::Core {
class Task;
}

namespace Moorfield::Services::Sharing {

class DeviceSharing final : public NativeSharingUtils {
public:
    static constexpr const char* kDefaultScreenshotFileName = "qel_screenshot_nativeshare";
    static constexpr size_t kMaxFileNameLength = 128;

    // What the share sheet is handed.
    struct ShareRequest {
        std::string action = "ACTION_SEND";
        std::string streamUri;  // "file://" + the PNG's path
        std::string path;
        std::string mimeType = "image/png";
        std::string text;
        std::string chooserTitle = "Share";
    };
    struct Device {
        std::function<void(const ShareRequest&)> openShareSheet;
        std::function<void(const std::string&)> copyToClipboard;
    };

    explicit DeviceSharing(Device device = {});
    ~DeviceSharing() override;
    DeviceSharing(const DeviceSharing&) = delete;
    DeviceSharing& operator=(const DeviceSharing&) = delete;

    // Replaces the device hooks.
    void SetDevice(Device device) { _device = std::move(device); }

    void CopyToClipboard(const std::string& text) override;
    void TakeScreenshot(Callback onBefore, Callback onAfter) override;
    bool isTakingScreenshot() const override;
    std::shared_ptr<const Engine::Texture2D> screenshot() const override { return _screenshot; }
    void ClearSavedScreenshots() override;
    void SetScreenshotFileName(const std::string& name) override;
    void OpenNativeShareDialog(const std::string& shareText) override;
    Engine::Subscribable<std::shared_ptr<const Engine::Texture2D>>& OnScreenshotTaken() override {
        return _onScreenshotTaken;
    }
    Engine::Subscribable<const std::string*>& OnShareComplete() override { return _onShareComplete; }

    const std::string& screenshotFileName() const { return _screenshotFileName; }
    // Where the share writes the screenshot: the persistent data folder + "/" + the name + ".png".
    std::string screenshotPath() const;

private:
    struct Capture;
    Engine::Routine CaptureRoutine(std::shared_ptr<Capture> capture);

    Device _device;
    std::shared_ptr<const Engine::Texture2D> _screenshot;
    std::string _screenshotFileName = kDefaultScreenshotFileName;
    bool _isTakingScreenshot = false;
    std::unique_ptr<Moorfield::Core::Task> _task;
    // Held by the running capture: a capture that outlives this object does nothing more.
    std::shared_ptr<DeviceSharing*> _self;
    Engine::Event<std::shared_ptr<const Engine::Texture2D>> _onScreenshotTaken;
    Engine::Event<const std::string*> _onShareComplete;
};

}  // namespace Moorfield::Services::Sharing
