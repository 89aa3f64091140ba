#pragma once
// The real-time host of the programs: creates the runtime, loads the first
// scene and runs frames against the wall clock at the target frame rate until
// the application quits.
//
// On the virtual clock the same frames run as fast as the machine allows, so a
// program can be driven headless and deterministically (its tests do).
//
// Threading: Run blocks the calling thread, which becomes the main thread.

#include <string>

#include "engine/Runtime.h"

namespace Engine {

struct HostConfig {
    RuntimeConfig runtime;
    std::string firstScene;
    // Stop after this many seconds of real time (0: run until quit).
    double maxSeconds = 0;
    // Run on a virtual clock: frames of the target frame rate's length follow
    // each other without waiting, and the wall clock (Clock::UtcNow) moves with
    // them from the moment the host starts. maxSeconds counts virtual seconds.
    bool virtualClock = false;
};

class RealtimeHost {
public:
    // Returns the process exit code: 0 after a normal quit.
    static int Run(const HostConfig& config);
};

}  // namespace Engine
