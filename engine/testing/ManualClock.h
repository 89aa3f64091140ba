#pragma once
// Engine::Testing::ManualClock: a wall clock that tests move by hand (the
// FrameDriver installs one and moves it with the frames).
//
// Threading: any thread.

#include <chrono>
#include <mutex>

#include "engine/Clock.h"

namespace Engine {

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
