#include "data/ServerSyncSettings.h"

#include "data/records/CoreConfigurationData.h"
#include "data/records/UILocalizationSettings.h"

ServerSyncChecker::Settings ServerSyncSettingsFrom(const CoreConfigurationData* core,
                                                   const UILocalizationSettings* texts) {
    ServerSyncChecker::Settings settings;
    if (core)
        settings.maxServerTimeDifferenceSeconds = double(core->maxServerTimeDifferenceSeconds());
    if (texts)
        settings.texts = ServerSyncChecker::ErrorTexts{
            texts->error().GetLocalized(), texts->clockOutOfSync().GetLocalized(),
            texts->cannotContactServer().GetLocalized(), texts->okButton().GetLocalized()};
    return settings;
}
