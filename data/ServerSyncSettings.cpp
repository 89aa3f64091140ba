/*
 * Starts from default settings and lets each source that is present overwrite its own part, so
 * either can be missing without affecting the other.
 */
#include "data/ServerSyncSettings.h"

#include "data/records/CoreConfigurationData.h"
#include "data/records/DataTexts.h"
#include "data/records/UILocalizationSettings.h"

ServerSyncChecker::Settings ServerSyncSettingsFrom(const CoreConfigurationData* core,
                                                   const UILocalizationSettings* texts) {
    ServerSyncChecker::Settings settings;
    if (core)
        settings.maxServerTimeDifferenceSeconds = double(core->maxServerTimeDifferenceSeconds());
    // The texts are passed by position, so their order must match ErrorTexts; they are localized
    // at the time of this call.
    if (texts)
        settings.texts = ServerSyncChecker::ErrorTexts{
            texts->Get(DataTexts::error).GetLocalized(), texts->Get(DataTexts::clockOutOfSync).GetLocalized(),
            texts->Get(DataTexts::cannotContactServer).GetLocalized(),
            texts->Get(DataTexts::okButton).GetLocalized()};
    return settings;
}
