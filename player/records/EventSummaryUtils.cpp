/*
 * Splits a stretch of time into the whole seconds before and after the ad bonus ends, then prices
 * the two parts at different rates. CalculateCash passes its target as the end of the stretch and
 * adds the result to the cash given.
 */
#include "player/records/EventSummaryUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int32_t WholeSeconds(double seconds) {
    const double whole = std::trunc(seconds);
    // Negated so that NaN, which fails the comparison, gives 0 just as negative values and
    // fractions below one second do.
    if (!(whole > 0))
        return 0;
    // Clamped before the cast, since converting a double outside the int32 range is undefined.
    return whole >= double(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                : int32_t(whole);
}

}  // namespace

std::pair<int32_t, int32_t> EventSummaryUtils::GetMissedSecondsInfo(Engine::TimeSpan away,
                                                                    Engine::DateTime adBonusEnd,
                                                                    Engine::DateTime endTime,
                                                                    Engine::DateTime updatedAt) {
    if (away < Engine::TimeSpan::Zero())
        return {0, 0};
    const int32_t total = WholeSeconds(away.TotalSeconds());
    if (adBonusEnd == Engine::DateTime::MinValue())
        return {0, total};
    // With the update at 0 s, the end at 100 s and the bonus over at 40 s the pair is {40, 60}; at
    // a rate of 10 and a bonus value of 2, CalculateCash adds 400 + 300.
    const Engine::DateTime windowEnd = std::min(endTime, adBonusEnd);
    const double bonusSeconds = (windowEnd - updatedAt).TotalSeconds();
    // A bonus that ended before the update gives a negative span and so 0. The cap at total keeps
    // the second number from going below 0.
    const int32_t withBonus = WholeSeconds(std::min(bonusSeconds, double(total)));
    return {withBonus, total - withBonus};
}

double EventSummaryUtils::CalculateCash(Engine::DateTime target, Engine::DateTime updatedAt,
                                        Engine::DateTime adBonusEnd, double lifetimeCash,
                                        double cashPerSecond, double adBonusValue) {
    const auto [withBonus, withoutBonus] =
        GetMissedSecondsInfo(target - updatedAt, adBonusEnd, target, updatedAt);
    if (adBonusValue > 0 && withBonus > 0)
        return lifetimeCash + double(withBonus) * cashPerSecond +
               double(withoutBonus) * cashPerSecond / adBonusValue;
    return lifetimeCash + double(withoutBonus) * cashPerSecond;
}
