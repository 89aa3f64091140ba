/*
 * Turns the panel's text fields into a new setting. Apply starts from the flat array that Current
 * builds, lets Read replace the values whose field holds text, and packs the array back into a
 * reward table for UpdateSettings, so Current and Apply must keep the same index layout.
 */
#include "ads/floating/FloatingAdTuning.h"

#include <cstdlib>

#include "core/Debug.h"
#include "core/PlatformUtility.h"

namespace Features::FloatingAds {

using ::Services::RemoteConfig::CurrencySettings;
using ::Services::RemoteConfig::FloatingAdSettings;
using ::Services::RemoteConfig::RewardSettings;

bool FloatingAdTuning::IsDevelopmentBuild() {
    return PlatformUtility::isDev;
}

float FloatingAdTuning::Read(const std::string& text, float current) {
    if (text.empty())
        return current;
    const char* begin = text.c_str();
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    // The whole text has to be used up: "1.5" gives 1.5, while "1.5x" stops at the x and gives 0.
    return end == begin + text.size() ? value : 0.0f;
}

std::array<float, FloatingAdTuning::kFields> FloatingAdTuning::Current(const FloatingAdSettings& settings) {
    const RewardSettings table = settings.RewardSettings().value_or(RewardSettings{});
    std::array<float, kFields> values{settings.MinPopUpInterval(), settings.MaxPopUpInterval()};
    const CurrencySettings* entries[] = {&table.idle, &table.soft, &table.hard};
    for (int i = 0; i < 3; ++i) {
        // Slots 0 and 1 hold the intervals, and each currency takes four from 2 on: soft (i = 1)
        // fills 6 to 9 and hard ends at 13, the last of kFields.
        values[2 + i * 4] = entries[i]->weight;
        values[3 + i * 4] = entries[i]->rewardedAmount;
        values[4 + i * 4] = entries[i]->adOfferChance;
        values[5 + i * 4] = entries[i]->adMultiplier;
    }
    return values;
}

bool FloatingAdTuning::Apply(FloatingAdSettings& settings, bool developmentBuild) const {
    if (!developmentBuild) {
        Moorfield::Core::Debug::LogError("#FloatingAd#the tuning panel works in development builds only");
        return false;
    }
    std::array<float, kFields> values = Current(settings);
    for (int i = 0; i < kFields; ++i)
        values[i] = Read(fields[i], values[i]);
    RewardSettings table;
    CurrencySettings* entries[] = {&table.idle, &table.soft, &table.hard};
    for (int i = 0; i < 3; ++i)
        *entries[i] =
            CurrencySettings(values[2 + i * 4], values[3 + i * 4], values[4 + i * 4], values[5 + i * 4]);
    settings.UpdateSettings(enabled, values[0], values[1], table);
    return true;
}

}  // namespace Features::FloatingAds
