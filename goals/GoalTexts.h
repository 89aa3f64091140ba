#pragma once
// The fixed UI texts of the goal and finale screens of goals/, the goal lines
// included (the boot reads those by the key a goal names). Each is a key of the
// UI text settings: its stored name in UILocalizationSettings.asset, read with
// UILocalizationSettings::Get; a text the asset lacks reads as an absent text.
// Adding a text is one line here and its member in the asset: only the files
// that include this list rebuild.
//
//   T(name, field)  a text read as its LocalizableString
//   L(name, field)  a text read as its localized plain text, absent without one

#include <string_view>

#include "data/records/UiTextKey.h"

// clang-format off
#define MOORFIELD_GOAL_TEXTS(T, L) \
    T(goalClaimedTitle, _goalClaimedTitle) \
    T(goalClaimedNewCharacter, _goalClaimedNewCharacter) \
    T(goalClaimedCrate, _goalClaimedCrate) \
    T(goalClaimedCardsSingle, _goalClaimedCardsSingle) \
    T(goalClaimedCardsMultiple, _goalClaimedCardsMultiple) \
    T(goalClaimedCurrencySingle, _goalClaimedCurrencySingle) \
    T(goalClaimedCurrencyMultiple, _goalClaimedCurrencyMultiple) \
    T(bossFightDialogFight, _bossFightDialogFight) \
    T(bossFightDialogTimeUp, _bossFightDialogTimeUp) \
    T(bossFightDialogWin, _bossFightDialogWin) \
    T(endSeasonDialogTitle, _endSeasonDialogTitle) \
    T(endSeasonDialogNoButton, _endSeasonDialogNoButton) \
    T(endSeasonDialogYesButton, _endSeasonDialogYesButton) \
    T(endSeasonDialogTip, _endSeasonDialogTip) \
    T(bossFinaleWinDialogTitle, _bossFinaleWinDialogTitle) \
    T(bossFinaleWinDialogContent, _bossFinaleWinDialogContent) \
    T(finaleSeasonCompleteTitle, _finaleSeasonCompleteTitle) \
    T(finaleSeasonCompleteContinue, _finaleSeasonCompleteContinue) \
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
    T(goalNumberOfTradesRequired, _goalNumberOfTradesRequired)
// clang-format on

namespace GoalTexts {
MOORFIELD_UI_TEXT_KEYS(MOORFIELD_GOAL_TEXTS)
}  // namespace GoalTexts
