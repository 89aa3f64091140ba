#pragma once
// The fixed UI texts of the season-pass screen, its goal cards and its
// milestone cards. Each is a key of the UI text settings: its stored name in
// UILocalizationSettings.asset, read with UILocalizationSettings::Get.
//
//   T(name, field)  a text read as its LocalizableString

#include <string>

#include "data/records/UILocalizationSettings.h"
#include "data/records/UiTextKey.h"

// clang-format off
#define MOORFIELD_SEASON_PASS_SCREEN_TEXTS(T, L) \
    T(seasonPassQuestInfoCounter, _seasonPassQuestInfoCounter) \
    T(seasonPassCurrencyRewardFormatText, _seasonPassCurrencyRewardFormatText) \
    T(seasonPassRewardFormatText, _seasonPassRewardFormatText) \
    T(seasonPassScreenBackButton, _seasonPassScreenBackButton) \
    T(seasonPassScreenPremiumButton, _seasonPassScreenPremiumButton) \
    T(seasonPassScreenGoalsTitle, _seasonPassScreenGoalsTitle) \
    T(seasonPassClaimButton, _seasonPassClaimButton)
// clang-format on

namespace SeasonPassScreenTexts {
MOORFIELD_UI_TEXT_KEYS(MOORFIELD_SEASON_PASS_SCREEN_TEXTS)

// The text of the key in the settings; empty without settings or text.
inline std::string Text(const UILocalizationSettings* texts, UiTextKey key) {
    return texts != nullptr ? texts->Get(key).GetLocalized() : std::string();
}
}  // namespace SeasonPassScreenTexts
