#pragma once
// The fixed UI texts of the ad bonus's dialogs and of the video offers. Each
// is a key of the UI text settings: its stored name in
// UILocalizationSettings.asset, read with UILocalizationSettings::Get; a text
// the asset lacks reads as an absent text.
//
//   T(name, field)  a text read as its LocalizableString

#include <string_view>

#include "data/records/UiTextKey.h"

// clang-format off
#define MOORFIELD_AD_TEXTS(T, L) \
    T(videoAdConfirmDialogTitle, _videoAdConfirmDialogTitle) \
    T(videoAdConfirmDialogContentHeading, _videoAdConfirmDialogContentHeading) \
    T(videoAdConfirmDialogFor, _videoAdConfirmDialogFor) \
    T(videoAdConfirmDialogOKButton, _videoAdConfirmDialogOKButton) \
    T(videoAdConfirmDialogProfitsDoubled, _videoAdConfirmDialogProfitsDoubled) \
    T(videoAdConfirmDialogWatchAnother, _videoAdConfirmDialogWatchAnother) \
    T(videoAdConfirmDialogAddHours, _videoAdConfirmDialogAddHours) \
    T(videoAdsSuccessDialogTitle, _videoAdsSuccessDialogTitle) \
    T(videoAdSuccessDialogMaximumBonus, _videoAdSuccessDialogMaximumBonus) \
    T(videoAdsSuccessDialogOKButton, _videoAdsSuccessDialogOKButton) \
    T(videoAdsNoAdsAvailableTitleRewarded, _videoAdsNoAdsAvailableTitleRewarded) \
    T(videoAdsNoAdsAvailableRewardedContent, _videoAdsNoAdsAvailableRewardedContent) \
    T(videoAdsNoInternetConnectionRewardedContent, _videoAdsNoInternetConnectionRewardedContent) \
    T(videoAdsErrorTitle, _videoAdsErrorTitle) \
    T(videoAdsErrorContent, _videoAdsErrorContent) \
    T(liquorVideoAdsDialogTitle, _liquorVideoAdsDialogTitle) \
    T(liquorVideoAdsGetLiquor, _liquorVideoAdsGetLiquor) \
    T(liquorVideoAdsWatchVideo, _liquorVideoAdsWatchVideo) \
    T(liquorVideoAdsWatchNow, _liquorVideoAdsWatchNow) \
    T(liquorVideoAdsAwarded, _liquorVideoAdsAwarded) \
    T(liquorVideoAdsHeresLiquor, _liquorVideoAdsHeresLiquor) \
    T(liquorVideoAdsOkButton, _liquorVideoAdsOkButton)
// clang-format on

namespace AdTexts {
MOORFIELD_UI_TEXT_KEYS(MOORFIELD_AD_TEXTS)
}  // namespace AdTexts
