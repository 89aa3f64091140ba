#pragma once
// The fixed UI texts of backend/'s account link, sync and social dialogs. Each
// is a key of the UI text settings: its stored name in
// UILocalizationSettings.asset, read with UILocalizationSettings::Get; a text
// the asset lacks reads as an absent text. Adding a text is one line here and
// its member in the asset: only the files that include this list rebuild.
//
//   T(name, field)  a text read as its LocalizableString
//   L(name, field)  a text read as its localized plain text, absent without one

#include <string_view>

#include "data/records/UiTextKey.h"

// clang-format off
#define MOORFIELD_BACKEND_TEXTS(T, L) \
    T(cancelButton, _cancelButton) \
    T(yes, _yes) \
    T(no, _no) \
    T(gameServicesMismatchTitle, _gameServicesMismatchTitle) \
    T(gameServicesMismatchContent, _gameServicesMismatchContent) \
    T(linkDeviceDialogTitle, _linkDeviceDialogTitle) \
    T(linkDeviceDialogChoosePlatformContent, _linkDeviceDialogChoosePlatformContent) \
    T(linkDeviceDialogAndroidDeviceType, _linkDeviceDialogAndroidDeviceType) \
    T(linkDeviceDialogOtherDeviceType, _linkDeviceDialogOtherDeviceType) \
    T(linkSamePlatformAndroidContent, _linkSamePlatformAndroidContent) \
    T(linkDeviceConfirmationAndroidDialogContent, _linkDeviceConfirmationAndroidDialogContent) \
    T(savedDataSelectionNewGameLabel, _savedDataSelectionNewGameLabel) \
    T(linkCodeRejectedByServer, _linkCodeRejectedByServer) \
    T(linkAlreadyExistForThisDevice, _linkAlreadyExistForThisDevice) \
    T(linkDeviceSuccessfulContent, _linkDeviceSuccessfulContent)
// clang-format on

namespace BackendTexts {
MOORFIELD_UI_TEXT_KEYS(MOORFIELD_BACKEND_TEXTS)
}  // namespace BackendTexts
