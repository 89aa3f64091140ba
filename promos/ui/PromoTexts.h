#pragma once
// The fixed UI texts of the promo dialogs. Each is a key of the UI text
// settings: its stored name in UILocalizationSettings.asset, read with
// UILocalizationSettings::Get.
//
//   T(name, field)  a text read as its LocalizableString
//   L(name, field)  a text read as its localized plain text, absent without one

#include <string_view>

#include "data/records/UiTextKey.h"

// clang-format off
#define MOORFIELD_PROMO_TEXTS(T, L) \
    T(promoProductUnavailable, _promoProductUnavailable) \
    T(promoBuyButton, _promoBuyButton) \
    T(promoFreeButton, _promoFreeButton) \
    T(seasonPromoPriceNotAvailable, _seasonPromoPriceNotAvailable) \
    T(promoValueFormat, _promoValueFormat) \
    T(promoLastChance, _promoLastChance) \
    T(promoNotEnoughCurrencyTitle, _promoNotEnoughCurrencyTitle) \
    T(promoNotEnoughCurrencyMessgaeFormat, _promoNotEnoughCurrencyMessgaeFormat) \
    T(lastChanceDialogTitle, _lastChanceDialogTitle) \
    T(lastChanceDialogContent, _lastChanceDialogContent) \
    T(lastChanceDialogButtonText, _lastChanceDialogButtonText)
// clang-format on

namespace PromoTexts {
MOORFIELD_UI_TEXT_KEYS(MOORFIELD_PROMO_TEXTS)
}  // namespace PromoTexts
