/*
 * Keeps the widget texts as one macro list that declares nothing until it is expanded at the end
 * of the file. The row macros T and L are parameters, so whoever expands the list decides what a
 * row becomes. The whole list is a single preprocessor line: a row added at the end needs a
 * backslash on the row before it, and a // comment within the list would swallow the rows after
 * it. Each row spells out both names because one does not always follow from the other:
 * ConnectionLostTitle reads _connectionLostTitle, with a small c.
 */
#pragma once
// The fixed UI texts of ui/'s stock widgets and dialogs, and the ones several
// later modules show too. Each is a key of the UI text settings: its stored
// name in UILocalizationSettings.asset, read with UILocalizationSettings::Get;
// a text the asset lacks reads as an absent text. Adding a text is one line
// here and its member in the asset: only the files that include this list
// rebuild.
//
//   T(name, field)  a text read as its LocalizableString
//   L(name, field)  a text read as its localized plain text, absent without one

#include <string_view>

#include "data/records/UiTextKey.h"

// clang-format off
#define MOORFIELD_UI_WIDGET_TEXTS(T, L) \
    T(appTrackingWarningDialogTitle, _appTrackingWarningDialogTitle) \
    T(appTrackingWarningDialogBody, _appTrackingWarningDialogBody) \
    T(appTrackingOpenAppSettingsButton, _appTrackingOpenAppSettingsButton) \
    T(appTrackingCloseButton, _appTrackingCloseButton) \
    T(gameServicesDisconnectedTitle, _gameServicesDisconnectedTitle) \
    T(gameServicesDisconnectedContent, _gameServicesDisconnectedContent) \
    T(restartPromptTitle, _restartPromptTitle) \
    T(restartPromptDescription, _restartPromptDescription) \
    T(restartPromptYesLabel, _restartPromptYesLabel) \
    T(restartPromptNoLabel, _restartPromptNoLabel) \
    T(claim, _claim) \
    T(doIt, _doIt) \
    L(gotIt, _gotIt) \
    T(fuckOff, _fuckOff) \
    T(max, _max) \
    T(settingsDialogTitle, _settingsDialogTitle) \
    T(settingsDialogHelpButton, _settingsDialogHelpButton) \
    T(settingsDialogRateUsButton, _settingsDialogRateUsButton) \
    T(settingsDialogMoreGamesButton, _settingsDialogMoreGamesButton) \
    T(settingsDialogRewardsButton, _settingsDialogRewardsButton) \
    T(settingsDialogCreditsButton, _settingsDialogCreditsButton) \
    T(settingsDialogPrivacyPolicyButton, _settingsDialogPrivacyPolicyButton) \
    T(settingsDialogTermsOfServiceButton, _settingsDialogTermsOfServiceButton) \
    T(settingsDialogCopyIDToClipboardButton, _settingsDialogCopyIDToClipboardButton) \
    T(settingsDialogCopyIDToClipboardSuccessFeedback, _settingsDialogCopyIDToClipboardSuccessFeedback) \
    T(settingsDialogUserIDLabel, _settingsDialogUserIDLabel) \
    T(settingsDialogGameServicesIDLabel, _settingsDialogGameServicesIDLabel) \
    T(helpDialogTitle, _helpDialogTitle) \
    T(helpDialogSupportButton, _helpDialogSupportButton) \
    T(helpDialogAdTrackingLabel, _helpDialogAdTrackingLabel) \
    T(helpDialogAdTrackingButtonOptInText, _helpDialogAdTrackingButtonOptInText) \
    T(helpDialogAdTrackingButtonOptOutText, _helpDialogAdTrackingButtonOptOutText) \
    T(notificationDialogTitle, _notificationDialogTitle) \
    T(notificationDialogContent, _notificationDialogContent) \
    T(notificationDialogContentElement1, _notificationDialogContentElement1) \
    T(notificationDialogContentElement2, _notificationDialogContentElement2) \
    T(notificationDialogContentElement3, _notificationDialogContentElement3) \
    T(notificationDialogContinue, _notificationDialogContinue) \
    T(notificationDialogDecline, _notificationDialogDecline) \
    T(notificationDialogTurnOnNotifications, _notificationDialogTurnOnNotifications) \
    T(creditsDialogTitle, _creditsDialogTitle) \
    T(creditsDialogDeveloper, _creditsDialogDeveloper) \
    T(creditsDialogAudio, _creditsDialogAudio) \
    T(creditsDialogWriting, _creditsDialogWriting) \
    T(creditsDialogFontTitle, _creditsDialogFontTitle) \
    T(creditsDialogFontContent, _creditsDialogFontContent) \
    T(creditsDialogArt, _creditsDialogArt) \
    T(rateGameDialogTitle, _rateGameDialogTitle) \
    T(rateGameTapToRate, _rateGameTapToRate) \
    T(rateGameButton, _rateGameButton) \
    T(rateLaterDialogTitle, _rateLaterDialogTitle) \
    T(rateLaterButtonNever, _rateLaterButtonNever) \
    T(rateLaterButtonLater, _rateLaterButtonLater) \
    T(rateLaterContent, _rateLaterContent) \
    T(videoAdsNoAdsAvailableTitle, _videoAdsNoAdsAvailableTitle) \
    T(videoAdsNoAdsAvailableContent, _videoAdsNoAdsAvailableContent) \
    T(purchaseErrorMessage, _purchaseErrorMessage) \
    T(purchaseErrorReloadMessage, _purchaseErrorReloadMessage) \
    T(liquorVideoAdsCancel, _liquorVideoAdsCancel) \
    T(zoltcoinUpsellTitle, _zoltcoinUpsellTitle) \
    T(zoltcoinUpsellGetZoltcoins, _zoltcoinUpsellGetZoltcoins) \
    T(zoltcoinUpsellFreeZoltcoins, _zoltcoinUpsellFreeZoltcoins) \
    T(confirmExitYup, _confirmExitYup) \
    T(confirmExitContentText, _confirmExitContentText) \
    T(confirmExitTitle, _confirmExitTitle) \
    T(ConnectionLostTitle, _connectionLostTitle) \
    T(ConnectionLostMessage, _connectionLostMessage) \
    T(ConnectionLostSignOutTitle, _connectionLostSignOutTitle) \
    T(ConnectionLostSignOutMessage, _connectionLostSignOutMessage) \
    T(tosTitle, _tosTitle) \
    T(tosDescription, _tosDescription) \
    T(tosTermsButton, _tosTermsButton) \
    T(tosPrivacyButton, _tosPrivacyButton) \
    T(tosAcceptButton, _tosAcceptButton) \
    T(signInTitle, _signInTitle) \
    T(signInButton, _signInButton) \
    T(signInContent, _signInContent) \
    T(connectedContent, _connectedContent) \
    T(connectedTitle, _connectedTitle) \
    T(connectedAchievementsButton, _connectedAchievementsButton) \
    T(connectedSignOutButton, _connectedSignOutButton) \
    T(signOutConfirmationTitle, _signOutConfirmationTitle) \
    T(signOutConfirmationButton, _signOutConfirmationButton) \
    T(stayConnectedButton, _stayConnectedButton) \
    T(signOutConfirmationContent, _signOutConfirmationContent)
// clang-format on

namespace UiTexts {
// Passes the list by its bare name: a function-like macro without parentheses is not expanded as
// an argument, so MOORFIELD_UI_TEXT_KEYS can call it with row macros of its own, T first and L
// second. The expansion has to sit inside the namespace, since callers name the keys through it:
// ZoltcoinUpsellDialog passes UiTexts::zoltcoinUpsellTitle to WidgetTexts::Get, which looks the
// text up in the loaded settings at that moment. Renaming the first argument of a row therefore
// breaks its callers when they are compiled, while the second argument has to keep matching the
// stored field.
MOORFIELD_UI_TEXT_KEYS(MOORFIELD_UI_WIDGET_TEXTS)
}  // namespace UiTexts
