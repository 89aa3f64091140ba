#pragma once
// The texts of the UI text settings, in the order the asset declares them,
// under the section headings the asset shows to the designers. The one list
// of them: UILocalizationSettings expands it into its fields, properties and
// stored names.
//
//   S(heading)          a section heading
//   T(property, field)  a text whose property returns the LocalizableString
//   L(property, field)  a text whose property returns the localized plain text
//   R(field)            a list of alternative lines, read through its random pick

// clang-format off
#define MOORFIELD_UI_TEXTS(S, T, L, R) \
    S("App Tracking Warning Dialog") \
    T(appTrackingWarningDialogTitle, _appTrackingWarningDialogTitle) \
    T(appTrackingWarningDialogBody, _appTrackingWarningDialogBody) \
    T(appTrackingOpenAppSettingsButton, _appTrackingOpenAppSettingsButton) \
    T(appTrackingCloseButton, _appTrackingCloseButton) \
    S("Loading") \
    T(loadingDatas, _loadingDatas) \
    T(loadingEvents, _loadingEvents) \
    S("Errors") \
    T(error, _error) \
    T(cannotLoadPlayer, _cannotLoadPlayer) \
    T(reloadGame, _reloadGame) \
    T(changedLocalization, _changedLocalization) \
    T(cannotContactStore, _cannotContactStore) \
    T(cannotContactServer, _cannotContactServer) \
    T(clockOutOfSync, _clockOutOfSync) \
    T(reloadGameTitle, _reloadGameTitle) \
    T(reloadButton, _reloadButton) \
    T(sessionKeyInvalidReloadGame, _sessionKeyInvalidReloadGame) \
    T(massRebootForcedMessage, _massRebootForcedMessage) \
    T(restartPromptTitle, _restartPromptTitle) \
    T(restartPromptDescription, _restartPromptDescription) \
    T(restartPromptYesLabel, _restartPromptYesLabel) \
    T(restartPromptNoLabel, _restartPromptNoLabel) \
    T(seasonPromoPriceNotAvailable, _seasonPromoPriceNotAvailable) \
    S("Season Pass") \
    T(seasonPassBuyButtonNoProduct, _seasonPassBuyButtonNoProduct) \
    T(seasonPassPurchaseScreenClaimButton, _seasonPassPurchaseScreenClaimButton) \
    T(seasonPassPurchaseRewardQuantityFormat, _seasonPassPurchaseRewardQuantityFormat) \
    T(seasonPassPurchaseScreenErrorMessageBoxTitle, _seasonPassPurchaseScreenErrorMessageBoxTitle) \
    T(seasonPassPurchaseScreenErrorMessageBoxMessage, _seasonPassPurchaseScreenErrorMessageBoxMessage) \
    T(seasonPassAssetBundleVersionUpdateTitle, _seasonPassAssetBundleVersionUpdateTitle) \
    T(seasonPassAssetBundleVersionUpdateMessage, _seasonPassAssetBundleVersionUpdateMessage) \
    T(seasonPassQuestInfoCounter, _seasonPassQuestInfoCounter) \
    T(seasonPassTimerFinishedText, _seasonPassTimerFinishedText) \
    T(seasonPassCurrencyRewardFormatText, _seasonPassCurrencyRewardFormatText) \
    T(seasonPassRewardFormatText, _seasonPassRewardFormatText) \
    T(seasonPassForceClaimAlternateDescription, _seasonPassForceClaimAlternateDescription) \
    T(seasonPassForceClaimAlternateMessage, _seasonPassForceClaimAlternateMessage) \
    T(seasonPassForceClaimAlternateButtonText, _seasonPassForceClaimAlternateButtonText) \
    S("Common UI") \
    T(collect, _collect) \
    T(claim, _claim) \
    T(done, _done) \
    T(okButton, _okButton) \
    T(cancelButton, _cancelButton) \
    T(yes, _yes) \
    T(no, _no) \
    T(doIt, _doIt) \
    L(gotIt, _gotIt) \
    T(buyNow, _buyNow) \
    T(fuckOff, _fuckOff) \
    T(complete, _complete) \
    T(max, _max) \
    T(unlock, _unlock) \
    T(locked, _locked) \
    T(upgrade, _upgrade) \
    T(view, _view) \
    T(season, _season) \
    T(unknownSeason, _unknownSeason) \
    T(eventString, _event) \
    T(buyCards, _buyCards) \
    T(buyTrunks, _buyTrunks) \
    T(decent, _decent) \
    T(availableSoon, _availableSoon) \
    T(notApplicable, _notApplicable) \
    T(unavailable, _unavailable) \
    T(itemRandom, _itemRandom) \
    T(itemCard, _itemCard) \
    T(itemUnlock, _itemUnlock) \
    T(itemCharacter, _itemCharacter) \
    T(itemRepeater, _itemRepeater) \
    T(itemCostume, _itemCostume) \
    T(itemBusiness, _itemBusiness) \
    T(lockedCharacterCardInfo, _lockedCharacterCardInfo) \
    L(defaultTitle, _default) \
    L(unlocksFromEvents, _unlocksFromEvents) \
    S("Character Dialog") \
    L(bonusAppliesToStringPrefix, _bonusAppliesToStringPrefix) \
    L(appliesToAllBusiness, _appliesToAllBusiness) \
    L(appliesToTrimmingTimeTap, _appliesToTrimmingTimeTap) \
    S("Leaderboards") \
    L(leaderboardRank, _leaderboardRank) \
    L(leaderboardSingleRank, _leaderboardSingleRank) \
    L(leaderboardRewards, _leaderboardRewards) \
    S("Coming Soon") \
    L(comingSoonButtonTitle, _comingSoonButtonTitle) \
    L(comingSoonPopupTitle, _comingSoonPopupTitle) \
    L(comingSoonSeasonRequirementFormat, _comingSoonSeasonRequirementFormat) \
    S("Link Device Dialog") \
    T(gameServicesMismatchTitle, _gameServicesMismatchTitle) \
    T(gameServicesMismatchContent, _gameServicesMismatchContent) \
    T(gameServicesDisconnectedContent, _gameServicesDisconnectedContent) \
    T(gameServicesDisconnectedTitle, _gameServicesDisconnectedTitle) \
    T(linkDeviceDialogTitle, _linkDeviceDialogTitle) \
    T(linkDeviceDialogChoosePlatformContent, _linkDeviceDialogChoosePlatformContent) \
    T(linkDeviceDialogAndroidDeviceType, _linkDeviceDialogAndroidDeviceType) \
    T(linkDeviceDialogIOSDeviceType, _linkDeviceDialogIOSDeviceType) \
    T(linkDeviceDialogOtherDeviceType, _linkDeviceDialogOtherDeviceType) \
    T(linkDeviceTransferDialogContent, _linkDeviceTransferDialogContent) \
    T(linkDeviceDialogOldDeviceButton, _linkDeviceDialogOldDeviceButton) \
    T(linkDeviceDialogNewDeviceButton, _linkDeviceDialogNewDeviceButton) \
    T(linkNewDeviceDialogInputPrompt, _linkNewDeviceDialogInputPrompt) \
    T(linkNewDeviceDialogInputPlaceholder, _linkNewDeviceDialogInputPlaceholder) \
    T(linkSamePlatformAndroidContent, _linkSamePlatformAndroidContent) \
    T(linkSamePlatformIOSContent, _linkSamePlatformIOSContent) \
    T(linkOldDeviceDialogContent, _linkOldDeviceDialogContent) \
    T(linkOldDeviceDialogCodeLabel, _linkOldDeviceDialogCodeLabel) \
    T(linkOldDeviceDialogValidityTitle, _linkOldDeviceDialogValidityTitle) \
    T(linkDeviceWithCodeConfirmationDialogContent, _linkDeviceWithCodeConfirmationDialogContent) \
    T(linkDeviceWithCodeOkButtonLabel, _linkDeviceWithCodeOkButtonLabel) \
    T(linkDeviceConfirmationAndroidDialogContent, _linkDeviceConfirmationAndroidDialogContent) \
    T(linkDeviceConfirmationIOSDialogContent, _linkDeviceConfirmationIOSDialogContent) \
    T(savedDataSelectionNewGameLabel, _savedDataSelectionNewGameLabel) \
    T(linkOldDeviceDialogExpiryTimer, _linkOldDeviceDialogExpiryTimer) \
    T(linkOldDeviceDialogNotes, _linkOldDeviceDialogNotes) \
    T(linkCodeExpiredDialogContent, _linkCodeExpiredDialogContent) \
    T(linkCodeAlreadyUsed, _linkCodeAlreadyUsed) \
    T(linkCodeGenerationFailed, _linkCodeGenerationFailed) \
    T(linkCodeRejectedByServer, _linkCodeRejectedByServer) \
    T(linkCodeRejectedIncorrectSourceByServer, _linkCodeRejectedIncorrectSourceByServer) \
    T(linkAlreadyExistForThisDevice, _linkAlreadyExistForThisDevice) \
    T(linkFailedToUpdateExistingLink, _linkFailedToUpdateExistingLink) \
    T(linkDeviceSuccessfulContent, _linkDeviceSuccessfulContent) \
    T(linkGameServicesPromptTitle, _linkGameServicesPromptTitle) \
    T(linkGameServicesPromptAndroidContent, _linkGameServicesPromptAndroidContent) \
    T(linkGameServicesPromptIOSContent, _linkGameServicesPromptIOSContent) \
    T(linkGameServicesHowToTitle, _linkGameServicesHowToTitle) \
    T(linkGameServicesHowToAndroidContent, _linkGameServicesHowToAndroidContent) \
    T(linkGameServicesHowToIOSContent, _linkGameServicesHowToIOSContent) \
    T(linkFailedTitle, _linkFailedTitle) \
    S("Currencies") \
    T(cashName, _cashName) \
    T(zoltcoinsName, _zoltcoinsName) \
    T(zoltcoinsNameSingular, _zoltcoinsNameSingular) \
    S("Map Screen") \
    T(goalDisplaySeasonTitle, _goalDisplaySeasonTitle) \
    T(hudButtonUnlockMessage, _hudButtonUnlockMessage) \
    S("Upgrade Character Card Dialog") \
    T(upgradeCharacterCardRarity, _upgradeCharacterCardRarity) \
    T(upgradeCharacterCardLevel, _upgradeCharacterCardLevel) \
    T(upgradeCharacterCardAllBusinesses, _upgradeCharacterCardAllBusinesses) \
    T(upgradeCharacterCardFuckOffPower, _upgradeCharacterCardFuckOffPower) \
    T(upgradeCharacterUnlockSeason, _upgradeCharacterUnlockSeason) \
    T(upgradeCharacterViewCostumeBonuses, _upgradeCharacterViewCostumeBonuses) \
    T(upgradeCharacterNoCostumes, _upgradeCharacterNoCostumes) \
    T(upgradeCharacterNoEventCostumes, _upgradeCharacterNoEventCostumes) \
    T(upgradeCharacterTitle, _upgradeCharacterTitle) \
    T(upgradeRepeaterTitle, _upgradeRepeaterTitle) \
    T(upgradeCostumeTitle, _upgradeCostumeTitle) \
    S("Need Cards Dialog") \
    T(notEnoughCardsTitle, _notEnoughCardsTitle) \
    T(NotEnoughSoftCurrencyTitle, _notEnoughSoftCurrencyTitle) \
    T(notEnoughCardsDescription, _notEnoughCardsDescription) \
    T(NotEnoughSoftCurrencyDescription, _notEnoughSoftCurrencyDescription) \
    S("Need Shards Dialog") \
    T(notEnoughShardsTitle, _notEnoughShardsTitle) \
    T(notEnoughShardsDescription, _notEnoughShardsDescription) \
    T(legendaryEarningCardsDescription, _legendaryEarningCardsDescription) \
    T(goToEvent, _goToEvent) \
    T(eventExpiredHeader, _eventExpiredHeader) \
    T(eventExpiredDescription, _eventExpiredDescription) \
    T(characterLockedDescription, _characterLockedDescription) \
    S("Costumes") \
    T(defaultCostumeDisplayName, _defaultCostumeDisplayName) \
    T(newCostumeDialogTitle, _newCostumeDialogTitle) \
    T(noCostumeBonusDescription, _noCostumeBonusDescription) \
    T(characterLockedCostumeDescription, _characterLockedCostumeDescription) \
    S("Shards") \
    T(characterLockedShardDescription, _characterLockedShardDescription) \
    T(shardGenericInfoDescription, _shardGenericInfoDescription) \
    T(shardConversionInfoDescription, _shardConversionInfoDescription) \
    T(shardConversionDialogTitle, _shardConversionDialogTitle) \
    T(shardConversionDialogDescription, _shardConversionDialogDescription) \
    S("Repeaters") \
    T(repeaterTypeFormat, _repeaterTypeFormat) \
    T(repeaterCollectIn, _repeaterCollectIn) \
    T(readyToCollect, _readyToCollect) \
    T(goToRepeater, _goToRepeater) \
    S("New Repeaters Dialog") \
    T(newRepeatersTitleFormat, _newRepeatersTitleFormat) \
    S("Unlock Ready Dialog") \
    T(unlockReadyDialogTitle, _unlockReadyDialogTitle) \
    T(unlockReadyButton, _unlockReadyButton) \
    S("Upgrade Business Dialog") \
    T(upgradeBusinessStats, _upgradeBusinessStats) \
    T(upgradeBusinessPayout, _upgradeBusinessPayout) \
    T(upgradeBusinessPayoutPerSec, _upgradeBusinessPayoutPerSec) \
    S("Upgrade Button") \
    T(upgradeButtonMaxLevelReached, _upgradeButtonMaxLevelReached) \
    T(upgradeButtonFree, _upgradeButtonFree) \
    S("All Stats Listing Dialog") \
    T(allStatsTitle, _allStatsTitle) \
    T(allStatsCashPerSec, _allStatsCashPerSec) \
    S("New Business Dialog") \
    T(newBusinessDialogTitle, _newBusinessDialogTitle) \
    T(newBusinessDialogContinue, _newBusinessDialogContinue) \
    S("Welcome Back Dialog") \
    T(welcomeBackTitle, _welcomeBackTitle) \
    T(welcomeBackYouWereGone, _welcomeBackYouWereGone) \
    T(welcomeBackYouEarned, _welcomeBackYouEarned) \
    T(welcomeBackWhileYouWereAway, _welcomeBackWhileYouWereAway) \
    T(welcomeBackCollect, _welcomeBackCollect) \
    S("Welcome Back Ad Dialog") \
    T(WelcomeBackAdButtonText, _welcomeBackAdButtonText) \
    T(welcomeBackAdTitle, _welcomeBackAdTitle) \
    T(welcomeBackAdYouWereGone, _welcomeBackAdYouWereGone) \
    T(welcomeBackAdYouEarned, _welcomeBackAdYouEarned) \
    T(welcomeBackAdWhileYouWereAway, _welcomeBackAdWhileYouWereAway) \
    T(welcomeBackAdResultTitle, _welcomeBackAdResultTitle) \
    T(welcomeBackAdResultText, _welcomeBackAdResultText) \
    S("Trunk Card Dialog") \
    T(trunkCardCashReceived, _trunkCardCashReceived) \
    T(trunkCardCrateItemCount, _trunkCardCrateItemCount) \
    T(trunkCardGuaranteedItem, _trunkCardGuaranteedItem) \
    S("New Goal Dialog") \
    T(newGoalDialogTitle, _newGoalDialogTitle) \
    T(newGoalDialogAmountNotMetFormatting, _newGoalDialogAmountNotMetFormatting) \
    T(newGoalDialogAmountFormatting, _newGoalDialogAmountFormatting) \
    S("Goal Claimed Dialog") \
    T(goalClaimedTitle, _goalClaimedTitle) \
    T(goalClaimedNewCharacter, _goalClaimedNewCharacter) \
    T(goalClaimedCrate, _goalClaimedCrate) \
    T(goalClaimedCardsSingle, _goalClaimedCardsSingle) \
    T(goalClaimedCardsMultiple, _goalClaimedCardsMultiple) \
    T(goalClaimedCurrencySingle, _goalClaimedCurrencySingle) \
    T(goalClaimedCurrencyMultiple, _goalClaimedCurrencyMultiple) \
    S("Boss Fight Dialog") \
    T(bossFightDialogFight, _bossFightDialogFight) \
    T(bossFightDialogTimeUp, _bossFightDialogTimeUp) \
    T(bossFightDialogWin, _bossFightDialogWin) \
    S("End Season Dialog") \
    T(endSeasonDialogTitle, _endSeasonDialogTitle) \
    T(endSeasonDialogNoButton, _endSeasonDialogNoButton) \
    T(endSeasonDialogYesButton, _endSeasonDialogYesButton) \
    T(endSeasonDialogTip, _endSeasonDialogTip) \
    S("Settings Dialog") \
    T(settingsDialogTitle, _settingsDialogTitle) \
    T(settingsDialogOnLabel, _settingsDialogOnLabel) \
    T(settingsDialogOffLabel, _settingsDialogOffLabel) \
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
    T(settingsDialogVersionLabel, _settingsDialogVersionLabel) \
    T(settingsDialogServerVersionLabel, _settingsDialogServerVersionLabel) \
    T(settingsDialogAssetVersionLabel, _settingsDialogAssetVersionLabel) \
    S("Crate Drop Rates Dialog") \
    T(crateDropRatesTitle, _crateDropRatesTitle) \
    T(crateDropRatesMessage, _crateDropRatesMessage) \
    S("Gacha Odds Dialog") \
    T(rewardOdds, _rewardOdds) \
    T(upToText, _upToText) \
    T(currenciesText, _currenciesText) \
    T(cardsText, _cardsText) \
    T(currencyEventBuds, _currencyEventBuds) \
    S("Help Dialog") \
    T(helpDialogTitle, _helpDialogTitle) \
    T(helpDialogSupportButton, _helpDialogSupportButton) \
    T(helpDialogRestorePurchasesButton, _helpDialogRestorePurchasesButton) \
    T(helpDialogAdTrackingLabel, _helpDialogAdTrackingLabel) \
    T(helpDialogAdTrackingButtonOptInText, _helpDialogAdTrackingButtonOptInText) \
    T(helpDialogAdTrackingButtonOptOutText, _helpDialogAdTrackingButtonOptOutText) \
    S("Notifications Dialog") \
    T(notificationDialogTitle, _notificationDialogTitle) \
    T(notificationDialogContent, _notificationDialogContent) \
    T(notificationDialogContentElement1, _notificationDialogContentElement1) \
    T(notificationDialogContentElement2, _notificationDialogContentElement2) \
    T(notificationDialogContentElement3, _notificationDialogContentElement3) \
    T(notificationDialogContinue, _notificationDialogContinue) \
    T(notificationDialogDecline, _notificationDialogDecline) \
    T(notificationDialogTurnOnNotifications, _notificationDialogTurnOnNotifications) \
    S("Credit Dialog (Awarding Users)") \
    T(creditDialogTitle, _creditDialogTitle) \
    T(creditDialogOkButton, _creditDialogOkButton) \
    T(creditDialogCharacter, _creditDialogCharacter) \
    T(creditDialogRepeater, _creditDialogRepeater) \
    T(creditDialogCardAmount, _creditDialogCardAmount) \
    T(creditDialogShardAmount, _creditDialogShardAmount) \
    T(creditDialogGoalText, _creditDialogGoalText) \
    T(creditDialogCostume, _creditDialogCostume) \
    S("Credits Dialog (Game credits)") \
    T(creditsDialogTitle, _creditsDialogTitle) \
    T(creditsDialogDeveloper, _creditsDialogDeveloper) \
    T(creditsDialogAudio, _creditsDialogAudio) \
    T(creditsDialogWriting, _creditsDialogWriting) \
    T(creditsDialogFontTitle, _creditsDialogFontTitle) \
    T(creditsDialogFontContent, _creditsDialogFontContent) \
    T(creditsDialogArt, _creditsDialogArt) \
    S("Offerwall") \
    T(offerwallBannerMainTitle, _offerwallBannerMainTitle) \
    T(offerwallBannerButtonText, _offerwallBannerButtonText) \
    T(offerwallInfoDialogTitle, _offerwallInfoDialogTitle) \
    T(offerwallInfoDialogGeneralContent, _offerwallInfoDialogGeneralContent) \
    T(offerwallInfoDialogConnectionIssueContent, _offerwallInfoDialogConnectionIssueContent) \
    T(offerwallInfoDialogConfirmationButton, _offerwallInfoDialogConfirmationButton) \
    T(offerwallCompleteDialogTitle, _offerwallCompleteDialogTitle) \
    T(offerwallCompleteDialogContentFormat, _offerwallCompleteDialogContentFormat) \
    S("Free Offers Dialog") \
    T(freeOffersDialogTitle, _freeOffersDialogTitle) \
    T(freeOffersDialogFacebookDescription, _freeOffersDialogFacebookDescription) \
    T(freeOffersDialogTwitterDescription, _freeOffersDialogTwitterDescription) \
    T(freeOffersDialogInstagramDescription, _freeOffersDialogInstagramDescription) \
    T(freeOffersDialogEmailSignupDescription, _freeOffersDialogEmailSignupDescription) \
    T(freeOffersDialogOfferWallDescription, _freeOffersDialogOfferWallDescription) \
    T(freeOffersDialogCreditMessage, _freeOffersDialogCreditMessage) \
    S("Restore Purchases Dialog") \
    T(restorePurchasesDialogTitle, _restorePurchasesDialogTitle) \
    T(restorePurchasesDialogContent, _restorePurchasesDialogContent) \
    T(restorePurchasesErrorDialogTitle, _restorePurchasesErrorDialogTitle) \
    T(restorePurchasesErrorDialogContent, _restorePurchasesErrorDialogContent) \
    T(restorePurchasesSuccessDialogTitle, _restorePurchasesSuccessDialogTitle) \
    T(restorePurchasesSuccessDialogContent, _restorePurchasesSuccessDialogContent) \
    S("Boss Event Dialog") \
    T(bossEventDialogTitle, _bossEventDialogTitle) \
    T(bossEventDialogStealingText, _bossEventDialogStealingText) \
    T(bossEventDialogTip, _bossEventDialogTip) \
    T(bossLoseDialogTip, _bossLoseDialogTip) \
    S("Time Skip Dialogs") \
    T(timeSkipConfirmDialogText, _timeSkipConfirmDialogText) \
    T(timeSkipConfirmButtonText, _timeSkipConfirmButtonText) \
    T(timeSkipHoursLaterDialogText, _timeSkipHoursLaterDialogText) \
    T(timeSkipDaysLaterDialogText, _timeSkipDaysLaterDialogText) \
    T(timeSkipCompleteHoursDialogText, _timeSkipCompleteHoursDialogText) \
    T(timeSkipCompleteDaysDialogText, _timeSkipCompleteDaysDialogText) \
    T(timeSkipCompleteButtonText, _timeSkipCompleteButtonText) \
    S("Rate Game Dialogs") \
    T(likeGameDialogTitle, _likeGameDialogTitle) \
    T(likeGameButton, _likeGameButton) \
    T(hateGameButton, _hateGameButton) \
    T(likeGameContent, _likeGameContent) \
    T(rateGameDialogTitle, _rateGameDialogTitle) \
    T(rateGameTapToRate, _rateGameTapToRate) \
    T(rateGameButton, _rateGameButton) \
    T(leaveFeedbackDialogTitle, _leaveFeedbackDialogTitle) \
    T(leaveFeedbackButton, _leaveFeedbackButton) \
    T(dontLeaveFeedbackButton, _dontLeaveFeedbackButton) \
    T(leaveFeedbackContent, _leaveFeedbackContent) \
    T(rateLaterDialogTitle, _rateLaterDialogTitle) \
    T(rateLaterButtonNever, _rateLaterButtonNever) \
    T(rateLaterButtonLater, _rateLaterButtonLater) \
    T(rateLaterContent, _rateLaterContent) \
    T(nativeRateGameTitle, _nativeRateGameTitle) \
    T(nativeRateGameContent, _nativeRateGameContent) \
    T(nativeRateGameYesButton, _nativeRateGameYesButton) \
    T(nativeRateGameNoButton, _nativeRateGameNoButton) \
    S("Rarity") \
    T(rarityCommon, _rarityCommon) \
    T(rarityRare, _rarityRare) \
    T(rarityEpic, _rarityEpic) \
    T(rarityLegendary, _rarityLegendary) \
    T(costumeRarity, _costumeRarity) \
    S("Currency") \
    T(currencyCash, _currencyCash) \
    T(currencyZoltCoins, _currencyZoltCoins) \
    T(currencyLiquors, _currencyLiquors) \
    T(currencyShards, _currencyShards) \
    S("Video Ads") \
    T(videoAdsNoAdsAvailableTitle, _videoAdsNoAdsAvailableTitle) \
    T(videoAdsNoAdsAvailableContent, _videoAdsNoAdsAvailableContent) \
    T(videoAdsNoAdsAvailableTitleRewarded, _videoAdsNoAdsAvailableTitleRewarded) \
    T(videoAdsNoAdsAvailableRewardedContent, _videoAdsNoAdsAvailableRewardedContent) \
    T(videoAdsNoInternetConnectionRewardedContent, _videoAdsNoInternetConnectionRewardedContent) \
    T(videoAdsErrorTitle, _videoAdsErrorTitle) \
    T(videoAdsErrorContent, _videoAdsErrorContent) \
    T(videoAdsUserSkippedTitle, _videoAdsUserSkippedTitle) \
    T(videoAdsUserSkippedContent, _videoAdsUserSkippedContent) \
    T(videoAdsSuccessDialogTitle, _videoAdsSuccessDialogTitle) \
    T(videoAdSuccessDialogMaximumBonus, _videoAdSuccessDialogMaximumBonus) \
    T(videoAdsSuccessDialogOKButton, _videoAdsSuccessDialogOKButton) \
    T(videoAdConfirmDialogTitle, _videoAdConfirmDialogTitle) \
    T(videoAdConfirmDialogContentHeading, _videoAdConfirmDialogContentHeading) \
    T(videoAdConfirmDialogFor, _videoAdConfirmDialogFor) \
    T(videoAdConfirmDialogProfitsDoubled, _videoAdConfirmDialogProfitsDoubled) \
    T(videoAdConfirmDialogWatchAnother, _videoAdConfirmDialogWatchAnother) \
    T(videoAdConfirmDialogOKButton, _videoAdConfirmDialogOKButton) \
    T(videoAdConfirmDialogAddHours, _videoAdConfirmDialogAddHours) \
    S("Season Finale Boss") \
    T(bossFinaleWinDialogTitle, _bossFinaleWinDialogTitle) \
    T(bossFinaleWinDialogContent, _bossFinaleWinDialogContent) \
    T(bossFinaleLoseDialogTitle, _bossFinaleLoseDialogTitle) \
    T(bossFinaleLoseDialogContent, _bossFinaleLoseDialogContent) \
    T(bossFinaleLoseDialogTip, _bossFinaleLoseDialogTip) \
    T(finaleSeasonCompleteTitle, _finaleSeasonCompleteTitle) \
    T(finaleSeasonCompleteContinue, _finaleSeasonCompleteContinue) \
    T(addTimeDialogTitle, _addTimeDialogTitle) \
    T(addTimeDialogDescriptionText, _addTimeDialogDescriptionText) \
    T(addTimeDialogNoButtonText, _addTimeDialogNoButtonText) \
    S("Trading") \
    T(tradeDialogGotItText, _tradeDialogGotItText) \
    T(tradeDialogNeedItText, _tradeDialogNeedItText) \
    T(tradeDialogYouHaveText, _tradeDialogYouHaveText) \
    T(tradeDialogYesButtonText, _tradeDialogYesButtonText) \
    T(tradeDialogNoButtonText, _tradeDialogNoButtonText) \
    T(tradeDialogWaitButtonText, _tradeDialogWaitButtonText) \
    T(tradeCompleteDialogTitleText, _tradeCompleteDialogTitleText) \
    T(tradeCompleteDialogOKButtonText, _tradeCompleteDialogOKButtonText) \
    S("Purchases") \
    T(purchaseSuccessful, _purchaseSuccessful) \
    T(purchaseSuccessfulMessage, _purchaseSuccessfulMessage) \
    T(purchaseErrorMessage, _purchaseErrorMessage) \
    T(purchaseErrorReloadMessage, _purchaseErrorReloadMessage) \
    T(free, _free) \
    T(bestDeal, _bestDeal) \
    S("ZenDesk") \
    T(zenDeskTitle, _zenDeskTitle) \
    T(zenDeskContent, _zenDeskContent) \
    T(zenDeskGetHelp, _zenDeskGetHelp) \
    T(zenDeskHelpCenter, _zenDeskHelpCenter) \
    T(zenDeskCreateTicket, _zenDeskCreateTicket) \
    T(zenDeskViewTickets, _zenDeskViewTickets) \
    S("Goals") \
    T(goalCashRequired, _goalCashRequired) \
    T(goalCashCollectRequired, _goalCashCollectRequired) \
    T(goalLiquorCollectRequired, _goalLiquorCollectRequired) \
    T(goalSpendLiquorRequired, _goalSpendLiquorRequired) \
    T(goalSpendZoltCoinsRequired, _goalSpendZoltCoinsRequired) \
    T(goalCardsCollectRequired, _goalCardsCollectRequired) \
    T(goalRepeatersCollectionRequired, _goalRepeatersCollectionRequired) \
    T(goalBusinessLevelRequired, _goalBusinessLevelRequired) \
    T(goalNumberOfBusinessLevelRequired, _goalNumberOfBusinessLevelRequired) \
    T(goalCharacterToUpgrade, _goalCharacterToUpgrade) \
    T(goalRepeaterToUpgrade, _goalRepeaterToUpgrade) \
    T(goalBusinessToUpgrade, _goalBusinessToUpgrade) \
    T(goalNumberOfBusinessesToUpgrade, _goalNumberOfBusinessesToUpgrade) \
    T(goalNumberOfCharactersToUpgrade, _goalNumberOfCharactersToUpgrade) \
    T(goalNumberOfRepeatersToUpgrade, _goalNumberOfRepeatersToUpgrade) \
    T(goalNumberOfBusinessUpgradesRequired, _goalNumberOfBusinessUpgradesRequired) \
    T(goalNumberOfCharacterUpgradesRequired, _goalNumberOfCharacterUpgradesRequired) \
    T(goalNumberOfRepeaterUpgradesRequired, _goalNumberOfRepeaterUpgradesRequired) \
    T(goalBusinessToPurchaseAutoCollect, _goalBusinessToPurchaseAutoCollect) \
    T(goalTotalCustomersRequired, _goalTotalCustomersRequired) \
    T(goalCustomersToPurchase, _goalCustomersToPurchase) \
    T(goalBusinessToCollectFrom, _goalBusinessToCollectFrom) \
    T(goalBusinessToOwn, _goalBusinessToOwn) \
    T(goalLowCratesToOpen, _goalLowCratesToOpen) \
    T(goalMidCratesToOpen, _goalMidCratesToOpen) \
    T(goalHighCratesToOpen, _goalHighCratesToOpen) \
    T(goalTimerCratesToOpen, _goalTimerCratesToOpen) \
    T(goalBreakpointCratesToOpen, _goalBreakpointCratesToOpen) \
    T(goalNumberOfTradesRequired, _goalNumberOfTradesRequired) \
    S("Loading Screen") \
    R(_tips) \
    S("Liquor Video Ads") \
    T(liquorVideoAdsDialogTitle, _liquorVideoAdsDialogTitle) \
    T(liquorVideoAdsWatchVideo, _liquorVideoAdsWatchVideo) \
    T(liquorVideoAdsWatchNow, _liquorVideoAdsWatchNow) \
    T(liquorVideoAdsCancel, _liquorVideoAdsCancel) \
    T(liquorVideoAdsHeresLiquor, _liquorVideoAdsHeresLiquor) \
    R(_mapScreenVideoAdsGetLiquorDialog) \
    R(_mapScreenVideoAdsAwardedLiquorDialog) \
    S("Promos") \
    T(promoLastChance, _promoLastChance) \
    T(lastChanceDialogTitle, _lastChanceDialogTitle) \
    T(lastChanceDialogContent, _lastChanceDialogContent) \
    T(lastChanceDialogButtonText, _lastChanceDialogButtonText) \
    T(promoNewCharacter, _promoNewCharacter) \
    T(promoCardCountFormat, _promoCardCountFormat) \
    T(promoValueFormat, _promoValueFormat) \
    T(promoBuyButton, _promoBuyButton) \
    T(promoDontBuyButton, _promoDontBuyButton) \
    T(promoUSDValueFormat, _promoUSDValueFormat) \
    T(promoNotEnoughCurrencyTitle, _promoNotEnoughCurrencyTitle) \
    T(promoNotEnoughCurrencyMessgaeFormat, _promoNotEnoughCurrencyMessgaeFormat) \
    T(promoFreePromoBuyButtonText, _promoFreePromoBuyButtonText) \
    T(promoUnlockCard, _promoUnlockCard) \
    T(promoProductUnavailable, _promoProductUnavailable) \
    T(promoFreeButton, _promoFreeButton) \
    S("Trunk Confirm Dialog") \
    T(crateConfirmDialogMessage, _crateConfirmDialogMessage) \
    T(crateConfirmLiquorAmount, _crateConfirmLiquorAmount) \
    T(crateConfirmCardAmount, _crateConfirmCardAmount) \
    T(crateConfirmCashAmount, _crateConfirmCashAmount) \
    S("Zoltcoin Upsell Dialog") \
    T(zoltcoinUpsellTitle, _zoltcoinUpsellTitle) \
    T(zoltcoinUpsellGetZoltcoins, _zoltcoinUpsellGetZoltcoins) \
    T(zoltcoinUpsellFreeZoltcoins, _zoltcoinUpsellFreeZoltcoins) \
    S("Purchase Business Renovation Dialog") \
    T(renovationPurchaseNoWay, _renovationPurchaseNoWay) \
    T(renovationPurchaseMissing, _renovationPurchaseMissing) \
    S("Confirm Exit Dialog") \
    T(confirmExitYup, _confirmExitYup) \
    T(confirmExitContentText, _confirmExitContentText) \
    T(confirmExitTitle, _confirmExitTitle) \
    S("Connection Lost Dialog") \
    T(ConnectionLostTitle, _connectionLostTitle) \
    T(ConnectionLostMessage, _connectionLostMessage) \
    S("Connection Lost Sign Out Dialog") \
    T(ConnectionLostSignOutTitle, _connectionLostSignOutTitle) \
    T(ConnectionLostSignOutMessage, _connectionLostSignOutMessage) \
    S("ToS/PP Dialog") \
    T(tosTitle, _tosTitle) \
    T(tosDescription, _tosDescription) \
    T(tosTermsButton, _tosTermsButton) \
    T(tosPrivacyButton, _tosPrivacyButton) \
    T(tosAcceptButton, _tosAcceptButton) \
    S("Previous Event Rewards") \
    T(collectPreviousRewardsButton, _collectPreviousRewardsButton) \
    T(collectPreviousRewardsDialogTitle, _collectPreviousRewardsDialogTitle) \
    T(collectPreviousRewardsDialogLiquorBonusTitle, _collectPreviousRewardsDialogLiquorBonusTitle) \
    T(collectPreviousRewardsDialogButton, _collectPreviousRewardsDialogButton) \
    S("Deeplink") \
    T(RewardCompletedDialogOKButtonText, _rewardCompletedDialogOKButtonText) \
    L(DeeplinkRewardDialogDescriptionText, _deeplinkRewardDialogDescriptionText) \
    L(DeeplinkRewardDialogCollectText, _deeplinkRewardDialogCollectText) \
    L(DeeplinkRewardDialogTitleText, _deeplinkRewardDialogTitleText) \
    L(DeeplinkRewardDialogErrorTitleText, _deeplinkRewardDialogErrorTitleText) \
    L(DeeplinkRewardDialogErrorButtonText, _deeplinkRewardDialogErrorButtonText) \
    S("News") \
    T(newsButtonText, _newsButtonText) \
    S("Deferred Asset Update Dialog") \
    T(deferredAssetUpdateTitle, _deferredAssetUpdateTitle) \
    T(deferredAssetUpdateBody, _deferredAssetUpdateBody) \
    S("Floating Ad Dialog") \
    T(floatingAdDialogTitle, _floatingAdDialogTitle) \
    T(floatingAdCollectWithoutAdButton, _floatingAdCollectWithoutAdButton) \
    T(floatingAdCollectWithAdButton, _floatingAdCollectWithAdButton) \
    S("Sign In/Out Dialog") \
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
    T(signOutConfirmationContent, _signOutConfirmationContent) \
    S("NFT") \
    T(nftEmailVericationDialogTitle, _nftEmailVerificationDialogTitle) \
    T(nftEmailVerificationDialogContent, _nftEmailVerificationDialogContent) \
    S("Subscriptions Dialog") \
    T(subscribePromptTrialDescription, _subscribePromptTrialDescription) \
    T(subscribePromptFirstDescription, _subscribePromptFirstDescription) \
    T(subscriptionFirstTimePurchaseDescription, _subscriptionFirstTimePurchaseDescription) \
    T(lapsedSubscriptionFirstDescription, _lapsedSubscriptionFirstDescription) \
    T(activeSubscriptionFirstDescription, _activeSubscriptionFirstDescription) \
    T(activeSubscriptionTimerTitle, _activeSubscriptionTimerTitle) \
    T(subscribeFreeTrialButtonText, _subscribeFreeTrialButtonText) \
    T(subscribePromptButtonText, _subscribePromptButtonText) \
    T(subscriptionFirstTimePurchaseButtonText, _subscriptionFirstTimePurchaseButtonText) \
    T(lapsedSubscriptionButtonText, _lapsedSubscriptionButtonText) \
    T(activeSubscriptionButtonText, _activeSubscriptionButtonText) \
    T(activeSubscriptionSubscribedSinceText, _activeSubscriptionSubscribedSinceText) \
    T(beforeActivatedFreeTrialSinceText, _beforeActivatedFreeTrialSinceText) \
    T(subscriptionInfoText, _subscriptionInfoText) \
    T(subscriptionFreeTrialInfoText, _subscriptionFreeTrialInfoText) \
    T(activeSubscriptionPaymentInformation, _activeSubscriptionPaymentInformation) \
    T(iOSStoreAccountName, _iOSStoreAccountName) \
    T(googleStoreAccountName, _googleStoreAccountName) \
    S("Subscriptions Banner") \
    T(subscriptionBannerSubTitle, _subscriptionBannerSubTitle) \
    T(subscriptionBannerDescription, _subscriptionBannerDescription) \
    T(subscriptionBannerBtnText, _subscriptionBannerBtnText) \
    T(subscriptionOwnedBannerBtnText, _subscriptionOwnedBannerBtnText) \
    S("Xsolla") \
    T(DefaultXsollaTitle, _defaultXsollaTitle) \
    T(DefaultXsollaDescriptionDialog, _defaultXsollaDescriptionDialog) \
    T(XsollaCreditGenericTitle, _xsollaCreditGenericTitle) \
    T(XsollaCreditGenericDescription, _xsollaCreditGenericDescription) \
    T(XsollaCreditGenericItemFormat, _xsollaCreditGenericItemFormat)
// clang-format on
