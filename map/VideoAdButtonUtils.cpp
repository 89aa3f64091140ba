#include "map/VideoAdButtonUtils.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "engine/Wiring.h"

using Moorfield::Core::Debug;

namespace {

// Longer than any bonus the configuration could mean; keeps the date in range.
constexpr double kLongestSpanSeconds = 365.0 * 24 * 3600;

bool Usable(double seconds) {
    return std::isfinite(seconds) && seconds >= 0;
}

}  // namespace

VideoAdButtonUtils::Rules& VideoAdButtonUtils::rules() {
    return Engine::Wired<Rules>("map");
}

Engine::DateTime VideoAdButtonUtils::ExtendedBonusEnd(Engine::DateTime end, Engine::DateTime now,
                                                      double incrementSeconds, double maxBonusSeconds) {
    if (!Usable(incrementSeconds) || !Usable(maxBonusSeconds)) {
        Debug::LogError(
            "VideoAdButtonUtils: the ad bonus settings are not usable durations; the bonus stays");
        return end;
    }
    const double increment = std::min(incrementSeconds, kLongestSpanSeconds);
    const double cap = std::min(maxBonusSeconds, kLongestSpanSeconds);
    // An end at or before now is a bonus that ran out, whether or not the ads
    // subsystem has reset it to the minimum date yet.
    if (end == Engine::DateTime::MinValue() || end <= now)
        return now.AddSeconds(increment);
    return std::min(end.AddSeconds(increment), now.AddSeconds(cap));
}

void VideoAdButtonUtils::GiveVideoReward() {
    const Rules& r = rules();
    if (!r.adBonusEndTimeUtc || !r.setAdBonusEndTimeUtc || !r.utcNow) {
        Debug::LogError("VideoAdButtonUtils: no player data for the ad bonus");
        return;
    }
    const double increment = r.bonusIncrementSeconds ? r.bonusIncrementSeconds() : 0.0;
    const double cap = r.maxBonusTimeSeconds ? r.maxBonusTimeSeconds() : 0.0;
    r.setAdBonusEndTimeUtc(ExtendedBonusEnd(r.adBonusEndTimeUtc(), r.utcNow(), increment, cap));
    if (r.activateAdBonus)
        r.activateAdBonus();
}
