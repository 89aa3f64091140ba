/*
 * Plans local notifications, keeps them in a JSON file and raises an event as each comes due.
 * Start loads the file and settles what came due while the game was closed; FireDue, called with
 * the current time, then handles the rest. Both rely on the list being in ascending fire time,
 * which is restored after loading and after each addition. Changes to the list are written out
 * before events are raised, so a handler sees a schedule already saved without the fired entry.
 * The desktop popup is an extra: firing works without one.
 */
#include "sdk/notifications/DesktopNotifications.h"

#include <gio/gio.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace Sdk::Notifications {

namespace {

constexpr const char* kTag = "[Notifications] ";

void LogError(const std::string& message) {
    Engine::Log(Engine::LogType::Error, kTag + message);
}

// An absent optional member succeeds and leaves the output untouched, while a present one of the
// wrong type or over the size limit fails even when optional. The reason is filled in on each
// failure.
bool ReadText(const Engine::Json& entry, const char* name, bool required, std::string& out,
              std::string& why) {
    const Engine::Json* member = Engine::JsonMember(entry, name);
    if (!Engine::JsonIsPresent(member)) {
        if (required)
            why = std::string("an entry has no \"") + name + "\"";
        return !required;
    }
    const std::optional<std::string> text = Engine::JsonString(member);
    if (!text || text->size() > kMaxTextBytes) {
        why = std::string("\"") + name + "\" is not a text of at most " + std::to_string(kMaxTextBytes) +
              " bytes";
        return false;
    }
    out = *text;
    return true;
}

// Start's binary search and FireDue's look at the front both need this order. The stable sort lets
// notifications with equal times fire in the order they were added.
void OrderByTime(std::vector<LocalNotification>& list) {
    std::stable_sort(list.begin(), list.end(), [](const LocalNotification& a, const LocalNotification& b) {
        return a.fireTime < b.fireTime;
    });
}

class SessionBusPopup final : public DesktopPopup {
public:
    SessionBusPopup() {
        // Without an address GLib may look for or launch a bus by itself, so the constructor stops
        // here. The connection stays null and Show then answers false.
        const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (address == nullptr || *address == '\0')
            return;
        GError* error = nullptr;
        _bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (_bus == nullptr) {
            Engine::Log(Engine::LogType::Warning,
                        std::string(kTag) + "no session bus: " + (error ? error->message : "unknown error"));
            if (error)
                g_error_free(error);
        }
    }
    ~SessionBusPopup() override {
        // The session connection is shared within the process; this gives back only the reference
        // taken in the constructor.
        if (_bus != nullptr)
            g_object_unref(_bus);
    }

    bool Show(const LocalNotification& notification) override {
        if (_bus == nullptr)
            return false;
        // D-Bus strings must be valid UTF-8, so bad bytes are replaced in new copies. The variant
        // built below copies them again, which is why both can be freed right after the call.
        gchar* title = g_utf8_make_valid(notification.title.c_str(), -1);
        gchar* body = g_utf8_make_valid(notification.body.c_str(), -1);
        // Both arrays are sent empty. g_variant_new ends the builders it is given, so they need no
        // clearing afterwards.
        GVariantBuilder actions;
        g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
        GVariantBuilder hints;
        g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
        // The reply is not awaited: a desktop without the service drops the call, and the log has the line.
        g_dbus_connection_call(
            _bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
            "org.freedesktop.Notifications", "Notify",
            g_variant_new("(susssasa{sv}i)", "Moorfield", 0u, "", title, body, &actions, &hints, -1), nullptr,
            G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr, nullptr);
        g_free(title);
        g_free(body);
        // True means the call was queued on the connection, not that a popup appeared.
        return true;
    }

private:
    GDBusConnection* _bus = nullptr;
};

}  // namespace

