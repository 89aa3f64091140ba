#pragma once
// The fixed UI texts of the character, card, costume and upgrade screens of
// characters/. Each is a key of the UI text settings: its stored name in
// UILocalizationSettings.asset, read with UILocalizationSettings::Get; a text
// the asset lacks reads as an absent text. Adding a text is one line here and
// its member in the asset: only the files that include this list rebuild.
//
//   T(name, field)  a text read as its LocalizableString
//   L(name, field)  a text read as its localized plain text, absent without one

#include <string_view>

#include "data/records/UiTextKey.h"

// clang-format off
#define MOORFIELD_CHARACTER_TEXTS(T, L) \
    T(upgrade, _upgrade) \
    T(view, _view) \
    T(season, _season) \
    T(unknownSeason, _unknownSeason) \
    T(eventString, _event) \
    T(notApplicable, _notApplicable) \
    T(lockedCharacterCardInfo, _lockedCharacterCardInfo) \
    L(defaultTitle, _default) \
    L(unlocksFromEvents, _unlocksFromEvents) \
    L(bonusAppliesToStringPrefix, _bonusAppliesToStringPrefix) \
    T(upgradeCharacterViewCostumeBonuses, _upgradeCharacterViewCostumeBonuses) \
    T(upgradeCharacterTitle, _upgradeCharacterTitle) \
    T(upgradeRepeaterTitle, _upgradeRepeaterTitle) \
    T(upgradeCostumeTitle, _upgradeCostumeTitle) \
    T(notEnoughCardsTitle, _notEnoughCardsTitle) \
    T(NotEnoughSoftCurrencyTitle, _notEnoughSoftCurrencyTitle) \
    T(notEnoughCardsDescription, _notEnoughCardsDescription) \
    T(NotEnoughSoftCurrencyDescription, _notEnoughSoftCurrencyDescription) \
    T(goToEvent, _goToEvent) \
    T(eventExpiredHeader, _eventExpiredHeader) \
    T(eventExpiredDescription, _eventExpiredDescription) \
    T(characterLockedDescription, _characterLockedDescription) \
    T(newCostumeDialogTitle, _newCostumeDialogTitle) \
    T(noCostumeBonusDescription, _noCostumeBonusDescription) \
    T(characterLockedShardDescription, _characterLockedShardDescription) \
    T(shardGenericInfoDescription, _shardGenericInfoDescription) \
    T(shardConversionInfoDescription, _shardConversionInfoDescription) \
    T(newRepeatersTitleFormat, _newRepeatersTitleFormat) \
    T(unlockReadyDialogTitle, _unlockReadyDialogTitle) \
    T(unlockReadyButton, _unlockReadyButton) \
    T(upgradeButtonFree, _upgradeButtonFree) \
    T(allStatsTitle, _allStatsTitle) \
    T(allStatsCashPerSec, _allStatsCashPerSec) \
    T(newBusinessDialogContinue, _newBusinessDialogContinue) \
    T(tradeDialogYouHaveText, _tradeDialogYouHaveText) \
    T(tradeCompleteDialogTitleText, _tradeCompleteDialogTitleText) \
    T(tradeCompleteDialogOKButtonText, _tradeCompleteDialogOKButtonText) \
    T(promoUnlockCard, _promoUnlockCard) \
    T(renovationPurchaseNoWay, _renovationPurchaseNoWay) \
    T(renovationPurchaseMissing, _renovationPurchaseMissing)
// clang-format on

namespace CharacterTexts {
MOORFIELD_UI_TEXT_KEYS(MOORFIELD_CHARACTER_TEXTS)
}  // namespace CharacterTexts
