/*
 * Takes a screenshot over several frames, keeps it in memory, and writes it to disk only when it
 * is shared. TakeScreenshot starts a task running CaptureRoutine, which shares a Capture record
 * with the end-of-frame read and raises OnScreenshotTaken at its end. OpenNativeShareDialog then
 * encodes the held image, writes it to screenshotPath and reports through OnShareComplete.
 * Clearing drops both the held image and the files matching the current name, so it runs before a
 * new capture and before a name change.
 */
#include "platform/DeviceSharing.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "core/tasks/TaskManager.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/ImageConversion.h"
#include "engine/Log.h"
#include "engine/ScreenCapture.h"
#include "engine/Texture2D.h"

namespace Moorfield::Services::Sharing {

namespace {

void LogError(const std::string& message) {
    Engine::Log(Engine::LogType::Error, "[NativeSharing] " + message);
}

// The explicit length 3 puts the NUL character into the refused set; a plain literal would end
// before it. So "shot.1" passes, "a/b" does not, and a name of 128 bytes is the longest allowed.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name.size() <= DeviceSharing::kMaxFileNameLength && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

}  // namespace

// What one capture shares with the frame's screen read.
struct DeviceSharing::Capture {
    std::weak_ptr<DeviceSharing*> owner;
    Callback onBefore, onAfter;
    // Kept apart from the screen pointer: read with a null screen means the read failed, while not
    // read means it has not happened yet.
    bool read = false;
    std::shared_ptr<Engine::Texture2D> screen;
};

DeviceSharing::DeviceSharing(Device device)
    : _device(std::move(device)), _self(std::make_shared<DeviceSharing*>(this)) {
    SetInstance(this);
}

DeviceSharing::~DeviceSharing() {
    _self.reset();
    SetInstance(nullptr);
}

void DeviceSharing::CopyToClipboard(const std::string& text) {
    if (text.empty())
        return;
    if (_device.copyToClipboard)
        _device.copyToClipboard(text);
}

bool DeviceSharing::isTakingScreenshot() const {
    // A capture whose task was stopped from outside (a game reset) is over.
    return _isTakingScreenshot && _task != nullptr && _task->Running();
}

// A request made while a capture runs is dropped, and neither of its callbacks is called.
void DeviceSharing::TakeScreenshot(Callback onBefore, Callback onAfter) {
    if (isTakingScreenshot())
        return;
    auto capture = std::make_shared<Capture>();
    capture->owner = _self;
    capture->onBefore = std::move(onBefore);
    capture->onAfter = std::move(onAfter);
    _isTakingScreenshot = true;
    _task = std::make_unique<Moorfield::Core::Task>(CaptureRoutine(std::move(capture)));
}

Engine::Routine DeviceSharing::CaptureRoutine(std::shared_ptr<Capture> capture) {
    // This also drops the held screenshot, so after a failed read there is no old image left to
    // share.
    ClearSavedScreenshots();
    if (capture->onBefore)
        capture->onBefore();
    // The read holds the record weakly: if the routine is stopped before the frame ends, the late
    // image is simply discarded.
    Engine::ScreenCapture::ReadScreenAtEndOfFrame(
        [weak = std::weak_ptr<Capture>(capture)](std::shared_ptr<Engine::Texture2D> screen) {
            if (auto alive = weak.lock()) {
                alive->screen = std::move(screen);
                alive->read = true;
            }
        });
    // The screen is read at the end of this frame; the routine looks from the next one on.
    do
        co_yield nullptr;
    while (!capture->read);
    auto owner = capture->owner.lock();
    if (!owner)
        co_return;
    DeviceSharing& self = **owner;
    if (!capture->screen) {
        LogError("The screen could not be read: no screenshot");
        self._isTakingScreenshot = false;
        co_return;
    }
    // Stored before onAfter runs, so that callback can already use screenshot().
    self._screenshot = capture->screen;
    if (capture->onAfter)
        capture->onAfter();
    co_yield nullptr;
    if (capture->owner.expired())
        co_return;
    // Cleared before the event is raised; otherwise a handler that calls TakeScreenshot would be
    // turned away as busy.
    self._isTakingScreenshot = false;
    // A handler may start the next capture, which replaces this task: keep
    // nothing of this routine's state after the raise.
    const std::shared_ptr<const Engine::Texture2D> shot = self._screenshot;
    self._onScreenshotTaken.Invoke(shot);
}

void DeviceSharing::ClearSavedScreenshots() {
    _screenshot = nullptr;
    const std::string& folder = Engine::Application::persistentDataPath();
    if (folder.empty())
        return;
    // The error_code forms keep a missing or unreadable folder from throwing; a failed step ends
    // the loop and is handled after it.
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error)) {
        const std::filesystem::directory_entry& entry = *it;
        std::error_code statusError;
        // symlink_status: a link is never followed, whatever it points at.
        const std::filesystem::file_status status = entry.symlink_status(statusError);
        if (statusError || !std::filesystem::is_regular_file(status))
            continue;
        const std::string fileName = entry.path().filename().string();
        // The name may stand anywhere in the file name: with the default,
        // "old_qel_screenshot_nativeshare.png" is deleted as well, while the same name ending in
        // ".PNG" stays.
        if (entry.path().extension() != ".png" || fileName.find(_screenshotFileName) == std::string::npos)
            continue;
        // Each file has its own error, so one that cannot be deleted is logged and the rest are
        // still tried.
        std::error_code removeError;
        std::filesystem::remove(entry.path(), removeError);
        if (removeError)
            LogError("The screenshot " + fileName + " could not be deleted: " + removeError.message());
    }
    // A folder that does not exist holds no screenshots, so that case is not logged.
    if (error && error != std::errc::no_such_file_or_directory)
        LogError("The saved screenshots could not be listed: " + error.message());
}

