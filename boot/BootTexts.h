#pragma once
// The fixed UI texts of the dialogs the boot itself shows (reload and restart prompts, the season timer):
// each a key of the UI text settings (its stored name in UILocalizationSettings.asset), read from the loaded
// settings with UILocalizationSettings::Get. A text the asset lacks reads as an absent text. Adding a text:
// one line here and its member in the asset; nothing outside this module rebuilds.
//
//   T(name, field)  a text read as its LocalizableString
//   L(name, field)  a text read as its localized plain text, absent without one

#include <string_view>

#include "data/records/UiTextKey.h"

// clang-format off
#define MOORFIELD_BOOT_TEXTS(T, L) \
    T(reloadGame, _reloadGame) \
    T(reloadGameTitle, _reloadGameTitle) \
    T(reloadButton, _reloadButton) \
    T(massRebootForcedMessage, _massRebootForcedMessage) \
    T(seasonPassTimerFinishedText, _seasonPassTimerFinishedText)
// clang-format on

namespace BootTexts {
MOORFIELD_UI_TEXT_KEYS(MOORFIELD_BOOT_TEXTS)
}  // namespace BootTexts
