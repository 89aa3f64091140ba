#pragma once
// Engine::Testing::FrameDriver: runs the game in a test on a virtual clock.
// It creates a runtime with a fresh temporary data folder (removed afterwards
// unless the test named its own), installs a ManualClock that moves with the
// frames, resets the device facts, and steps frames of a fixed length, so a
// minute of game time runs in microseconds and the same way every time.
//
// Threading: the test's thread is the main thread.

#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Runtime.h"
#include "engine/testing/ManualClock.h"

namespace Engine {
class HostAccess;
}  // namespace Engine

namespace Engine::Testing {

struct FrameDriverOptions {
    // Persistent-data folder to use; empty makes a fresh one that is removed at the end.
    std::string dataFolder;
    double frameSeconds = 1.0 / 60.0;
    SystemTime startTime = DefaultTestTime();
};

class FrameDriver {
public:
    explicit FrameDriver(FrameDriverOptions options = {});
    ~FrameDriver();
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    // Loads a scene now (as the host loads the first scene).
    void LoadScene(const std::string& name);
    // Runs frames of the configured length.
    void Step(int frames = 1);
    // Runs one frame of the given length in seconds.
    void StepFrame(double seconds);
    // Runs frames until at least `seconds` of real (virtual) time have passed.
    void Advance(double seconds);
    // Quits the application now, as the host does at the end of a frame.
    void Quit();

    Runtime& runtime() { return *runtime_; }
    // The host's part of the runtime: pause, focus, the clock, the phase hooks
    // (include engine/host/HostAccess.h to use it).
    HostAccess host();
    ManualClock& clock() { return *clock_; }
    const std::string& dataFolder() const { return dataFolder_; }
    double realTime() const { return realTime_; }

private:
    FrameDriverOptions options_;
    std::string dataFolder_;
    bool ownsFolder_ = false;
    std::shared_ptr<ManualClock> clock_;
    std::unique_ptr<Runtime> runtime_;
    double realTime_ = 0;
};

// A fresh, empty folder under the system's temporary folder.
std::string MakeTempFolder(const std::string& prefix = "moorfield-test-");

// While it lives, the system's temporary folder (TMPDIR) is a fresh folder of
// its own, which it removes with all in it at the end (and TMPDIR is set back).
// A death test of the "threadsafe" style runs the test again in a new process
// that inherits TMPDIR and dies without removing its folders: made under this
// one, they go with it. Made before any thread that reads the environment.
class TemporaryFolderScope {
public:
    TemporaryFolderScope();
    ~TemporaryFolderScope();
    TemporaryFolderScope(const TemporaryFolderScope&) = delete;
    TemporaryFolderScope& operator=(const TemporaryFolderScope&) = delete;

    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    bool hadBefore_ = false;
    std::string before_;
};

}  // namespace Engine::Testing
