#pragma once
// The fixed UI texts the story's steps show: the rate-the-game questions.
// Each is a key of the UI text settings: its stored name in
// UILocalizationSettings.asset, read with UILocalizationSettings::Get; a
// text the asset lacks reads as an absent text. Adding a text is one line
// here and its member in the asset.
//
//   T(name, field)  a text read as its LocalizableString
//   L(name, field)  a text read as its localized plain text, absent without one

#include <string_view>

#include "data/records/UiTextKey.h"

// clang-format off
#define MOORFIELD_STORY_TEXTS(T, L) \
    T(likeGameDialogTitle, _likeGameDialogTitle) \
    T(likeGameContent, _likeGameContent) \
    T(likeGameButton, _likeGameButton) \
    T(hateGameButton, _hateGameButton) \
    T(leaveFeedbackDialogTitle, _leaveFeedbackDialogTitle) \
    T(leaveFeedbackContent, _leaveFeedbackContent) \
    T(leaveFeedbackButton, _leaveFeedbackButton) \
    T(dontLeaveFeedbackButton, _dontLeaveFeedbackButton) \
    T(nativeRateGameTitle, _nativeRateGameTitle) \
    T(nativeRateGameContent, _nativeRateGameContent) \
    T(nativeRateGameYesButton, _nativeRateGameYesButton) \
    T(nativeRateGameNoButton, _nativeRateGameNoButton)
// clang-format on

namespace StoryTexts {
MOORFIELD_UI_TEXT_KEYS(MOORFIELD_STORY_TEXTS)
}  // namespace StoryTexts
