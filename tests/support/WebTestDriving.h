#pragma once
// Stepping the game while real transfers run. The frames move virtual time, the
// transfers move in real time; to keep the two from racing, each frame waits
// until every transfer has finished or is held at a gate of the test's server.
// Then a fast reply is always seen before a deadline passes, and a held one
// always misses it. A held reply whose request is over still counts as held:
// open its gate once the test is done with it.

#include <chrono>
#include <functional>
#include <thread>

#include "engine/WebRequest.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/WebTransfers.h"
#include "support/LoopbackServer.h"

namespace Testing {

inline void SettleTransfers(const LoopbackServer& server) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Engine::Testing::UnfinishedWebTransfers() > static_cast<size_t>(server.held()) &&
           std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
}

// Frames of 1/8 s: deadlines and pauses land on frame boundaries exactly.
inline Engine::Testing::FrameDriverOptions EighthSecondFrames() {
    Engine::Testing::FrameDriverOptions options;
    options.frameSeconds = 0.125;
    return options;
}

// Steps frames until `done` holds (checked before each frame), at most maxFrames.
inline bool StepUntil(Engine::Testing::FrameDriver& driver, const LoopbackServer& server,
                      const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
        SettleTransfers(server);
        if (done())
            return true;
        driver.Step();
    }
    SettleTransfers(server);
    return done();
}

// Steps the given number of frames, settling the transfers before each.
inline void StepSettled(Engine::Testing::FrameDriver& driver, const LoopbackServer& server, int frames) {
    for (int i = 0; i < frames; ++i) {
        SettleTransfers(server);
        driver.Step();
    }
}

}  // namespace Testing
