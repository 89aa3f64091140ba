#pragma once
// Date arithmetic that saturates at the ends of the date range instead of
// failing.
//
// Threading: any thread.

#include "engine/DateTime.h"

namespace Moorfield::Core {

class DateTimeExtensions {
public:
    // dateTime + span; past the range, the maximum date-time for a span of zero
    // or more milliseconds, else the minimum.
    static Engine::DateTime SafeAdd(Engine::DateTime dateTime, Engine::TimeSpan span);
    // dateTime - span; past the range, the minimum date-time for a span of zero
    // or more milliseconds, else the maximum.
    static Engine::DateTime SafeSubtract(Engine::DateTime dateTime, Engine::TimeSpan span);
};

}  // namespace Moorfield::Core
