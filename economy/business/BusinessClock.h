#pragma once
// The clock facts a business works with: the game's time stamp, whether the
// server clock is in use, and which cycle lengths produce at all.
//
// Threading: main thread only.

#include <cmath>

#include "app/UnixTimerService.h"
#include "economy/ports/PlayerBusinesses.h"
#include "engine/DateTime.h"

namespace BusinessClock {

// The game's time stamp: the server clock's UTC time while it is in use, else
// the game clock's local time (the device's without a game clock).
inline Engine::DateTime Now() {
    return UnixTimerService::SafeNow(false);
}

// When a cycle that starts now starts: now, or, while the clock reads before
// the latest time the player's world was seen at (the device clock set back),
// that time. Cycles are paid by the clock's time from their start, so a cycle
// started at a set-back now would be paid the set-back span again once the
// clock is right; from the latest time seen it waits for the clock instead.
inline Engine::DateTime StartNow() {
    const Engine::DateTime now = Now();
    const PlayerBusinesses* businesses = PlayerBusinesses::instance();
    const Engine::DateTime seen = businesses ? businesses->lastActiveTime() : Engine::DateTime();
    if (seen.Ticks() == 0)
        return now;
    // Stamped in UTC; a save keeps the ticks without their kind.
    const Engine::DateTime converted =
        UnixTimerService::ConvertTime(Engine::DateTime::SpecifyKind(seen, Engine::DateTimeKind::Utc));
    return converted > now ? converted : now;
}

inline bool UsingUtc() {
    const UnixTimerService* server = UnixTimerService::instance();
    return server != nullptr && server->isUsingUtc();
}

// A cycle length that is not a positive finite number (a timer formula that
// failed) produces nothing: no cycle is armed and no cash is counted.
inline bool HasProduction(double cycleLength) {
    return std::isfinite(cycleLength) && cycleLength > 0;
}

// The cycle length at or below which an auto-collecting business accumulates
// its cash and books it every half second.
inline bool IsFastMode(double cycleLength) {
    return HasProduction(cycleLength) && cycleLength <= 0.5;
}

}  // namespace BusinessClock
