#pragma once
// The localized UI texts as the stock widgets and small dialogs read them:
// one text (a key of a module's list) of the loaded UI text settings, or "" while no game data is
// loaded.
//
// Threading: main thread.

#include <string>

#include "core/text/LocalizableString.h"
#include "data/DataManager.h"
#include "data/records/UILocalizationSettings.h"
#include "data/records/UiTextKey.h"

namespace WidgetTexts {

using Property = UiTextKey;

inline std::string Get(UiTextKey text) {
    const DataManager* data = DataManager::instance();
    const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr;
    return texts != nullptr ? texts->Get(text).GetLocalized() : std::string();
}

}  // namespace WidgetTexts