// All or nothing: a single bad entry refuses the whole file, and the reason goes to the error text
// if one was passed. Whatever Schedule lets in must therefore meet the same limits, or the next
// start would lose the entire plan.
std::optional<ScheduleFile> ParseScheduleFile(std::string_view text, std::string* error) {
    std::string why;
    auto refuse = [&](std::string reason) -> std::optional<ScheduleFile> {
        if (error)
            *error = std::move(reason);
        return std::nullopt;
    };
    if (text.size() > kMaxFileBytes)
        return refuse("the file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    std::string parseError;
    const std::optional<Engine::Json> document = Engine::TryParseJson(text, &parseError);
    if (!document)
        return refuse("not JSON: " + parseError);
    if (!document->is_object())
        return refuse("not an object");
    ScheduleFile file;
    const std::optional<int64_t> nextId = Engine::JsonNatural(*document, "nextId");
    if (!nextId || *nextId < 1)
        return refuse("\"nextId\" is not a whole number of at least 1");
    file.nextId = *nextId;
    const Engine::Json* list = Engine::JsonArray(*document, "notifications");
    if (list == nullptr)
        return refuse("\"notifications\" is not a list");
    if (list->size() > kMaxEntries)
        return refuse("more than " + std::to_string(kMaxEntries) + " notifications");
    for (const Engine::Json& entry : *list) {
        if (!entry.is_object())
            return refuse("an entry is not an object");
        LocalNotification notification;
        // The chain stops at the first failing member, so the reason names that one.
        if (!ReadText(entry, "id", true, notification.id, why) ||
            !ReadText(entry, "name", true, notification.name, why) ||
            !ReadText(entry, "title", false, notification.title, why) ||
            !ReadText(entry, "body", false, notification.body, why) ||
            !ReadText(entry, "subtitle", false, notification.subtitle, why) ||
            !ReadText(entry, "sound", false, notification.sound, why))
            return refuse(why);
        if (notification.id.empty() || notification.name.empty())
            return refuse("an entry has an empty id or name");
        const std::optional<int64_t> ticks = Engine::JsonNatural(entry, "fireTime");
        if (!ticks || *ticks < Engine::DateTime::MinTicks || *ticks > Engine::DateTime::MaxTicks)
            return refuse("\"fireTime\" is not a time");
        notification.fireTime = Engine::DateTime(*ticks);
        file.notifications.push_back(std::move(notification));
    }
    // The file's own order is not relied on; entries are sorted before the callers see them.
    OrderByTime(file.notifications);
    return file;
}

// Member names and types must match what ParseScheduleFile reads. Texts left empty are written as
// empty strings, which it accepts for all but id and name, and the fire time goes out as whole
// ticks.
std::string WriteScheduleFile(const ScheduleFile& file) {
    Engine::Json list = Engine::Json::array();
    for (const LocalNotification& n : file.notifications) {
        Engine::Json entry = Engine::Json::object();
        entry["id"] = n.id;
        entry["name"] = n.name;
        entry["title"] = n.title;
        entry["body"] = n.body;
        entry["subtitle"] = n.subtitle;
        entry["sound"] = n.sound;
        entry["fireTime"] = n.fireTime.Ticks();
        list.push_back(std::move(entry));
    }
    Engine::Json document = Engine::Json::object();
    document["nextId"] = file.nextId;
    document["notifications"] = std::move(list);
    return Engine::WriteJson(document, Engine::JsonStyle::Indented);
}

std::unique_ptr<DesktopPopup> MakeSessionBusPopup() {
    return std::make_unique<SessionBusPopup>();
}

// An empty folder puts the file in the working directory. The popup may be null, in which case
// firing only logs and raises the event.
DesktopNotifications::DesktopNotifications(std::string folder, std::unique_ptr<DesktopPopup> popup)
    : _path(folder.empty() ? std::string(FILE_NAME) : folder + "/" + FILE_NAME), _popup(std::move(popup)) {}

DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::Start(Engine::DateTime now) {
    if (_started)
        return;
    // Set before the loading, so a second call does nothing even if the file could not be read or
    // a handler calls Start again.
    _started = true;
    try {
        Engine::Files::RemoveStaleTemporaries(_path);
        std::error_code sizeError;
        const auto size = std::filesystem::file_size(_path, sizeError);
        // A missing file gives a size error and goes on to the read below, where no text leaves
        // the schedule empty.
        if (!sizeError && size > kMaxFileBytes) {
            LogError("the planned notifications in " + _path + " are larger than " +
                     std::to_string(kMaxFileBytes) + " bytes: kept as " + _path +
                     ".unreadable, none planned");
            // Moved aside because the next Write would otherwise replace its contents. A file
            // already under that name is replaced.
            std::filesystem::rename(_path, _path + ".unreadable");
        } else if (const std::optional<std::string> text = Engine::Files::ReadAll(_path)) {
            std::string why;
            if (std::optional<ScheduleFile> file = ParseScheduleFile(*text, &why)) {
                _file = std::move(*file);
            } else {
                LogError("the planned notifications in " + _path + " are unreadable (" + why + "): kept as " +
                         _path + ".unreadable, none planned");
                std::filesystem::rename(_path, _path + ".unreadable");
            }
        }
    } catch (const std::exception& e) {
        LogError("could not read " + _path + ": " + e.what());
        // A failed rename lands here too; the game then goes on with an empty plan.
        _file = ScheduleFile{};
    }
    // What came due while the game was closed: the latest is the one the player opened the game from.
    std::vector<LocalNotification> passed;
    // Finds the first entry still in the future. With fire times 10, 20 and 30 and a current time
    // of 20, it points at 30, so 10 and 20 have passed.
    auto due = std::partition_point(_file.notifications.begin(), _file.notifications.end(),
                                    [now](const LocalNotification& n) { return n.fireTime <= now; });
    passed.assign(_file.notifications.begin(), due);
    _file.notifications.erase(_file.notifications.begin(), due);
    if (passed.empty())
        return;
    // Saved before the event, so a passed notification is not raised again on the next start if
    // the game ends inside a handler.
    Write();
    // All but the last are only logged: of three passed, indexes 0 and 1 are logged and index 2
    // becomes the launch notification. The list is not empty here, so the last element exists.
    for (size_t i = 0; i + 1 < passed.size(); ++i)
        Engine::Log(Engine::LogType::Log,
                    std::string(kTag) + "fired while the game was closed: " + passed[i].name);
    // The flag marks the one that opened the game; FireDue passes false. No popup is shown for it.
    ReceivedNotification launch{passed.back(), true};
    Engine::Log(Engine::LogType::Log,
                std::string(kTag) + "the game was opened from " + launch.notification.name);
    onNotificationReceived(launch);
}

void DesktopNotifications::FireDue(Engine::DateTime now) {
    // Each fired one leaves the schedule before it is raised: a handler may plan or cancel others.
    while (!_file.notifications.empty() && _file.notifications.front().fireTime <= now) {
        // Moved into a local because handlers may change the list while the event runs. The loop
        // looks at the front afresh each time, so one planned by a handler for a time at or before
        // now fires in this same call.
        LocalNotification fired = std::move(_file.notifications.front());
        _file.notifications.erase(_file.notifications.begin());
        Write();
        Show(fired);
        onNotificationReceived(ReceivedNotification{fired, false});
    }
}

void DesktopNotifications::Show(const LocalNotification& notification) {
    Engine::Log(Engine::LogType::Log, std::string(kTag) + "fired " + notification.name + ": " +
                                          notification.title + " \xE2\x80\x94 " + notification.body);
    // The popup's answer is ignored, since the log line above already records the firing.
    if (_popup)
        _popup->Show(notification);
}

std::string DesktopNotifications::Schedule(LocalNotification notification) {
    // A name is refused rather than cut, and the empty id returned tells the caller that nothing
    // was planned.
    if (notification.name.empty() || notification.name.size() > kMaxTextBytes) {
        LogError("refused a notification without a name or with a name longer than " +
                 std::to_string(kMaxTextBytes) + " bytes");
        return {};
    }
    if (_file.notifications.size() >= kMaxEntries) {
        LogError("refused " + notification.name + ": " + std::to_string(kMaxEntries) +
                 " are planned already");
        return {};
    }
    // Longer texts are cut to the limit ParseScheduleFile enforces, since one oversized text would
    // make it refuse the whole file.
    for (std::string* text :
         {&notification.title, &notification.body, &notification.subtitle, &notification.sound})
        if (text->size() > kMaxTextBytes)
            text->resize(kMaxTextBytes);
    // Raising INT64_MAX by one would overflow, so numbering restarts at 1, the lowest value the
    // parser accepts.
    if (_file.nextId >= INT64_MAX)
        _file.nextId = 1;
    // With nextId at 7 the id is "7" and 8 is saved with the list, so numbering continues after a
    // restart.
    notification.id = std::to_string(_file.nextId++);
    // Copied now, because the notification is moved into the list and then sorted to another
    // place.
    const std::string id = notification.id;
    _file.notifications.push_back(std::move(notification));
    OrderByTime(_file.notifications);
    Write();
    return id;
}

// An id that is unknown or has already fired changes nothing and causes no write. Erasing keeps
// the order, so no sort is needed.
void DesktopNotifications::Cancel(const std::string& id) {
    const auto it = std::find_if(_file.notifications.begin(), _file.notifications.end(),
                                 [&](const LocalNotification& n) { return n.id == id; });
    if (it == _file.notifications.end())
        return;
    _file.notifications.erase(it);
    Write();
}

std::vector<LocalNotification> DesktopNotifications::Pending() const {
    return _file.notifications;
}

void DesktopNotifications::RequestPermission(PermissionDone done) {
    // The scripted error is shared with RegisterForPushNotifications: whichever is called first
    // uses it up, even without a callback. On an error the status stays as it was, and the
    // callback receives it together with the error.
    std::optional<KitError> error = std::exchange(_nextError, std::nullopt);
    if (!error)
        _status = _answer;
    if (done)
        done(_status, std::move(error));
}

void DesktopNotifications::RegisterForPushNotifications(RegisterDone done) {
    std::optional<KitError> error = std::exchange(_nextError, std::nullopt);
    if (done)
        done(std::move(error));
}

// Writes the complete schedule each time. A failure is logged and the list in memory stands, so
// the next successful write also saves the changes this one missed.
void DesktopNotifications::Write() {
    try {
        Engine::Files::WriteAtomic(_path, WriteScheduleFile(_file));
    } catch (const std::exception& e) {
        LogError("could not write " + _path + ": " + e.what());
    }
}

}  // namespace Sdk::Notifications
