#include "data/records/NotificationData.h"

void RegisterNotificationDataType() {
    static const bool once = [] {
        using Engine::Fields;
        Engine::RegisterBuiltInAssetTypes();
        Fields::Register<NotificationData, Engine::Asset>(
            "NotificationData",
            {Fields::Field("_referenceName", &NotificationData::_referenceName),
             Fields::Field("_notificationDuration", &NotificationData::_notificationDuration)});
        return true;
    }();
    (void)once;
}
