#pragma once
// Unix time: now, and back from server seconds. "Now" is Engine::Clock's UTC.
//
// Threading: any thread.

#include <cstdint>

#include "engine/DateTime.h"

namespace Moorfield::Core {

class TimeUtils {
public:
    // Whole seconds / milliseconds since 1970-01-01 00:00:00 UTC, truncated
    // towards zero.
    static int64_t GetUnixTimeStampInSeconds();
    static int64_t GetUnixTimeStampInMilliseconds();
    // 1970-01-01 00:00:00 UTC plus the seconds, rounded to the nearest
    // millisecond (halves away from zero); kind UTC. Throws
    // ArgumentOutOfRangeException past the date range.
    static Engine::DateTime UnixTimeStampToDateTime(double unixTimeStamp);
};

}  // namespace Moorfield::Core
