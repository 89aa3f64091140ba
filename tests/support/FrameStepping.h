#pragma once
// Steps a FrameDriver until work on other threads has reached the main thread.
// Bounded, so a fault fails the test instead of hanging it: at least maxFrames
// frames and at least half a minute of real time, as a worker under a
// sanitizer or on a loaded machine can take far longer than the frames alone
// would allow. The thread yields between frames so workers get to run.

#include <chrono>
#include <thread>

#include "engine/testing/FrameDriver.h"

namespace Testing {

template <class P>
bool StepUntil(Engine::Testing::FrameDriver& driver, P predicate, int maxFrames = 100000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int i = 0; i < maxFrames || std::chrono::steady_clock::now() < deadline; ++i) {
        if (predicate())
            return true;
        driver.Step();
        std::this_thread::yield();
    }
    return predicate();
}

}  // namespace Testing