void DeviceSharing::SetScreenshotFileName(const std::string& name) {
    if (!IsPlainFileName(name)) {
        LogError("The screenshot file name \"" + name + "\" is refused: it must be a plain file name");
        return;
    }
    // Must run before the name changes, because the search uses the current name; files saved
    // under the old one would no longer be found afterwards.
    ClearSavedScreenshots();
    _screenshotFileName = name;
}

std::string DeviceSharing::screenshotPath() const {
    return Engine::Application::persistentDataPath() + "/" + _screenshotFileName + ".png";
}

// With no held screenshot this returns at once and OnShareComplete is not raised. Otherwise it is
// raised once, with a reason on failure or null on success.
void DeviceSharing::OpenNativeShareDialog(const std::string& shareText) {
    if (!_screenshot)
        return;
    const std::string png = Engine::ImageConversion::EncodeToPNG(*_screenshot);
    if (png.empty()) {
        const std::string reason = "The screenshot could not be encoded";
        LogError(reason);
        // The pointer refers to a local string, so a handler that needs the reason later must copy
        // the text.
        _onShareComplete.Invoke(&reason);
        return;
    }
    ShareRequest request;
    request.path = screenshotPath();
    try {
        // The file has to be complete before the request goes out, since the share sheet gets only
        // its path and URI, not the image bytes.
        Engine::Files::WriteAtomic(request.path, png);
    } catch (const Engine::FileError& failure) {
        const std::string reason = std::string("The screenshot could not be written: ") + failure.what();
        LogError(reason);
        _onShareComplete.Invoke(&reason);
        return;
    }
    request.streamUri = "file://" + request.path;
    request.text = shareText;
    if (_device.openShareSheet)
        _device.openShareSheet(request);
    else
        Engine::Log(Engine::LogType::Log, "[NativeSharing] No share sheet: " + request.path);
    // Raised as soon as the hook returns; it does not tell whether the player finished or
    // cancelled the share.
    _onShareComplete.Invoke(nullptr);
}

}  // namespace Moorfield::Services::Sharing
