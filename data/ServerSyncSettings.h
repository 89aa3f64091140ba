#pragma once
// The server clock check's settings (app/ServerSyncChecker.h) as the loaded
// design data gives them: the core configuration's clock tolerance and the
// error dialog's localized texts.
//
// Threading: main thread (it reads the game data).

#include "app/ServerSyncChecker.h"

class CoreConfigurationData;
class UILocalizationSettings;

// Either may be null: tolerance 0, no texts.
ServerSyncChecker::Settings ServerSyncSettingsFrom(const CoreConfigurationData* core,
                                                   const UILocalizationSettings* texts);
