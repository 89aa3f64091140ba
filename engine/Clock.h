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

namespace Testing {

// A clock that stands still until told to move.
class ManualClock final : public UtcClock {
public:
    explicit ManualClock(SystemTime start);
    SystemTime Now() const override;
    void SetNow(SystemTime now);
    void Advance(std::chrono::nanoseconds by);

private:
    mutable std::mutex mutex_;
    SystemTime now_;
};

// 2026-01-01T00:00:00Z, the start of every test clock unless a test sets another.
SystemTime DefaultTestTime();

}  // namespace Testing
}  // namespace Engine
