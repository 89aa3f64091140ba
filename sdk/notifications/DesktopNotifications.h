#pragma once
// DesktopNotifications: the notification kit of this desktop. The pending
// notifications live in one file of the data folder ("notifications.json"),
// written whole (atomically) on every change, so a notification planned
// before the game closed is still there at the next start.
//
// The desktop fires nothing while the game is closed, and it has no launch
// intent. Start() therefore models the player opening the game from the
// notification: of the notifications whose time passed while the game was
// closed, the latest is raised as the one the game was opened from
// (launchedApp), the earlier ones are logged and dropped. While the game runs,
// FireDue (called on the game's clock) shows each notification that has come
// due: always as the log line "[Notifications] fired NAME: title — body",
// and besides on the desktop's notification service over the session bus
// (org.freedesktop.Notifications) when there is one.
//
// The file is outside input: read bounded (kMaxFileBytes, kMaxEntries,
// kMaxTextBytes per text) and refused whole when any part is unreadable; the
// refused file is kept beside it as "notifications.json.unreadable" and the
// kit starts empty (logged).
//
// Permission: the desktop asks nobody; the status is the one a test or the
// console set (Authorized unless told otherwise).
//
// Threading: main thread.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/notifications/DeviceNotifications.h"

namespace Sdk::Notifications {

inline constexpr size_t kMaxFileBytes = 256 * 1024;
inline constexpr size_t kMaxEntries = 128;
inline constexpr size_t kMaxTextBytes = 1024;

struct ScheduleFile {
    int64_t nextId = 1;
    std::vector<LocalNotification> notifications;
};

// The file's text read back; none (and the reason in *error) for text that is
// not a whole, bounded schedule.
std::optional<ScheduleFile> ParseScheduleFile(std::string_view text, std::string* error = nullptr);
std::string WriteScheduleFile(const ScheduleFile& file);

// Shows a fired notification on the desktop (the session bus's notification
// service); false when there is none.
class DesktopPopup {
public:
    virtual ~DesktopPopup() = default;
    virtual bool Show(const LocalNotification& notification) = 0;
};
// The session bus's popup; shows nothing (false) when no session bus is there.
std::unique_ptr<DesktopPopup> MakeSessionBusPopup();

class DesktopNotifications final : public DeviceNotifications {
public:
    // `folder`: the data folder the file lives in. `popup` may be null (log only).
    DesktopNotifications(std::string folder, std::unique_ptr<DesktopPopup> popup);
    ~DesktopNotifications() override;

    static constexpr const char* FILE_NAME = "notifications.json";

    // Reads the file and raises the notification the game was opened from
    // (above). Once; a second call does nothing.
    void Start(Engine::DateTime now);
    // Fires the notifications due at `now`, in order of their times.
    void FireDue(Engine::DateTime now);

    std::string Schedule(LocalNotification notification) override;
    void Cancel(const std::string& id) override;
    std::vector<LocalNotification> Pending() const override;

    PermissionStatus permissionStatus() const override { return _status; }
    void RequestPermission(PermissionDone done) override;
    void RegisterForPushNotifications(RegisterDone done) override;

    // What the next request answers (tests, the console).
    void SetPermissionAnswer(PermissionStatus status) { _answer = status; }
    void SetPermissionStatus(PermissionStatus status) { _status = status; }
    // The next request or registration fails with this error.
    void FailNext(KitError error) { _nextError = std::move(error); }

    const std::string& path() const { return _path; }

private:
    void Write();
    void Show(const LocalNotification& notification);

    std::string _path;
    std::unique_ptr<DesktopPopup> _popup;
    ScheduleFile _file;
    bool _started = false;
    PermissionStatus _status = PermissionStatus::Authorized;
    PermissionStatus _answer = PermissionStatus::Authorized;
    std::optional<KitError> _nextError;
};

}  // namespace Sdk::Notifications
