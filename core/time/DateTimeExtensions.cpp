/*
 * Tries the plain operation and turns only its out-of-range exception into an end of the date
 * range.
 */
#include "core/time/DateTimeExtensions.h"

namespace Moorfield::Core {

Engine::DateTime DateTimeExtensions::SafeAdd(Engine::DateTime dateTime, Engine::TimeSpan span) {
    try {
        return dateTime.Add(span);
    } catch (const Engine::ArgumentOutOfRangeException&) {
        // The span's sign tells which end was passed.
        return span.TotalMilliseconds() >= 0 ? Engine::DateTime::MaxValue() : Engine::DateTime::MinValue();
    }
}

Engine::DateTime DateTimeExtensions::SafeSubtract(Engine::DateTime dateTime, Engine::TimeSpan span) {
    try {
        return dateTime.Subtract(span);
    } catch (const Engine::ArgumentOutOfRangeException&) {
        // The ends swap here, because subtracting a positive span moves towards the minimum.
        return span.TotalMilliseconds() >= 0 ? Engine::DateTime::MinValue() : Engine::DateTime::MaxValue();
    }
}

}  // namespace Moorfield::Core
