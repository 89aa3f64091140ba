#pragma once
// The fixed UI texts of the data module's own records and the settings record itself (loading stages, the
// sync dialogs, currency, rarity and kind names, the version labels), and the common buttons the lowest of
// them already shows: each a key of the UI text settings (its stored name in UILocalizationSettings.asset),
// read from the loaded settings with UILocalizationSettings::Get. A text the asset lacks reads as an absent
// text. Adding a text: one line here and its member in the asset; nothing outside this module rebuilds.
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
