/*
 * Turns a remote reward table and one random draw into a fixed reward, all within the constructor.
 * The three entries are clamped first, then the draw picks a currency by weight, and the chosen
 * entry supplies the amount, the offer chance and the multiplier. The cash amount reads the
 * clamped idle entry, so the clamping has to come before it. Later calls only read the result,
 * apart from the switch that applies the multiplier.
 */
#include "ads/floating/FloatingAdReward.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Debug.h"

namespace Features::FloatingAds {

namespace {

using Moorfield::Core::Debug;

float Clamped(float value, float least, float most, const char* entry, const char* field) {
    if (std::isfinite(value) && value >= least && value <= most)
        return value;
    // Infinity goes to the lower limit, not the upper: an infinite multiplier becomes 1, while a
    // finite 150 becomes 100.
    const float clamped = std::isfinite(value) ? std::clamp(value, least, most) : least;
    Debug::LogErrorFormat("#FloatingAd#the reward table's {0}.{1} is {2}; it counts as {3}", entry, field,
                          std::to_string(value), std::to_string(clamped));
    return clamped;
}

}  // namespace

CurrencySettings FloatingAdReward::Checked(const CurrencySettings& entry, const char* name) {
    CurrencySettings checked;
    checked.weight = Clamped(entry.weight, 0, 1e9f, name, "weight");
    checked.rewardedAmount = Clamped(entry.rewardedAmount, 0, 1e9f, name, "rewardedAmount");
    checked.adOfferChance = Clamped(entry.adOfferChance, 0, 100, name, "adOfferChance");
    checked.adMultiplier = Clamped(entry.adMultiplier, 1, 100, name, "adMultiplier");
    return checked;
}

float FloatingAdReward::DrawBelow(const std::function<float()>& unit, float bound) {
    float value = unit ? unit() : 0.0f;
    // Written as a negated comparison so that NaN is caught along with negative values.
    if (!(value >= 0))
        value = 0;
    if (value >= 1)
        value = std::nextafter(1.0f, 0.0f);
    const float drawn = value * bound;
    // The product may round up onto the bound itself.
    return drawn < bound ? drawn : std::nextafter(bound, 0.0f);
}

FloatingAdReward::FloatingAdReward(const RewardSettings& settings, const Sources& sources) {
    _settings.idle = Checked(settings.idle, "idle");
    _settings.soft = Checked(settings.soft, "soft");
    _settings.hard = Checked(settings.hard, "hard");
    const float hard = _settings.hard.weight, soft = _settings.soft.weight;
    const float total = _settings.idle.weight + soft + hard;
    const CurrencySettings* entry = &_settings.idle;
    if (!(total > 0)) {
        Debug::LogError("#FloatingAd#the reward table's weights sum to nothing; the reward is cash");
    } else {
        const float r = DrawBelow(sources.unit, total);
        // The draw's range is laid out as idle, soft, hard. With weights 70, 25 and 5, a draw of
        // 60 pays cash, 80 pays liquor (from 70 on) and 96 pays ZoltCoins (from 95 on).
        if (hard > 0 && r >= total - hard) {
            _currency = UserDataCurrency::ZoltCoins;
            entry = &_settings.hard;
        } else if (soft > 0 && r >= total - hard - soft) {
            _currency = UserDataCurrency::Liquor;
            entry = &_settings.soft;
        }
    }
    // The table's rewardedAmount means seconds of production for cash but a plain amount for the
    // others, hence the two different caps.
    _amount = _currency == UserDataCurrency::Cash ? GetCashRewardAmount(sources)
                                                  : std::min<double>(entry->rewardedAmount, kMaxFixedAmount);
    _adMultiplier = entry->adMultiplier;
    _adChance = entry->adOfferChance;
}

// Falls back from the content's rate to its best business's and then to a flat 1000. A rate of 50
// with 600 seconds pays 30000; a product that overflows to infinity also pays the flat amount, but
// 0 seconds with a usable rate pays 0.
double FloatingAdReward::GetCashRewardAmount(const Sources& sources) const {
    const auto usable = [](double value) { return std::isfinite(value) && value > 0; };
    double cps = sources.cashPerSecond ? sources.cashPerSecond() : 0;
    if (!usable(cps))
        cps = sources.highestBusinessCashPerSecond ? sources.highestBusinessCashPerSecond() : 0;
    if (!usable(cps))
        return kNoProductionCash;
    const double amount = cps * std::min<double>(_settings.idle.rewardedAmount, kMaxCashSeconds);
    return std::isfinite(amount) ? amount : kNoProductionCash;
}

FloatingAdLoot FloatingAdReward::GetLootType() const {
    switch (_currency) {
        case UserDataCurrency::Liquor:
            return FloatingAdLoot::Liquor;
        case UserDataCurrency::ZoltCoins:
            return FloatingAdLoot::ZoltCoins;
        case UserDataCurrency::Cash:
            return FloatingAdLoot::Cash;
        // The constructor sets only the three currencies above; another value is logged and still
        // gets a loot type, so callers need no failure case.
        default:
            Debug::LogError("#FloatingAd#Invalid currency type");
            return FloatingAdLoot::Cash;
    }
}

}  // namespace Features::FloatingAds
