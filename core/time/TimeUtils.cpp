/*
 * Measures Unix time as a span from the epoch; the casts to int64_t drop the fraction, so 1.9 s
 * gives 1.
 */
#include "core/time/TimeUtils.h"

namespace Moorfield::Core {

int64_t TimeUtils::GetUnixTimeStampInSeconds() {
    return int64_t((Engine::DateTime::UtcNow() - Engine::DateTime::UnixEpoch()).TotalSeconds());
}

int64_t TimeUtils::GetUnixTimeStampInMilliseconds() {
    return int64_t((Engine::DateTime::UtcNow() - Engine::DateTime::UnixEpoch()).TotalMilliseconds());
}

Engine::DateTime TimeUtils::UnixTimeStampToDateTime(double unixTimeStamp) {
    // Accepts fractional and negative seconds; the latter give dates before 1970.
    return Engine::DateTime::UnixEpoch().AddSeconds(unixTimeStamp);
}

}  // namespace Moorfield::Core
