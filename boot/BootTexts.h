#pragma once
// The fixed UI texts of the dialogs the boot itself shows (reload and restart,
// the season timer). Each is a key of the UI text settings: its stored name in
// UILocalizationSettings.asset, read with UILocalizationSettings::Get; a text
// the asset lacks reads as an absent text. Adding a text is one line here and
// its member in the asset: only the files that include this list rebuild.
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
