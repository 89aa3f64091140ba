#pragma once
// One local notification of the notification configuration: its reference
// name, default delay, texts and sound, and the builder the notification
// service schedules from them.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "core/text/LocalizableString.h"
#include "engine/Bundles.h"

// What the notification service schedules.
class NotificationBuilder {
public:
    std::string identifier;
    std::string title;
    std::string body;
    // The line under the title (the ticker text).
    std::string subtitle;
    // The sound file; empty for the default sound.
    std::string sound;
    // The large icon.
    std::string icon;
};

class NotificationData : public Engine::Asset {
public:
    std::string _referenceName;
    std::string _soundName;
    // The default delay in seconds.
    double _notificationDuration = 0;
    Moorfield::Services::Localization::LocalizableString _androidTitle;
    Moorfield::Services::Localization::LocalizableString _androidContent;
    Moorfield::Services::Localization::LocalizableString _androidTickerText;
    Moorfield::Services::Localization::LocalizableString _iosContent;

    static constexpr const char* NotificationIcon = "NativePluginAssets/Common/notification_icon.png";

    const std::string& referenceName() const { return _referenceName; }
    // The default delay in whole seconds (a delay that is no number, or
    // beyond the 64-bit range, counts as 0 or the nearest bound).
    int64_t notificationDuration() const;
    // A builder identified by the name it is asked under, with the texts
    // (localised as they are read), the sound and the icon.
    virtual std::shared_ptr<NotificationBuilder> ToCrossPlatformNotification(const std::string& name) const;
};

// Registers the record with the field registry. Idempotent.
void RegisterNotificationDataType();
