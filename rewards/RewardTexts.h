#pragma once
// The fixed UI texts of the crate, credit, offer and welcome-back screens of
// rewards/. Each is a key of the UI text settings: its stored name in
// UILocalizationSettings.asset, read with UILocalizationSettings::Get; a text
// the asset lacks reads as an absent text. Adding a text is one line here and
// its member in the asset: only the files that include this list rebuild.
//
//   T(name, field)  a text read as its LocalizableString
//   L(name, field)  a text read as its localized plain text, absent without one

#include <string_view>

#include "data/records/UiTextKey.h"

// clang-format off
#define MOORFIELD_REWARD_TEXTS(T, L) \
    T(itemRandom, _itemRandom) \
    T(itemUnlock, _itemUnlock) \
    T(welcomeBackTitle, _welcomeBackTitle) \
    T(welcomeBackYouWereGone, _welcomeBackYouWereGone) \
    T(welcomeBackYouEarned, _welcomeBackYouEarned) \
    T(welcomeBackWhileYouWereAway, _welcomeBackWhileYouWereAway) \
    T(welcomeBackCollect, _welcomeBackCollect) \
    T(welcomeBackAdTitle, _welcomeBackAdTitle) \
    T(welcomeBackAdYouWereGone, _welcomeBackAdYouWereGone) \
    T(welcomeBackAdYouEarned, _welcomeBackAdYouEarned) \
    T(welcomeBackAdWhileYouWereAway, _welcomeBackAdWhileYouWereAway) \
    T(welcomeBackAdButtonText, _welcomeBackAdButtonText) \
    T(welcomeBackAdResultTitle, _welcomeBackAdResultTitle) \
    T(welcomeBackAdResultText, _welcomeBackAdResultText) \
    T(crateDropRatesTitle, _crateDropRatesTitle) \
    T(crateDropRatesMessage, _crateDropRatesMessage) \
    T(rewardOdds, _rewardOdds) \
    T(upToText, _upToText) \
    T(currenciesText, _currenciesText) \
    T(cardsText, _cardsText) \
    T(currencyEventBuds, _currencyEventBuds) \
    T(creditDialogTitle, _creditDialogTitle) \
    T(creditDialogOkButton, _creditDialogOkButton) \
    T(creditDialogCharacter, _creditDialogCharacter) \
    T(creditDialogRepeater, _creditDialogRepeater) \
    T(creditDialogCardAmount, _creditDialogCardAmount) \
    T(creditDialogShardAmount, _creditDialogShardAmount) \
    T(creditDialogGoalText, _creditDialogGoalText) \
    T(creditDialogCostume, _creditDialogCostume) \
    T(offerwallInfoDialogTitle, _offerwallInfoDialogTitle) \
    T(offerwallInfoDialogGeneralContent, _offerwallInfoDialogGeneralContent) \
    T(offerwallInfoDialogConnectionIssueContent, _offerwallInfoDialogConnectionIssueContent) \
    T(offerwallInfoDialogConfirmationButton, _offerwallInfoDialogConfirmationButton) \
    T(offerwallCompleteDialogTitle, _offerwallCompleteDialogTitle) \
    T(offerwallCompleteDialogContentFormat, _offerwallCompleteDialogContentFormat) \
    T(timeSkipHoursLaterDialogText, _timeSkipHoursLaterDialogText) \
    T(timeSkipDaysLaterDialogText, _timeSkipDaysLaterDialogText) \
    T(timeSkipCompleteHoursDialogText, _timeSkipCompleteHoursDialogText) \
    T(timeSkipCompleteDaysDialogText, _timeSkipCompleteDaysDialogText) \
    T(timeSkipCompleteButtonText, _timeSkipCompleteButtonText) \
    T(purchaseSuccessful, _purchaseSuccessful) \
    T(purchaseSuccessfulMessage, _purchaseSuccessfulMessage) \
    T(decent, _decent) \
    T(crateConfirmDialogMessage, _crateConfirmDialogMessage) \
    T(crateConfirmLiquorAmount, _crateConfirmLiquorAmount) \
    T(crateConfirmCardAmount, _crateConfirmCardAmount) \
    T(crateConfirmCashAmount, _crateConfirmCashAmount) \
    L(DeeplinkRewardDialogDescriptionText, _deeplinkRewardDialogDescriptionText) \
    L(DeeplinkRewardDialogCollectText, _deeplinkRewardDialogCollectText) \
    L(DeeplinkRewardDialogTitleText, _deeplinkRewardDialogTitleText) \
    L(DeeplinkRewardDialogErrorTitleText, _deeplinkRewardDialogErrorTitleText) \
    L(DeeplinkRewardDialogErrorButtonText, _deeplinkRewardDialogErrorButtonText)
// clang-format on

namespace RewardTexts {
MOORFIELD_UI_TEXT_KEYS(MOORFIELD_REWARD_TEXTS)
}  // namespace RewardTexts
