#pragma once
// The fixed UI texts of the web shop's reward dialog. Each is a key of the UI
// text settings: its stored name in UILocalizationSettings.asset, read with
// UILocalizationSettings::Get; a "\n" written in a text is a line break.
//
//   T(name, field)  a text read as its LocalizableString
//   L(name, field)  a text read as its localized plain text, absent without one

#include <string_view>

#include "data/records/UiTextKey.h"

// clang-format off
#define MOORFIELD_WEBSHOP_TEXTS(T, L) \
    T(xsollaCreditGenericTitle, _xsollaCreditGenericTitle) \
    T(xsollaCreditGenericDescription, _xsollaCreditGenericDescription) \
    T(xsollaCreditGenericItemFormat, _xsollaCreditGenericItemFormat)
// clang-format on

namespace WebShopTexts {
MOORFIELD_UI_TEXT_KEYS(MOORFIELD_WEBSHOP_TEXTS)
}  // namespace WebShopTexts
