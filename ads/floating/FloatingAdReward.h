#pragma once
// FloatingAdReward: what catching a floating ad pays, drawn from the remote
// reward table: cash worth some seconds of production, or a fixed amount of
// liquor or ZoltCoins, with the video offer's chance and multiplier of that
// currency.
//
// The currency is drawn from [0, total weight) and the offer from [0, 100)
// (a weight of 0 never wins, a chance of 0 never offers). Values of the table
// come from outside: a weight, amount, chance or multiplier that is not a
// finite number, or lies outside its range, is logged and clamped (weights and
// amounts to at least 0, the chance to [0, 100], the multiplier to [1, 100]),
// and a table whose weights sum to nothing pays cash. Amounts are capped, so
// no table creates currency without bound.
//
// Threading: main thread.

#include <cstdint>
#include <functional>

#include "analytics/remoteconfig/RemoteSettings.h"
#include "data/records/UserDataCurrency.h"

namespace Features::FloatingAds {

using ::Services::RemoteConfig::CurrencySettings;
using ::Services::RemoteConfig::RewardSettings;

// The loot a reward bursts into (the loot explosion's types, in their order).
enum class FloatingAdLoot : int32_t { Cash = 0, Liquor = 1, ZoltCoins = 2 };

class FloatingAdReward {
public:
    struct Sources {
        // A uniform draw from [0, 1]; the reward keeps it below 1.
        std::function<float()> unit;
        // The current content's cash per second, and its best business's.
        std::function<double()> cashPerSecond;
        std::function<double()> highestBusinessCashPerSecond;
    };

    // The most liquor or ZoltCoins, and the most seconds of production, one reward pays.
    static constexpr double kMaxFixedAmount = 100000;
    static constexpr double kMaxCashSeconds = 7 * 24 * 3600.0;
    static constexpr double kNoProductionCash = 1000;

    FloatingAdReward(const RewardSettings& settings, const Sources& sources);

    UserDataCurrency currency() const { return _currency; }
    float adMultiplier() const { return _adMultiplier; }
    float adChance() const { return _adChance; }
    bool adWatched() const { return _adWatched; }
    // The base amount, multiplied once the video was watched.
    double amount() const { return _adWatched ? _amount * _adMultiplier : _amount; }
    double baseAmount() const { return _amount; }

    void EnableAdMultiplier() { _adWatched = true; }
    FloatingAdLoot GetLootType() const;
    double GetCashRewardAmount(const Sources& sources) const;

    // A draw from [0, bound) from a [0, 1] source.
    static float DrawBelow(const std::function<float()>& unit, float bound);
    // The table's entry with its values clamped (each clamp logged).
    static CurrencySettings Checked(const CurrencySettings& entry, const char* name);

private:
    RewardSettings _settings;
    UserDataCurrency _currency = UserDataCurrency::Cash;
    double _amount = 0;
    float _adMultiplier = 1;
    float _adChance = 0;
    bool _adWatched = false;
};

}  // namespace Features::FloatingAds
