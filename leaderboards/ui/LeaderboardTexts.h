#pragma once
// The fixed UI texts of the leaderboards' dialogs and tier rows. Each is a key
// of the UI text settings: its stored name in UILocalizationSettings.asset,
// read through LeaderboardUiSources::Text.
//
//   T(name, field)  a text read as its LocalizableString
//   L(name, field)  a text read as its localized plain text, absent without one

#include <string_view>

#include "data/records/UiTextKey.h"

// clang-format off
#define MOORFIELD_LEADERBOARD_TEXTS(T, L) \
    T(leaderboardSingleRank, _leaderboardSingleRank) \
    T(leaderboardRank, _leaderboardRank) \
    T(collect, _collect) \
    T(done, _done)
// clang-format on

namespace LeaderboardTexts {
MOORFIELD_UI_TEXT_KEYS(MOORFIELD_LEADERBOARD_TEXTS)
// The rewards button's label, the event screens' text (listed with theirs).
inline constexpr UiTextKey leaderboardRewards{"_leaderboardRewards"};
}  // namespace LeaderboardTexts
