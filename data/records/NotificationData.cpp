/*
 * Turns a notification record into the builder that gets scheduled, converts its delay to whole
 * seconds and registers its fields.
 */
#include "data/records/NotificationData.h"

#include <cmath>
#include <limits>

#include "data/records/CoreFieldCodecs.h"

int64_t NotificationData::notificationDuration() const {
    const double seconds = _notificationDuration;
    // NaN fails both comparisons below and would reach the cast, so it is caught first.
    if (std::isnan(seconds))
        return 0;
    // Casting a double outside the 64-bit range is undefined. The limit sits just below the
    // largest int64_t, about 9.22e18, so whatever passes both tests fits.
    if (seconds >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    if (seconds <= -9.2e18)
        return std::numeric_limits<int64_t>::min();
    // The cast drops the fraction towards zero: 90.9 gives 90 and -1.5 gives -1.
    return static_cast<int64_t>(seconds);
}

std::shared_ptr<NotificationBuilder> NotificationData::ToCrossPlatformNotification(
    const std::string& name) const {
    auto builder = std::make_shared<NotificationBuilder>();
    builder->identifier = name;
    builder->sound = _soundName;
    // The texts are fixed in the language current at this call; after a language change a new
    // builder is needed.
    builder->title = _androidTitle.GetLocalized();
    builder->body = _androidContent.GetLocalized();
    builder->subtitle = _androidTickerText.GetLocalized();
    builder->icon = NotificationIcon;
    return builder;
}

void RegisterNotificationDataType() {
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        Fields::Register<NotificationData, Engine::Asset>(
            "NotificationData",
            {Fields::Field("_referenceName", &NotificationData::_referenceName),
             Fields::Field("_soundName", &NotificationData::_soundName),
             Fields::Field("_notificationDuration", &NotificationData::_notificationDuration),
             Fields::Field("_androidTitle", &NotificationData::_androidTitle),
             Fields::Field("_androidContent", &NotificationData::_androidContent),
             Fields::Field("_androidTickerText", &NotificationData::_androidTickerText),
             Fields::Field("_iosContent", &NotificationData::_iosContent)});
        return true;
    }();
    (void)once;
}
