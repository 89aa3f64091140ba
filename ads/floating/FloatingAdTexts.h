#pragma once
// The fixed UI texts of the floating ads' dialogs: each is a key of the UI
// text settings (its stored name in UILocalizationSettings.asset).
//
//   T(name, field)  a text read as its LocalizableString

#include <string_view>

#include "data/records/UiTextKey.h"

// clang-format off
#define MOORFIELD_FLOATING_AD_TEXTS(T, L) \
    T(floatingAdDialogTitle, _floatingAdDialogTitle) \
    T(floatingAdCollectWithoutAdButton, _floatingAdCollectWithoutAdButton) \
    T(floatingAdCollectWithAdButton, _floatingAdCollectWithAdButton)
// clang-format on

namespace FloatingAdTexts {
MOORFIELD_UI_TEXT_KEYS(MOORFIELD_FLOATING_AD_TEXTS)
}  // namespace FloatingAdTexts
