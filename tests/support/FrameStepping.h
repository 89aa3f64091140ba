#pragma once
// Steps a FrameDriver until work on other threads has reached the main thread.
// Bounded, so a fault fails the test instead of hanging it; the thread yields
// between frames so workers get to run.

#include <thread>

#include "engine/testing/FrameDriver.h"

namespace Testing {

template <class P>
bool StepUntil(Engine::Testing::FrameDriver& driver, P predicate, int maxFrames = 100000) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate())
            return true;
        driver.Step();
        std::this_thread::yield();
    }
    return predicate();
}

}  // namespace Testing
