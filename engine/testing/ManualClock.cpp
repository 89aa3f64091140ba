/*
 * Holds one time point behind a mutex, so a test can set or advance it while other threads read
 * it.
 */
#include "engine/testing/ManualClock.h"

namespace Engine {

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
    // Whatever is finer than SystemTime's own tick is cut off.
    now_ += std::chrono::duration_cast<SystemTime::duration>(by);
}

SystemTime DefaultTestTime() {
    return SystemTime(std::chrono::seconds(1767225600));
}

}  // namespace Testing
}  // namespace Engine
