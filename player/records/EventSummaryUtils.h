#pragma once
// EventSummaryUtils: projects event cash (or idle currency) forward in time
// from a summary's last update, for the player's own summary and for the
// other players of a leaderboard. The stored rate was taken with the ad bonus
// running while there was one, so the seconds after the bonus count at the
// rate divided by the bonus value.
//
// Threading: any (no state).

#include <cstdint>
#include <utility>

#include "engine/DateTime.h"
#include "engine/TimeSpan.h"

class EventSummaryUtils {
public:
    // (seconds with bonus, seconds without bonus) of an away span starting at
    // the update; both 0 for a negative span. Whole seconds, saturating at the
    // int32 range.
    static std::pair<int32_t, int32_t> GetMissedSecondsInfo(Engine::TimeSpan away,
                                                            Engine::DateTime adBonusEnd,
                                                            Engine::DateTime endTime,
                                                            Engine::DateTime updatedAt);
    // The projected cash at the target date.
    static double CalculateCash(Engine::DateTime target, Engine::DateTime updatedAt,
                                Engine::DateTime adBonusEnd, double lifetimeCash, double cashPerSecond,
                                double adBonusValue);
    static double CalculateIdleCurrency(Engine::DateTime target, Engine::DateTime updatedAt,
                                        Engine::DateTime adBonusEnd, double idleCurrency, double perSecond,
                                        double adBonusValue) {
        return CalculateCash(target, updatedAt, adBonusEnd, idleCurrency, perSecond, adBonusValue);
    }
};
