#pragma once
// The real-time host of the programs: creates the runtime, loads the first
// scene and runs frames against the wall clock at the target frame rate until
// the application quits.
//
// On the virtual clock the same frames run as fast as the machine allows, so a
// program can be driven headless and deterministically (its tests do).
//
// Threading: Run blocks the calling thread, which becomes the main thread.

#include <chrono>
#include <functional>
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
    // Called before each frame (a window host takes its events there); false
    // asks the application to quit.
    std::function<bool()> beforeFrame;
    // Called after each frame (a window host draws there); `quitting` is true
    // for the last frame, before the runtime ends.
    std::function<void(bool quitting)> afterFrame;
};

// Makes the runtime's data folders and clears the temporary files that writes
// of the preferences cut short by a kill left behind. False when a folder
// cannot be made (logged): a host then runs nothing and exits with 1.
bool PrepareDataFolders(const RuntimeConfig& runtime);

class RealtimeHost {
public:
    // Returns the process exit code: 0 after a normal quit, 1 when the data
    // folders cannot be made (logged; nothing ran).
    static int Run(const HostConfig& config);
};

// Work the game waits for on another thread (a save being read or written, a
// web request's attempt in flight). While any is pending, the virtual clock
// moves no faster than real time: frames would otherwise run far ahead of the
// worker, and a limit counted in game time could run out before the worker had
// the processor at all. The real-time host and the tests' FrameDriver are not
// affected.
//
// Threading: any thread; a token may be made on one thread and end on another.
class BackgroundWork {
public:
    BackgroundWork();
    ~BackgroundWork();
    BackgroundWork(BackgroundWork&& other) noexcept : active_(other.active_) { other.active_ = false; }
    BackgroundWork& operator=(BackgroundWork&&) = delete;
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    static bool pending();
    // Returns once no work is pending (true) or at the deadline (false).
    static bool WaitUntilDone(std::chrono::steady_clock::time_point deadline);

private:
    bool active_ = true;
};

}  // namespace Engine
