#pragma once
// One local notification of the notification configuration: its reference
// name and default delay, and the builder the notification service schedules.
// The platform subsystem fills in the rest (texts, sound, platform options).
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Bundles.h"

// What the notification service schedules.
class NotificationBuilder {
public:
    std::string identifier;
};

class NotificationData : public Engine::Asset {
public:
    std::string _referenceName;
    // The default delay in seconds.
    double _notificationDuration = 0;

    const std::string& referenceName() const { return _referenceName; }
    // The default delay in whole seconds.
    int64_t notificationDuration() const { return static_cast<int64_t>(_notificationDuration); }
    // A builder identified by the name it is asked under.
    virtual std::shared_ptr<NotificationBuilder> ToCrossPlatformNotification(const std::string& name) const {
        auto builder = std::make_shared<NotificationBuilder>();
        builder->identifier = name;
        return builder;
    }
};

// Registers the record with the field registry. Idempotent.
void RegisterNotificationDataType();
