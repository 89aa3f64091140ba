#pragma once
// The fixed UI texts of the season pass's map button and dialogs. Each is a
// key of the UI text settings: its stored name in UILocalizationSettings.asset,
// read with UILocalizationSettings::Get. (The map button's finished timer text,
// "_seasonPassTimerFinishedText", is the timer widget's, read by the boot.)
//
//   T(name, field)  a text read as its LocalizableString
//   L(name, field)  a text read as its localized plain text, absent without one

#include <string_view>

#include "data/records/UiTextKey.h"

// clang-format off
#define MOORFIELD_SEASON_PASS_HUD_TEXTS(T, L) \
    T(seasonPassForceClaimAlternateDescription, _seasonPassForceClaimAlternateDescription) \
    T(seasonPassForceClaimAlternateMessage, _seasonPassForceClaimAlternateMessage) \
    T(seasonPassForceClaimAlternateButtonText, _seasonPassForceClaimAlternateButtonText) \
    T(seasonPassPurchaseScreenClaimButton, _seasonPassPurchaseScreenClaimButton) \
    T(seasonPassPurchaseScreenErrorMessageBoxTitle, _seasonPassPurchaseScreenErrorMessageBoxTitle) \
    T(seasonPassPurchaseScreenErrorMessageBoxMessage, _seasonPassPurchaseScreenErrorMessageBoxMessage) \
    T(seasonPassPurchaseRewardQuantityFormat, _seasonPassPurchaseRewardQuantityFormat)
// clang-format on

namespace SeasonPassHudTexts {
MOORFIELD_UI_TEXT_KEYS(MOORFIELD_SEASON_PASS_HUD_TEXTS)
}  // namespace SeasonPassHudTexts
