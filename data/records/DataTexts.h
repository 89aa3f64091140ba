#pragma once
// The fixed UI texts of the data module itself: the settings record's own names
// and labels (loading stages, currency, rarity and kind names, version labels),
// the sync dialogs, and the common buttons those already show. Each is a key of
// the UI text settings: its stored name in UILocalizationSettings.asset, read
// with UILocalizationSettings::Get; a text the asset lacks reads as an absent
// text. Adding a text is one line here and its member in the asset: only the
// files that include this list rebuild.
//
//   T(name, field)  a text read as its LocalizableString
//   L(name, field)  a text read as its localized plain text, absent without one

#include <string_view>

#include "data/records/UiTextKey.h"

// clang-format off
#define MOORFIELD_DATA_TEXTS(T, L) \
    T(loadingDatas, _loadingDatas) \
    T(loadingEvents, _loadingEvents) \
    T(error, _error) \
    T(cannotContactServer, _cannotContactServer) \
    T(clockOutOfSync, _clockOutOfSync) \
    T(okButton, _okButton) \
    T(itemCharacter, _itemCharacter) \
    T(itemRepeater, _itemRepeater) \
    T(itemCostume, _itemCostume) \
    T(itemBusiness, _itemBusiness) \
    L(appliesToAllBusiness, _appliesToAllBusiness) \
    L(appliesToTrimmingTimeTap, _appliesToTrimmingTimeTap) \
    T(settingsDialogVersionLabel, _settingsDialogVersionLabel) \
    T(settingsDialogServerVersionLabel, _settingsDialogServerVersionLabel) \
    T(settingsDialogAssetVersionLabel, _settingsDialogAssetVersionLabel) \
    T(rarityCommon, _rarityCommon) \
    T(rarityRare, _rarityRare) \
    T(rarityEpic, _rarityEpic) \
    T(rarityLegendary, _rarityLegendary) \
    T(costumeRarity, _costumeRarity) \
    T(currencyCash, _currencyCash) \
    T(currencyZoltCoins, _currencyZoltCoins) \
    T(currencyLiquors, _currencyLiquors)
// clang-format on

namespace DataTexts {
MOORFIELD_UI_TEXT_KEYS(MOORFIELD_DATA_TEXTS)
}  // namespace DataTexts
