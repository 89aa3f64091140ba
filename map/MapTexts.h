#pragma once
// The fixed UI texts of the map's screens: business panels, trading, reveals.
// Each is a key of the UI text settings: its stored name in
// UILocalizationSettings.asset, read with UILocalizationSettings::Get; a text
// the asset lacks reads as an absent text. Adding a text is one line here and
// its member in the asset: only the files that include this list rebuild.
//
//   T(name, field)  a text read as its LocalizableString
//   L(name, field)  a text read as its localized plain text, absent without one

#include <string_view>

#include "data/records/UiTextKey.h"

// clang-format off
#define MOORFIELD_MAP_TEXTS(T, L) \
    T(buyCards, _buyCards) \
    T(buyTrunks, _buyTrunks) \
    T(availableSoon, _availableSoon) \
    T(goalDisplaySeasonTitle, _goalDisplaySeasonTitle) \
    T(shardConversionDialogTitle, _shardConversionDialogTitle) \
    T(shardConversionDialogDescription, _shardConversionDialogDescription) \
    T(readyToCollect, _readyToCollect) \
    T(newBusinessDialogTitle, _newBusinessDialogTitle) \
    T(tradeDialogGotItText, _tradeDialogGotItText) \
    T(tradeDialogNeedItText, _tradeDialogNeedItText) \
    T(tradeDialogYesButtonText, _tradeDialogYesButtonText) \
    T(tradeDialogNoButtonText, _tradeDialogNoButtonText) \
    T(tradeDialogWaitButtonText, _tradeDialogWaitButtonText)
// clang-format on

namespace MapTexts {
MOORFIELD_UI_TEXT_KEYS(MOORFIELD_MAP_TEXTS)
}  // namespace MapTexts
