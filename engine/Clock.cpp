#include "engine/Clock.h"

namespace Engine {

namespace {
std::mutex clockMutex;
std::shared_ptr<const UtcClock> installed;
}  // namespace

SystemTime Clock::UtcNow() {
    std::shared_ptr<const UtcClock> clock;
    {
        std::lock_guard lock(clockMutex);
        clock = installed;
    }
    return clock ? clock->Now() : std::chrono::system_clock::now();
}

void Clock::Set(std::shared_ptr<const UtcClock> clock) {
    std::lock_guard lock(clockMutex);
    installed = std::move(clock);
}

namespace Testing {

ManualClock::ManualClock(SystemTime start) : now_(start) {}

SystemTime ManualClock::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void ManualClock::SetNow(SystemTime now) {
    std::lock_guard lock(mutex_);
    now_ = now;
}

void ManualClock::Advance(std::chrono::nanoseconds by) {
    std::lock_guard lock(mutex_);
    now_ += std::chrono::duration_cast<SystemTime::duration>(by);
}

SystemTime DefaultTestTime() { return SystemTime(std::chrono::seconds(1767225600)); }

}  // namespace Testing
}  // namespace Engine
