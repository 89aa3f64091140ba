#pragma once
// The device's clipboard, screenshots and share sheet, as the screens use
// them. The platform subsystem installs the implementation
// (platform/DeviceSharing.h); with none installed nothing is copied, captured
// or shared.
//
// A screenshot is taken over two frame ends: the before-callback runs (the
// caller hides or shows what the picture should show), the screen is read at
// the end of that frame and kept as the last screenshot, the after-callback
// runs, and at the end of the next frame the capture is over and
// OnScreenshotTaken is raised with the picture. Saved screenshots are PNG
// files in the persistent data folder whose names hold the screenshot file
// name ("qel_screenshot_nativeshare" unless set).
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

#include "engine/Event.h"

namespace Engine {
class Texture2D;
}

namespace Moorfield::Services::Sharing {

class NativeSharingUtils {
public:
    using Callback = std::function<void()>;

    virtual ~NativeSharingUtils() = default;

    static NativeSharingUtils* instance();
    // Installs the implementation (null removes it); the caller keeps ownership.
    static void SetInstance(NativeSharingUtils* sharing);

    // Copies the text to the device clipboard; nothing for an empty text.
    virtual void CopyToClipboard(const std::string& text) = 0;

    // Starts a capture; ignored (no callback runs) while one is under way.
    // Forgets the last screenshot and deletes the saved ones first.
    virtual void TakeScreenshot(Callback onBefore, Callback onAfter) = 0;
    virtual bool isTakingScreenshot() const = 0;
    // The last captured picture; null before a capture or after a clear.
    virtual std::shared_ptr<const Engine::Texture2D> screenshot() const = 0;
    // Forgets the last screenshot and deletes the saved screenshot files.
    virtual void ClearSavedScreenshots() = 0;
    // Clears the saved screenshots under the old name, then takes the new one.
    virtual void SetScreenshotFileName(const std::string& name) = 0;
    // Saves the last screenshot as a PNG and hands it with the text to the
    // share sheet; nothing without a screenshot.
    virtual void OpenNativeShareDialog(const std::string& shareText) = 0;

    // Raised with the picture when a capture is over.
    virtual Engine::Subscribable<std::shared_ptr<const Engine::Texture2D>>& OnScreenshotTaken() = 0;
    // Raised when the share sheet has been started: none for no error.
    virtual Engine::Subscribable<const std::string*>& OnShareComplete() = 0;
};

}  // namespace Moorfield::Services::Sharing
