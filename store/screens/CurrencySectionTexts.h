#pragma once
// The fixed UI texts of the store's currency, liquor, time-skip and card
// sections, their small confirmation dialog and the offer-wall banner. Each
// is a key of the UI text settings: its stored name in
// UILocalizationSettings.asset, read with UILocalizationSettings::Get.
//
//   T(name, field)  a text read as its LocalizableString
//   L(name, field)  a text read as its localized plain text, absent without one

#include <string_view>

#include "data/records/UiTextKey.h"

// clang-format off
#define MOORFIELD_CURRENCY_SECTION_TEXTS(T, L) \
    T(buyNow, _buyNow) \
    T(timeSkipConfirmDialogText, _timeSkipConfirmDialogText) \
    T(timeSkipConfirmButtonText, _timeSkipConfirmButtonText) \
    T(free, _free) \
    T(offerwallBannerMainTitle, _offerwallBannerMainTitle) \
    T(offerwallBannerButtonText, _offerwallBannerButtonText)
// clang-format on

namespace CurrencySectionTexts {
MOORFIELD_UI_TEXT_KEYS(MOORFIELD_CURRENCY_SECTION_TEXTS)
}  // namespace CurrencySectionTexts
