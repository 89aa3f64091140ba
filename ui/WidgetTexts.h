#pragma once
// The localized UI texts as the stock widgets and small dialogs read them:
// one property of the loaded UI text settings, or "" while no game data is
// loaded.
//
// Threading: main thread.

#include <string>

#include "core/text/LocalizableString.h"
#include "data/DataManager.h"
#include "data/records/UILocalizationSettings.h"

namespace WidgetTexts {

using Property =
    const Moorfield::Services::Localization::LocalizableString& (UILocalizationSettings::*)() const;

inline std::string Get(Property property) {
    const DataManager* data = DataManager::instance();
    const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr;
    return texts != nullptr ? (texts->*property)().GetLocalized() : std::string();
}

}  // namespace WidgetTexts
