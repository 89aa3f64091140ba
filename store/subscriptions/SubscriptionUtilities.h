#pragma once
// SubscriptionUtilities: the numbers and small texts the subscription's store
// banner and dialog show, written the same way everywhere (the invariant
// culture: "." for decimals, no grouping): the repeater's reward and collect
// time, the reward's inline currency icon, the free trial's reward, the dates
// and the guard on the addresses the dialog opens.
//
// Bad numbers from data or the backend (NaN, infinities, negatives, a zero
// cooldown) never throw: they are logged and read as 0.
//
// Threading: main thread (reads the player's repeater level).

#include <cstdint>
#include <string>
#include <vector>

#include "data/records/UiTextKey.h"
#include "engine/DateTime.h"
#include "engine/Format.h"
#include "engine/TimeSpan.h"

class RepeaterData;
class UILocalizationSettings;

namespace Moorfield::Subscriptions::Scripts::Utilities {

class InlineSpriteSet;

class SubscriptionUtilities {
public:
    static constexpr int32_t SECONDS_IN_DAY = 86400;
    // The free trial's length, in hours.
    static constexpr double FREE_TRIAL_HOURS = 72;

    // The quantity the reward of the repeater's perk at the player's level of
    // it (the first perk when the player has none) generates.
    static std::string GetRewardAmount(const RepeaterData& data);
    // The base collect time in hours, "f" with two decimals; from one hour on
    // without trailing zeros or point (24, 1.5), below it as is (0.50).
    static std::string GetCollectTimeInHours(const RepeaterData& data);
    static std::string CollectTimeInHours(Engine::TimeSpan collectTime);
    // floor(reward x SECONDS_IN_DAY / base collect seconds); "0" for a cooldown of 0 or less.
    static std::string CalculateDailyRewardAmount(const RepeaterData& data);
    // The inline sprite tag of the currency the first perk rewards, when the
    // set holds it; "" without a set or reward, and "" with an error log when
    // the set lacks the sprite.
    static std::string GetRewardCurrencyIcon(const RepeaterData& data, const InlineSpriteSet* spriteSet);
    // What the free trial pays: ceiling(FREE_TRIAL_HOURS / hours x reward)
    // when the hours read as a number above 0 and the reward as a whole
    // number, else 0; capped at the largest int32 (logged).
    static int64_t FreeTrialReward(const std::string& hoursText, const std::string& rewardText);
    // "dd/MM/yyyy".
    static std::string FormatDate(Engine::DateTime date);
    // Whether the dialog may hand the address to the browser: its scheme is
    // http, https or mailto (any case).
    static bool IsOpenableAddress(const std::string& address);
    // The localized text of the key with its slots filled; "" without texts,
    // and the unfilled text (logged) for a text whose slots the arguments do not fill.
    static std::string Text(const UILocalizationSettings* texts, UiTextKey key,
                            const std::vector<Engine::FormatArg>& args = {});
    // A number as the invariant culture writes it: whole numbers without a
    // point, others with up to 15 significant digits.
    static std::string WriteInvariant(double value);
};

}  // namespace Moorfield::Subscriptions::Scripts::Utilities
