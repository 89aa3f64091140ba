#pragma once
// The fixed UI texts of the economy's display names and formats. Each is a key
// of the UI text settings: its stored name in UILocalizationSettings.asset,
// read with UILocalizationSettings::Get; a text the asset lacks reads as an
// absent text. Adding a text is one line here and its member in the asset: only
// the files that include this list rebuild.
//
//   T(name, field)  a text read as its LocalizableString
//   L(name, field)  a text read as its localized plain text, absent without one

#include <string_view>

#include "data/records/UiTextKey.h"

// clang-format off
#define MOORFIELD_ECONOMY_TEXTS(T, L) \
    T(itemCard, _itemCard) \
    T(defaultCostumeDisplayName, _defaultCostumeDisplayName) \
    T(repeaterTypeFormat, _repeaterTypeFormat) \
    T(currencyShards, _currencyShards)
// clang-format on

namespace EconomyTexts {
MOORFIELD_UI_TEXT_KEYS(MOORFIELD_ECONOMY_TEXTS)
}  // namespace EconomyTexts
