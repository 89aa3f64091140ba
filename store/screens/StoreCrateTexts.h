#pragma once
// The fixed UI texts of the store's crate section, its cards and its crate
// dialogs. Each is a key of the UI text settings (its stored name in
// UILocalizationSettings.asset), read with UILocalizationSettings::Get.

#include <string_view>

#include "data/records/UiTextKey.h"

// clang-format off
#define MOORFIELD_STORE_CRATE_TEXTS(T, L) \
    T(buyNow, _buyNow) \
    T(storeTrunksTitle, _storeTrunksTitle) \
    T(storeTrunkChance, _storeTrunkChance) \
    T(storeTrunkUpTo, _storeTrunkUpTo) \
    T(storeTrunkUpToRewards, _storeTrunkUpToRewards) \
    T(storeTrunkOdds, _storeTrunkOdds) \
    T(storeTimerTrunkClaim, _storeTimerTrunkClaim) \
    T(storeTimerTrunkNext, _storeTimerTrunkNext)
// clang-format on

namespace StoreCrateTexts {
MOORFIELD_UI_TEXT_KEYS(MOORFIELD_STORE_CRATE_TEXTS)
}  // namespace StoreCrateTexts
