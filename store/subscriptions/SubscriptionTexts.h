#pragma once
// The fixed UI texts of the subscription's store banner and its dialog. Each
// is a key of the UI text settings: its stored name in
// UILocalizationSettings.asset, read with UILocalizationSettings::Get. The
// banner's price of a missing store product is the characters module's
// CharacterTexts::notApplicable.
//
//   T(name, field)  a text read as its LocalizableString
//   L(name, field)  a text read as its localized plain text, absent without one

#include <string_view>

#include "data/records/UiTextKey.h"

// clang-format off
#define MOORFIELD_SUBSCRIPTION_TEXTS(T, L) \
    T(subscriptionBannerSubTitle, _subscriptionBannerSubTitle) \
    T(subscriptionBannerDescription, _subscriptionBannerDescription) \
    T(subscriptionBannerBtnText, _subscriptionBannerBtnText) \
    T(subscriptionOwnedBannerBtnText, _subscriptionOwnedBannerBtnText) \
    T(lapsedSubscriptionFirstDescription, _lapsedSubscriptionFirstDescription) \
    T(lapsedSubscriptionButtonText, _lapsedSubscriptionButtonText) \
    T(subscribePromptTrialDescription, _subscribePromptTrialDescription) \
    T(subscribeFreeTrialButtonText, _subscribeFreeTrialButtonText) \
    T(beforeActivatedFreeTrialSinceText, _beforeActivatedFreeTrialSinceText) \
    T(subscribePromptFirstDescription, _subscribePromptFirstDescription) \
    T(subscribePromptButtonText, _subscribePromptButtonText) \
    T(subscriptionFreeTrialInfoText, _subscriptionFreeTrialInfoText) \
    T(subscriptionInfoText, _subscriptionInfoText) \
    T(googleStoreAccountName, _googleStoreAccountName) \
    T(activeSubscriptionButtonText, _activeSubscriptionButtonText) \
    T(activeSubscriptionTimerTitle, _activeSubscriptionTimerTitle) \
    T(activeSubscriptionSubscribedSinceText, _activeSubscriptionSubscribedSinceText) \
    T(activeSubscriptionPaymentInformation, _activeSubscriptionPaymentInformation) \
    T(subscriptionFirstTimePurchaseButtonText, _subscriptionFirstTimePurchaseButtonText) \
    T(subscriptionFirstTimePurchaseDescription, _subscriptionFirstTimePurchaseDescription)
// clang-format on

namespace SubscriptionTexts {
MOORFIELD_UI_TEXT_KEYS(MOORFIELD_SUBSCRIPTION_TEXTS)
}  // namespace SubscriptionTexts
