#pragma once
// The one wall clock of the game: every read of the current UTC time goes
// through Clock::UtcNow, so tests can set the time and move it.
//
// Threading: UtcNow and Set may be called from any thread.

#include <chrono>
#include <memory>
#include <mutex>

namespace Engine {

using SystemTime = std::chrono::system_clock::time_point;

class UtcClock {
public:
    virtual ~UtcClock() = default;
    virtual SystemTime Now() const = 0;
};

class Clock {
public:
    static SystemTime UtcNow();
    // Installs a clock; null restores the system clock.
    static void Set(std::shared_ptr<const UtcClock> clock);
};

}  // namespace Engine
