#pragma once
// The fixed UI texts of the event's button slot, dialogs and timers. Each is a
// key of the UI text settings: its stored name in UILocalizationSettings.asset,
// read with UILocalizationSettings::Get; a text the asset lacks reads as an
// absent text. Adding a text is one line here and its member in the asset.
//
//   T(name, field)  a text read as its LocalizableString
//   L(name, field)  a text read as its localized plain text, absent without one

#include <string_view>

#include "data/records/UiTextKey.h"

// clang-format off
#define MOORFIELD_EVENT_UI_TEXTS(T, L) \
    L(comingSoonButtonTitle, _comingSoonButtonTitle) \
    L(comingSoonPopupTitle, _comingSoonPopupTitle) \
    L(comingSoonSeasonRequirementFormat, _comingSoonSeasonRequirementFormat) \
    L(leaderboardRewards, _leaderboardRewards) \
    L(collectPreviousRewardsButton, _collectPreviousRewardsButton) \
    L(collectPreviousRewardsDialogTitle, _collectPreviousRewardsDialogTitle) \
    L(collectPreviousRewardsDialogLiquorBonusTitle, _collectPreviousRewardsDialogLiquorBonusTitle) \
    L(collectPreviousRewardsDialogButton, _collectPreviousRewardsDialogButton)
// clang-format on

namespace EventUiTexts {
MOORFIELD_UI_TEXT_KEYS(MOORFIELD_EVENT_UI_TEXTS)
}  // namespace EventUiTexts
